#pragma once

#include <QColor>
#include <array>
#include <functional>
#include <optional>

#include "gunfire/fire_macros.hpp"
#include "ui/edits.hpp"
#include "ui/page_parts.hpp"
#include "ui/page_widget.hpp"

namespace quill {

class FireRecorderPanel;

/// Page 6 (`gbPage6`), fire macros and gun presets, reached from the key picker's Fire Macro
/// row. The seven presets down the left, three rows of slot fields (repeat count, move, offsets,
/// delay, colour), the keep-left switch, Confirm and Cancel. It draws from the fire macros'
/// view state and forwards every action to their handlers.
class FireMacroPage : public SkinnedPage {
  Q_OBJECT
 public:
  FireMacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

  /// Asks the user for a colour; nothing when cancelled. The colour dialog unless replaced.
  std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;

 protected:
  void build() override;
  void draw() override;
  void applyLayoutEntry(const LayoutEntry& e) override;
  void applyTexts(int language) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kParts = 3;
  static constexpr int kFields = 6;  // count, X, X offset, Y, Y offset, delay: left to right

  void onClick(QWidget* w, std::function<void()> action);
  void pickColour(int part);
  void styleFields();

  std::array<std::array<TIntEdit*, kFields>, kParts> fields_{};
  std::array<SkinPicture*, kParts> colourFrame_{};
  std::array<QLabel*, kParts> colourFill_{};
  std::array<QLabel*, kParts> colourClick_{};
  std::array<QLabel*, kParts> rowCover_{};  // dims the row of a part the preset does not use
  SkinPicture* keepLeft_ = nullptr;
  QLabel* keepLeftLabel_ = nullptr;
  QColor fieldFont_{0, 128, 0}, fieldBack_{20, 24, 31}, fieldBorder_{45, 114, 189};
  ClickActions clicks_;
  FireRecorderPanel* recorder_ = nullptr;  // the hidden recorder, over the recoil picture
};

}  // namespace quill
