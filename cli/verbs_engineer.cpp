// Verbs of the engineer page: chip and sensor options, identifiers, USB text, identity bytes and
// the controller's XDATA memory.
#include <algorithm>
#include <ostream>

#include "base/hex_text.hpp"
#include "cli/verb.hpp"

namespace quill {

namespace {

constexpr std::string_view kEngineerUsage = "[get FIELD | set FIELD VALUE [--force]]";

void printFields(const Engineer& e, std::ostream& out, bool json) {
  if (json) out << "[";
  bool first = true;
  for (const EngineerField& f : engineerFields()) {
    const std::string text = e.fieldText(f);
    if (json) {
      out << (first ? "\n" : ",\n") << "  {\"field\": " << jsonString(f.name())
          << ", \"text\": " << jsonString(text);
      if (f.kind != FieldKind::Text) out << ", \"value\": " << e.fieldValue(f);
      out << "}";
    } else {
      out << f.name() << ": " << text << "\n";
    }
    first = false;
  }
  if (json) out << "\n]\n";
}

/// The plan for `engineer get|set`: the field is known before anything runs.
VerbPlan fieldPlan(const VerbArgs& a) {
  const std::vector<std::string>& args = a.args;
  const bool get = args[0] == "get";
  std::vector<std::string> words;
  bool force = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!get && args[i] == "--force")
      force = true;
    else
      words.push_back(args[i]);
  }
  if ((get && words.size() != 1) || (!get && words.size() != 2))
    return usageError("engineer", kEngineerUsage);
  const EngineerField* field = findEngineerField(words[0]);
  if (!field) {
    std::string names;
    for (const EngineerField& f : engineerFields())
      names += (names.empty() ? "" : ", ") + std::string(f.name());
    return VerbPlan{{}, "unknown engineer field " + words[0] + " (fields: " + names + ")"};
  }
  if (get)
    return VerbPlan{[field](VerbContext& c) {
                      c.out << c.editor.engineer.fieldText(*field) << "\n";
                      return 0;
                    },
                    {}};
  return VerbPlan{
      [field, value = words[1], force](VerbContext& c) {
        const FieldChange change = c.editor.engineer.setField(
            *field, value, force ? LockoutCheck::Force : LockoutCheck::Refuse);
        if (change.outcome == FieldChange::Outcome::Refused) {
          c.messages.push_back(change.message +
                               (change.lockout ? " Give --force to write it anyway." : ""));
          return 1;
        }
        c.out << field->name() << ": " << c.editor.engineer.fieldText(*field) << "\n";
        if (change.outcome == FieldChange::Outcome::Failed) {
          c.messages.push_back(change.message);
          return 1;
        }
        return 0;
      },
      {}};
}

bool hexDigits(const std::string& s, int most) {
  return parseHexText(s, most).has_value();
}

}  // namespace

std::vector<Verb> engineerVerbs() {
  return {
      {"engineer", kEngineerUsage,
       "every field of the engineer page with its value (the chip and sensor options, the sensor "
       "registers, LED Init, USB identifiers and description, identity bytes), or one of them; "
       "FIELD is the control's name without its prefix (CPISet, MaxShut, VID), in any case; "
       "VALUE is an entry's text or its number for a selector, hexadecimal digits for registers "
       "and identifiers, a number 0-255 for identity bytes. Identifiers this editor does not "
       "search for, or identity bytes it would refuse, need --force",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         if (a.args.empty())
           return VerbPlan{[](VerbContext& c) {
                             printFields(c.editor.engineer, c.out, c.json);
                             return 0;
                           },
                           {}};
         if (a.args[0] != "get" && a.args[0] != "set")
           return usageError("engineer", kEngineerUsage);
         return fieldPlan(a);
       }},
      {"xdata", "read ADDR | write ADDR VALUE | changed",
       "one byte of the controller's XDATA memory (ADDR up to four hexadecimal digits, VALUE up "
       "to two): read it, write it, or write the three changes of \"Changed XData\" (7241=01, "
       "7242=06, 7243=01)",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         constexpr std::string_view usage = "read ADDR | write ADDR VALUE | changed";
         const auto& args = a.args;
         if (args.size() == 1 && args[0] == "changed")
           return VerbPlan{[](VerbContext& c) {
                             if (c.editor.engineer.btn_ChangeXDataClick()) return 0;
                             c.messages.push_back("The mouse did not take every XData write.");
                             return 1;
                           },
                           {}};
         if (args.size() == 2 && args[0] == "read" && hexDigits(args[1], 4))
           return VerbPlan{[address = args[1]](VerbContext& c) {
                             Engineer& e = c.editor.engineer;
                             e.xdataAddress = address;
                             if (!e.btn_XDataReadClick()) return 1;
                             c.out << e.xdataValue << "\n";
                             return 0;
                           },
                           {}};
         if (args.size() == 3 && args[0] == "write" && hexDigits(args[1], 4) &&
             hexDigits(args[2], 2))
           return VerbPlan{[address = args[1], value = args[2]](VerbContext& c) {
                             Engineer& e = c.editor.engineer;
                             e.xdataAddress = address;
                             e.xdataValue = value;
                             if (e.btn_XDataWriteClick()) return 0;
                             c.messages.push_back("The mouse did not take the XData write.");
                             return 1;
                           },
                           {}};
         return usageError("xdata", usage);
       }},
  };
}

}  // namespace quill
