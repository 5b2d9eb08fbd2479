// Verbs about the lighting: LED type, effects, breathing, colours and the LED strip.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/verb.hpp"
#include "lighting/led_codec.hpp"

namespace quill {

namespace {

constexpr std::string_view kUsage =
    "[effect N | box N on|off | count 1-8 | breath lower|upper|lower-delay|upper-delay VALUE | "
    "step VALUE | step-level 1-10 | colour 1-10 RRGGBB | strip [--count 4-13] [--speed 0-7] "
    "[--brightness all|half] | type RGB|Sync|NT|MCULED --yes]";

// The two tables are parallel, and a name's index is the field number passed to edt_BreathChange
// and used to index l.breath. Their order must match those fields.
constexpr const char* kBreathNames[vendor::kBreathFieldCount] = {"lower", "upper", "lower-delay",
                                                                 "upper-delay"};
constexpr const char* kBreathLabels[vendor::kBreathFieldCount] = {"LED Lower", "LED Upper",
                                                                  "Lower Delay", "Upper Delay"};

/// A number field's text: digits only, as the window's fields accept (no sign, at most nine).
std::optional<long> digits(const std::string& s) {
  // Empty text, more than nine characters, and any non-digit (a sign included) are refused. The
  // largest accepted value, 999,999,999, fits even a 32-bit long, so stol cannot throw here.
  if (s.empty() || s.size() > 9 ||
      !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  return std::stol(s);
}

std::string lower(std::string s) {
  // Casting to unsigned char first keeps tolower defined for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<LedType> parseType(const std::string& s) {
  const std::string l = lower(s);
  // Each type's id is compared case-insensitively, so "rgb", "RGB" and "Rgb" all select the same
  // type, and the first match wins.
  for (int t = 0; t < kLedTypeCount; ++t)
    if (lower(std::string(ledTypeId(static_cast<LedType>(t)))) == l) return static_cast<LedType>(t);
  return std::nullopt;
}

/// The engineer list's name of a type ("RGB LED", "ZK LED", ...).
std::string typeName(LedType t) {
  // Terms are taken at consecutive positions from 18 upward, one per type value in enum order.
  return std::string(Term(18 + static_cast<int>(t), EngineerLanguage::English));
}

std::string activeEffect(const Lighting& l) {
  // An unknown type or a negative cb_BreModeIndex means no active effect, which is the empty
  // string that callers print as none or null. Otherwise entryPosition maps the index to a box
  // position whose caption is returned.
  if (!l.type() || l.cb_BreModeIndex < 0) return {};
  const int k = entryPosition(*l.type(), l.cb_BreModeIndex);
  return l.modeBoxCaption[static_cast<std::size_t>(k)];
}

bool stripShown(const Editor& e) {
  // The strip appears in both JSON and text output only when it is meant to be shown and the
  // storage is I2C.
  return e.lighting.showStrip && e.storageKind() == StorageKind::I2C;
}

int printLighting(VerbContext& c) {
  const Editor& e = c.editor;
  const Lighting& l = e.lighting;
  std::ostream& out = c.out;
  // With an unknown type the verb prints nothing and fails with this single message.
  if (!l.type()) {
    c.messages.push_back("The LED type is not known.");
    return 1;
  }
  const LedType t = *l.type();
  const std::uint8_t modeByte = e.image.UserSection[user::kLedMode];
  const std::uint8_t mask = e.image.VendorSection[vendor::kLedEffectMask];
  const int code = effectCode(modeByte);
  const std::string active = activeEffect(l);
  // A value of 1 selects the key-combination text, and any other value reads as No.
  const std::string ledSwitch = e.buttons.cb_ChangeLEDModeFun == 1 ? "'Back'+'Right Key'" : "No";
  char hex[8];
  // Eight bytes hold "0xFF" plus its terminator. The buffer is reused, which is safe only because
  // each result is copied into a string first.
  std::snprintf(hex, sizeof hex, "0x%02X", mask);
  const std::string maskText = hex;
  std::snprintf(hex, sizeof hex, "0x%02X", modeByte);
  const std::string modeText = hex;

  if (c.json) {
    out << "{\n  \"type\": " << jsonString(l.ledType())
        << ",\n  \"type_name\": " << jsonString(typeName(t))
        << ",\n  \"mode_byte\": " << jsonString(modeText);
    // cb_LEDNum is stored one lower than the count, so 0 reads as 1 LED; planCount writes n - 1 to
    // match.
    if (t == LedType::NT) out << ",\n  \"led_count\": " << l.cb_LEDNum + 1;
    out << ",\n  \"mask\": " << jsonString(maskText) << ",\n  \"effects\": [";
    bool first = true;
    for (int k = 0; k < kEffectPositions; ++k) {
      // Positions the type lacks are skipped but keep their k + 1 button numbers, so the numbering
      // can have gaps.
      if (!hasPosition(t, k)) continue;
      const auto i = static_cast<std::size_t>(k);
      out << (first ? "\n" : ",\n") << "    {\"button\": " << k + 1
          << ", \"code\": " << positionCode(t, k)
          << ", \"name\": " << jsonString(l.modeBoxCaption[i])
          << ", \"enabled\": " << (l.cb_Mode[i] ? "true" : "false") << "}";
      first = false;
    }
    out << "\n  ],\n  \"active_code\": " << code
        << ",\n  \"active_effect\": " << (active.empty() ? "null" : jsonString(active));
    for (std::size_t f = 0; f < l.breath.size(); ++f) {
      std::string key = kBreathNames[f];
      // Dashes become underscores in JSON keys, so lower-delay is written as lower_delay.
      std::replace(key.begin(), key.end(), '-', '_');
      out << ",\n  " << jsonString(key) << ": " << l.breath[f];
    }
    out << ",\n  \"step_delay\": " << l.edt_StepTime
        << ",\n  \"step_level\": " << stepLevel(l.edt_StepTime) << ",\n  \"colours\": [";
    for (std::size_t n = 0; n < l.palette.size(); ++n)
      out << (n ? ", " : "") << jsonString(rgbText(l.palette[n]));
    out << "],\n  \"cpi_colours\": [";
    for (std::size_t n = 0; n < l.cpiColours.size(); ++n)
      out << (n ? ", " : "") << jsonString(rgbText(l.cpiColours[n]));
    out << "]";
    if (stripShown(e)) {
      out << ",\n  \"strip\": {\"count\": ";
      // A negative value means no stored count and prints null. Otherwise the entry is the count
      // minus 4, so entry 0 shows as 4 and entry 9 as 13, the inverse of planStrip.
      if (l.cb_MCULEDNum >= 0)
        out << l.cb_MCULEDNum + 4;
      else
        out << "null";
      out << ", \"speed\": ";
      if (l.cb_MCULEDStep >= 0)
        out << l.cb_MCULEDStep;
      else
        out << "null";
      // Only the value 1 means all; every other value, negative included, reads as half.
      out << ", \"brightness\": " << (l.cb_MCULEDLight == 1 ? "\"all\"" : "\"half\"") << "}";
    }
    out << ",\n  \"led_mode_switch\": " << jsonString(ledSwitch) << "\n}\n";
    return 0;
  }

  out << "LED type:       " << l.ledType() << " (" << typeName(t) << "), mode byte " << modeText
      << "\n";
  if (t == LedType::NT) out << "LED count:      " << l.cb_LEDNum + 1 << "\n";
  out << "Effect mask:    " << maskText << "\n"
      << "Effects:\n";
  for (int k = 0; k < kEffectPositions; ++k) {
    if (!hasPosition(t, k)) continue;
    const auto i = static_cast<std::size_t>(k);
    char line[80];
    // %-16s pads each caption to 16 columns. snprintf cuts the line at 79 characters rather than
    // overflowing the buffer.
    std::snprintf(line, sizeof line, "  LED%d  code %d  %-16s %s\n", k + 1, positionCode(t, k),
                  l.modeBoxCaption[i].c_str(), l.cb_Mode[i] ? "on" : "off");
    out << line;
  }
  out << "Active effect:  " << (active.empty() ? "none" : active) << " (code " << code << ")\n";
  for (std::size_t f = 0; f < l.breath.size(); ++f) {
    std::string label = std::string(kBreathLabels[f]) + ":";
    // Padding to 16 columns lines the values up with the other labels; for example, "Lower Delay:"
    // has 12 characters and gains 4 spaces.
    label.resize(16, ' ');
    out << label << l.breath[f] << "\n";
  }
  out << "Step Delay:     " << l.edt_StepTime << " (level " << stepLevel(l.edt_StepTime) << ")\n";
  // The text form lists colours only when the palette is shown, while JSON always includes both
  // colour arrays.
  if (l.showPalette) {
    out << "Colours:       ";
    for (const Rgb& col : l.palette) out << " " << rgbText(col);
    out << "\nCPI colours:   ";
    for (const Rgb& col : l.cpiColours) out << " " << rgbText(col);
    out << "\n";
  }
  if (stripShown(e)) {
    out << "LED strip:      count "
        << (l.cb_MCULEDNum >= 0 ? std::to_string(l.cb_MCULEDNum + 4) : std::string("none"))
        << ", speed "
        << (l.cb_MCULEDStep >= 0 ? std::to_string(l.cb_MCULEDStep) : std::string("none")) << ", "
        << (l.cb_MCULEDLight == 1 ? "All Light" : "Half Light") << "\n";
  }
  out << "Switch Mouse LED Mode: " << ledSwitch << "\n";
  return 0;
}

/// A change that is one write (or one short run of writes) to the mouse.
int finishWrite(VerbContext& c, bool ok, const std::string& done) {
  // Every change here reports this one generic message on failure, and the done text appears only
  // on success.
  if (!ok) {
    c.messages.push_back("The mouse did not take the change.");
    return 1;
  }
  c.out << done << "\n";
  return 0;
}

VerbPlan plan(std::string_view usage) {
  return usageError("led", usage);
}

VerbPlan planEffect(const std::vector<std::string>& a) {
  // Effect numbers run from 1 to kEffectPositions; box n is position n - 1 wherever the lighting
  // is indexed.
  if (a.size() != 2 || !numberIn(a[1], 1, kEffectPositions)) return plan("effect 1-7");
  const int n = std::stoi(a[1]);
  return {[n](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            // Whether a button is shown is checked when the verb runs, against the type and box
            // states held at that moment.
            if (!l.type() || !l.ledButtonShown[static_cast<std::size_t>(n - 1)]) {
              c.messages.push_back("Effect " + std::to_string(n) +
                                   " is not offered: this LED type has no such effect, or it is "
                                   "switched off (led box " +
                                   std::to_string(n) + " on).");
              return 1;
            }
            const bool ok = l.RGBMode_OnClick(n);
            // The active effect is read after the click, so the message names the effect now
            // playing.
            return finishWrite(c, ok, "Effect: " + activeEffect(l));
          },
          {}};
}

VerbPlan planBox(const std::vector<std::string>& a) {
  if (a.size() != 3 || !numberIn(a[1], 1, kEffectPositions) || (a[2] != "on" && a[2] != "off"))
    return plan("box 1-7 on|off");
  const int n = std::stoi(a[1]);
  const bool on = a[2] == "on";
  return {[n, on](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            if (!l.type() || !hasPosition(*l.type(), n - 1)) {
              c.messages.push_back("This LED type has no effect " + std::to_string(n) + ".");
              return 1;
            }
            const bool ok = l.cb_ModeClick(n - 1, on);
            // The active effect is computed after the box change, since switching a box can alter
            // which effect is active.
            const std::string active = activeEffect(l);
            return finishWrite(c, ok,
                               l.modeBoxCaption[static_cast<std::size_t>(n - 1)] + ": " +
                                   (on ? "on" : "off") +
                                   "; active effect: " + (active.empty() ? "none" : active));
          },
          {}};
}

VerbPlan planCount(const std::vector<std::string>& a) {
  // The count is passed 0-based, so count 8 reaches cb_LEDNumChange as 7.
  if (a.size() != 2 || !numberIn(a[1], 1, kNtMaxCount)) return plan("count 1-8");
  const int n = std::stoi(a[1]);
  return {[n](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            if (l.type() != LedType::NT) {
              c.messages.push_back("Only ZK LED (NT) mice have an LED count.");
              return 1;
            }
            const bool ok = l.cb_LEDNumChange(n - 1);
            std::string done = "LED count: " + std::to_string(n);
            // A count of 1 is still written; the note warns how the mouse will report its type
            // afterwards.
            if (n == 1) done += " (the mouse will read back as MCU LED)";
            return finishWrite(c, ok, done);
          },
          {}};
}

VerbPlan planBreath(const std::vector<std::string>& a) {
  constexpr std::string_view usage = "breath lower|upper|lower-delay|upper-delay 0-65535";
  if (a.size() != 3) return plan(usage);
  // Comparing the const char* table entries with a std::string compares text, and the found index
  // becomes the field number.
  const auto* it = std::find(std::begin(kBreathNames), std::end(kBreathNames), a[1]);
  const std::optional<long> v = digits(a[2]);
  if (it == std::end(kBreathNames) || !v) return plan(usage);
  const int field = static_cast<int>(it - std::begin(kBreathNames));
  // Only the digit rule limits the value here, and any field range is left to edt_BreathChange.
  // The message shows l.breath after the change rather than the typed text.
  return {[field, value = *v](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            const bool ok = l.edt_BreathChange(field, value);
            return finishWrite(c, ok,
                               std::string(kBreathLabels[field]) + ": " +
                                   std::to_string(l.breath[static_cast<std::size_t>(field)]));
          },
          {}};
}

VerbPlan planStep(const std::vector<std::string>& a) {
  // Beyond the digit rule, the range is left to edt_StepTimeChange. The message reports
  // edt_StepTime and stepLevelShown as they stand after the change.
  const std::optional<long> v = a.size() == 2 ? digits(a[1]) : std::nullopt;
  if (!v) return plan("step 0-255");
  return {[value = *v](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            const bool ok = l.edt_StepTimeChange(value);
            return finishWrite(c, ok,
                               "Step Delay: " + std::to_string(l.edt_StepTime) + " (level " +
                                   std::to_string(l.stepLevelShown) + ")");
          },
          {}};
}

VerbPlan planStepLevel(const std::vector<std::string>& a) {
  if (a.size() != 2 || !numberIn(a[1], 1, 10)) return plan("step-level 1-10");
  const int level = std::stoi(a[1]);
  return {[level](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            // FallTime_OnClick derives the step delay from the level, so the delay printed is the
            // one it set.
            const bool ok = l.FallTime_OnClick(level);
            return finishWrite(c, ok,
                               "Step Delay: " + std::to_string(l.edt_StepTime) + " (level " +
                                   std::to_string(level) + ")");
          },
          {}};
}

VerbPlan planColour(const std::vector<std::string>& a) {
  // parseRgb runs only with exactly three arguments. Because of short-circuiting, a[1] is read
  // only once that holds.
  const std::optional<Rgb> rgb = a.size() == 3 ? parseRgb(a[2]) : std::nullopt;
  if (!rgb || !numberIn(a[1], 1, 10)) return plan("colour 1-10 RRGGBB");
  const int n = std::stoi(a[1]);
  return {[n, colour = *rgb](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            if (!l.showPalette) {
              c.messages.push_back("This LED type has no colours.");
              return 1;
            }
            const bool ok = l.lbl_ColClick(n, colour);
            return finishWrite(c, ok, "Colour " + std::to_string(n) + ": " + rgbText(colour));
          },
          {}};
}

VerbPlan planStrip(const std::vector<std::string>& a) {
  constexpr std::string_view usage = "strip [--count 4-13] [--speed 0-7] [--brightness all|half]";
  StripChange change;
  // The word strip must be followed by complete option/value pairs, so the argument count is odd
  // and at least 3. For example, 5 arguments means two options, while an even count leaves an
  // option without its value.
  if (a.size() < 3 || a.size() % 2 == 0) return plan(usage);
  for (std::size_t i = 1; i + 1 < a.size(); i += 2) {
    const std::string& option = a[i];
    const std::string& value = a[i + 1];
    // A second use of the same option fails because its field is already set. The count is stored
    // minus 4, so --count 13 is kept as 9.
    if (option == "--count" && !change.countEntry && numberIn(value, 4, 13))
      change.countEntry = std::stoi(value) - 4;
    else if (option == "--speed" && !change.speed && numberIn(value, 0, 7))
      change.speed = std::stoi(value);
    else if (option == "--brightness" && !change.allLight && (value == "all" || value == "half"))
      change.allLight = value == "all";
    else
      return plan(usage);
  }
  return {[change](VerbContext& c) {
            Lighting& l = c.editor.lighting;
            // The type is checked when the verb runs, since the plan is made before the mouse is
            // read.
            if (l.type() != LedType::MCULED) {
              c.messages.push_back("Only MCU LED mice have an LED strip.");
              return 1;
            }
            switch (l.changeStrip(change)) {
              case StripResult::Written:
                break;
              case StripResult::WriteFailed:
                c.messages.push_back("The mouse did not take the LED strip settings.");
                return 1;
              case StripResult::NotStored:
                c.messages.push_back(
                    "This mouse keeps its settings in Flash, which has no LED strip section: "
                    "nothing was stored.");
                return 1;
            }
            // A negative value means the setting was not given and was not stored, so the message
            // says "as stored".
            c.out << "LED strip: count "
                  << (l.cb_MCULEDNum >= 0 ? std::to_string(l.cb_MCULEDNum + 4) : "as stored")
                  << ", speed "
                  << (l.cb_MCULEDStep >= 0 ? std::to_string(l.cb_MCULEDStep) : "as stored") << ", "
                  << (l.cb_MCULEDLight == 1 ? "All Light" : "Half Light") << "\n";
            return 0;
          },
          {}};
}

VerbPlan planType(const std::vector<std::string>& a) {
  std::vector<std::string> rest(a.begin() + 1, a.end());
  // std::erase removes every "--yes" wherever it appears, and exactly one word must remain to name
  // the type.
  const bool yes = std::erase(rest, "--yes") > 0;
  const std::optional<LedType> t = rest.size() == 1 ? parseType(rest[0]) : std::nullopt;
  if (!t) return plan("type RGB|Sync|NT|MCULED --yes");
  // Without --yes no run is planned; the warning is returned as the plan's error.
  if (!yes)
    return {{},
            "changing the LED type restores every default of the mouse, macros included; add "
            "--yes to do it"};
  return {[t = *t](VerbContext& c) {
            const bool ok = c.editor.lighting.cb_LEDModeChange(static_cast<int>(t));
            // afterWholeImageWrite decides the status, and the new type is printed only on
            // success.
            const int status = afterWholeImageWrite(c, ok);
            if (status == 0) c.out << "LED type: " << c.editor.lighting.ledType() << "\n";
            return status;
          },
          {}};
}

}  // namespace

std::vector<Verb> lightingVerbs() {
  return {
      {"led", kUsage,
       "without arguments: the LED type, its effects and which are on, the active effect, the "
       "breathing values, Step Delay and its level, the colours and the LED strip (or --json). "
       "effect N plays effect button N (it must be shown); box N on|off switches an effect on or "
       "off; count sets the number of ZK LEDs; breath, step and step-level set the breathing "
       "timing; colour sets a palette colour; strip sets the LED strip of an MCU LED mouse with "
       "EEPROM storage; type changes the LED type and restores every default, macros included",
       VerbNeeds::Mouse,
       [](const VerbArgs& a) -> VerbPlan {
         const std::vector<std::string>& args = a.args;
         // With no arguments, led prints the current lighting state.
         if (args.empty()) return VerbPlan{printLighting, {}};
         const std::string& what = args[0];
         if (what == "effect") return planEffect(args);
         if (what == "box") return planBox(args);
         if (what == "count") return planCount(args);
         if (what == "breath") return planBreath(args);
         if (what == "step") return planStep(args);
         if (what == "step-level") return planStepLevel(args);
         // Both spellings reach the same plan.
         if (what == "colour" || what == "color") return planColour(args);
         if (what == "strip") return planStrip(args);
         if (what == "type") return planType(args);
         return usageError("led", kUsage);
       }},
  };
}

}  // namespace quill
