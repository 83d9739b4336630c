#pragma once
// An append-only file of one JSON document per line, rotated by size: when the next line would take
// the file past `maxBytes`, the file is renamed to "<path>.1" (replacing the older one) and a fresh file
// is started. At most two files exist, so a game left running for months never fills the disk.
//
// Each line goes out in one write and is flushed, so a killed process loses at most the line being
// written, never earlier ones.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform::analytics {

class JsonLinesFile {
 public:
  JsonLinesFile(std::string path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

  // Appends `line` (without its newline). False when the file cannot be written.
  bool Append(std::string_view line);

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string rotatedPath() const { return path_ + ".1"; }

 private:
  void RotateIfFull(std::uintmax_t incoming);

  std::string path_;
  std::uintmax_t maxBytes_;
};

}  // namespace platform::analytics
