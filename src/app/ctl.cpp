/*
 * Implements the quill4410ctl command line. runCtl parses the arguments into CtlOptions, builds a
 * real or simulated backend (optionally with kept state and a report log) and creates an Editor on
 * a headless host. It then finds the mouse and runs one command, printing plain text or JSON.
 * Messages the editor raises are collected and written to `err` by `finish`, which also saves the
 * simulated mouse's state. The exit status is 0 when done, 1 when the operation fails and 2 for
 * wrong usage.
 */
#include "app/ctl.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/backends.hpp"
#include "app/editor.hpp"
#include "app/headless_host.hpp"
#include "base/file_io.hpp"
#include "buttons/button_commands.hpp"
#include "device/simulated_mouse.hpp"
#include "image/image_decoder.hpp"
#include "image/presets.hpp"
#include "resources/language.hpp"

namespace quill {

namespace {

// The first non-option argument becomes command[0]; from then on every argument, even one starting
// with "--", is appended to `command` as an argument.
struct CtlOptions {
  std::optional<StorageKind> simulate;
  std::string simState;
  std::string simLog;
  bool json = false;
  bool help = false;
  int language = 3;  ///< names of button functions; English unless --lang chooses another
  std::vector<std::string> command;
};

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

/// Parses the command line; an error message on failure.
std::optional<std::string> parse(const std::vector<std::string>& args, CtlOptions& o) {
  for (const std::string& a : args) {
    if (!o.command.empty()) {
      o.command.push_back(a);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--lang=1" || a == "--lang=2" || a == "--lang=3") {
      // Only the three exact forms reach here, so the last character is a digit: "--lang=2" gives
      // 2.
      o.language = a.back() - '0';
    } else if (a.rfind("--lang=", 0) == 0) {
      return "unknown language in " + a + " (use 1, 2 or 3)";
    } else if (a == "--simulate" || a == "--simulate=i2c" || a == "--simulate=eeprom") {
      o.simulate = StorageKind::I2C;
    } else if (a == "--simulate=flash") {
      o.simulate = StorageKind::Flash;
    } else if (a.rfind("--simulate=", 0) == 0) {
      return "unknown storage kind in " + a + " (use i2c or flash)";
    } else if (a.rfind("--sim-state=", 0) == 0) {
      // 12 is the length of "--sim-state=", just as 10 below is the length of "--sim-log=".
      o.simState = a.substr(12);
      if (o.simState.empty()) return "--sim-state needs a file name";
    } else if (a.rfind("--sim-log=", 0) == 0) {
      o.simLog = a.substr(10);
      if (o.simLog.empty()) return "--sim-log needs a file name";
    } else if (a.rfind("--", 0) == 0) {
      return "unknown option " + a;
    } else {
      o.command.push_back(a);
    }
  }
  // This is checked after the loop, so the order of the options on the line does not matter.
  if ((!o.simState.empty() || !o.simLog.empty()) && !o.simulate)
    return "--sim-state and --sim-log go with --simulate";
  // Help succeeds before the command is checked, so "--help" alone is valid and any command given
  // with it goes unvalidated.
  if (o.help) return std::nullopt;
  if (o.command.empty()) return "no command given";
  const std::string& c = o.command[0];
  const std::size_t n = o.command.size() - 1;
  // `n` counts the arguments after the command word; `want` accepts exactly `k` of them.
  auto want = [&](std::size_t k, const char* usage) -> std::optional<std::string> {
    if (n != k) return "usage: quill4410ctl " + std::string(usage);
    return std::nullopt;
  };
  // The command word itself serves as the usage text, for example "usage: quill4410ctl info".
  if (c == "devices" || c == "info" || c == "defaults" || c == "dump") return want(0, c.c_str());
  if (c == "save") return want(1, "save FILE");
  if (c == "load") return want(1, "load FILE");
  if (c == "preset") {
    if (auto e = want(1, "preset 1|2|3")) return e;
    if (o.command[1] != "1" && o.command[1] != "2" && o.command[1] != "3")
      return "usage: quill4410ctl preset 1|2|3";
    return std::nullopt;
  }
  // Accepts one or two ASCII digits with a value from 1 to `last`. The length and digit tests run
  // first, so stoi never sees text it would throw on; "03" passes as 3 and "0" fails.
  auto inRange = [](const std::string& s, int last) {
    return s.size() <= 2 && !s.empty() &&
           std::all_of(s.begin(), s.end(),
                       [](unsigned char ch) { return ch >= '0' && ch <= '9'; }) &&
           std::stoi(s) >= 1 && std::stoi(s) <= last;
  };
  if (c == "buttons") {
    if (n > 1 || (n == 1 && !inRange(o.command[1], 3)))
      return "usage: quill4410ctl buttons [1|2|3]";
    return std::nullopt;
  }
  if (c == "assign") {
    if (n != 3 || !inRange(o.command[1], 3) || !inRange(o.command[2], 12))
      return "usage: quill4410ctl assign 1|2|3 BUTTON(1-12) FUNCTION";
    return std::nullopt;
  }
  return "unknown command " + c;
}

// `only` 0 prints all three profiles, otherwise just that one. The leading separator is chosen so
// that the first profile printed never gets a comma or blank line before it.
void printButtons(Editor& e, int only, std::ostream& out, bool json) {
  if (json) out << "[";
  for (int p = 1; p <= 3; ++p) {
    if (only != 0 && p != only) continue;
    const std::string profile = e.languageText(p == 1 ? "Str004" : p == 2 ? "Str005" : "Str006");
    if (json)
      out << (only != 0 || p == 1 ? "\n" : ",\n") << "  {\"profile\": " << p
          << ", \"name\": " << jsonString(profile) << ", \"buttons\": [";
    else
      out << (only != 0 || p == 1 ? "" : "\n") << "Profile " << p << ": " << profile << "\n";
    for (int k = 1; k <= 12; ++k) {
      // Buttons are indexed across profiles: profile 2, button 1 is index 12*(2-1)+1-1 = 12.
      const std::string code = e.buttons.codeText(12 * (p - 1) + k - 1);
      const std::string name = e.buttons.KeyCodeToName(code);
      if (json) {
        out << (k == 1 ? "\n" : ",\n") << "    {\"button\": " << k
            << ", \"name\": " << jsonString(name) << ", \"code\": " << jsonString(code) << "}";
      } else {
        // "  %2d  " yields at most six characters for k up to 12, well inside the buffer.
        char line[16];
        std::snprintf(line, sizeof line, "  %2d  ", k);
        out << line << code << "  " << name << "\n";
      }
    }
    if (json) out << "\n  ]}";
  }
  if (json) out << "\n]\n";
}

// A device is marked as the mouse only when its identifiers equal the editor's first candidate
// pair and its feature report length equals kMouseFeatureReportLength. Each handle is closed as
// soon as its attributes and capabilities are read.
int listDevices(HidBackend& hid, Editor& editor, std::ostream& out, bool json) {
  const auto [vid, pid] = editor.CandidateIds[0];
  if (json) out << "[";
  bool first = true;
  for (const std::string& path : hid.enumerate()) {
    HidHandle h = hid.open(path, HidAccess::Query);
    if (!h.valid()) continue;  // an interface this user may not open is not counted either
    auto attrs = hid.attributes(h);
    auto caps = hid.caps(h);
    hid.close(h);
    const bool mouse = attrs && caps && attrs->vendorId == vid && attrs->productId == pid &&
                       caps->featureReportLength == kMouseFeatureReportLength;
    // "?" stands for unreadable attributes, and 0 for unreadable report lengths.
    const std::string ids = attrs ? hex4(attrs->vendorId) + ":" + hex4(attrs->productId) : "?";
    const int feature = caps ? caps->featureReportLength : 0;
    const int input = caps ? caps->inputReportLength : 0;
    if (json) {
      out << (first ? "" : ",") << "\n  {\"path\": " << jsonString(path)
          << ", \"ids\": " << jsonString(ids) << ", \"feature_report\": " << feature
          << ", \"input_report\": " << input << ", \"mouse\": " << (mouse ? "true" : "false")
          << "}";
    } else {
      out << (mouse ? "* " : "  ") << path << "  " << ids << "  feature " << feature << "  input "
          << input << (mouse ? "  <- the mouse" : "") << "\n";
    }
    first = false;
  }
  // With no openable interface the JSON output is "[]".
  if (json) out << (first ? "]\n" : "\n]\n");
  if (!json && first) out << "No HID interfaces can be opened.\n";
  return 0;
}

void printInfo(Editor& e, std::ostream& out, bool json) {
  // This dereferences storageKind() unchecked; runCtl calls it only after confirming that a
  // storage kind is known.
  const StorageKind kind = *e.storageKind();
  const auto& checks = e.image.lastChecks();
  const std::string vid = hex4(static_cast<std::uint16_t>(e.link().currentVendorId()));
  const std::string pid = hex4(static_cast<std::uint16_t>(e.link().currentProductId()));
  const std::string patch = e.image.PatCodeCkText(kind);
  if (json) {
    out << "{\n  \"storage_kind\": " << jsonString(storageKindText(kind))
        << ",\n  \"vendor_id\": " << jsonString(vid) << ",\n  \"product_id\": " << jsonString(pid)
        << ",\n  \"identity_bytes\": [" << e.engineer.vendorIdRead << ", " << e.engineer.productIdRead
        << "],\n  \"patch_code_checksum\": " << jsonString(patch) << ",\n  \"sections\": {";
    // The sections are listed by index, 0 to kCheckedSectionCount-1, each with the pass flag from
    // the editor's last checks.
    for (std::size_t i = 0; i < kCheckedSectionCount; ++i)
      out << (i ? ", " : "") << jsonString(checkedSectionName(static_cast<CheckedSection>(i)))
          << ": " << (checks.passed[i] ? "\"passed\"" : "\"rebuilt from defaults\"");
    out << "}\n}\n";
    return;
  }
  out << "Storage kind:        " << storageKindText(kind) << "\n"
      << "USB identifiers:     " << vid << ":" << pid << "\n"
      << "Identity bytes:      " << e.engineer.vendorIdRead << ", " << e.engineer.productIdRead << "\n"
      << "Patch-code checksum: " << patch << "\n"
      << "Section checks:\n";
  for (std::size_t i = 0; i < kCheckedSectionCount; ++i)
    out << "  " << checkedSectionName(static_cast<CheckedSection>(i)) << ": "
        << (checks.passed[i] ? "passed" : "failed, shown with the built-in defaults") << "\n";
}

// Consecutive fields sharing a section name form one group, an INI-like block in text and an
// object in JSON.
void printDump(Editor& e, std::ostream& out, bool json) {
  std::vector<DecodedField> fields = decodeImage(e.image, *e.storageKind());
  if (json) {
    out << "{";
    std::string section;
    bool firstField = true;
    for (const DecodedField& f : fields) {
      if (f.section != section) {
        out << (section.empty() ? "\n  " : "\n  },\n  ") << jsonString(f.section) << ": {";
        section = f.section;
        firstField = true;
      }
      out << (firstField ? "\n    " : ",\n    ") << jsonString(f.field) << ": "
          << jsonString(f.value);
      firstField = false;
    }
    // An empty field list prints "{}"; otherwise the last open section object is closed before the
    // outer one.
    out << (section.empty() ? "}\n" : "\n  }\n}\n");
    return;
  }
  std::string section;
  for (const DecodedField& f : fields) {
    if (f.section != section) {
      out << (section.empty() ? "" : "\n") << "[" << f.section << "]\n";
      section = f.section;
    }
    out << f.field << " = " << f.value << "\n";
  }
}

}  // namespace

std::string ctlUsage() {
  return "Usage: quill4410ctl [OPTIONS] COMMAND [ARGS]\n"
         "\n"
         "The command-line twin of quill4410-editor: reads and writes the configuration of a\n"
         "QUILL4410 gaming mouse without a window.\n"
         "\n"
         "Commands:\n"
         "  devices        list the HID interfaces this user can open; '*' marks the mouse\n"
         "  info           storage kind, identifiers, identity bytes, patch-code checksum and\n"
         "                 which sections of the mouse's image passed their checks\n"
         "  dump           every section of the mouse's image, decoded, as text (or --json)\n"
         "  save FILE      read the mouse and write its whole image to FILE\n"
         "  load FILE      write the image in FILE to the mouse, then restart it and read it\n"
         "                 again (the file must come from a mouse of the same storage kind)\n"
         "  preset 1|2|3   replace the mouse's configuration by built-in preset 1, 2 or 3\n"
         "  defaults       restore the built-in defaults (macros are cleared)\n"
         "  buttons [1|2|3]\n"
         "                 the twelve buttons of each profile (or of one): code and function\n"
         "  assign PROFILE BUTTON FUNCTION\n"
         "                 give button 1-12 of profile 1-3 a function, as the key picker does:\n"
         "                 a picker item's name (\"Right Key\", \"CPI +\", \"Volume -\"), a key\n"
         "                 combination (Ctrl+Shift+A, Alt+F4, Win+D) or an eight-digit code\n"
         "                 (0300E900); the last Left Key of profile 1 keeps its function\n"
         "\n"
         "Options:\n"
         "  --json                 print devices, info, dump and buttons as JSON\n"
         "  --lang=1|2|3           language of function names and messages: 1 Portuguese,\n"
         "                         2 Chinese, 3 English (the default)\n"
         "  --simulate[=i2c|flash] use a simulated mouse (EEPROM or Flash storage) instead of\n"
         "                         the real one; it runs on virtual time, so resets cost nothing\n"
         "  --sim-state=FILE       keep the simulated mouse's memory in FILE between runs\n"
         "                         (made from preset 1 of its kind when missing)\n"
         "  --sim-log=FILE         append every report exchanged with the simulated mouse to\n"
         "                         FILE, one line each: set|get|input and the bytes in hex\n"
         "  --help                 show this text\n"
         "\n"
         "Exit status: 0 done, 1 the operation failed (the reason is printed), 2 wrong usage.\n"
         "Nothing is written to the mouse or to a file when a command fails its checks.\n";
}

int runCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CtlOptions o;
  if (std::optional<std::string> e = parse(args, o)) {
    err << "quill4410ctl: " << *e << "\nTry 'quill4410ctl --help'.\n";
    return 2;
  }
  if (o.help) {
    out << ctlUsage();
    return 0;
  }

  // Virtual time goes with the simulated mouse, so the waits around its restarts take no real
  // time.
  HeadlessHost host(o.simulate ? HeadlessHost::Time::Virtual : HeadlessHost::Time::Real);
  std::ofstream simLog;
  BackendChoice choice;
  choice.simulate = o.simulate;
  // The state file is read only when it exists and opens. A missing file leaves makeBackend to
  // start from preset 1, while one that exists but cannot be used ends the run with status 1
  // before any backend is built.
  if (o.simulate && !o.simState.empty() && std::ifstream(o.simState).good()) {
    std::string error;
    auto loaded = SimulatedMouse::loadImageFile(o.simState, *o.simulate, &error);
    if (!loaded) {
      err << "quill4410ctl: the simulated mouse's state cannot be used: " << error << "\n";
      return 1;
    }
    choice.simMemory = std::move(*loaded);
  }
  // The clock captures `host` by reference; `host` is declared first, so it outlives the backend
  // and editor that call it.
  Backend backend = makeBackend(std::move(choice), [&host] { return host.nowUs(); });
  // `sim` keeps pointing into the simulated mouse now owned by `hid`.
  std::unique_ptr<HidBackend> hid = std::move(backend.hid);
  SimulatedMouse* sim = backend.sim;
  if (sim && !o.simLog.empty()) {
    // simLog is declared before `hid`, so it is destroyed after the simulated mouse whose sink
    // writes into it.
    simLog.open(o.simLog, std::ios::app);
    if (!simLog) {
      err << "quill4410ctl: cannot open the log \"" << o.simLog << "\" for appending\n";
      return 1;
    }
    sim->setLogSink([&simLog](const LoggedReport& r) { simLog << formatLoggedReport(r) << "\n"; });
  }

  EditorConfig config;
  config.presetSet = backend.presetSet;
  // The tool speaks English, the third language, unless --lang chooses another.
  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  config.text = [&texts, &o](std::string_view key) { return texts.LanguageText(o.language, key); };
  std::optional<ButtonFunction> function;
  // The function is parsed before the editor touches the mouse, using both the English texts and
  // the chosen language's. An unparsable function exits with 2 as a usage error.
  if (o.command[0] == "assign") {
    std::string error;
    function = parseButtonFunction(
        o.command[3], [&texts](std::string_view key) { return texts.LanguageText(3, key); },
        config.text, error);
    if (!function) {
      err << "quill4410ctl: " << error << "\nTry 'quill4410ctl --help'.\n";
      return 2;
    }
  }
  Editor editor(*hid, host, config);
  std::vector<std::string> messages;
  // The lambda reads `editor`, which is fully constructed by the time the sink is set. Messages
  // raised while the editor is resetting are dropped.
  host.setMessageSink([&](const std::string& m) {
    // The reset that ends a whole-image write takes the mouse off the bus on purpose.
    if (!editor.resetting()) messages.push_back(m);
  });
  editor.FormCreate();

  // Carriage returns inside a message become newlines, so each part of a multi-line message prints
  // on its own line.
  auto reportMessages = [&] {
    for (std::string m : messages) {
      for (char& c : m)
        if (c == '\r') c = '\n';
      err << "quill4410ctl: " << m << "\n";
    }
    messages.clear();
  };
  // The simulated state is saved whatever the status. A save failure turns success into 1 but
  // leaves an earlier failure's status unchanged.
  auto finish = [&](int status) {
    reportMessages();
    if (sim && !o.simState.empty()) {
      if (FileResult r = sim->save(o.simState); !r) {
        err << "quill4410ctl: cannot keep the simulated mouse's state: " << r.error << "\n";
        if (status == 0) status = 1;
      }
    }
    return status;
  };

  const std::string& command = o.command[0];
  // devices runs before the search, so it works even when no mouse is present.
  if (command == "devices") return finish(listDevices(*hid, editor, out, o.json));

  editor.ReFindDev();
  // The search's own messages are reported; only when it raised none is a generic one added.
  if (!editor.mouseOpen() || !editor.storageKind() || editor.NoDevice) {
    if (messages.empty()) messages.push_back("No mouse found.");
    return finish(1);
  }
  messages.clear();  // the search's own messages are not news once the mouse is there

  bool ok = true;
  if (command == "info") {
    printInfo(editor, out, o.json);
  } else if (command == "dump") {
    printDump(editor, out, o.json);
  } else if (command == "buttons") {
    // stoi cannot fail here, since parse already accepted the profile number.
    printButtons(editor, o.command.size() > 1 ? std::stoi(o.command[1]) : 0, out, o.json);
  } else if (command == "assign") {
    const int profile = std::stoi(o.command[1]), button = std::stoi(o.command[2]);
    std::string error;
    const std::optional<FunctionCode> code = functionCode(editor.buttons, *function, error);
    // When no code can be found for the function, a failed result carrying the error message is
    // made, so both paths report in the same way.
    const AssignResult r = code ? editor.buttons.assign(profile, button, code->code, code->name)
                                : AssignResult{false, {}, {}, error};
    ok = r.ok;
    if (ok)
      out << "Profile " << profile << ", button " << button << ": " << r.name << " (" << r.code
          << ")\n";
    else
      messages.push_back(r.message);
  } else if (command == "save") {
    ok = editor.saveConfigurationFile(o.command[1]);
    if (ok) out << "Saved the mouse's configuration to " << o.command[1] << "\n";
  } else {
    if (command == "load")
      ok = editor.loadConfigurationFile(o.command[1]);
    else if (command == "preset")
      ok = editor.presetButtonClick(std::stoi(o.command[1]));
    else
      ok = editor.Btn_DefaultClick();
    // Each of these writes restarts the mouse, so success also needs the mouse open and found
    // again.
    const bool back = editor.mouseOpen() && !editor.NoDevice;
    if (ok && !back) messages.push_back("The mouse did not come back after its restart.");
    // An incomplete write only adds a message; the status then depends on `ok` and `back` alone.
    if (!editor.lastWriteComplete())
      messages.push_back("The mouse did not take the whole configuration.");
    ok = ok && back;
    if (ok) out << "Done; the mouse was restarted and read again.\n";
  }
  return finish(ok ? 0 : 1);
}

}  // namespace quill
