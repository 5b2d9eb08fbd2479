// Verbs of the engineer page: chip and sensor options, identifiers, USB text, identity bytes and
// the controller's XDATA memory.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>

#include "base/hex_text.hpp"
#include "cli/verb.hpp"

namespace quill {

namespace {

// The same text serves as the help's argument column and as every usage error of the verb.
constexpr std::string_view kEngineerUsage = "[get FIELD | set FIELD VALUE [--force]]";

/// A field of the page that another controller owns (profile settings, combination switches,
/// fire-slot offsets): read from and handed to that controller's handler, as the page does.
struct BoundField {
  std::string name;
  std::vector<std::string> choices;  ///< entry texts; empty for a number
  int low = 0, high = 0;             ///< the number's range
  bool hex = false;                  ///< typed and shown as two hex digits
  std::function<int(const Editor&)> get;
  std::function<void(Editor&, int)> set;
};

// Built once on the first call. Plans keep references to these entries, so the vector must not
// change afterwards. The order is the ten fixed fields, then Profile1Color to Profile3Color, then
// XOffset1-10 and YOffset1-10; printFields lists them in this order after the engineer fields.
const std::vector<BoundField>& boundFields() {
  static const std::vector<BoundField> fields = [] {
    const std::vector<std::string> onOff{"Disable", "Enable"};
    // Entries 0-9 are "Color 1" to "Color 10" and entry 10 is "Fixed Color", which is why the
    // colour fields run from 0 to 10.
    std::vector<std::string> colours;
    for (int n = 1; n <= 10; ++n) colours.push_back("Color " + std::to_string(n));
    colours.push_back("Fixed Color");
    std::vector<BoundField> f{
        {"Profile",
         {"Office Mode", "Gaming Mode", "Profile 3"},
         0,
         2,
         false,
         [](const Editor& e) { return e.buttons.cb_Profile; },
         [](Editor& e, int v) { e.buttons.cb_ProfileChange(v); }},
        {"ProfileColor", colours, 0, 10, false,
         [](const Editor& e) { return e.buttons.cb_ProfileColor; },
         [](Editor& e, int v) { e.buttons.cb_ProfileColorChange(v); }},
        {"BtnEFT",
         {"Off", "On"},
         0,
         1,
         false,
         [](const Editor& e) { return e.buttons.cb_BtnEFT; },
         [](Editor& e, int v) { e.buttons.cb_BtnEFTChange(v); }},
        {"RTZ", onOff, 0, 1, false,
         [](const Editor& e) { return int(e.buttons.profileSwitch.returnToZero); },
         [](Editor& e, int v) { e.buttons.cb_RTZChange(v == 1); }},
        {"AXY", onOff, 0, 1, false,
         [](const Editor& e) { return int(e.buttons.profileSwitch.adjustXY); },
         [](Editor& e, int v) { e.buttons.cb_AXYChange(v == 1); }},
        {"CC", onOff, 0, 1, false,
         [](const Editor& e) { return int(e.buttons.profileSwitch.changeColour); },
         [](Editor& e, int v) { e.buttons.cb_CCChange(v == 1); }},
        {"OffSet",
         {},
         0,
         255,
         true,
         [](const Editor& e) { return e.buttons.profileSwitch.offset; },
         [](Editor& e, int v) { e.buttons.edt_OffSetChange(v); }},
        {"ChangeLEDModeFun",
         {"No", "'Back'+'Right Key'"},
         0,
         1,
         false,
         [](const Editor& e) { return e.buttons.cb_ChangeLEDModeFun; },
         [](Editor& e, int v) { e.buttons.cb_ChangeLEDModeFunChange(v); }},
        {"ChangeFireFun",
         {"No", "Press 'Middle Key'", "Press 'CPI Loop'", "Press 'CPI +'", "Press 'CPI -'",
          "'Back'+'Right Key'", "'Forward'+'Right Key'"},
         0,
         6,
         false,
         [](const Editor& e) { return e.buttons.cb_ChangeFireFun; },
         [](Editor& e, int v) { e.buttons.cb_ChangeFireFunChange(v); }},
        {"IsGunFireMode", onOff, 0, 1, false,
         [](const Editor& e) { return int(e.buttons.cb_IsGunFireMode); },
         [](Editor& e, int v) { e.buttons.cb_IsGunFireModeClick(v == 1); }},
    };
    // p is captured by value and the choice array is indexed from zero, so Profile2Color reads and
    // writes slot 1.
    for (int p = 1; p <= 3; ++p)
      f.push_back({"Profile" + std::to_string(p) + "Color", colours, 0, 10, false,
                   [p](const Editor& e) {
                     return e.buttons.profileSwitch.colourChoice[std::size_t(p - 1)];
                   },
                   [p](Editor& e, int v) { e.buttons.cb_ProfileNColorChange(p, v); }});
    for (bool y : {false, true})
      for (int n = 1; n <= 10; ++n)
        f.push_back(
            {std::string(y ? "Y" : "X") + "Offset" + std::to_string(n),
             {},
             -128,
             127,
             false,
             [y, n](const Editor& e) {
               // The offsets are held as text on the fire-macro side. atoi turns text that does
               // not start with a number into 0, and the setter hands the number back as decimal
               // text.
               const std::string& t =
                   (y ? e.fireMacros.edt_YOffset : e.fireMacros.edt_XOffset)[std::size_t(n - 1)];
               return std::atoi(t.c_str());
             },
             [y, n](Editor& e, int v) { e.fireMacros.edt_OffsetChange(y, n, std::to_string(v)); }});
    return f;
  }();
  return fields;
}

// Case-insensitive comparison, with the lengths checked first; it lets "profilecolor" find
// ProfileColor and "gaming mode" match the entry "Gaming Mode".
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

const BoundField* findBoundField(std::string_view name) {
  for (const BoundField& f : boundFields())
    if (sameName(f.name, name)) return &f;
  return nullptr;
}

std::string boundText(const BoundField& f, int v) {
  if (!f.choices.empty())
    return v >= 0 && v < int(f.choices.size()) ? f.choices[std::size_t(v)] : std::to_string(v);
  if (f.hex) return hex2(static_cast<std::uint8_t>(v));
  return std::to_string(v);
}

/// The value `text` gives the field: an entry's text or number, or a number in range; nothing for
/// anything else.
std::optional<int> boundValue(const BoundField& f, const std::string& text) {
  // Entry texts are tried first, regardless of case, and give the entry's index: "gaming mode" for
  // Profile gives 1. If none matches, a number is tried, so "1" gives 1 as well.
  for (std::size_t i = 0; i < f.choices.size(); ++i)
    if (sameName(f.choices[i], text)) return static_cast<int>(i);
  if (f.hex) {
    // A hex field takes up to two hexadecimal digits and skips the decimal range check.
    const std::optional<std::uint32_t> v = parseHexText(text, 2);
    if (v) return static_cast<int>(*v);
    return std::nullopt;
  }
  char* end = nullptr;
  // strtol must use up the whole text and the result must lie within low ... high. For XOffset1,
  // "-5" passes, while "5x" and "200" do not. Empty text is refused separately because strtol
  // would give 0 for it.
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < f.low || v > f.high) return std::nullopt;
  return static_cast<int>(v);
}

void printFields(const Editor& editor, std::ostream& out, bool json) {
  const Engineer& e = editor.engineer;
  if (json) out << "[";
  bool first = true;
  for (const EngineerField& f : engineerFields()) {
    const std::string text = e.fieldText(f);
    if (json) {
      out << (first ? "\n" : ",\n") << "  {\"field\": " << jsonString(f.name())
          << ", \"text\": " << jsonString(text);
      // Text fields have no number, so their JSON object carries only the text.
      if (f.kind != FieldKind::Text) out << ", \"value\": " << e.fieldValue(f);
      out << "}";
    } else {
      out << f.name() << ": " << text << "\n";
    }
    first = false;
  }
  // Bound fields follow the engineer fields in the same list or array, each with its shown text
  // and its raw number.
  for (const BoundField& f : boundFields()) {
    const int v = f.get(editor);
    if (json)
      out << ",\n  {\"field\": " << jsonString(f.name)
          << ", \"text\": " << jsonString(boundText(f, v)) << ", \"value\": " << v << "}";
    else
      out << f.name << ": " << boundText(f, v) << "\n";
  }
  if (json) out << "\n]\n";
}

/// `engineer get|set` of a field another controller owns.
VerbPlan boundPlan(const BoundField& field, bool get, const std::vector<std::string>& words) {
  if (get)
    return VerbPlan{[&field](VerbContext& c) {
                      c.out << boundText(field, field.get(c.editor)) << "\n";
                      return 0;
                    },
                    {}};
  // words[1] exists because fieldPlan has already required exactly two words for set. A bad value
  // is refused at plan time, as wrong usage, before the mouse is searched for.
  const std::optional<int> value = boundValue(field, words[1]);
  if (!value) return VerbPlan{{}, "not a value of " + field.name + ": " + words[1]};
  return VerbPlan{[&field, v = *value](VerbContext& c) {
                    field.set(c.editor, v);
                    // The value is read back through the getter after setting, so the output shows
                    // what the controller kept rather than what was typed.
                    c.out << field.name << ": " << boundText(field, field.get(c.editor)) << "\n";
                    return 0;
                  },
                  {}};
}

/// The plan for `engineer get|set`: the field is known before anything runs.
VerbPlan fieldPlan(const VerbArgs& a) {
  const std::vector<std::string>& args = a.args;
  // args is not empty and its first word is get or set; engineerVerbs checked both before calling
  // this.
  const bool get = args[0] == "get";
  std::vector<std::string> words;
  bool force = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // --force may come anywhere after set. After get it counts as an ordinary word, so the word
    // count no longer fits and the line is wrong usage.
    if (!get && args[i] == "--force")
      force = true;
    else
      words.push_back(args[i]);
  }
  if ((get && words.size() != 1) || (!get && words.size() != 2))
    return usageError("engineer", kEngineerUsage);
  // Engineer-page fields are searched first; a bound field is reached only when no engineer field
  // has that name.
  const EngineerField* field = findEngineerField(words[0]);
  if (!field)
    if (const BoundField* bound = findBoundField(words[0])) return boundPlan(*bound, get, words);
  if (!field) {
    std::string names;
    for (const EngineerField& f : engineerFields())
      names += (names.empty() ? "" : ", ") + std::string(f.name());
    // The error lists every field name: the engineer fields first, then the bound ones.
    for (const BoundField& f : boundFields()) names += ", " + f.name;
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
        // Without --force, setField may refuse a value on a lockout. With --force, that check is
        // skipped.
        const FieldChange change = c.editor.engineer.setField(
            *field, value, force ? LockoutCheck::Force : LockoutCheck::Refuse);
        // A refusal prints no value. The --force hint is added only when the refusal came from a
        // lockout check.
        if (change.outcome == FieldChange::Outcome::Refused) {
          c.messages.push_back(change.message +
                               (change.lockout ? " Give --force to write it anyway." : ""));
          return 1;
        }
        // Even a failed write prints the field's current text first, then reports the failure.
        c.out << field->name() << ": " << c.editor.engineer.fieldText(*field) << "\n";
        if (change.outcome == FieldChange::Outcome::Failed) {
          c.messages.push_back(change.message);
          return 1;
        }
        return 0;
      },
      {}};
}

// True when parseHexText accepts s with at most `most` digits.
bool hexDigits(const std::string& s, int most) {
  return parseHexText(s, most).has_value();
}

}  // namespace

std::vector<Verb> engineerVerbs() {
  return {
      {"engineer", kEngineerUsage,
       "every field of the engineer page with its value (the chip and sensor options, the sensor "
       "registers, LED Init, USB identifiers and description, identity bytes, the profile settings "
       "and combination switches, the fire slots' X/Y offsets), or one of them; "
       "FIELD is the control's name without its prefix (CPISet, MaxShut, VID), in any case; "
       "VALUE is an entry's text or its number for a selector, hexadecimal digits for registers "
       "and identifiers, a number 0-255 for identity bytes. Identifiers this editor does not "
       "search for, or identity bytes it would refuse, need --force",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         // With no arguments, every field is printed.
         if (a.args.empty())
           return VerbPlan{[](VerbContext& c) {
                             printFields(c.editor, c.out, c.json);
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
         // "changed" takes no address or value; it writes the fixed set of three changes in one
         // call.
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
                             // The handler works from the page's address text, so that text is set
                             // before the click. The byte read comes back in xdataValue.
                             e.xdataAddress = address;
                             // A failed read adds no message of its own here; the status is 1.
                             if (!e.btn_XDataReadClick()) return 1;
                             c.out << e.xdataValue << "\n";
                             return 0;
                           },
                           {}};
         if (args.size() == 3 && args[0] == "write" && hexDigits(args[1], 4) &&
             hexDigits(args[2], 2))
           return VerbPlan{[address = args[1], value = args[2]](VerbContext& c) {
                             Engineer& e = c.editor.engineer;
                             // Both texts are set before the click handler runs, because it writes
                             // what they hold.
                             e.xdataAddress = address;
                             e.xdataValue = value;
                             if (e.btn_XDataWriteClick()) return 0;
                             c.messages.push_back("The mouse did not take the XData write.");
                             return 1;
                           },
                           {}};
         // Anything else, including an address or value with too many or non-hex digits, is wrong
         // usage.
         return usageError("xdata", usage);
       }},
  };
}

}  // namespace quill
