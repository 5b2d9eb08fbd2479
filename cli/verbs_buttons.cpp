// Verbs about the button map: the twelve buttons of each profile.
#include <cstdio>
#include <optional>
#include <ostream>

#include "buttons/button_commands.hpp"
#include "cli/verb.hpp"

namespace quill {

namespace {

// Prints every profile when `only` is 0, or just profile `only` when it is 1-3. JSON output is one
// array of profile objects, each holding its buttons.
void printButtons(Editor& e, int only, std::ostream& out, bool json) {
  if (json) out << "[";
  for (int p = 1; p <= 3; ++p) {
    if (only != 0 && p != only) continue;
    const std::string profile = e.languageText(p == 1 ? "Str004" : p == 2 ? "Str005" : "Str006");
    // The separator depends on whether this profile is the first one printed: with one profile
    // chosen it always is, otherwise profile 1 is.
    if (json)
      out << (only != 0 || p == 1 ? "\n" : ",\n") << "  {\"profile\": " << p
          << ", \"name\": " << jsonString(profile) << ", \"buttons\": [";
    else
      out << (only != 0 || p == 1 ? "" : "\n") << "Profile " << p << ": " << profile << "\n";
    for (int k = 1; k <= 12; ++k) {
      // The buttons of all profiles sit in one run of 36 codes, twelve per profile: profile 2,
      // button 3 is index 12 * 1 + 2 = 14.
      const std::string code = e.buttons.codeText(12 * (p - 1) + k - 1);
      const std::string name = e.buttons.KeyCodeToName(code);
      if (json) {
        out << (k == 1 ? "\n" : ",\n") << "    {\"button\": " << k
            << ", \"name\": " << jsonString(name) << ", \"code\": " << jsonString(code) << "}";
      } else {
        char line[16];
        // The width of two right-aligns the numbers 1-12 in one column.
        std::snprintf(line, sizeof line, "  %2d  ", k);
        out << line << code << "  " << name << "\n";
      }
    }
    if (json) out << "\n  ]}";
  }
  if (json) out << "\n]\n";
}

/// Gives a button the mouse's macro of that name.
int assignMacro(VerbContext& c, int profile, int button, const std::string& name) {
  // Searches the mouse's own macro list for an exact name match; the first match is used, and its
  // address becomes the function code.
  for (const MacroListEntry& m : c.editor.macros.deviceList) {
    if (m.name != name) continue;
    const AssignResult r =
        c.editor.buttons.assign(profile, button, macroFunctionCode(m.address), m.name);
    // The editor's refusal goes to the messages printed on the error stream, and the verb fails
    // with status 1.
    if (!r.ok) {
      c.messages.push_back(r.message);
      return 1;
    }
    c.out << "Profile " << profile << ", button " << button << ": " << r.name << " (" << r.code
          << ")\n";
    return 0;
  }
  c.messages.push_back("The mouse has no macro named \"" + name + "\".");
  return 1;
}

}  // namespace

std::vector<Verb> buttonVerbs() {
  return {
      {"buttons", "[1|2|3]", "the twelve buttons of each profile (or of one): code and function",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         // No argument prints every profile, one argument must be 1-3, and anything more is wrong
         // usage.
         if (a.args.size() > 1 || (a.args.size() == 1 && !numberIn(a.args[0], 1, 3)))
           return usageError("buttons", "[1|2|3]");
         const int only = a.args.empty() ? 0 : std::stoi(a.args[0]);
         return VerbPlan{[only](VerbContext& c) {
                           printButtons(c.editor, only, c.out, c.json);
                           return 0;
                         },
                         {}};
       }},
      {"assign", "PROFILE BUTTON FUNCTION",
       "give button 1-12 of profile 1-3 a function, as the key picker does: a picker item's name "
       "(\"Right Key\", \"CPI +\", \"Volume -\"), a key combination (Ctrl+Shift+A, Alt+F4, Win+D), "
       "an eight-digit code (0300E900) or a macro of the mouse (macro:NAME); the last Left Key of "
       "profile 1 keeps its function",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         if (a.args.size() != 3 || !numberIn(a.args[0], 1, 3) || !numberIn(a.args[1], 1, 12))
           return usageError("assign", "1|2|3 BUTTON(1-12) FUNCTION");
         const int profile = std::stoi(a.args[0]), button = std::stoi(a.args[1]);
         // A macro name can't be checked at plan time because the macro list is read from the
         // mouse; an unknown name only fails when the verb runs.
         if (a.args[2].rfind("macro:", 0) == 0)
           return VerbPlan{[profile, button, name = a.args[2].substr(6)](VerbContext& c) {
                             return assignMacro(c, profile, button, name);
                           },
                           {}};
         std::string error;
         // Any other function is parsed before the mouse is touched, so a bad name fails with the
         // parser's message as wrong usage.
         std::optional<ButtonFunction> function =
             parseButtonFunction(a.args[2], a.english, a.chosen, error);
         if (!function) return VerbPlan{{}, error};
         return VerbPlan{
             [profile, button, f = *function](VerbContext& c) {
               std::string why;
               // The function becomes a code only at run time, against the editor's buttons. A
               // failure there is wrapped in an AssignResult carrying the reason, so it is
               // reported the same way as a refused assignment.
               const std::optional<FunctionCode> code = functionCode(c.editor.buttons, f, why);
               const AssignResult r =
                   code ? c.editor.buttons.assign(profile, button, code->code, code->name)
                        : AssignResult{false, {}, {}, why};
               if (!r.ok) {
                 c.messages.push_back(r.message);
                 return 1;
               }
               c.out << "Profile " << profile << ", button " << button << ": " << r.name << " ("
                     << r.code << ")\n";
               return 0;
             },
             {}};
       }},
  };
}

}  // namespace quill
