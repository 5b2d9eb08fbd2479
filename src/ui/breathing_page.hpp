#pragma once

#include <QColor>
#include <QFrame>
#include <array>
#include <functional>
#include <optional>

#include "ui/edits.hpp"
#include "ui/page_parts.hpp"
#include "ui/page_widget.hpp"

namespace quill {

/// Page 3 (`gbPage3`), Breathing Light: the effect buttons of the mouse's LED type, the breathing
/// fields with the step slider, the palette swatches and, for MCU LED strips, the strip speed
/// and brightness. It draws from the lighting controller's view state and forwards every action
/// to its handlers.
class BreathingPage : public SkinnedPage {
  Q_OBJECT
 public:
  BreathingPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

  /// Asks the user for a colour; nothing when cancelled. The colour dialog unless replaced.
  std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;

 protected:
  void build() override;
  void draw() override;
  void applyLayoutEntry(const LayoutEntry& e) override;
  void applyTexts(int language) override;
  QList<QLabel*> fontTargets() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kEffects = 7;
  static constexpr int kStepLevels = 10;
  static constexpr int kStripSpeeds = 8;
  static constexpr int kColours = 10;
  static constexpr int kBreathFields = 5;  // Lower, Upper, Lower Delay, Upper Delay, Step Delay

  void placeEffect(int n, int x, int y);
  void placeStripSlider(int x, int y, int gap);
  void drawEffects();
  void drawBreathing();
  void drawStrip();
  void drawColours();
  void pickColour(int n);
  /// Makes `w` run `action` when clicked with the left button.
  void onClick(QWidget* w, std::function<void()> action);

  // Effects: the radio picture, its click label and the card it sits on.
  std::array<SkinPicture*, kEffects> effectRadio_{};
  std::array<QLabel*, kEffects> effectLabel_{};
  std::array<QLabel*, kEffects> effectCard_{};
  // Breathing.
  std::array<QLabel*, kBreathFields> breathCaption_{};
  std::array<TIntEdit*, kBreathFields> breathField_{};
  std::array<SkinPicture*, kStepLevels> fall_{};
  std::array<QLabel*, kStepLevels> fallLabel_{};
  // The LED strip.
  std::array<SkinPicture*, kStripSpeeds> stripStep_{};
  std::array<QLabel*, kStripSpeeds> stripStepLabel_{};
  std::array<SkinPicture*, 2> brightRadio_{};  // "All Light", "Half Light"
  std::array<QLabel*, 2> brightLabel_{};
  QLabel* stripCover_ = nullptr;  // dims the strip card for LEDs without a strip
  // The palette.
  QFrame* colourPanel_ = nullptr;
  QLabel* colourTitle_ = nullptr;
  std::array<QLabel*, kColours> colourFill_{};
  std::array<SkinPicture*, kColours> colourFrame_{};
  std::array<QLabel*, kColours> colourClick_{};
  ClickActions clicks_;
};

}  // namespace quill
