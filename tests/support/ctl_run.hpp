#pragma once

// quill4410ctl run in the test's own process, with what it printed.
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

}  // namespace quill::test
