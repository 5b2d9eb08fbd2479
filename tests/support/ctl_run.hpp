#pragma once

// quill4410ctl run in the test's own process, with what it printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ctl.hpp"

namespace quill::test {

struct CtlResult {
  int status;
  std::string out, err;
};

inline CtlResult runCtlCaptured(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runCtl(args, out, err);
  return {status, out.str(), err.str()};
}

/// A folder of the test's own, `<temp>/<prefix><pid>_<test name>`, empty at the start and
/// removed at the end; ctl runs on the simulated mouse with its macro library in `lib` there.
class CtlLibraryTest : public ::testing::Test {
 protected:
  explicit CtlLibraryTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CtlResult ctl(std::vector<std::string> args) {
    args.insert(args.begin(), {"--simulate", "--data-dir=" + (dir_ / "lib").string()});
    return runCtlCaptured(args);
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace quill::test
