// Linked into every test program: what the editor saves on its own (snapshots, backups, the
// macro library, gun codes) stays inside the build folder even when a test program is started
// by hand rather than by ctest, so tests never write into the user's data folder.
#include <cstdlib>
#include <string>

namespace {

const bool kDataDirSet = [] {
  if (const char* set = std::getenv("QUILL4410_DATA_DIR"); set && *set) return false;
  const std::string folder = std::string(QUILL_BINARY_DIR) + "/test-data";
  return setenv("QUILL4410_DATA_DIR", folder.c_str(), 1) == 0;
}();

}  // namespace
