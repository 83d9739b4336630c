#pragma once
// Whole-file access for the persistent data folder. Writes go through a temporary file in the same
// folder, flushed to disk and renamed over the old one, so a crash or a full disk never leaves a
// half-written file behind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  [[nodiscard]] static std::optional<std::string> ReadAllText(const std::string& path);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
  // Returns false (and leaves any previous file as it was) when the write fails; `error` says why.
  static bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
  static bool WriteAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::string* error = nullptr);
  [[nodiscard]] static bool Exists(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Move(const std::string& from, const std::string& to);
  static bool CreateDirectories(const std::string& path);

  // Tests make writes fail on purpose, as a full disk would.
  static void SetWriteFailureForTests(bool fail);
};

}  // namespace engine
