#include "platform/analytics/json_lines_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform::analytics {
namespace fs = std::filesystem;

void JsonLinesFile::RotateIfFull(std::uintmax_t incoming) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path_, ec);
  // An empty file is never rotated, so a single line larger than the cap still gets written.
  if (ec || size == 0 || size + incoming <= maxBytes_) return;
  fs::rename(path_, rotatedPath(), ec);  // replaces the older rotated file
}

bool JsonLinesFile::Append(std::string_view line) {
  std::string record(line);
  record.push_back('\n');
  RotateIfFull(record.size());
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

}  // namespace platform::analytics
