#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor.hpp"
#include "device/hid_backend.hpp"

namespace quill {

/// What a verb works with once its arguments were accepted.
struct VerbContext {
  Editor& editor;
  HidBackend& hid;
  std::ostream& out;
  bool json = false;
  /// Messages for the user, printed on the error stream after the verb ("quill4410ctl: ...").
  std::vector<std::string>& messages;
  /// What the editor said while the mouse restarted after a whole-image write.
  const std::vector<std::string>& restartMessages;
  /// The notice the editor shows whenever the mouse leaves the bus; a restart causes it itself.
  std::string removalNotice;
};

/// A verb's work with its arguments bound: 0 done, 1 failed (the reason is in the messages).
using VerbRun = std::function<int(VerbContext&)>;

/// A verb's arguments as the command line gave them, and the texts they may name.
struct VerbArgs {
  std::vector<std::string> args;  ///< the words after the verb
  /// English texts, and the texts of the language chosen with --lang.
  TextLookup english;
  TextLookup chosen;
};

/// The arguments checked and bound to the work, or why they are wrong (exit status 2).
struct VerbPlan {
  VerbRun run;
  std::string error;
};

/// Whether the verb needs the mouse found, opened and read before it runs.
enum class VerbNeeds { Nothing, Mouse };

/// One verb of quill4410ctl. The help text and the usage lines come from these fields.
struct Verb {
  std::string_view name;
  /// The arguments as the help shows them ("FILE", "[1|2|3]", "PROFILE BUTTON FUNCTION").
  std::string_view arguments;
  /// One paragraph, wrapped by the help.
  std::string_view help;
  VerbNeeds needs = VerbNeeds::Mouse;
  /// Checks the arguments before anything touches the mouse or a file.
  std::function<VerbPlan(const VerbArgs&)> plan;
};

/// Every verb, in the order the help lists them. Each subsystem adds its own list here.
std::span<const Verb> verbTable();
/// The verb of that name; nothing for an unknown one.
const Verb* findVerb(std::string_view name);

// --- each subsystem's verbs -------------------------------------------------------------------
std::vector<Verb> deviceVerbs();
std::vector<Verb> imageVerbs();
std::vector<Verb> buttonVerbs();
std::vector<Verb> trackingVerbs();
std::vector<Verb> fireVerbs();
std::vector<Verb> pointerVerbs();
std::vector<Verb> lightingVerbs();
std::vector<Verb> macroVerbs();
std::vector<Verb> libraryVerbs();
std::vector<Verb> firmwareVerbs();
std::vector<Verb> engineerVerbs();
std::vector<Verb> fireMacroVerbs();
/// `lib record NAME [--delay=...] EVENT...`, from the words after "record".
VerbPlan libRecordPlan(const std::vector<std::string>& args);

// --- helpers for verbs ------------------------------------------------------------------------
/// A plan that fails with "usage: quill4410ctl NAME USAGE".
VerbPlan usageError(std::string_view name, std::string_view usage);
/// s is a decimal number of at most two digits within first ... last.
bool numberIn(const std::string& s, int first, int last);
/// The end of every whole-image write: the mouse restarts and is read again. 0 when it is back
/// in use, else 1 with the reason in the messages.
int afterWholeImageWrite(VerbContext& c, bool ok);
/// s as a JSON string literal, quotes included.
std::string jsonString(std::string_view s);

}  // namespace quill
