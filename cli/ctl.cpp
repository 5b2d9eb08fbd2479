#include "cli/ctl.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/backends.hpp"
#include "app/editor.hpp"
#include "app/headless_host.hpp"
#include "cli/verb.hpp"
#include "device/simulated_mouse.hpp"
#include "resources/language.hpp"
#include "resources/layout_options.hpp"

namespace quill {

namespace {

struct CtlOptions {
  std::optional<StorageKind> simulate;
  std::string simState;
  std::string simLog;
  bool json = false;
  bool help = false;
  std::string pointerStore;
  std::string dataDir;  ///< the macro library's folder, when chosen
  PointerApply pointerApply = PointerApply::Auto;
  int language = 3;  ///< names of button functions; English unless --lang chooses another
  std::vector<std::string> command;
};

struct OptionHelp {
  std::string_view option;
  std::string_view help;
};

constexpr OptionHelp kOptions[] = {
    {"--json", "print devices, info, dump, buttons and cpi as JSON"},
    {"--lang=1|2|3",
     "language of function names and messages: 1 Portuguese, 2 Chinese, 3 English (the default)"},
    {"--simulate[=i2c|flash]",
     "use a simulated mouse (EEPROM or Flash storage) instead of the real one; it runs on "
     "virtual time, so resets cost nothing"},
    {"--sim-state=FILE",
     "keep the simulated mouse's memory in FILE between runs (made from preset 1 of its kind "
     "when missing)"},
    {"--sim-log=FILE",
     "append every report exchanged with the simulated mouse to FILE, one line each: "
     "set|get|input and the bytes in hex"},
    {"--pointer-store=FILE",
#ifdef _WIN32
     "keep the pointer settings in FILE instead of the user's registry"},
#else
     "keep the pointer settings in FILE (default: quill4410/pointer.ini in the user's "
     "configuration folder)"},
#endif
    {"--pointer-apply=none|auto|gnome|x11",
     "apply pointer settings to nothing, to the desktop found (the default), to GNOME's "
     "settings or to the X11 pointer control"},
    {"--data-dir=DIR",
     "keep the macro library in DIR instead of quill4410 in the user's data folder"},
    {"--help", "show this text"},
};

constexpr std::size_t kLineWidth = 94;

/// One entry of the help: `head` at the left, `text` wrapped in a column from `indent` on; a head
/// too long for the column gets a line of its own.
void helpEntry(std::string& out, std::string_view head, std::string_view text, std::size_t indent) {
  std::string line = "  " + std::string(head);
  if (line.size() + 1 > indent) {
    out += line + "\n";
    line.clear();
  }
  line.resize(indent, ' ');
  std::size_t used = indent;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    if (used > indent && used + 1 + word.size() > kLineWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      used = indent;
    }
    if (used > indent) {
      line += ' ';
      ++used;
    }
    line += word;
    used += word.size();
  }
  out += line + "\n";
}

/// Parses the options and finds the verb; an error message on failure.
std::optional<std::string> parse(const std::vector<std::string>& args, CtlOptions& o) {
  for (const std::string& a : args) {
    if (!o.command.empty()) {
      o.command.push_back(a);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--lang=1" || a == "--lang=2" || a == "--lang=3") {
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
      o.simState = a.substr(12);
      if (o.simState.empty()) return "--sim-state needs a file name";
    } else if (a.rfind("--sim-log=", 0) == 0) {
      o.simLog = a.substr(10);
      if (o.simLog.empty()) return "--sim-log needs a file name";
    } else if (a.rfind("--pointer-store=", 0) == 0) {
      o.pointerStore = a.substr(16);
      if (o.pointerStore.empty()) return "--pointer-store needs a file name";
    } else if (a.rfind("--data-dir=", 0) == 0) {
      o.dataDir = a.substr(11);
      if (o.dataDir.empty()) return "--data-dir needs a folder";
    } else if (a.rfind("--pointer-apply=", 0) == 0) {
      const std::optional<PointerApply> apply = pointerApplyNamed(a.substr(16));
      if (!apply) return "unknown pointer applier in " + a + " (use none, auto, gnome or x11)";
      o.pointerApply = *apply;
    } else if (a.rfind("--", 0) == 0) {
      return "unknown option " + a;
    } else {
      o.command.push_back(a);
    }
  }
  if ((!o.simState.empty() || !o.simLog.empty()) && !o.simulate)
    return "--sim-state and --sim-log go with --simulate";
  if (o.help) return std::nullopt;
  if (o.command.empty()) return "no command given";
  if (!findVerb(o.command[0])) return "unknown command " + o.command[0];
  return std::nullopt;
}

/// The simulated mouse's memory kept in `path`. Only a missing file leaves `memory` unset (the
/// mouse then starts from preset 1); a file that exists but cannot be read or used is an error,
/// and the file is left as it is.
std::optional<std::string> readSimState(const std::string& path, StorageKind kind,
                                        std::optional<std::vector<std::uint8_t>>& memory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  if (ec) return "cannot look at \"" + path + "\": " + ec.message();
  if (st.type() == fs::file_type::directory) return "\"" + path + "\" is a folder, not a file";
  // A pipe or a device would block the read or never end.
  if (st.type() != fs::file_type::regular) return "\"" + path + "\" is not a regular file";
  std::string error;
  auto loaded = SimulatedMouse::loadImageFile(path, kind, &error);
  if (!loaded) return error;
  memory = std::move(*loaded);
  return std::nullopt;
}

}  // namespace

std::string ctlUsage() {
  std::string s =
      "Usage: quill4410ctl [OPTIONS] COMMAND [ARGS]\n"
      "\n"
      "The command-line twin of quill4410-editor: reads and writes the configuration of a\n"
      "QUILL4410 gaming mouse without a window.\n"
      "\n"
      "Commands:\n";
  for (const Verb& v : verbTable()) {
    std::string head(v.name);
    if (!v.arguments.empty()) head += " " + std::string(v.arguments);
    helpEntry(s, head, v.help, 17);
  }
  s += "\nOptions:\n";
  for (const OptionHelp& o : kOptions) helpEntry(s, o.option, o.help, 25);
  s += "\n"
       "Exit status: 0 done, 1 the operation failed (the reason is printed), 2 wrong usage.\n"
       "Nothing is written to the mouse or to a file when a command fails its checks.\n";
  return s;
}

int runCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CtlOptions o;
  auto wrongUsage = [&err](const std::string& why) {
    err << "quill4410ctl: " << why << "\nTry 'quill4410ctl --help'.\n";
    return 2;
  };
  if (std::optional<std::string> e = parse(args, o)) return wrongUsage(*e);
  if (o.help) {
    out << ctlUsage();
    return 0;
  }

  // The tool speaks English, the third language, unless --lang chooses another.
  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  VerbArgs verbArgs;
  verbArgs.args.assign(o.command.begin() + 1, o.command.end());
  verbArgs.english = [&texts](std::string_view key) { return texts.LanguageText(3, key); };
  verbArgs.chosen = [&texts, &o](std::string_view key) {
    return texts.LanguageText(o.language, key);
  };
  const Verb& verb = *findVerb(o.command[0]);
  VerbPlan plan = verb.plan(verbArgs);
  if (!plan.run) return wrongUsage(plan.error);

  HeadlessHost host(o.simulate ? HeadlessHost::Time::Virtual : HeadlessHost::Time::Real);
  BackendChoice choice;
  choice.simulate = o.simulate;
  if (o.simulate && !o.simState.empty()) {
    if (auto e = readSimState(o.simState, *o.simulate, choice.simMemory)) {
      err << "quill4410ctl: the simulated mouse's state cannot be used: " << *e << "\n";
      return 1;
    }
  }
  Backend backend = makeBackend(std::move(choice), [&host] { return host.nowUs(); });
  std::unique_ptr<HidBackend> hid = std::move(backend.hid);
  SimulatedMouse* sim = backend.sim;
  std::ofstream simLog;
  if (sim && !o.simLog.empty()) {
    simLog.open(o.simLog, std::ios::app);
    if (!simLog) {
      err << "quill4410ctl: cannot open the log \"" << o.simLog << "\" for appending\n";
      return 1;
    }
    sim->setLogSink([&simLog](const LoggedReport& r) { simLog << formatLoggedReport(r) << "\n"; });
  }

  EditorConfig config;
  config.presetSet = backend.presetSet;
  config.text = verbArgs.chosen;
  config.dataDir = o.dataDir;
  Editor editor(*hid, host, config);
  // The pointer settings are read at start-up, so their store and applier come first.
  PointerBackends pointerBackends = makePointerBackends(o.pointerStore, o.pointerApply);
  editor.pointer.setBackends(pointerBackends.store.get(), pointerBackends.applier.get(),
                             pointerBackends.notice);
  std::vector<std::string> messages;
  std::vector<std::string> restartMessages;
  host.setMessageSink([&](const std::string& m) {
    (editor.resetting() ? restartMessages : messages).push_back(m);
  });
  editor.FormCreate();
  // The product options are built in; a broken one is reported, and the tool goes on with
  // the options read before the fault, as the window does.
  if (const LayoutOptionsRead options = ReadLayoutOptions(); !options.ok())
    err << "quill4410ctl: " << options.error->message() << "\n";

  auto finish = [&](int status) {
    for (std::string m : messages) {
      for (char& c : m)
        if (c == '\r') c = '\n';
      err << "quill4410ctl: " << m << "\n";
    }
    if (sim && !o.simState.empty()) {
      if (FileResult r = sim->save(o.simState); !r) {
        err << "quill4410ctl: cannot keep the simulated mouse's state: " << r.error << "\n";
        if (status == 0) status = 1;
      }
    }
    return status;
  };

  VerbContext context{editor,
                      *hid,
                      out,
                      o.json,
                      messages,
                      restartMessages,
                      verbArgs.chosen("Str100") + "\r" + verbArgs.chosen("Str101")};
  if (verb.needs == VerbNeeds::Mouse) {
    editor.ReFindDev();
    if (!editor.mouseOpen() || !editor.storageKind() || editor.NoDevice) {
      if (messages.empty()) messages.push_back("No mouse found.");
      return finish(1);
    }
    messages.clear();  // the search's own messages are not news once the mouse is there
    restartMessages.clear();
  }
  return finish(plan.run(context));
}

}  // namespace quill
