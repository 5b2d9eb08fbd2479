// Verbs about the configuration image: showing it, files, presets and defaults.
#include <ostream>

#include "base/hex_text.hpp"
#include "cli/verb.hpp"
#include "image/image_decoder.hpp"

namespace quill {

namespace {

// Reports from the image already read: storage kind, USB identifiers as four hex digits, identity
// bytes, patch-code checksum and the result of each section check.
int printInfo(VerbContext& c) {
  Editor& e = c.editor;
  std::ostream& out = c.out;
  // The verb needs the mouse, so storageKind is taken to hold a kind.
  const StorageKind kind = *e.storageKind();
  const auto& checks = e.image.lastChecks();
  // The identifiers are narrowed to 16 bits before hex4 formats them.
  const std::string vid = hex4(static_cast<std::uint16_t>(e.link().currentVendorId()));
  const std::string pid = hex4(static_cast<std::uint16_t>(e.link().currentProductId()));
  const std::string patch = e.image.PatCodeCkText(kind);
  if (c.json) {
    out << "{\n  \"storage_kind\": " << jsonString(storageKindText(kind))
        << ",\n  \"vendor_id\": " << jsonString(vid) << ",\n  \"product_id\": " << jsonString(pid)
        << ",\n  \"identity_bytes\": [" << e.engineer.vendorIdRead << ", "
        << e.engineer.productIdRead << "],\n  \"patch_code_checksum\": " << jsonString(patch)
        << ",\n  \"sections\": {";
    // Sections are indexed from 0 to kCheckedSectionCount - 1 and cast to CheckedSection for their
    // names. A failed check is reported as rebuilt from defaults.
    for (std::size_t i = 0; i < kCheckedSectionCount; ++i)
      out << (i ? ", " : "") << jsonString(checkedSectionName(static_cast<CheckedSection>(i)))
          << ": " << (checks.passed[i] ? "\"passed\"" : "\"rebuilt from defaults\"");
    out << "}\n}\n";
    return 0;
  }
  out << "Storage kind:        " << storageKindText(kind) << "\n"
      << "USB identifiers:     " << vid << ":" << pid << "\n"
      << "Identity bytes:      " << e.engineer.vendorIdRead << ", " << e.engineer.productIdRead
      << "\n"
      << "Patch-code checksum: " << patch << "\n"
      << "Section checks:\n";
  for (std::size_t i = 0; i < kCheckedSectionCount; ++i)
    out << "  " << checkedSectionName(static_cast<CheckedSection>(i)) << ": "
        << (checks.passed[i] ? "passed" : "failed, shown with the built-in defaults") << "\n";
  return 0;
}

// Groups the decoded fields under their section names, and starts a new group at each change of
// section. The grouping relies on decodeImage returning each section's fields one after another.
int printDump(VerbContext& c) {
  std::ostream& out = c.out;
  std::vector<DecodedField> fields = decodeImage(c.editor.image, *c.editor.storageKind());
  std::string section;
  if (c.json) {
    out << "{";
    bool firstField = true;
    for (const DecodedField& f : fields) {
      if (f.section != section) {
        // The previous section object is closed before a new one opens, except before the first.
        out << (section.empty() ? "\n  " : "\n  },\n  ") << jsonString(f.section) << ": {";
        section = f.section;
        firstField = true;
      }
      out << (firstField ? "\n    " : ",\n    ") << jsonString(f.field) << ": "
          << jsonString(f.value);
      firstField = false;
    }
    // With no fields at all, the JSON output is just "{}".
    out << (section.empty() ? "}\n" : "\n  }\n}\n");
    return 0;
  }
  for (const DecodedField& f : fields) {
    if (f.section != section) {
      // Text groups after the first are separated by a blank line.
      out << (section.empty() ? "" : "\n") << "[" << f.section << "]\n";
      section = f.section;
    }
    out << f.field << " = " << f.value << "\n";
  }
  return 0;
}

}  // namespace

/// The end of every whole-image write: the mouse restarts and is read again. When it is not in
/// use afterwards, say why: what the editor said while it came back (a refused identity, another
/// storage kind), or that it never came back.
int afterWholeImageWrite(VerbContext& c, bool ok) {
  Editor& e = c.editor;
  // The mouse counts as back only when it is open and the editor does not flag NoDevice.
  const bool back = e.mouseOpen() && !e.NoDevice;
  // Reasons are gathered only when the write itself succeeded but the mouse is not back.
  if (ok && !back) {
    bool reason = false;
    for (const std::string& m : c.restartMessages) {
      if (m == c.removalNotice) continue;  // the restart itself takes the mouse off the bus
      c.messages.push_back(m);
      reason = true;
    }
    c.messages.push_back(reason ? "The mouse answered after its restart but was not taken into use."
                                : "The mouse did not come back after its restart.");
  }
  // Checked whether or not the write succeeded, so a partial write is reported in both cases.
  if (!e.lastWriteComplete())
    c.messages.push_back("The mouse did not take the whole configuration.");
  // Exits with 1 when the write failed or the mouse did not return, and only then is the success
  // line skipped.
  if (!ok || !back) return 1;
  c.out << "Done; the mouse was restarted and read again.\n";
  return 0;
}

namespace {

// Rejects any argument with an empty usage string; otherwise returns the run unchanged.
VerbPlan noArguments(const VerbArgs& a, std::string_view name, VerbRun run) {
  if (!a.args.empty()) return usageError(name, "");
  return VerbPlan{std::move(run), {}};
}

// Needs exactly one argument, the file, which the run captures by value.
VerbPlan oneFile(const VerbArgs& a, std::string_view name,
                 std::function<int(VerbContext&, const std::string&)> run) {
  if (a.args.size() != 1) return usageError(name, "FILE");
  return VerbPlan{[run, file = a.args[0]](VerbContext& c) { return run(c, file); }, {}};
}

}  // namespace

std::vector<Verb> imageVerbs() {
  return {
      {"info", "",
       "storage kind, identifiers, identity bytes, patch-code checksum and which sections of the "
       "mouse's image passed their checks",
       VerbNeeds::Mouse, [](const VerbArgs& a) { return noArguments(a, "info", printInfo); }},
      {"dump", "", "every section of the mouse's image, decoded, as text (or --json)",
       VerbNeeds::Mouse, [](const VerbArgs& a) { return noArguments(a, "dump", printDump); }},
      {"save", "FILE", "read the mouse and write its whole image to FILE", VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         return oneFile(a, "save", [](VerbContext& c, const std::string& file) {
           if (!c.editor.saveConfigurationFile(file)) return 1;
           c.out << "Saved the mouse's configuration to " << file << "\n";
           return 0;
         });
       }},
      {"load", "[--force] FILE",
       "write the image in FILE to the mouse, then restart it and read it again (the file must "
       "come from a mouse of the same storage kind; a file that would give the mouse an identity "
       "this editor does not look for is refused unless --force is given)",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         VerbArgs rest = a;
         // --force is recognised only as the first argument. For example, "load --force a.bin"
         // forces the load, while "load a.bin --force" has two arguments and is a usage error.
         const bool force = !rest.args.empty() && rest.args[0] == "--force";
         if (force) rest.args.erase(rest.args.begin());
         return oneFile(rest, "load", [force](VerbContext& c, const std::string& file) {
           // The load result goes through afterWholeImageWrite, so exit 0 means the mouse also
           // restarted and was read again.
           return afterWholeImageWrite(c, c.editor.loadConfigurationFile(
                                              file, force ? LoadCheck::Skip : LoadCheck::Enforce));
         });
       }},
      {"preset", "1|2|3", "replace the mouse's configuration by built-in preset 1, 2 or 3",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         if (a.args.size() != 1 || !numberIn(a.args[0], 1, 3)) return usageError("preset", "1|2|3");
         const int n = std::stoi(a.args[0]);
         return VerbPlan{
             [n](VerbContext& c) { return afterWholeImageWrite(c, c.editor.presetButtonClick(n)); },
             {}};
       }},
      {"defaults", "", "restore the built-in defaults (macros are cleared)", VerbNeeds::Mouse,
       [](const VerbArgs& a) {
         return noArguments(a, "defaults", [](VerbContext& c) {
           return afterWholeImageWrite(c, c.editor.Btn_DefaultClick());
         });
       }},
  };
}

}  // namespace quill
