#include "base/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quill {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string dataFolder() {
  if (std::string own = env("QUILL4410_DATA_DIR"); !own.empty()) return own;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
    return (std::filesystem::path(xdg) / "quill4410").string();
  if (std::string home = env("HOME"); !home.empty())
    return (std::filesystem::path(home) / ".local" / "share" / "quill4410").string();
  return {};
}

std::string ensureDataFolder(std::string& error) {
  const std::string folder = dataFolder();
  if (folder.empty()) {
    error = "No folder for the program's own files: neither XDG_DATA_HOME nor HOME is set.";
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "The folder " + folder +
            " cannot be made: " + (ec ? ec.message() : std::string("something else has that name"));
    return {};
  }
  return folder;
}

}  // namespace quill
