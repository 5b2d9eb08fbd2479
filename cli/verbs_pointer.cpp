// Verbs about the desktop's pointer settings; they need no mouse.
#include <ostream>

#include "cli/verb.hpp"

namespace quill {

namespace {

// Writes the stored levels from shown beside the values from held(), as one JSON object or as four
// aligned text lines.
void printPointer(const Pointer& p, std::ostream& out, bool json) {
  const PointerHeld& h = p.held();
  const PointerSettings& s = p.shown;
  if (json) {
    out << "{\"speed\": {\"level\": " << s.speedLevel << ", \"value\": " << h.sensitivity
        << "},\n \"precision\": {\"on\": " << (s.enhancePrecision ? "true" : "false")
        << ", \"values\": [" << h.acceleration[0] << ", " << h.acceleration[1] << ", "
        << h.acceleration[2] << "]},\n \"doubleClick\": {\"level\": " << s.doubleClickLevel
        << ", \"value\": " << h.doubleClickMs << "},\n \"wheel\": {\"level\": " << s.wheelLevel
        << ", \"value\": " << h.wheelLines
        << ", \"oneScreen\": " << (p.cb_IsScreen ? "true" : "false")
        << "},\n \"applied\": " << (p.applyNotice().empty() ? "true" : "false") << "}\n";
    return;
  }
  out << "Pointer speed:       level " << s.speedLevel << " (MouseSensitivity " << h.sensitivity
      << ")\n"
      << "Enhance precision:   " << (s.enhancePrecision ? "on" : "off") << " (MouseSpeed "
      << h.acceleration[0] << ", MouseThreshold1 " << h.acceleration[1] << ", MouseThreshold2 "
      << h.acceleration[2] << ")\n"
      << "Double-click speed:  level " << s.doubleClickLevel << " (" << h.doubleClickMs << " ms)\n"
      << "Wheel:               ";
  // One-screen mode replaces the wheel level line.
  if (p.cb_IsScreen)
    out << "one screen at a time (WheelScrollLines -1)\n";
  else
    out << "level " << s.wheelLevel << " (" << h.wheelLines << " lines)\n";
}

/// The change's outcome: the settings and what was said; 1 when they were not kept or an
/// applier refused them.
int report(VerbContext& c, const PointerChange& change) {
  // The settings are printed whatever the outcome, so the user always sees the current state after
  // a change attempt.
  printPointer(c.editor.pointer, c.out, c.json);
  for (const std::string& m : change.messages) c.messages.push_back(m);
  const bool noApplier = !c.editor.pointer.applyNotice().empty();
  // Returns 0 when the change was stored and either applied or noApplier holds. For example,
  // stored true, applied false with a non-empty notice gives 0, and stored false always gives 1.
  return change.stored && (change.applied || noApplier) ? 0 : 1;
}

}  // namespace

std::vector<Verb> pointerVerbs() {
  return {
      {"pointer", "[speed|double-click|wheel LEVEL | wheel screen | precision on|off]",
       "the desktop's pointer settings as levels 1-11 and their values, or change one: it is "
       "kept in the pointer store and applied to the desktop (see --pointer-store and "
       "--pointer-apply); needs no mouse",
       VerbNeeds::Nothing,
       [](const VerbArgs& a) {
         constexpr std::string_view usage =
             "[speed|double-click|wheel 1-11 | wheel screen | precision on|off]";
         // With no arguments the verb only prints the settings and passes on any apply notice as a
         // message. It always returns 0.
         if (a.args.empty())
           return VerbPlan{[](VerbContext& c) {
                             printPointer(c.editor.pointer, c.out, c.json);
                             if (std::string n = c.editor.pointer.applyNotice(); !n.empty())
                               c.messages.push_back(n);
                             return 0;
                           },
                           {}};
         // Every change takes exactly two words: what to change and its value.
         if (a.args.size() != 2) return usageError("pointer", usage);
         const std::string& what = a.args[0];
         const std::string& value = a.args[1];
         std::function<PointerChange(Pointer&)> act;
         if (what == "precision" && (value == "on" || value == "off")) {
           // The bool is worked out once, when the plan is made, and captured by value.
           act = [on = value == "on"](Pointer& p) { return p.setPrecision(on); };
         } else if (what == "wheel" && value == "screen") {
           act = [](Pointer& p) { return p.setOneScreen(true); };
         } else if ((what == "speed" || what == "double-click" || what == "wheel") &&
                    numberIn(value, 1, 11)) {
           const int level = std::stoi(value);
           if (what == "speed")
             act = [level](Pointer& p) { return p.MseSpd_OnClick(level); };
           else if (what == "double-click")
             act = [level](Pointer& p) { return p.MseDbSpd_OnClick(level); };
           else
             act = [level](Pointer& p) {
               // A wheel level also ends one screen at a time, in one change.
               if (p.cb_IsScreen) {
                 // The level is stored as the remembered wheel level, and leaving one-screen mode
                 // is the single change that is reported.
                 p.rememberedWheelLevel = level;
                 return p.setOneScreen(false);
               }
               return p.MseScrSpd_OnClick(level);
             };
         } else {
           return usageError("pointer", usage);
         }
         // The chosen action runs on the editor's pointer only when the plan executes, and report
         // turns its PointerChange into the exit code.
         return VerbPlan{[act](VerbContext& c) { return report(c, act(c.editor.pointer)); }, {}};
       }},
  };
}

}  // namespace quill
