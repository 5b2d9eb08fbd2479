#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quill {

/// The command-line tool quill4410ctl: parses `args` (without the program name), drives an
/// Editor over the real mouse or a simulated one, writes results to `out` and messages and errors
/// to `err`. Returns the exit status: 0 done, 1 the operation failed, 2 the command line was wrong.
int runCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The text of `quill4410ctl --help`, made from the table of verbs and the options.
std::string ctlUsage();

}  // namespace quill
