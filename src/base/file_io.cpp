#include "base/file_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace quill {

namespace {
std::string describe(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\": " + std::strerror(errno);
}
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

FileResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::filesystem::path target(path);
  std::random_device rd;
  std::filesystem::path tmp = target;
  tmp += ".tmp" + std::to_string(rd() % 1000000);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return {false, describe("Cannot write", path)};
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fflush(f) == 0) && ok;
  std::string err = ok ? std::string() : describe("Cannot write", path);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = describe("Cannot write", path);
  }
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
      ok = false;
      err = "Cannot write \"" + path + "\": " + ec.message();
    }
  }
  if (!ok) {
    std::error_code ignored;  // best effort: the temporary file is ours and may not exist
    std::filesystem::remove(tmp, ignored);
    return {false, err};
  }
  return {true, {}};
}

}  // namespace quill
