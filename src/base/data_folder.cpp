#include "base/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#endif

namespace quill {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

#ifdef _WIN32
/// The user's roaming application data folder, as the shell names it; %APPDATA% when the shell
/// does not answer.
std::filesystem::path appDataFolder() {
  std::filesystem::path folder;
  PWSTR wide = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &wide)))
    folder = std::filesystem::path(wide);
  CoTaskMemFree(wide);  // also when the call failed, as the shell asks
  if (folder.empty()) folder = env("APPDATA");
  return folder;
}
#endif

}  // namespace

std::string dataFolder() {
  if (std::string own = env("QUILL4410_DATA_DIR"); !own.empty()) return own;
#ifdef _WIN32
  if (const std::filesystem::path appData = appDataFolder(); !appData.empty())
    return (appData / "quill4410").string();
  return {};
#else
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
    return (std::filesystem::path(xdg) / "quill4410").string();
  if (std::string home = env("HOME"); !home.empty())
    return (std::filesystem::path(home) / ".local" / "share" / "quill4410").string();
  return {};
#endif
}

std::string ensureDataFolder(std::string& error) {
  const std::string folder = dataFolder();
  if (folder.empty()) {
#ifdef _WIN32
    error = "No folder for the program's own files: Windows names no application data folder.";
#else
    error = "No folder for the program's own files: neither XDG_DATA_HOME nor HOME is set.";
#endif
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
