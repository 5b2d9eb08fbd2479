// Verbs about the HID interfaces and the mouse itself.
#include <ostream>

#include "base/hex_text.hpp"
#include "cli/verb.hpp"
#include "device/device_link.hpp"

namespace quill {

namespace {

// Lists each enumerated path that opens for querying. An interface is marked as the mouse only
// when its ids match the editor's first candidate pair and its feature report length is the
// mouse's. Each handle is closed before anything is printed.
int listDevices(VerbContext& c) {
  const auto [vid, pid] = c.editor.CandidateIds[0];
  HidBackend& hid = c.hid;
  std::ostream& out = c.out;
  if (c.json) out << "[";
  bool first = true;
  for (const std::string& path : hid.enumerate()) {
    HidHandle h = hid.open(path, HidAccess::Query);
    if (!h.valid()) continue;  // an interface this user may not open is not counted either
    auto attrs = hid.attributes(h);
    auto caps = hid.caps(h);
    hid.close(h);
    const bool mouse = attrs && caps && attrs->vendorId == vid && attrs->productId == pid &&
                       caps->featureReportLength == kMouseFeatureReportLength;
    // Unreadable attributes show as "?" and unreadable capabilities as zero lengths; the interface
    // is still listed.
    const std::string ids = attrs ? hex4(attrs->vendorId) + ":" + hex4(attrs->productId) : "?";
    const int feature = caps ? caps->featureReportLength : 0;
    const int input = caps ? caps->inputReportLength : 0;
    if (c.json) {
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
  // If `first` is still true, nothing was listed: JSON gets an empty array and plain text gets a
  // notice.
  if (c.json) out << (first ? "]\n" : "\n]\n");
  if (!c.json && first) out << "No HID interfaces can be opened.\n";
  return 0;
}

}  // namespace

std::vector<Verb> deviceVerbs() {
  return {
      {"devices", "", "list the HID interfaces this user can open; '*' marks the mouse",
       VerbNeeds::Nothing,
       [](const VerbArgs& a) {
         if (!a.args.empty()) return usageError("devices", "");
         // VerbNeeds::Nothing lets runCtl skip the search for the mouse, so this verb works with
         // no mouse attached.
         return VerbPlan{listDevices, {}};
       }},
  };
}

}  // namespace quill
