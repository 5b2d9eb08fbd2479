// Verbs about the three fire keys.
#include <algorithm>
#include <ostream>

#include "cli/verb.hpp"

namespace quill {

namespace {

// Accepts a non-empty run of ASCII digits, at most nine of them, so any accepted value fits in a
// 32-bit int. A sign, a space or an empty argument is refused.
bool digitsOnly(const std::string& s) {
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Prints fire keys 1 to 3 as read from the editor. Each key shows its shot count, interval, mode
// and the profile/button pairs that use it, either as a JSON array of three objects or as one text
// line per key.
void printFireKeys(Editor& e, std::ostream& out, bool json) {
  if (json) out << "[";
  for (int n = 1; n <= 3; ++n) {
    const FireKeySetting f = e.fire.fireKey(n);
    const std::vector<ProfileButton> users = e.fire.buttonsOf(n);
    if (json) {
      // The first object opens on a new line and each later one is preceded by a comma, so the
      // closing bracket follows with no trailing comma.
      out << (n == 1 ? "\n" : ",\n") << "  {\"fireKey\": " << n << ", \"shots\": " << f.count
          << ", \"interval\": " << f.interval
          << ", \"continuous\": " << (f.continuous ? "true" : "false") << ", \"buttons\": [";
      for (std::size_t i = 0; i < users.size(); ++i)
        out << (i ? ", " : "") << "{\"profile\": " << users[i].profile
            << ", \"button\": " << users[i].button << "}";
      out << "]}";
      continue;
    }
    out << "Fire key " << n << ": " << f.count << " shots every " << f.interval << " ms, "
        << (f.continuous ? "continuous" : "single") << "; buttons: ";
    // The text form prints "none" when no button uses the key; the loop below then prints nothing.
    if (users.empty()) out << "none";
    for (std::size_t i = 0; i < users.size(); ++i)
      out << (i ? ", " : "") << "profile " << users[i].profile << " button " << users[i].button;
    out << "\n";
  }
  if (json) out << "\n]\n";
}

}  // namespace

std::vector<Verb> fireVerbs() {
  return {
      {"fire", "[1|2|3 SHOTS INTERVAL [continuous|single]]",
       "the three fire keys (shots, interval in ms, continuous mode, the buttons that use each), "
       "or set one as the Advanced page does: shots 1-15 (0 or none gives 2), interval 1-4094 ms; "
       "the record and every button that runs it are stored at once",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         constexpr std::string_view usage = "[1|2|3 SHOTS INTERVAL [continuous|single]]";
         // No arguments lists the keys. Otherwise the verb takes a key 1-3, shots and interval as
         // plain digits, and an optional mode word.
         if (a.args.empty())
           return VerbPlan{[](VerbContext& c) {
                             printFireKeys(c.editor, c.out, c.json);
                             return 0;
                           },
                           {}};
         if (a.args.size() < 3 || a.args.size() > 4 || !numberIn(a.args[0], 1, 3) ||
             !digitsOnly(a.args[1]) || !digitsOnly(a.args[2]))
           return usageError("fire", usage);
         // Stays empty when no mode word is given, so setFireKey receives std::nullopt rather than
         // a forced single or continuous mode.
         std::optional<bool> continuous;
         if (a.args.size() == 4) {
           if (a.args[3] == "continuous")
             continuous = true;
           else if (a.args[3] == "single")
             continuous = false;
           else
             return usageError("fire", usage);
         }
         const int n = std::stoi(a.args[0]);
         // The shot and interval strings are passed to setFireKey as typed; the checks above only
         // make sure they are digits.
         return VerbPlan{[n, count = a.args[1], interval = a.args[2], continuous](VerbContext& c) {
                           const bool ok = c.editor.fire.setFireKey(n, count, interval, continuous);
                           // The key is read back after the attempt and printed even when the
                           // store failed, so the output shows the values now held rather than the
                           // ones typed.
                           const FireKeySetting f = c.editor.fire.fireKey(n);
                           c.out << "Fire key " << n << ": " << f.count << " shots every "
                                 << f.interval << " ms, "
                                 << (f.continuous ? "continuous" : "single") << "\n";
                           if (!ok) {
                             c.messages.push_back("The fire keys were not stored completely.");
                             return 1;
                           }
                           return 0;
                         },
                         {}};
       }},
  };
}

}  // namespace quill
