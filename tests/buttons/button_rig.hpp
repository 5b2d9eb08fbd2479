#pragma once

// An editor in English over a simulated mouse that it has found and read, for the button map's
// tests; the log is cleared after the read so a test sees only what it caused.
#include <string>
#include <string_view>
#include <vector>

#include "buttons/button_map.hpp"
#include "resources/language.hpp"
#include "support/editor_fixture.hpp"

namespace quill::test {

inline const LanguageTexts& languageTexts() {
  static const LanguageTexts texts = LanguageTexts::fromResourceStore();
  return texts;
}

/// The English text of a key ("Str210" -> "Left Key").
inline std::string english(std::string_view key) {
  return languageTexts().LanguageText(3, key);
}

inline EditorConfig englishConfig() {
  EditorConfig config;
  config.text = [](std::string_view key) { return english(key); };
  return config;
}

struct ButtonRig : EditorRig {
  explicit ButtonRig(StorageKind kind = StorageKind::I2C)
      : EditorRig(kind, std::nullopt, englishConfig()) {
    plugAndPoll();
    mouse.clearLog();
  }

  ButtonMap& map() { return editor.buttons; }

  /// Live-setting writes (command 0x05) since the log was last cleared.
  std::vector<std::string> settingWrites() { return commands(0x05); }

  /// Code of button k of profile p as the mouse's persistent image holds it.
  std::string mouseCode(int p, int k) {
    const std::vector<std::uint8_t> img = mouse.image();
    const std::size_t profiles = mouse.kind() == StorageKind::I2C ? 0x0C0 : 0x1000 + 24;
    const std::size_t at =
        profiles + 49 * static_cast<std::size_t>(p - 1) + 4 * static_cast<std::size_t>(k - 1);
    return keyCodeText(std::span(img).subspan(at, 4));
  }

  /// Code of combo slot n as the image's working vendor section holds it.
  std::string slotCode(int n) {
    return keyCodeText(std::span(editor.image.VendorSection)
                           .subspan(127 + 4 * static_cast<std::size_t>(n - 1), 4));
  }

  /// A click on user-page label n, then on the picker item.
  bool pick(int n, int item) {
    map().ShowPnlMain_OnClick(n, Rect{});
    return map().KeyStatusOnClick(item);
  }

  /// A click on an engineer-page button (101..312, or 1..9 for combo slots), then on the item.
  bool pickEngineer(int number, int item) {
    map().TLShowPnlMain_OnClick(number, EngineerButtonPlace{});
    return map().KeyStatusOnClick(item);
  }
};

}  // namespace quill::test
