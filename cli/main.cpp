// quill4410ctl: the command-line twin of the editor.
#include <iostream>
#include <string>
#include <vector>

#include "cli/ctl.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return quill::runCtl(args, std::cout, std::cerr);
}
