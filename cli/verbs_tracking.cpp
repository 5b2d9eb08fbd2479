// Verbs about the tracking settings: CPI levels, AIM CPI and report rate.
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/verb.hpp"

namespace quill {

namespace {

constexpr std::string_view kCpiUsage =
    "[levels N | toggle N | current N | value N CPI | colour N RRGGBB]";

/// The position of a CPI value in the list the mouse stores; nothing for another value.
std::optional<int> cpiPosition(const std::string& s) {
  // Compares the text with the decimal form of each of the 12 list entries, so "0400" and "+400"
  // match nothing.
  for (int p = 0; p < 12; ++p)
    if (s == std::to_string(kCpiValueList[p])) return p;
  return std::nullopt;
}

std::optional<CpiColour> parseColour(std::string s) {
  // A leading '#' is optional.
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6) return std::nullopt;
  std::uint8_t v[3];
  for (std::size_t i = 0; i < 3; ++i) {
    unsigned byte = 0;
    for (std::size_t j = 0; j < 2; ++j) {
      const char c = s[2 * i + j];
      // For example, "FF8000" gives r 255, g 128 and b 0. Any non-hex character gives nothing.
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return std::nullopt;
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i] = static_cast<std::uint8_t>(byte);
  }
  return CpiColour{v[0], v[1], v[2]};
}

std::string colourText(CpiColour c) {
  char buf[8];
  // Writes two uppercase hex digits per channel. Six characters plus the terminator fit in the
  // 8-byte buffer.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

std::string cpiText(int position) {
  // A negative position, meaning a level with no CPI value, prints as "-".
  return position < 0 ? "-" : std::to_string(kCpiValueList[position]);
}

void printTracking(const Tracking& t, std::ostream& out, bool json) {
  // aimPosition() is 1-based, so it is shifted to index kCpiValueList.
  const int aim = t.aimPosition() - 1;
  if (json) {
    out << "{\n  \"levels\": " << t.cpiLevelCount << ",\n  \"current\": ";
    // currentCpiLevel is 0-based, and a negative value means no current level. It prints as null
    // in JSON and "none" in text, and otherwise as the level plus 1.
    if (t.currentCpiLevel < 0)
      out << "null";
    else
      out << t.currentCpiLevel + 1;
    out << ",\n  \"cpi\": [";
    // Every one of the kLevels levels is listed, whether or not it is in use.
    for (int n = 1; n <= Tracking::kLevels; ++n) {
      const int p = t.levelPosition(n);
      out << (n == 1 ? "\n" : ",\n") << "    {\"level\": " << n
          << ", \"inUse\": " << (t.levelInUse(n) ? "true" : "false") << ", \"cpi\": ";
      if (p < 0)
        out << "null";
      else
        out << kCpiValueList[p];
      out << ", \"colour\": " << jsonString(colourText(t.levelColour[n - 1])) << "}";
    }
    out << "\n  ],\n  \"aim\": " << kCpiValueList[aim] << ",\n  \"reportRate\": " << t.reportRate
        << "\n}\n";
    return;
  }
  out << "CPI levels in use: " << t.cpiLevelCount << "\n";
  out << "Current level: "
      << (t.currentCpiLevel < 0 ? "none" : std::to_string(t.currentCpiLevel + 1)) << "\n";
  for (int n = 1; n <= Tracking::kLevels; ++n) {
    char line[64];
    // For example, level 2 at 800 CPI in red and current prints "  2    800  FF0000  (current)".
    std::snprintf(line, sizeof line, "  %d  %5s  %s%s%s\n", n, cpiText(t.levelPosition(n)).c_str(),
                  colourText(t.levelColour[n - 1]).c_str(), t.levelInUse(n) ? "" : "  (not in use)",
                  n - 1 == t.currentCpiLevel ? "  (current)" : "");
    out << line;
  }
  out << "AIM CPI: " << kCpiValueList[aim] << "\n";
  out << "Report rate: " << t.reportRate << " Hz\n";
}

/// The result of an action: 0 done; 1 with the reason among the messages.
int finish(VerbContext& c, const TrackingResult& r) {
  // told means the reason was already reported, so the message is added only when it was not.
  if (r.ok) return 0;
  if (!r.told) c.messages.push_back(r.message);
  return 1;
}

/// A level's line after a change.
void printLevel(const Tracking& t, int n, std::ostream& out) {
  out << "Level " << n << ": " << cpiText(t.levelPosition(n)) << " CPI, colour "
      << colourText(t.levelColour[n - 1]) << (t.levelInUse(n) ? "" : ", not in use")
      << (n - 1 == t.currentCpiLevel ? ", current" : "") << "\n";
}

VerbPlan planCpi(const VerbArgs& a) {
  const auto& w = a.args;
  auto usage = [] { return usageError("cpi", kCpiUsage); };
  if (w.empty())
    return VerbPlan{[](VerbContext& c) {
                      printTracking(c.editor.tracking, c.out, c.json);
                      return 0;
                    },
                    {}};
  const std::string& what = w[0];
  // Every subcommand needs a level from 1 to 8 as its second word. Otherwise it gets the usage
  // error before the subcommand is matched.
  if (w.size() < 2 || !numberIn(w[1], 1, 8)) return usage();
  const int n = std::stoi(w[1]);
  if (what == "levels" && w.size() == 2)
    return VerbPlan{[n](VerbContext& c) {
                      Tracking& t = c.editor.tracking;
                      const TrackingResult r = t.setLevelCount(n);
                      if (r.ok) c.out << "CPI levels in use: " << t.cpiLevelCount << "\n";
                      return finish(c, r);
                    },
                    {}};
  if (what == "toggle" && w.size() == 2)
    return VerbPlan{[n](VerbContext& c) {
                      Tracking& t = c.editor.tracking;
                      const TrackingResult r = t.toggleLevel(n);
                      if (r.ok) c.out << "CPI levels in use: " << t.cpiLevelCount << "\n";
                      return finish(c, r);
                    },
                    {}};
  if (what == "current" && w.size() == 2)
    return VerbPlan{[n](VerbContext& c) {
                      const TrackingResult r = c.editor.tracking.selectLevel(n);
                      if (r.ok) c.out << "Current level: " << n << "\n";
                      return finish(c, r);
                    },
                    {}};
  if (what == "value" && w.size() == 3) {
    const std::optional<int> p = cpiPosition(w[2]);
    if (!p)
      return VerbPlan{{},
                      "unknown CPI value " + w[2] +
                          " (use 200, 400, 600, 800, 1000, 1200, 1600, 2000, 2400, 3200, 4800 "
                          "or 6400)"};
    // The list position, not the CPI value itself, is passed to setLevelValue.
    return VerbPlan{[n, p = *p](VerbContext& c) {
                      Tracking& t = c.editor.tracking;
                      const TrackingResult r = t.setLevelValue(n, p);
                      if (r.ok) printLevel(t, n, c.out);
                      return finish(c, r);
                    },
                    {}};
  }
  // Both spellings of colour are accepted.
  if ((what == "colour" || what == "color") && w.size() == 3) {
    const std::optional<CpiColour> colour = parseColour(w[2]);
    if (!colour) return VerbPlan{{}, "a colour is six hex digits RRGGBB, not " + w[2]};
    return VerbPlan{[n, colour = *colour](VerbContext& c) {
                      Tracking& t = c.editor.tracking;
                      const TrackingResult r = t.setLevelColour(n, colour);
                      if (r.ok) printLevel(t, n, c.out);
                      return finish(c, r);
                    },
                    {}};
  }
  return usage();
}

VerbPlan planAim(const VerbArgs& a) {
  if (a.args.size() != 1) return usageError("aim", "CPI");
  const std::optional<int> p = cpiPosition(a.args[0]);
  if (!p) return usageError("aim", "CPI (200, 400, ... 6400)");
  return VerbPlan{[p = *p](VerbContext& c) {
                    const TrackingResult r = c.editor.tracking.setAimFromBar(p);
                    if (r.ok) c.out << "AIM CPI: " << kCpiValueList[p] << "\n";
                    return finish(c, r);
                  },
                  {}};
}

VerbPlan planRate(const VerbArgs& a) {
  int choice = -1;
  if (a.args.size() == 1)
    for (int r = 0; r < 4; ++r)
      if (a.args[0] == std::to_string(kReportRates[r])) choice = r;
  if (choice < 0) return usageError("rate", "125|250|500|1000");
  return VerbPlan{[choice](VerbContext& c) {
                    Editor& e = c.editor;
                    const TrackingResult r = e.tracking.setReportRate(choice);
                    if (!r.ok) return finish(c, r);
                    const int hz = kReportRates[choice];
                    // When no restart happened, the rate was already in effect.
                    if (!r.restarted) {
                      c.out << "Report rate: " << hz << " Hz (unchanged; no restart)\n";
                      return 0;
                    }
                    // After a restart the mouse must be open and present again. The restart
                    // messages, except the removal notice, are passed on with the failure.
                    if (!e.mouseOpen() || e.NoDevice) {
                      for (const std::string& m : c.restartMessages)
                        if (m != c.removalNotice) c.messages.push_back(m);
                      c.messages.push_back("The mouse did not come back after its restart.");
                      return 1;
                    }
                    // Prints the rate read back from the mouse after the restart, not the
                    // requested one.
                    c.out << "Report rate: " << e.tracking.reportRate
                          << " Hz; the mouse was restarted and read again.\n";
                    return 0;
                  },
                  {}};
}

}  // namespace

std::vector<Verb> trackingVerbs() {
  return {
      {"cpi", kCpiUsage,
       "the CPI levels: alone, shows the levels in use, the current level, each level's CPI and "
       "colour, the AIM CPI and the report rate; levels N uses levels 1-N (the engineer "
       "selector); toggle N adds level N after the last in use or removes the last (a click on "
       "its label); current N makes level N current; value N CPI gives level N a CPI of the list "
       "200 ... 6400; colour N RRGGBB gives it an LED colour",
       VerbNeeds::Mouse, planCpi},
      {"aim", "CPI",
       "give every AIM key of the three profiles the AIM CPI (200 ... 6400); refused when no "
       "profile has an AIM key",
       VerbNeeds::Mouse, planAim},
      {"rate", "125|250|500|1000",
       "the USB report rate; a new rate restarts the mouse and reads it again", VerbNeeds::Mouse,
       planRate},
  };
}

}  // namespace quill
