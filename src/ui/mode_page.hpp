#pragma once

#include <array>

#include "ui/page_widget.hpp"

namespace quill {

/// Page 1 (`gbPage1`): the twelve button labels of the mode shown (Office, Game or Third Mode),
/// which open the key picker, and the combination switches.
class ModePage : public SkinnedPage {
  Q_OBJECT
 public:
  ModePage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

 protected:
  void build() override;
  void draw() override;
  void applyLayoutEntry(const LayoutEntry& e) override;
  QList<QLabel*> fontTargets() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QLabel*> comboCaptions_;        // IB_ComboKey1 ... 8
  std::array<bool, 8> comboLaidOut_{};  // the layout shows the switch
};

}  // namespace quill
