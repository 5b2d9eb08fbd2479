/*
 * Builds one table of every verb from each subsystem's list, finds a verb in it by exact name, and
 * holds the helpers the verbs share: a failed plan carrying a usage line, a range check for small
 * decimal words, and JSON string quoting.
 */
#include <algorithm>
#include <cstdio>

#include "cli/verb.hpp"

namespace quill {

std::span<const Verb> verbTable() {
  // Built on the first call and never changed afterwards, so the span returned here and the
  // pointers findVerb hands out stay valid for the rest of the program.
  static const std::vector<Verb> table = [] {
    std::vector<Verb> all;
    // Each subsystem's verbs, in the order the help lists them.
    for (std::vector<Verb> (*list)() :
         {deviceVerbs, imageVerbs, buttonVerbs, trackingVerbs, fireVerbs, pointerVerbs,
          lightingVerbs, macroVerbs, libraryVerbs, firmwareVerbs, engineerVerbs, fireMacroVerbs})
      for (Verb& v : list()) all.push_back(std::move(v));
    return all;
  }();
  return table;
}

const Verb* findVerb(std::string_view name) {
  for (const Verb& v : verbTable())
    if (v.name == name) return &v;
  return nullptr;
}

VerbPlan usageError(std::string_view name, std::string_view usage) {
  std::string line = "usage: quill4410ctl " + std::string(name);
  if (!usage.empty()) line += " " + std::string(usage);
  // An empty run marks the plan as failed, and runCtl prints the line as wrong usage with exit
  // status 2.
  return VerbPlan{{}, line};
}

bool numberIn(const std::string& s, int first, int last) {
  if (s.empty() || s.size() > 2 ||
      !std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return false;
  // At most two digits keeps stoi in range, and a leading zero is allowed: numberIn("07", 1, 12)
  // is true.
  const int n = std::stoi(s);
  return n >= first && n <= last;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace quill
