#include "base/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace quill {

namespace {
std::string describe(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\": " + std::strerror(errno);
}

FileResult notAFile(const std::string& path) {
  return {false, "\"" + path + "\" is not a regular file", true};
}

#ifndef _WIN32
/// Closes a descriptor when it goes out of scope; the file is only read, so a failing close
/// loses nothing.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};
#endif
}  // namespace

FileResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return {false, "\"" + path + "\" is a folder"};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {false, describe("Cannot open", path)};
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);  // read-only: nothing to lose if closing fails
  if (failed) return {false, describe("Cannot read", path)};
  out = std::move(data);
  return {true, {}};
}

FileResult readRegularFile(const std::string& path, std::size_t limit,
                           std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> data;
#ifndef _WIN32
  // Non-blocking, so opening a named pipe never waits for a writer; the type is then judged on
  // the open descriptor itself, so nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {false, describe("Cannot open", path)};
  FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {false, describe("Cannot read", path)};
  if (!S_ISREG(st.st_mode)) return notAFile(path);
  const std::size_t expected =
      std::min(limit, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0));
  data.resize(expected);
  std::size_t got = 0;
  while (got < expected) {
    const ssize_t n = ::read(fd, data.data() + got, expected - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {false, describe("Cannot read", path)};
    if (n == 0) break;  // the file shrank since it was measured
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
#else
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (!std::filesystem::exists(path, ec)) {
      errno = ENOENT;
      return {false, describe("Cannot open", path)};
    }
    return notAFile(path);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {false, describe("Cannot open", path)};
  data.resize(limit);
  const std::size_t got = std::fread(data.data(), 1, limit, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);  // read-only: nothing to lose if closing fails
  if (failed) return {false, describe("Cannot read", path)};
  data.resize(got);
#endif
  out = std::move(data);
  return {true, {}};
}

std::string resolveWriteTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target(path);
  // A bounded walk: a loop of links ends here and the write then fails on the last link.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target.string();
}

FileResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::filesystem::path target(resolveWriteTarget(path));
  std::error_code linkCheck;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, linkCheck))) {
    // The chain of links never ended (a loop): renaming over the last link would replace it.
    errno = ELOOP;
    return {false, describe("Cannot write", path)};
  }
  std::random_device rd;
  std::filesystem::path tmp = target;
  tmp += ".tmp" + std::to_string(rd() % 1000000);
#ifdef _WIN32
  std::FILE* f = _wfopen(tmp.c_str(), L"wb");
#else
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
#endif
  if (!f) return {false, describe("Cannot write", path)};
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fflush(f) == 0) && ok;
  std::string err = ok ? std::string() : describe("Cannot write", path);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = describe("Cannot write", path);
  }
  if (ok) {
#ifdef _WIN32
    // Replaces an existing file in one step, and returns only once the move is on the disk.
    if (!MoveFileExW(tmp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ok = false;
      err = "Cannot write \"" + path +
            "\": " + std::system_category().message(static_cast<int>(GetLastError()));
    }
#else
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
      ok = false;
      err = "Cannot write \"" + path + "\": " + ec.message();
    }
#endif
  }
  if (!ok) {
    std::error_code ignored;  // best effort: the temporary file is ours and may not exist
    std::filesystem::remove(tmp, ignored);
    return {false, err};
  }
  return {true, {}};
}

}  // namespace quill
