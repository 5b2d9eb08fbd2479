// Verbs about the PC macro library: list, show, new, rename, delete, import and export.
#include <cstdio>
#include <ostream>

#include "base/file_io.hpp"
#include "base/hex_text.hpp"
#include "cli/verb.hpp"
#include "macros/macro_script.hpp"

namespace quill {

namespace {

// This text is both the usage message `lib` prints for a malformed command and the usage field of
// its Verb entry. A bare `lib` with no arguments lists the library, which is why that form has no
// bracketed alternative.
constexpr std::string_view kLibUsage =
    "[show NAME [--hex] | new NAME | rename OLD NEW | delete NAME | import-one FILE | "
    "export-one NAME FILE | import-all FILE | export-all FILE | put NAME FILE | get NAME | "
    "record NAME [--delay=record|default:MS|none] EVENT...]";

/// Why a name typed on the command line cannot name an entry; empty when it can.
std::string nameProblem(const std::string& typed) {
  // A name passes only when encoding it and then decoding the result gives back exactly the typed
  // text. Anything the encoding cannot hold unchanged is therefore refused while the verb is
  // planned, before any run touches the library.
  if (typed.empty() || decodeMacroName(encodeMacroName(typed)) != typed)
    return "a macro name has 1 to 8 characters: \"" + typed + "\"";
  return {};
}

/// The byte code up to its terminator, or all of it when it cannot be walked.
std::span<const std::uint8_t> usedCode(const LibraryEntry& e) {
  // codeLength gives an empty optional when the code cannot be walked. In that case the whole
  // stored buffer counts as used, so list, show and put report its full size.
  return std::span<const std::uint8_t>(e.code).first(e.codeLength().value_or(e.code.size()));
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Each byte becomes one hex2 group, with a single space between groups and none at either end.
  // For example, three bytes give three groups and two spaces, and an empty span gives an empty
  // string.
  for (std::size_t i = 0; i < bytes.size(); ++i) out += (i ? " " : "") + hex2(bytes[i]);
  return out;
}

/// 0 when the library did it, else 1 with the reason in the messages.
int outcome(VerbContext& c, LibraryResult r) {
  // Three results get fixed wording here, and any other result is worded by libraryResultText.
  // Every result except Done yields status 1 with exactly one message.
  switch (r) {
    case LibraryResult::Done:
      return 0;
    case LibraryResult::Full:
      c.messages.push_back("The macro library is full.");
      return 1;
    case LibraryResult::EmptyName:
      c.messages.push_back("A macro name must not be empty.");
      return 1;
    case LibraryResult::NoEntry:
      c.messages.push_back("The macro library has no such entry.");
      return 1;
    default:
      c.messages.push_back(c.editor.macros.libraryResultText(r));
      return 1;
  }
}

/// The listed entry of that name, or a message and nothing.
std::optional<std::size_t> named(VerbContext& c, const std::string& name) {
  // On a miss the message is pushed here, so callers only return 1. libraryRun and position rely
  // on this to recognise a missing entry that has already been reported.
  const auto i = c.editor.macros.library.find(name);
  if (!i) c.messages.push_back("The macro library has no entry \"" + name + "\".");
  return i;
}

int listLibrary(VerbContext& c) {
  const PcMacroLibrary& lib = c.editor.macros.library;
  const std::size_t n = lib.count();
  if (c.json) {
    // capacity is the fixed kLibraryEntries, not the number of entries in use; the count shows as
    // the length of the entries array.
    c.out << "{\"file\": " << jsonString(lib.path()) << ", \"capacity\": " << kLibraryEntries
          << ", \"entries\": [";
    for (std::size_t i = 0; i < n; ++i) {
      const LibraryEntry& e = lib.entries()[i];
      c.out << (i ? ",\n" : "\n") << "  {\"number\": " << i + 1
            << ", \"name\": " << jsonString(decodeMacroName(e.name))
            << ", \"length\": " << usedCode(e).size() << "}";
    }
    // The newline before the closing bracket is written only when there was at least one entry, so
    // an empty library prints "entries": []}.
    c.out << (n ? "\n" : "") << "]}\n";
    return 0;
  }
  c.out << "Macro library " << lib.path() << ": " << n << " of " << kLibraryEntries << " entries\n";
  for (std::size_t i = 0; i < n; ++i) {
    const LibraryEntry& e = lib.entries()[i];
    char number[24];
    // %3zu right-aligns the 1-based number in three columns, so entry 7 prints as two spaces then
    // 7.
    std::snprintf(number, sizeof number, "%3zu", i + 1);
    c.out << number << "  " << decodeMacroName(e.name) << "  length " << usedCode(e).size() << "\n";
  }
  return 0;
}

int showEntry(VerbContext& c, const std::string& name, bool hex) {
  const auto i = named(c, name);
  if (!i) return 1;
  const LibraryEntry& e = c.editor.macros.library.entries()[*i];
  const auto code = usedCode(e);
  // --hex prints the plain hex line even when JSON output was asked for.
  if (hex) {
    c.out << hexBytes(code) << "\n";
    return 0;
  }
  // decodeSteps receives the whole stored buffer, while length and bytes come from the trimmed
  // span.
  const auto steps = decodeSteps(e.code);
  if (c.json) {
    c.out << "{\"number\": " << *i + 1 << ", \"name\": " << jsonString(name)
          << ", \"length\": " << code.size() << ", \"bytes\": " << jsonString(hexBytes(code))
          << ", \"steps\": [";
    // When the steps cannot be decoded, JSON still emits an empty steps array, whereas the text
    // form says so in words.
    if (steps)
      for (std::size_t k = 0; k < steps->size(); ++k)
        c.out << (k ? ", " : "") << jsonString(stepText((*steps)[k]));
    c.out << "]}\n";
    return 0;
  }
  c.out << "Entry " << *i + 1 << ": " << name << ", length " << code.size() << "\n";
  if (steps)
    for (const MacroStep& s : *steps) c.out << "  " << stepText(s) << "\n";
  else
    c.out << "  (the steps cannot be read)\n";
  return 0;
}

/// `lib put`: the script's steps into the entry (made when missing) through the macro editor.
int putEntry(VerbContext& c, const std::string& name, const std::string& file) {
  std::vector<std::uint8_t> bytes;
  // A script of a macro is small; a larger file is no script.
  constexpr std::size_t kLimit = 1 << 20;
  // On failure, readRegularFile's error text is the only message reported.
  if (const FileResult r = readRegularFile(file, kLimit, bytes); !r) {
    c.messages.push_back(r.error);
    return 1;
  }
  // The bytes are viewed as characters in place, so the parser sees the file's text exactly as
  // read.
  const ParsedScript script =
      parseMacroScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // A parse error stops the verb before the library is touched, so a bad script never creates an
  // entry.
  if (script.error) {
    c.messages.push_back(file + " line " + std::to_string(script.error->line) + ": " +
                         script.error->what + ". Nothing was written.");
    return 1;
  }
  Macros& m = c.editor.macros;
  std::optional<std::size_t> index = m.library.find(name);
  // made is set before create and decides whether the summary says Made or Wrote.
  const bool made = !index;
  if (made) {
    if (const int status = outcome(c, m.library.create(name)); status != 0) return status;
    // The new entry is taken to be the last one, just as import-one reads its new entry from the
    // end.
    index = m.library.count() - 1;
  }
  // This makes the entry the one the macro editor holds before its lines are applied, as the
  // function's comment describes. It must come before apply.
  m.LB_PCMacroNameClick(static_cast<int>(*index));
  // The line list starts with the fixed line "00", and each script step then adds one line through
  // stepLine.
  MacroLines lines{"00"};
  for (const MacroStep& s : script.steps) lines.push_back(stepLine(s));
  // This adds no message of its own. An entry made above is not removed by this code when apply
  // fails.
  if (!m.editor.apply(std::move(lines), -1)) return 1;  // the editor said why
  c.out << (made ? "Made " : "Wrote ") << name << ": " << script.steps.size() << " steps, "
        << usedCode(m.library.entries()[*index]).size() << " bytes\n";
  return 0;
}

int getEntry(VerbContext& c, const std::string& name) {
  const auto i = named(c, name);
  if (!i) return 1;
  // An empty optional means the stored code has no text form; that is reported and nothing is
  // printed.
  const std::optional<std::string> text = macroScript(c.editor.macros.library.entries()[*i].code);
  if (!text) {
    c.messages.push_back("The steps of \"" + name + "\" cannot be written as text.");
    return 1;
  }
  c.out << *text;
  return 0;
}

/// A run that reports `done` when the library did what was asked.
VerbRun libraryRun(std::function<LibraryResult(PcMacroLibrary&, VerbContext&)> work,
                   std::string done) {
  // work and done are moved into the returned closure, and work runs only when the plan is
  // executed.
  return [work = std::move(work), done = std::move(done)](VerbContext& c) {
    const LibraryResult r = work(c.editor.macros.library, c);
    // Any message present together with NoEntry is taken as the one named pushed through position.
    // Skipping outcome here avoids a second, generic no-entry message.
    if (r == LibraryResult::NoEntry && !c.messages.empty()) return 1;  // `named` said why
    const int status = outcome(c, r);
    // The done text is printed only when outcome reports success.
    if (status == 0) c.out << done << "\n";
    return status;
  };
}

/// The entry's position for an operation, or NoEntry with a message.
std::size_t position(VerbContext& c, const std::string& name) {
  // A missing name yields kLibraryEntries, which is one past the last possible index. The library
  // call still runs with it, and libraryRun expects NoEntry back.
  return named(c, name).value_or(kLibraryEntries);
}

}  // namespace

std::vector<Verb> libraryVerbs() {
  return {
      {"lib", kLibUsage,
       "the PC macro library kept in the user's data folder: list its entries, show one's steps "
       "or bytes, make, rename or delete one (names of at most 8 characters), and import or "
       "export one entry or the whole library (\".bin\" is added to exported names when missing); "
       "put writes an entry's steps from a text file, one step a line (press KEY, release KEY, "
       "delay MS, move X Y, repeat N, endrepeat; keys as the key picker names them, LeftKey, "
       "RightKey, MiddleKey, Forward, Backward or 0xNN; # comments), making the entry when "
       "missing; get prints them in the same form; record records an entry anew from events as the "
       "window would capture them (down:KEY, up:KEY, repeat:KEY, mouse:BUTTON-down|up with "
       "BUTTON left, right, middle, forward or backward, wait:MS, enter:record and leave:record "
       "for the pointer over the Record button), with recorded delays (the default), one "
       "default delay or none",
       VerbNeeds::Nothing,
       [](const VerbArgs& a) -> VerbPlan {
         const auto& v = a.args;
         const std::size_t n = v.size();
         // No arguments plans a listing of the whole library.
         if (n == 0) return {listLibrary, {}};
         const std::string& sub = v[0];
         // --hex is accepted only as the third argument; any other third word falls through to the
         // usage error.
         if (sub == "show" && (n == 2 || (n == 3 && v[2] == "--hex"))) {
           const std::string name = v[1];
           const bool hex = n == 3;
           return {[name, hex](VerbContext& c) { return showEntry(c, name, hex); }, {}};
         }
         if (sub == "put" && n == 3) {
           // put, record and new check the name's form up front. show, get, delete and export-one
           // instead look the name up when they run.
           if (std::string e = nameProblem(v[1]); !e.empty()) return {{}, e};
           const std::string name = v[1], file = v[2];
           return {[name, file](VerbContext& c) { return putEntry(c, name, file); }, {}};
         }
         if (sub == "record" && n >= 2) {
           if (std::string e = nameProblem(v[1]); !e.empty()) return {{}, e};
           // The record plan receives every argument after "record", starting with the name.
           return libRecordPlan(std::vector<std::string>(v.begin() + 1, v.end()));
         }
         if (sub == "get" && n == 2) {
           const std::string name = v[1];
           return {[name](VerbContext& c) { return getEntry(c, name); }, {}};
         }
         if (sub == "new" && n == 2) {
           if (std::string e = nameProblem(v[1]); !e.empty()) return {{}, e};
           const std::string name = v[1];
           return {libraryRun([name](PcMacroLibrary& l, VerbContext&) { return l.create(name); },
                              "Made " + name),
                   {}};
         }
         if (sub == "rename" && n == 3) {
           // Only the new name is checked; the old one must match an existing entry, which
           // position checks at run time.
           if (std::string e = nameProblem(v[2]); !e.empty()) return {{}, e};
           const std::string from = v[1], to = v[2];
           return {
               libraryRun([from, to](PcMacroLibrary& l,
                                     VerbContext& c) { return l.rename(position(c, from), to); },
                          "Renamed " + from + " to " + to),
               {}};
         }
         if (sub == "delete" && n == 2) {
           const std::string name = v[1];
           return {libraryRun([name](PcMacroLibrary& l,
                                     VerbContext& c) { return l.remove(position(c, name)); },
                              "Deleted " + name),
                   {}};
         }
         if (sub == "import-one" && n == 2) {
           const std::string file = v[1];
           return {[file](VerbContext& c) {
                     PcMacroLibrary& l = c.editor.macros.library;
                     const int status = outcome(c, l.importOne(file));
                     if (status == 0)
                       c.out << "Imported " << decodeMacroName(l.entries()[l.count() - 1].name)
                             << "\n";
                     return status;
                   },
                   {}};
         }
         if (sub == "import-all" && n == 2) {
           const std::string file = v[1];
           return {[file](VerbContext& c) {
                     PcMacroLibrary& l = c.editor.macros.library;
                     const int status = outcome(c, l.importAll(file));
                     // The number printed is the library's count after the import.
                     if (status == 0) c.out << "Imported " << l.count() << " entries\n";
                     return status;
                   },
                   {}};
         }
         if (sub == "export-one" && n == 3) {
           // deviceMacroFileName adjusts the file name when the verb is planned. The success
           // message shows the adjusted name, which is the one actually written.
           const std::string name = v[1], file = deviceMacroFileName(v[2]);
           return {libraryRun(
                       [name, file](PcMacroLibrary& l, VerbContext& c) {
                         return l.exportOne(position(c, name), file);
                       },
                       "Wrote " + file),
                   {}};
         }
         if (sub == "export-all" && n == 2) {
           const std::string file = deviceMacroFileName(v[1]);
           return {libraryRun([file](PcMacroLibrary& l, VerbContext&) { return l.exportAll(file); },
                              "Wrote " + file),
                   {}};
         }
         // Unknown subcommands and known ones with the wrong argument count both end here.
         return usageError("lib", kLibUsage);
       }},
  };
}

}  // namespace quill
