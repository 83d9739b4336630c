#pragma once
// Whole-file access for the persistent data folder. Writes go through a temporary file in the same
// folder, flushed to disk and renamed over the old one, so a crash or a full disk never leaves a
// half-written file behind; temporaries of the same target left by a writer that was killed are
// removed by the next write. Reads take regular files only and never wait (a named pipe, a folder or
// a device reads as no file); `error` says why there is no text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  [[nodiscard]] static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path,
                                                                             std::string* error = nullptr);
  // Returns false (and leaves any previous file as it was) when the write fails; `error` says why.
  static bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
  static bool WriteAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::string* error = nullptr);
  [[nodiscard]] static bool Exists(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Move(const std::string& from, const std::string& to);
  // Renames, failing (false, `error` says why) when anything at all, even a dangling link, has the name.
  static bool MoveNoReplace(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool CreateDirectories(const std::string& path);

  // Tests make writes fail on purpose, as a full disk would.
  static void SetWriteFailureForTests(bool fail);
};

}  // namespace engine
