#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/process_wide.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
bool& FailWrites() {
  static ProcessWide<bool> fail("engine.Files");
  return *fail;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Temporaries are the target's name, ".tmp-" and the six letters or digits mkostemp puts in.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;

bool IsTemporaryOf(std::string_view name, std::string_view target) {
  if (name.size() != target.size() + kTempMark.size() + kTempRandomLength) return false;
  if (!name.starts_with(target) || name.substr(target.size(), kTempMark.size()) != kTempMark) return false;
  for (const char c : name.substr(target.size() + kTempMark.size())) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

// A writer holds a lock on its temporary until the rename; the lock dies with the process. So a
// temporary of the target that can be locked was left by a writer that was killed: it goes.
void RemoveStaleTemporaries(const fs::path& target) {
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::string name = target.filename().string();
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const std::string path = dir + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Only the very file that was locked, and only a plain file.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(listing);
}

bool WriteBytesAtomic(const std::string& path, const char* data, std::size_t size, std::string* error) {
  auto fail = [&](const std::string& why) { return Fail(error, why); };
  if (FailWrites()) return fail("simulated write failure");
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  RemoveStaleTemporaries(target);
  // A fresh, exclusively created name beside the target: never an existing file or a planted link.
  std::string tmp = path + std::string(kTempMark) + std::string(kTempRandomLength, 'X');
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  ::flock(fd, LOCK_EX);  // held until the close: this temporary is not stale
  ::fchmod(fd, 0644);
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(why);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // Make the rename itself durable.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Only regular files, opened without waiting: a named pipe would block the open or the read, and a
// folder or a device has no text of its own.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Fail(error, "not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  if (info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
  return ReadRegularFile(path, error);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path, std::string* error) {
  const auto text = ReadRegularFile(path, error);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
  return WriteBytesAtomic(path, text.data(), text.size(), error);
}

bool Files::WriteAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  return WriteBytesAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Files::Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool Files::MoveNoReplace(const std::string& from, const std::string& to, std::string* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return Fail(error, std::strerror(errno));
  // A file system without the flag: a new link fails on any existing name as well.
  if (::link(from.c_str(), to.c_str()) != 0) return Fail(error, std::strerror(errno));
  if (::unlink(from.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(to.c_str());
    return Fail(error, why);
  }
  return true;
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return !ec;
}

void Files::SetWriteFailureForTests(bool fail) { FailWrites() = fail; }

}  // namespace engine
