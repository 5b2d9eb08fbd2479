// Runs a fuzz target once over every file of its corpus, without libFuzzer, so that the seeds and
// every crash input kept beside them are replayed by the ordinary test run.
//
//   <name>_corpus DIR_OR_FILE...
//
// Exit status: 0 when every input ran, 1 when an input cannot be read or none was found, 2 on a
// usage error. A crash in the target ends the program as it would under libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path& arg, std::vector<fs::path>& files) {
  std::error_code ec;
  if (fs::is_regular_file(arg, ec)) {
    files.push_back(arg);
    return true;
  }
  if (!fs::is_directory(arg, ec)) {
    std::fprintf(stderr, "corpus: \"%s\" is neither a file nor a folder\n", arg.string().c_str());
    return false;
  }
  std::vector<fs::path> found;
  for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
    // Notes beside the seeds (README, .gitignore) are not inputs.
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && !name.starts_with(".") && it->path().extension() != ".md")
      found.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "corpus: cannot list \"%s\": %s\n", arg.string().c_str(),
                 ec.message().c_str());
    return false;
  }
  std::sort(found.begin(), found.end());  // the same order on every run
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

bool readAll(const fs::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR_OR_FILE...\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i)
    if (!collect(argv[i], files)) return 1;
  if (files.empty()) {
    std::fprintf(stderr, "corpus: no inputs found\n");
    return 1;
  }
  std::vector<std::uint8_t> data;
  for (const fs::path& file : files) {
    if (!readAll(file, data)) {
      std::fprintf(stderr, "corpus: cannot read \"%s\"\n", file.string().c_str());
      return 1;
    }
    // libFuzzer never passes a null pointer, not even for an empty input.
    static const std::uint8_t kEmpty = 0;
    LLVMFuzzerTestOneInput(data.empty() ? &kEmpty : data.data(), data.size());
  }
  std::printf("corpus: %zu inputs ran\n", files.size());
  return 0;
}
