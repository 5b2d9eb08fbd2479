// Verbs about the fire slots, the gun presets and the custom gun codes.
#include <algorithm>
#include <map>
#include <ostream>

#include "cli/verb.hpp"

namespace quill {

namespace {

constexpr std::string_view kFireMacroUsage =
    "[edit PRESET [PART] [count=N] [x=N] [y=N] [delay=MS] [xoff=N] [yoff=N] | confirm PRESET "
    "BUTTON [--keep-left=on|off] | import FILE | export FILE]";
constexpr std::string_view kGunUsage =
    "[add slots START COUNT [--keep-left=on|off] | add colour 0-9|user | delete N]";

// Writes each byte as two upper-case hex digits separated by single spaces; for example {0x0A,
// 0xFF} gives "0A FF", and an empty span gives an empty string.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

/// A signed or unsigned decimal as typed (at most 9 digits); the page's clamps do the rest.
bool fieldValue(const std::string& s) {
  // Counts the characters after an optional leading minus: "-12" gives 2, while "-" and "" give 0
  // and are refused. Only those trailing characters are checked to be digits.
  const std::size_t digits = s.size() - (s.rfind('-', 0) == 0 ? 1 : 0);
  return digits >= 1 && digits <= 9 &&
         std::all_of(s.end() - static_cast<std::ptrdiff_t>(digits), s.end(),
                     [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Any spelling other than these two exact flags yields no value, which the callers turn into a
// usage error.
std::optional<bool> keepLeftOption(const std::string& s) {
  if (s == "--keep-left=on") return true;
  if (s == "--keep-left=off") return false;
  return std::nullopt;
}

// part is 1-based and indexes f.parts directly, so it must lie within the selected preset's parts.
// The slot number is printed 1-based.
void printPart(VerbContext& c, int preset, int part) {
  const FireMacros& f = c.editor.fireMacros;
  const FirePart& p = f.parts[static_cast<std::size_t>(part - 1)];
  c.out << f.presetName(preset) << " part " << part << " (slot " << p.slot + 1 << "): count "
        << p.Edt_FireCnt << ", X " << p.Edt_FireX << ", Y " << p.Edt_FireY << ", delay "
        << p.Edt_FireTime << " ms, X offset " << p.Edt_FireXOffset << ", Y offset "
        << p.Edt_FireYOffset << "\n";
}

// Writes every fire slot and then every gun preset, either as text or as one JSON object holding
// "slots" and "presets" arrays.
int listFireMacros(VerbContext& c) {
  FireMacros& f = c.editor.fireMacros;
  const FireSlotBlock& block = f.workingSlots();
  const auto& user = c.editor.image.UserSection;
  const auto& vendorBytes = c.editor.image.VendorSection;
  if (c.json) c.out << "{\"slots\": [";
  for (int s = 0; s < static_cast<int>(kFireMacroSlotCount); ++s) {
    const FireSlot slot = slotOf(block, s);
    const SlotFields v = parseFireSlot(slot);
    // The X and Y offsets are one byte per slot in the user section, read as signed, so a stored
    // 0xFF shows as -1.
    const int xo = static_cast<std::int8_t>(user[user::kXOffsets + std::size_t(s)]);
    const int yo = static_cast<std::int8_t>(user[user::kYOffsets + std::size_t(s)]);
    // Each slot owns three consecutive colour bytes in the vendor section; for example, slot index
    // 2 starts at kLedColours + 6.
    const std::size_t col = vendor::kLedColours + 3 * std::size_t(s);
    const std::string colour = hexBytes(std::span(vendorBytes).subspan(col, 3));
    // Only the number of bytes that fireSlotLength reports for this slot is shown, not the whole
    // slot.
    const std::string bytes = hexBytes(std::span(slot).first(fireSlotLength(slot)));
    if (c.json) {
      c.out << (s ? ",\n" : "\n") << "  {\"slot\": " << s + 1
            << ", \"bytes\": " << jsonString(bytes) << ", \"count\": " << v.count
            << ", \"x\": " << v.x << ", \"y\": " << v.y << ", \"delay\": " << v.delay
            << ", \"xOffset\": " << xo << ", \"yOffset\": " << yo
            << ", \"colour\": " << jsonString(colour) << "}";
      continue;
    }
    c.out << "Slot " << s + 1 << ": " << bytes << "\n  count " << v.count << ", X " << v.x << ", Y "
          << v.y << ", delay " << v.delay << " ms, X offset " << xo << ", Y offset " << yo
          << ", colour " << colour << "\n";
  }
  if (c.json) c.out << "\n], \"presets\": [";
  for (int k = 1; k <= kGunPresetCount; ++k) {
    std::string slots;
    // Preset slot numbers are held 0-based and printed 1-based, joined with ", ".
    for (int s : presetSlots(k)) slots += (slots.empty() ? "" : ", ") + std::to_string(s + 1);
    const std::string code = keyCodeText(gunCode(k, true, f.gun6Num(), f.gun7Num(), 0));
    if (c.json) {
      c.out << (k > 1 ? ",\n" : "\n") << "  {\"preset\": " << k
            << ", \"name\": " << jsonString(f.presetName(k)) << ", \"slots\": [" << slots
            << "], \"code\": " << jsonString(code) << "}";
      continue;
    }
    // The text form prints only the first six characters of the code followed by "xx"; the JSON
    // form carries the full code text.
    c.out << "Preset " << k << ": " << f.presetName(k) << ", slots " << slots << ", code "
          << code.substr(0, 6) << "xx\n";
  }
  if (c.json) c.out << "\n]}\n";
  return 0;
}

// Parses "edit PRESET [PART] key=value..." in full before returning the run, so every argument
// error is reported before the mouse is touched.
VerbPlan editPlan(const std::vector<std::string>& v) {
  // fire-macro edit PRESET [PART] key=value ...
  if (v.size() < 3 || !numberIn(v[1], 1, kGunPresetCount))
    return usageError("fire-macro", kFireMacroUsage);
  const int preset = std::stoi(v[1]);
  std::size_t i = 2;
  int part = 1;
  // A third word without '=' is taken as the part number and checked against the number of slots
  // the preset uses; otherwise part 1 is edited. For example, "edit 2 count=3" edits part 1 and
  // "edit 2 2 x=4" edits part 2.
  if (v[i].find('=') == std::string::npos) {
    const int parts = static_cast<int>(presetSlots(preset).size());
    if (!numberIn(v[i], 1, parts))
      return {
          {},
          "Preset " + v[1] + " has " + std::to_string(parts) + (parts == 1 ? " part." : " parts.")};
    part = std::stoi(v[i]);
    ++i;
  }
  static const std::map<std::string, FireField> kFields{
      {"count", FireField::Count}, {"x", FireField::X},          {"y", FireField::Y},
      {"delay", FireField::Delay}, {"xoff", FireField::XOffset}, {"yoff", FireField::YOffset}};
  std::vector<std::pair<FireField, std::string>> edits;
  for (; i < v.size(); ++i) {
    const std::size_t eq = v[i].find('=');
    // A word with no '=' and an unknown key both map to kFields.end() and end in a usage error. A
    // repeated key is kept twice and applied in order.
    const auto field = eq == std::string::npos ? kFields.end() : kFields.find(v[i].substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : v[i].substr(eq + 1);
    if (field == kFields.end() || !fieldValue(value))
      return usageError("fire-macro", kFireMacroUsage);
    // value[0] exists because fieldValue requires at least one digit.
    if (value[0] == '-' && (field->second == FireField::Count || field->second == FireField::Delay))
      return {{}, "count and delay take no negative values."};
    edits.emplace_back(field->second, value);
  }
  if (edits.empty()) return usageError("fire-macro", kFireMacroUsage);
  return {[preset, part, edits](VerbContext& c) {
            FireMacros& f = c.editor.fireMacros;
            // The preset is selected before f.parts is read or any field is changed.
            f.selectPreset(preset);
            const FirePart& p = f.parts[static_cast<std::size_t>(part - 1)];
            for (const auto& [field, value] : edits) {
              // A value counts as placed when it is an offset, or when the slot's layout has a
              // position for it (countAt, moveAt for X and Y, delayAt). An unplaced value only
              // adds a notice and is still passed to fieldChanged.
              const bool placed =
                  field == FireField::XOffset || field == FireField::YOffset ||
                  (field == FireField::Count && p.fields.countAt) ||
                  ((field == FireField::X || field == FireField::Y) && p.fields.moveAt) ||
                  (field == FireField::Delay && p.fields.delayAt);
              if (!placed)
                c.messages.push_back("Slot " + std::to_string(p.slot + 1) +
                                     " has no place for that value; it is not changed.");
              f.fieldChanged(part, field, value);
            }
            const bool ok = f.writeToMouse();
            // The preset is selected again after the write and before printPart reads f.parts.
            f.selectPreset(preset);
            printPart(c, preset, part);
            if (!ok) c.messages.push_back("Not every write reached the mouse.");
            // The part is printed in either case, but the exit status is 1 when any write failed.
            return ok ? 0 : 1;
          },
          {}};
}

VerbPlan confirmPlan(const std::vector<std::string>& v) {
  // The button must be 1-12, and an optional fourth word must be a keep-left flag; keep-left
  // defaults to on.
  if (v.size() < 3 || v.size() > 4 || !numberIn(v[1], 1, kGunPresetCount) || !numberIn(v[2], 1, 12))
    return usageError("fire-macro", kFireMacroUsage);
  std::optional<bool> keepLeft = true;
  if (v.size() == 4) keepLeft = keepLeftOption(v[3]);
  if (!keepLeft) return usageError("fire-macro", kFireMacroUsage);
  const int preset = std::stoi(v[1]), button = std::stoi(v[2]);
  // keepLeft is set on FireMacros before confirmOntoGameButton runs, so the flag applies to this
  // confirm.
  return {[preset, button, keep = *keepLeft](VerbContext& c) {
            FireMacros& f = c.editor.fireMacros;
            f.selectPreset(preset);
            f.keepLeft = keep;
            const bool ok = f.confirmOntoGameButton(button);
            // The button's code is read from the image after the confirm, so the printed code is
            // the one now held, whatever ok says.
            const std::string code = c.editor.buttons.imageCode(2, button);
            c.out << "Game Mode button " << button << ": " << f.presetName(preset) << " (" << code
                  << ")\n";
            if (!ok) c.messages.push_back("Not every write reached the mouse.");
            return ok ? 0 : 1;
          },
          {}};
}

// The JSON form gives only the raw code texts and the in-use flag. The text form also decodes each
// code into its colour or its slot range.
int listGunCodes(VerbContext& c) {
  const FireMacros& f = c.editor.fireMacros;
  const auto list = f.customList();
  if (c.json) {
    c.out << "{\"inUse\": " << (f.customInUse() ? "true" : "false") << ", \"codes\": [";
    for (std::size_t i = 0; i < list.size(); ++i)
      c.out << (i ? ", " : "") << jsonString(keyCodeText(list[i]));
    c.out << "]}\n";
    return 0;
  }
  if (list.empty()) c.out << "No custom gun codes.\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CustomGunChoice g = customGunChoice(list[i]);
    c.out << "Fire Macro" << i + 1 << ": " << keyCodeText(list[i]) << " (";
    if (g.colourType)
      c.out << "colour " << (g.colour == kSosColourChoices - 1 ? "user" : std::to_string(g.colour));
    else
      c.out << "slots " << g.start + 1 << "-" << std::min(g.start + g.number + 1, 10)
            << (g.keepLeft ? ", keep left" : "");
    c.out << ")\n";
  }
  if (!f.customInUse())
    c.out << "Gun codes are named after the presets until the program starts with \""
          << kCustomGunFileName << "\" present.\n";
  return 0;
}

bool add(FireMacros& f, VerbContext& c, const CustomGunChoice& g) {
  // The limit is checked before f.sos is overwritten, so a refused add leaves the current choice
  // untouched.
  if (f.customList().size() >= kCustomGunCodeCount) {
    c.messages.push_back("There are ten gun codes already.");
    return false;
  }
  f.sos = g;
  return f.btn_AddScriptClick();
}

// Wraps a change so that a failure gives exit 1 with at least one message, and a success prints
// the updated list of codes.
VerbRun gunChange(std::function<bool(FireMacros&, VerbContext&)> work) {
  return [work = std::move(work)](VerbContext& c) {
    if (!work(c.editor.fireMacros, c)) {
      if (c.messages.empty()) c.messages.push_back("Nothing was changed.");
      return 1;
    }
    return listGunCodes(c);
  };
}

VerbPlan gunPlan(const std::vector<std::string>& v) {
  const std::size_t n = v.size();
  if (n == 0) return {listGunCodes, {}};
  // N is 1-based on the command line. Whether entry N exists is checked only when the run happens,
  // against the list at that time.
  if (v[0] == "delete" && n == 2 && numberIn(v[1], 1, 10)) {
    const int index = std::stoi(v[1]) - 1;
    return {gunChange([index](FireMacros& f, VerbContext& c) {
              if (index >= static_cast<int>(f.customList().size())) {
                c.messages.push_back("There is no Fire Macro" + std::to_string(index + 1) + ".");
                return false;
              }
              return f.btn_DelScriptClick(index);
            }),
            {}};
  }
  // Handles "add slots START COUNT [flag]": both numbers must be 1-10, and keep-left stays on
  // unless the flag says off.
  if (v[0] == "add" && n >= 3 && v[1] == "slots" && (n == 4 || n == 5) && numberIn(v[2], 1, 10) &&
      numberIn(v[3], 1, 10)) {
    std::optional<bool> keepLeft = true;
    if (n == 5) keepLeft = keepLeftOption(v[4]);
    if (!keepLeft) return usageError("gun", kGunUsage);
    CustomGunChoice g{
        .keepLeft = *keepLeft, .number = std::stoi(v[3]) - 1, .start = std::stoi(v[2]) - 1};
    return {gunChange([g](FireMacros& f, VerbContext& c) { return add(f, c, g); }), {}};
  }
  // Both "colour" and "color" are accepted; "user" maps to the last colour choice, and the digits
  // 0-9 map to themselves.
  if (v[0] == "add" && n == 3 && (v[1] == "colour" || v[1] == "color") &&
      (v[2] == "user" || numberIn(v[2], 0, 9))) {
    CustomGunChoice g{.colourType = true,
                      .colour = v[2] == "user" ? kSosColourChoices - 1 : std::stoi(v[2])};
    return {gunChange([g](FireMacros& f, VerbContext& c) { return add(f, c, g); }), {}};
  }
  return usageError("gun", kGunUsage);
}

}  // namespace

std::vector<Verb> fireMacroVerbs() {
  return {
      {"fire-macro", kFireMacroUsage,
       "the ten fire slots (bytes, repeat count, move, delay, pointer offsets, colour) and the "
       "seven gun presets; edit a preset's part (count 0-255, x and y -128..127 held so that "
       "move plus offset stays inside that range, delay 0-65535 ms) and store the slots, confirm "
       "a preset onto a Game Mode button (keep-left on unless told), or import or export the "
       "240-byte slot file",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) -> VerbPlan {
         const auto& v = a.args;
         // Each subverb checks its own argument count. Anything unmatched, including import or
         // export without exactly one file, is a usage error.
         if (v.empty()) return {listFireMacros, {}};
         if (v[0] == "edit") return editPlan(v);
         if (v[0] == "confirm") return confirmPlan(v);
         if (v[0] == "import" && v.size() == 2) {
           const std::string file = v[1];
           return {[file](VerbContext& c) {
                     // On a failed import or export nothing is printed here and the exit status is
                     // 1.
                     if (!c.editor.fireMacros.importSlots(file)) return 1;
                     c.out << "Imported the fire slots from " << file << "\n";
                     return 0;
                   },
                   {}};
         }
         if (v[0] == "export" && v.size() == 2) {
           const std::string file = v[1];
           return {[file](VerbContext& c) {
                     if (!c.editor.fireMacros.exportSlots(file)) return 1;
                     c.out << "Exported the fire slots to " << file << "\n";
                     return 0;
                   },
                   {}};
         }
         return usageError("fire-macro", kFireMacroUsage);
       }},
      {"gun", kGunUsage,
       "the custom gun codes kept in \"Fire Macro.bin\" in the user's data folder: list them, "
       "add one that runs COUNT slots from START (keep-left on unless told) or one that runs a "
       "colour, or delete entry N; at most ten",
       VerbNeeds::Nothing, [](const VerbArgs& a) { return gunPlan(a.args); }},
  };
}

}  // namespace quill
