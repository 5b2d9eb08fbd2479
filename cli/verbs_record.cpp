// `lib record`: the recorder driven by a list of key and mouse-button events on virtual time, so
// every recording rule can be tried without a display.
#include <charconv>
#include <ostream>
#include <variant>

#include "base/hex_text.hpp"
#include "buttons/key_table.hpp"
#include "cli/verb.hpp"
#include "macros/input_capture.hpp"
#include "macros/recorder.hpp"

namespace quill {

namespace {

/// One word of the event list.
struct ScriptedEvent {
  // Capture events go to the capture source. Wait only moves the virtual clock. EnterRecord and
  // LeaveRecord set whether the pointer is over the record button.
  enum class Kind { Capture, Wait, EnterRecord, LeaveRecord };
  Kind kind = Kind::Capture;
  CaptureEvent event;  ///< its time is set as the list is played
  // Used only by Wait entries, in milliseconds.
  int waitMs = 0;
  // The word as typed, kept so the event that stopped the recording can be named.
  std::string word;
};

/// The events of the list, as a backend would deliver them.
class ScriptedCapture : public CaptureHub {};

// The whole text must parse, so "12x", "" and an overflowing value give nothing. from_chars
// accepts a leading '-' but no '+' and no "0x" prefix.
std::optional<int> number(std::string_view text, int base = 10) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A key by its table name ("A", "Left Shift", "space bar") or its virtual-key code ("0x41").
std::optional<int> keyNamed(std::string_view name) {
  // Needs at least one digit after "0x" and a value from 0 to 0xFF. For example, "0x41" gives 65,
  // while "0x100" and "0x" give nothing.
  if (name.size() > 2 && (name.substr(0, 2) == "0x" || name.substr(0, 2) == "0X")) {
    const std::optional<int> vk = number(name.substr(2), 16);
    if (vk && *vk >= 0 && *vk <= 0xFF) return vk;
    return std::nullopt;
  }
  const int index = keyIndexByName(name);
  if (index < 0) return std::nullopt;
  return virtualKeyOfIndex(index);
}

std::optional<CaptureButton> buttonNamed(std::string_view name) {
  constexpr std::pair<std::string_view, CaptureButton> kNames[] = {
      {"left", CaptureButton::Left},
      {"right", CaptureButton::Right},
      {"middle", CaptureButton::Middle},
      {"forward", CaptureButton::Forward},
      {"backward", CaptureButton::Backward}};
  // Button names match exactly and are case-sensitive, so "Left" is refused.
  for (const auto& [n, b] : kNames)
    if (n == name) return b;
  return std::nullopt;
}

/// The event a word names; the reason when it names none.
std::variant<ScriptedEvent, std::string> parseEvent(const std::string& word) {
  ScriptedEvent e;
  e.word = word;
  const std::size_t colon = word.find(':');
  // Splits at the first colon. A word with no colon has the whole word as its head and an empty
  // rest.
  const std::string_view head = std::string_view(word).substr(0, colon);
  const std::string_view rest =
      colon == std::string::npos ? std::string_view() : std::string_view(word).substr(colon + 1);
  // The two record words are matched whole before the head is looked at.
  if (word == "enter:record" || word == "leave:record") {
    e.kind = word == "enter:record" ? ScriptedEvent::Kind::EnterRecord
                                    : ScriptedEvent::Kind::LeaveRecord;
    return e;
  }
  if (head == "wait") {
    const std::optional<int> ms = number(rest);
    if (!ms || *ms < 0) return "a wait is wait:MS with MS a number of milliseconds: " + word;
    e.kind = ScriptedEvent::Kind::Wait;
    e.waitMs = *ms;
    return e;
  }
  if (head == "down" || head == "up" || head == "repeat") {
    const std::optional<int> vk = keyNamed(rest);
    if (!vk) return "no key is named \"" + std::string(rest) + "\": " + word;
    // down and repeat are presses, and repeat also sets the repeat flag. The time of 0 is replaced
    // when the list is played.
    e.event = CaptureEvent::key(*vk, head != "up", 0, head == "repeat");
    return e;
  }
  if (head == "mouse") {
    // Splits at the last dash, so "mouse:left-down" gives button "left" and edge "down".
    // "mouse:left" has no dash and is refused.
    const std::size_t dash = rest.rfind('-');
    const std::optional<CaptureButton> b =
        dash == std::string_view::npos ? std::nullopt : buttonNamed(rest.substr(0, dash));
    const std::string_view edge = dash == std::string_view::npos ? "" : rest.substr(dash + 1);
    if (!b || (edge != "down" && edge != "up"))
      return "a mouse event is mouse:BUTTON-down or mouse:BUTTON-up with BUTTON left, right, "
             "middle, forward or backward: " +
             word;
    e.event = CaptureEvent::mouse(*b, edge == "down", 0);
    return e;
  }
  return "unknown event " + word +
         " (use down:KEY, up:KEY, repeat:KEY, mouse:BUTTON-down, mouse:BUTTON-up, wait:MS, "
         "enter:record, leave:record)";
}

struct RecordRequest {
  std::string name;
  DelayOption option = DelayOption::Record;
  // Text of the default delay in milliseconds, used only when option is Default.
  std::string defaultDelay = "50";
  std::vector<ScriptedEvent> events;
};

int record(VerbContext& c, const RecordRequest& r) {
  Macros& m = c.editor.macros;
  Recorder& rec = c.editor.recorder;
  // Records into the named library entry, creating it when missing. A created entry is taken to be
  // the last one, at count()-1.
  std::optional<std::size_t> index = m.library.find(r.name);
  if (!index) {
    if (const LibraryResult made = m.library.create(r.name); made != LibraryResult::Done) {
      // When the result has no text of its own, the full-library message is used instead.
      c.messages.push_back(m.libraryResultText(made).empty() ? "The macro library is full."
                                                             : m.libraryResultText(made));
      return 1;
    }
    index = m.library.count() - 1;
  }
  // Selects the entry as a click in the library list would, so that the editor's delay option and
  // macro lines refer to it.
  m.LB_PCMacroNameClick(static_cast<int>(*index));
  m.editor.chooseDelayOption(r.option);
  if (r.option == DelayOption::Default) m.editor.setDelayText(r.defaultDelay);

  ScriptedCapture source;
  // The scripted source is attached before starting and detached on every path after it, so the
  // recorder never keeps a pointer to this local.
  rec.setSource(&source);
  // Btn_StartClick is called once here to start. The call after the loop stops a recording that is
  // still running.
  if (!rec.Btn_StartClick()) {
    rec.setSource(nullptr);
    c.messages.push_back("The recording could not start.");
    return 1;
  }
  std::int64_t now = 0;
  std::optional<std::size_t> stoppedAt;
  // Playing ends at the first event after which the recorder is no longer recording. Later events
  // are not delivered.
  for (std::size_t i = 0; i < r.events.size() && !stoppedAt; ++i) {
    const ScriptedEvent& e = r.events[i];
    switch (e.kind) {
      case ScriptedEvent::Kind::Wait:
        // A wait delivers nothing and only moves the virtual clock forward. For example, wait:120
        // then down:A stamps the key at 120 ms.
        now += e.waitMs;
        break;
      case ScriptedEvent::Kind::EnterRecord:
        rec.setOverRecordButton(true);
        break;
      case ScriptedEvent::Kind::LeaveRecord:
        rec.setOverRecordButton(false);
        break;
      case ScriptedEvent::Kind::Capture: {
        CaptureEvent ev = e.event;
        ev.timeMs = now;
        source.deliver(ev);
        // A recording that ends during a delivery is reported as the macro being full.
        if (!rec.recording()) stoppedAt = i;
        break;
      }
    }
  }
  if (rec.recording()) rec.Btn_StartClick();
  rec.setSource(nullptr);
  // Clears the record-button hover so that the recorder is not left in that state.
  rec.setOverRecordButton(false);

  const LibraryEntry& entry = m.library.entries()[*index];
  // Uses codeLength() when it gives a value, and otherwise the whole code size.
  const std::size_t length = entry.codeLength().value_or(entry.code.size());
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes += (i ? " " : "") + hex2(entry.code[i]);
  const MacroLines& lines = m.editor.mmo_macro;
  // The first macro line is not counted as a step, and the text listing skips it. For example, 4
  // lines give 3 steps.
  const std::size_t steps = lines.empty() ? 0 : lines.size() - 1;
  if (c.json) {
    c.out << "{\"name\": " << jsonString(r.name) << ", \"length\": " << length
          << ", \"bytes\": " << jsonString(bytes) << ", \"stopped_at\": ";
    if (stoppedAt)
      c.out << jsonString(r.events[*stoppedAt].word);
    else
      c.out << "null";
    c.out << ", \"lines\": [";
    for (std::size_t i = 0; i < lines.size(); ++i) c.out << (i ? ", " : "") << jsonString(lines[i]);
    c.out << "]}\n";
    return 0;
  }
  if (stoppedAt)
    c.out << "The recording stopped by itself at event " << *stoppedAt + 1 << " ("
          << r.events[*stoppedAt].word << "): the macro is full.\n";
  c.out << "Recorded " << r.name << ": " << steps << " steps, " << length << " bytes\n";
  for (std::size_t i = 1; i < lines.size(); ++i) c.out << "  " << lines[i] << "\n";
  c.out << bytes << "\n";
  return 0;
}

}  // namespace

VerbPlan libRecordPlan(const std::vector<std::string>& args) {
  // args: NAME [--delay=...] EVENT...
  if (args.empty()) return {{}, "lib record needs a macro name"};
  RecordRequest r;
  r.name = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // rfind at position 0 tests for the prefix. Delay options may appear anywhere among the
    // events, and the last one given wins.
    if (a.rfind("--delay=", 0) == 0) {
      const std::string v = a.substr(8);
      if (v == "record") {
        r.option = DelayOption::Record;
      } else if (v == "none") {
        r.option = DelayOption::None;
      } else if (v.rfind("default:", 0) == 0) {
        // The text after "default:" must be a number from 1 to 65535. For example, default:0 is
        // refused.
        const std::optional<int> ms = number(std::string_view(v).substr(8));
        if (!ms || *ms < 1 || *ms > 65535) return {{}, "the default delay is 1 to 65535 ms: " + a};
        r.option = DelayOption::Default;
        r.defaultDelay = std::to_string(*ms);
      } else {
        return {{}, "unknown delay option " + a + " (use record, default:MS or none)"};
      }
      continue;
    }
    auto parsed = parseEvent(a);
    // The first word that names no event stops planning with its reason.
    if (const std::string* why = std::get_if<std::string>(&parsed)) return {{}, *why};
    r.events.push_back(std::get<ScriptedEvent>(std::move(parsed)));
  }
  // The request is copied into the plan and runs only when the plan is executed.
  return {[r](VerbContext& c) { return record(c, r); }, {}};
}

}  // namespace quill
