#pragma once

#include <QObject>
#include <array>

#include "resources/engineer_terms.hpp"

class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quill {

class Editor;
class PageWidget;

/// The key buttons of the three profiles on the engineer page (`gbProfile1` ... `gbProfile3`,
/// `btn_Key101` ... `btn_Key312` with their labels `lbl_Key101` ...): each shows its button's
/// function and opens the key picker beside it. Rows 10-12 are shown only for a mouse with the
/// "RGB LED" package, which has those buttons.
class EngineerKeyRows : public QObject {
  Q_OBJECT
 public:
  EngineerKeyRows(Editor& editor, const EngineerTerms& terms, PageWidget& page, QBoxLayout* into,
                  QTabWidget* pageControl);
  void draw();

 private:
  Editor& editor_;
  QTabWidget* pageControl_;
  std::array<QGroupBox*, 3> groups_{};
  std::array<std::array<QPushButton*, 12>, 3> buttons_{};
  std::array<std::array<QLabel*, 12>, 3> labels_{};
};

}  // namespace quill
