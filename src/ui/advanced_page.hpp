#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <array>
#include <functional>
#include <optional>

#include "ui/page_widget.hpp"

namespace quill {

class ClickPicture;
class ClickLabel;
struct PointerChange;

/// Page 2 (`gbPage2`), Advanced: on the left the CPI levels with their value bars, colours and
/// value texts, the AIM bar and the report rate; on the right the three fire keys and the
/// desktop's pointer settings. Every control draws from the tracking, fire-key and pointer view
/// state and hands its clicks to their handlers; drawing never runs a handler.
class AdvancedPage : public SkinnedPage {
  Q_OBJECT
 public:
  AdvancedPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

  /// Asks the user for a level's colour; nothing when the question was cancelled. The colour
  /// dialog by default; tests answer it themselves.
  using ColourQuestion = std::function<std::optional<QColor>(const QColor& initial)>;
  void setColourQuestion(ColourQuestion ask) { askColour_ = std::move(ask); }

 protected:
  void build() override;
  void draw() override;
  void applyLayoutEntry(const LayoutEntry& e) override;
  QList<QLabel*> fontTargets() const override;

 private:
  struct Level {
    ClickLabel* label = nullptr;    // lbl_DPIn: joins or leaves the levels in use
    ClickPicture* check = nullptr;  // Img_DPIn: makes the level current
    std::array<ClickPicture*, 12> segments{};
    QLabel* value = nullptr;             // lbl_DPInValue
    ClickLabel* swatch = nullptr;        // lbl_DPInCol: the level's colour
    SkinPicture* swatchFrame = nullptr;  // Img_DPInCol
  };
  struct Slider {
    std::array<ClickPicture*, 11> segments{};
    std::array<QLabel*, 11> labels{};
  };
  struct FireRow {
    QLineEdit* count = nullptr;      // Edt_RepeatN
    QLineEdit* interval = nullptr;   // Edt_DelayTimeN
    SkinPicture* box = nullptr;      // Img_FireNContinue
    ClickLabel* boxLabel = nullptr;  // lbl_FireNContinue
  };

  void buildTracking();
  void buildFire();
  void buildPointer();
  void drawTracking();
  void drawFire();
  void drawPointer();
  void placeSegments(const std::array<ClickPicture*, 12>& segments, const LayoutEntry& e);
  void placeSlider(Slider& s, const LayoutEntry& e);
  void chooseColour(int n);
  void showPointerChange(const PointerChange& change);
  void styleEdits();

  std::array<Level, 8> levels_{};
  ClickLabel* aimLabel_ = nullptr;
  std::array<ClickPicture*, 12> aimSegments_{};
  QLabel* aimValue_ = nullptr;
  std::array<SkinPicture*, 4> rates_{};
  std::array<ClickLabel*, 4> rateLabels_{};
  std::array<FireRow, 3> fire_{};
  Slider speed_, doubleClick_, wheel_;
  SkinPicture* precision_ = nullptr;
  SkinPicture* oneScreen_ = nullptr;
  ClickLabel* precisionLabel_ = nullptr;
  ClickLabel* oneScreenLabel_ = nullptr;
  QLabel* pointerNotice_ = nullptr;
  QString pointerMessage_;  // what the last pointer change could not do

  int orientation_ = 1;  // 0: CPI segments stack upwards, 1: run to the right
  QColor selected_{30, 160, 230}, notSelected_{138, 148, 162};
  QColor editBack_{20, 24, 31}, editBorder_{58, 68, 84};
  int fontSize_ = 9;
  ColourQuestion askColour_;
};

}  // namespace quill
