// Verbs about the mouse's own macro store: list, show, add, delete, export and import.
#include <cctype>
#include <cstdio>
#include <ostream>

#include "base/hex_text.hpp"
#include "cli/verb.hpp"

namespace quill {

namespace {

// The usage text of the "macro" verb, shown in its verb entry and in every usage error it returns.
constexpr std::string_view kMacroUsage =
    "show N | add LIBNAME | add NAME HEX | delete N | export FILE | import FILE";

// Only the I2C store kind is called "EEPROM"; every other kind is shown as "Flash", in both the
// JSON and the text listing.
std::string storageName(StorageKind kind) {
  return kind == StorageKind::I2C ? "EEPROM" : "Flash";
}

// Builds the code text as "10", then hex4 of the address, then "00". For example, address 0x1234
// gives "10123400".
std::string codeText(std::uint16_t address) {
  return "10" + hex4(address) + "00";
}

// Joins the hex2 text of each byte with single spaces, with no leading or trailing space. An empty
// vector gives an empty string.
std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) out += (i ? " " : "") + hex2(bytes[i]);
  return out;
}

/// Hex digits, spaces allowed between bytes; nothing for anything else.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // Commas are skipped as well as spaces, and a separator may fall anywhere, even inside a byte,
    // so "1 2" reads as the one byte 0x12.
    if (c == ' ' || c == ',') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += c;
  }
  // Rejects an empty digit string or an odd number of digits: "", " , " and "ABC" all give
  // nothing.
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

/// A macro number 1..999 as typed; 0 for anything else.
int macroNumber(const std::string& s) {
  // Accepts one to three plain digits only, with no sign or spaces. This keeps stoi within range,
  // but "000" gives 0, which callers treat as no number.
  if (s.empty() || s.size() > 3 ||
      !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(s);
}

/// The macro the user numbered, or a message and nothing.
const DeviceMacro* numbered(VerbContext& c, const std::vector<DeviceMacro>& list, int n) {
  // Turns the user's 1-based number into index n-1. The pointer points into the caller's list, so
  // it is valid only while that list lives.
  if (n >= 1 && n <= static_cast<int>(list.size())) return &list[static_cast<std::size_t>(n - 1)];
  // For example, n=5 on a mouse with 3 macros gives "The mouse has no macro 5 (it has 3)."
  c.messages.push_back("The mouse has no macro " + std::to_string(n) + " (it has " +
                       std::to_string(list.size()) + ").");
  return nullptr;
}

int listMacros(VerbContext& c) {
  const Macros& m = c.editor.macros;
  const std::vector<DeviceMacro> list = m.deviceMacroDetails();
  const StorageKind kind = m.storeKind();
  // The used and capacity figures count bytes for the I2C store and slots for any other store, so
  // the unit word follows the store kind.
  const std::string unit = kind == StorageKind::I2C ? "bytes" : "slots";
  // JSON output is one object: the store summary, then a "macros" array numbered from 1 in list
  // order.
  if (c.json) {
    c.out << "{\"storage\": " << jsonString(storageName(kind)) << ", \"used\": " << m.storeUsed()
          << ", \"capacity\": " << m.storeCapacity() << ", \"unit\": " << jsonString(unit)
          << ", \"macros\": [";
    for (std::size_t i = 0; i < list.size(); ++i)
      c.out << (i ? ",\n" : "\n") << "  {\"number\": " << i + 1
            << ", \"name\": " << jsonString(list[i].name)
            << ", \"address\": " << jsonString(hex4(list[i].address))
            << ", \"code\": " << jsonString(codeText(list[i].address))
            << ", \"length\": " << list[i].length << "}";
    // Writes a newline before the closing bracket only after entries, so an empty store prints
    // "[]}".
    c.out << (list.empty() ? "" : "\n") << "]}\n";
    return 0;
  }
  c.out << "Macros in the mouse (" << storageName(kind) << "): " << list.size() << ", "
        << m.storeUsed() << " of " << m.storeCapacity() << " " << unit << " used\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    char number[24];
    // Right-aligns the 1-based number in three columns so that names line up for up to 999 macros.
    std::snprintf(number, sizeof number, "%3zu", i + 1);
    c.out << number << "  " << list[i].name << "  address " << hex4(list[i].address) << "  code "
          << codeText(list[i].address) << "  length " << list[i].length << "\n";
  }
  return 0;
}

int showMacro(VerbContext& c, int n) {
  const std::vector<DeviceMacro> list = c.editor.macros.deviceMacroDetails();
  const DeviceMacro* m = numbered(c, list, n);
  if (!m) return 1;
  // decodeSteps may give nothing. JSON then prints an empty "steps" array, while the text form
  // says the steps cannot be read. Both still return 0.
  const auto steps = decodeSteps(m->code);
  if (c.json) {
    c.out << "{\"number\": " << n << ", \"name\": " << jsonString(m->name)
          << ", \"address\": " << jsonString(hex4(m->address))
          << ", \"code\": " << jsonString(codeText(m->address)) << ", \"length\": " << m->length
          << ", \"bytes\": " << jsonString(hexBytes(m->code)) << ", \"steps\": [";
    if (steps)
      for (std::size_t i = 0; i < steps->size(); ++i)
        c.out << (i ? ", " : "") << jsonString(stepText((*steps)[i]));
    c.out << "]}\n";
    return 0;
  }
  c.out << "Macro " << n << ": " << m->name << "\n  address " << hex4(m->address) << ", code "
        << codeText(m->address) << ", length " << m->length << "\n  bytes " << hexBytes(m->code)
        << "\n";
  if (steps)
    for (const MacroStep& s : *steps) c.out << "  " << stepText(s) << "\n";
  else
    c.out << "  (the steps cannot be read)\n";
  return 0;
}

int addMacro(VerbContext& c, const MacroValue& value) {
  Macros& m = c.editor.macros;
  const MacroAddResult r = m.addToMouse(value);
  // Only a full store gets its own message here.
  if (r == MacroAddResult::Full) {
    c.messages.push_back("The mouse's macro store is full.");
    return 1;
  }
  // Any other result that is not Added returns 1 without adding a message.
  if (r != MacroAddResult::Added) return 1;  // the store said why
  // The new macro is read from the end of deviceList. Its printed number is the list size, which
  // is its 1-based position there.
  const MacroListEntry& e = m.deviceList.back();
  c.out << "Macro " << m.deviceList.size() << ": " << e.name << " at " << hex4(e.address)
        << " (code " << codeText(e.address) << ")\n";
  return 0;
}

int deleteMacro(VerbContext& c, int n) {
  const std::vector<DeviceMacro> list = c.editor.macros.deviceMacroDetails();
  const DeviceMacro* m = numbered(c, list, n);
  if (!m) return 1;
  const std::string name = m->name;
  // deleteFromMouse takes the 0-based index, and false means some write failed. The name was
  // copied first so it can still be printed after the delete.
  if (!c.editor.macros.deleteFromMouse(n - 1)) {
    c.messages.push_back("Not every write reached the mouse.");
    return 1;
  }
  c.out << "Deleted macro " << n << ": " << name << "\n";
  return 0;
}

}  // namespace

std::vector<Verb> macroVerbs() {
  return {
      {"macros", "",
       "the macros stored in the mouse: name, address, code and length, and how much "
       "of the store is used",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         // "macros" takes no arguments.
         if (!a.args.empty()) return usageError("macros", "");
         return VerbPlan{listMacros, {}};
       }},
      {"macro", kMacroUsage,
       "one macro of the mouse: show its bytes and steps; add a copy of a macro library entry, or "
       "one from its byte code in hex (a name of at most 8 characters); delete one (buttons that "
       "ran it get their default "
       "functions, the others follow their macros); export all to a file (\".bin\" is added when "
       "missing) or import such a file",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) -> VerbPlan {
         const std::size_t n = a.args.size();
         const std::string sub = n ? a.args[0] : "";
         // show and delete need exactly one number from 1 to 999. "0" or "x" falls through to the
         // usage error. Whether the macro exists is checked only when the plan runs, in numbered.
         if ((sub == "show" || sub == "delete") && n == 2 && macroNumber(a.args[1]) > 0) {
           const int number = macroNumber(a.args[1]);
           if (sub == "show")
             return {[number](VerbContext& c) { return showMacro(c, number); }, {}};
           return {[number](VerbContext& c) { return deleteMacro(c, number); }, {}};
         }
         if (sub == "add" && n == 3) {
           // Encoding the name and decoding it back must give the typed text. Any name that does
           // not survive this round trip unchanged is refused before anything touches the mouse.
           const MacroName name = encodeMacroName(a.args[1]);
           if (decodeMacroName(name) != a.args[1])
             return {{}, "a macro name has 1 to 8 characters: \"" + a.args[1] + "\""};
           const std::optional<std::vector<std::uint8_t>> code = parseHex(a.args[2]);
           if (!code) return {{}, "the byte code must be hex bytes: \"" + a.args[2] + "\""};
           MacroValue value{name, *code};
           return {[value](VerbContext& c) { return addMacro(c, value); }, {}};
         }
         // A library name is looked up only when the plan runs, because the library lives in the
         // editor of the context.
         if (sub == "add" && n == 2) {
           const std::string name = a.args[1];
           return {[name](VerbContext& c) {
                     const PcMacroLibrary& lib = c.editor.macros.library;
                     const auto i = lib.find(name);
                     if (!i) {
                       c.messages.push_back("The macro library has no entry \"" + name + "\".");
                       return 1;
                     }
                     const LibraryEntry& e = lib.entries()[*i];
                     // The entry's code is copied into a new byte vector, so the stored macro does
                     // not share the library entry.
                     return addMacro(c, MacroValue{e.name, {e.code.begin(), e.code.end()}});
                   },
                   {}};
         }
         if (sub == "export" && n == 2) {
           // The path is derived once, when the plan is made, so the name that is written is the
           // same one that is reported.
           const std::string path = deviceMacroFileName(a.args[1]);
           return {[path](VerbContext& c) {
                     // Export and import failures return 1 with no message added here.
                     if (!c.editor.macros.exportDeviceMacros(path)) return 1;
                     c.out << "Wrote " << path << "\n";
                     return 0;
                   },
                   {}};
         }
         if (sub == "import" && n == 2) {
           const std::string path = a.args[1];
           return {[path](VerbContext& c) {
                     if (!c.editor.macros.importDeviceMacros(path)) return 1;
                     // The count shown is the size of deviceList after the import.
                     c.out << "Loaded " << path << ": " << c.editor.macros.deviceList.size()
                           << " macros\n";
                     return 0;
                   },
                   {}};
         }
         // Any other word, or a wrong word count, gets the usage error.
         return usageError("macro", kMacroUsage);
       }},
  };
}

}  // namespace quill
