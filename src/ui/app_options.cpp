/*
 * Turns the editor's command line into an AppOptions value and supplies the matching usage text.
 * Arguments are read left to right and each sets one field, so a later option overrides an earlier
 * one of the same kind, and a later mistake replaces the error text of an earlier one. Parsing
 * never stops early, so help can be set alongside an error.
 */
#include "ui/app_options.hpp"

#include <string_view>

namespace quill {

AppOptions parseAppOptions(int argc, char** argv) {
  AppOptions o;
  // Starts at 1 because argv[0] is the program's own path.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--simulate" || a == "--simulate=i2c" || a == "--simulate=eeprom") {
      o.simulate = StorageKind::I2C;
    } else if (a == "--simulate=flash") {
      o.simulate = StorageKind::Flash;
    } else if (a.rfind("--simulate=", 0) == 0) {
      o.error = "unknown storage kind in " + std::string(a) + " (use i2c or flash)";
    } else if (a.rfind("--pointer-store=", 0) == 0) {
      // 16 is the length of "--pointer-store=", so "--pointer-store=a.ini" keeps "a.ini"; an empty
      // rest leaves the field empty and sets the error.
      o.pointerStore = std::string(a.substr(16));
      if (o.pointerStore.empty()) o.error = "--pointer-store needs a file name";
    } else if (a.rfind("--data-dir=", 0) == 0) {
      o.dataDir = std::string(a.substr(11));
      if (o.dataDir.empty()) o.error = "--data-dir needs a folder";
    } else if (a.rfind("--pointer-apply=", 0) == 0) {
      // 16 is the length of "--pointer-apply=", leaving only the name; a name pointerApplyNamed
      // does not know leaves pointerApply as it was.
      const std::optional<PointerApply> apply = pointerApplyNamed(a.substr(16));
      if (apply)
        o.pointerApply = *apply;
      else
        o.error =
            "unknown pointer applier in " + std::string(a) + " (use none, auto, gnome or x11)";
    } else if (a == "--capture=window") {
      o.capture = CaptureChoice::Window;
#ifdef _WIN32
    } else if (a == "--capture=global") {
#else
    } else if (a == "--capture=x11" || a == "--capture=global") {
#endif
      // On Windows only "--capture=global" reaches here; "--capture=x11" falls to the prefix test
      // below and is reported as unknown.
      o.capture = CaptureChoice::Global;
    } else if (a.rfind("--capture=", 0) == 0) {
      o.error = "unknown capture in " + std::string(a) + " (use window or x11)";
    } else if (a.rfind("-platform", 0) == 0 || a.rfind("-style", 0) == 0 ||
               a.rfind("-display", 0) == 0) {
      // These are prefix tests, so any argument starting with one of them is skipped together with
      // the argument after it.
      ++i;  // Qt's own options and their values
    } else {
      o.error = "unknown option " + std::string(a);
    }
  }
  return o;
}

const char* appUsage() {
  return "Usage: quill4410-editor [--simulate[=i2c|flash]] [--pointer-store=FILE]\n"
         "                        [--pointer-apply=none|auto|gnome|x11] [--data-dir=DIR]\n"
         "                        [--capture=window|x11]\n"
         "\n"
         "The configuration editor for QUILL4410 gaming mice. It finds the mouse on USB by\n"
         "itself; plug it in and wait a few seconds.\n"
         "\n"
         "  --simulate, --simulate=i2c   use a simulated mouse with EEPROM storage instead of a\n"
         "                               real mouse\n"
         "  --simulate=flash             use a simulated mouse with Flash storage\n"
         "  --pointer-store=FILE         keep the pointer settings in FILE (default:\n"
         "                               quill4410/pointer.ini in the user's configuration\n"
         "                               folder)\n"
         "  --pointer-apply=none|auto|gnome|x11\n"
         "                               apply pointer settings to nothing, to the desktop\n"
         "                               found (the default), to GNOME's settings or to the\n"
         "                               X11 pointer control\n"
         "  --data-dir=DIR               keep the macro library in DIR (default: quill4410 in\n"
         "                               the user's data folder)\n"
         "  --capture=window|x11         record keys and mouse buttons in the editor's window\n"
         "                               while it has the focus (the default), or on the\n"
         "                               whole X11 screen whichever window has the focus\n"
         "  --help                       show this text\n"
         "\n"
         "The command-line twin quill4410ctl does the same work without a window.\n";
}

}  // namespace quill
