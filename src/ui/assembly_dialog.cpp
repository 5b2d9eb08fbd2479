/*
 * Shows the assembly-key dialog as a frameless child window of the main window and keeps it in
 * step with the button map's assembly state. Its widgets are created only when redraw first finds
 * the dialog open. Each step from hidden to shown re-reads the language's layout and texts and
 * centres the dialog. Key presses in the read-only edit and clicks on the boxes and buttons go to
 * the matching AssemblyKeyDialog handlers, each followed by editor_.buttons.changed(), while
 * redraw only copies the state back into the widgets.
 */
#include "ui/assembly_dialog.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor.hpp"
#include "resources/layout_language.hpp"
#include "ui/key_events.hpp"
#include "ui/page_widget.hpp"
#include "ui/skin.hpp"

namespace quill {

namespace {
/// The edit of the assembly-key dialog: every key goes to the dialog's rules, none is typed.
class AssemblyEdit : public QLineEdit {
 public:
  AssemblyEdit(Editor& editor, QWidget* parent) : QLineEdit(parent), editor_(editor) {
    setObjectName("Edt_Assembly");
    // Read-only so no typed character lands in the text; the text shown is the one redraw copies
    // from the state.
    setReadOnly(true);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const KeyPress k = keyPressOf(*event);
    editor_.buttons.assembly.Edt_AssemblyKeyDown(k.virtualKey, k.held);
    editor_.buttons.changed();
    // Accepted so the key does not travel on to the dialog or the main window.
    event->accept();
  }

 private:
  Editor& editor_;
};
}  // namespace

AssemblyDialog::AssemblyDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      editor_(editor),
      texts_(texts),
      mainWindow_(mainWindow) {
  setObjectName("TForm2");
  setFixedSize(530, 200);
  hide();
}

void AssemblyDialog::build() {
  built_ = true;
  auto* back = new SkinPicture("Img_MsgBack", this);
  back->setPicture("Msg");
  back->setGeometry(0, 0, 530, 200);
  auto* title = new QLabel(this);
  title->setObjectName("lbl_AssemblyTitle");
  auto* edit = new AssemblyEdit(editor_, this);
  auto notify = [this] { editor_.buttons.changed(); };
  auto addBox = [&](const char* name, const char* text, void (AssemblyKeyDialog::*click)(bool)) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    // The handler receives the new checked state; focus then returns to the edit so the next key
    // press reaches AssemblyEdit rather than the box.
    connect(box, &QCheckBox::clicked, this, [this, click, edit, notify](bool checked) {
      (editor_.buttons.assembly.*click)(checked);
      edit->setFocus();
      notify();
    });
  };
  addBox("CB_Ctrl", "Ctrl", &AssemblyKeyDialog::CB_CtrlClick);
  addBox("CB_Shift", "Shift", &AssemblyKeyDialog::CB_ShiftClick);
  addBox("CB_Alt", "Alt", &AssemblyKeyDialog::CB_AltClick);
  addBox("CB_Win", "Win", &AssemblyKeyDialog::CB_WinClick);
  auto addButton = [&](const char* name, void (AssemblyKeyDialog::*click)()) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, click, notify] {
      (editor_.buttons.assembly.*click)();
      notify();
    });
  };
  addButton("IB_Confirm", &AssemblyKeyDialog::IB_ConfirmClick);
  addButton("IB_Cancel", &AssemblyKeyDialog::IB_CancelClick);
  addButton("IB_Close", &AssemblyKeyDialog::IB_CloseClick);
}

void AssemblyDialog::applyLanguage(int language) {
  // Positions, font and colours of the dialog come with the language's layout.
  const LanguageLayout k = ReadDialogLayout(language, LayoutFamily::K);
  const QString family = qs(texts_.fontName(language));
  for (const LayoutEntry& e : k.entries) {
    const QString control = qs(e.spec->control);
    if (e.spec->kind == LayoutEntryKind::FontSize) {
      // A font-size entry sets the font on every child widget at once, in the language's font
      // family.
      for (QWidget* w : findChildren<QWidget*>()) w->setFont(QFont(family, e.value));
    } else if (e.spec->kind == LayoutEntryKind::Colour && qs(e.spec->name) == "Color_K") {
      setStyleSheet(QString("QCheckBox, QLabel { color: %1; }").arg(colourOf(e.colour).name()));
    } else if (!control.isEmpty() &&
               (e.spec->kind == LayoutEntryKind::Point || e.spec->kind == LayoutEntryKind::Field)) {
      if (QWidget* w = findChild<QWidget*>(control)) {
        w->move(e.x, e.y);
        if (e.spec->kind == LayoutEntryKind::Field) w->setFixedWidth(e.w);
      }
    } else if (qs(e.spec->name) == "AKT") {
      findChild<QLabel*>("lbl_AssemblyTitle")->move(e.x, e.y);
    }
  }
  auto caption = [&](const char* name, const char* key) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setText(qs(texts_.LanguageText(language, key)));
      b->adjustSize();
    }
  };
  caption("IB_Confirm", "Str501");
  caption("IB_Cancel", "Str502");
  if (auto* close = findChild<QPushButton*>("IB_Close")) {
    close->setText(QStringLiteral("\u2715"));
    // The size is fixed and the button is then clamped: a layout x of 520 becomes 496, so the
    // button ends at 524 on the 530-wide dialog, and a y of 0 becomes 6.
    close->setFixedSize(28, 24);
    // Kept inside the dialog whatever the layout says.
    close->move(std::min(close->x(), 530 - 34), std::max(close->y(), 6));
  }
  auto* title = findChild<QLabel*>("lbl_AssemblyTitle");
  title->setText(qs(texts_.LanguageText(language, "Str500")));
  title->adjustSize();
}

void AssemblyDialog::redraw() {
  const AssemblyKeyDialog& a = editor_.buttons.assembly;
  // Closing is seen here: once the state says closed, the next redraw hides the window.
  if (!a.open()) {
    if (isVisible()) hide();
    return;
  }
  if (!built_) build();
  // Language, position and focus are set only on the hidden-to-shown step, so a language change
  // while the dialog is open shows at the next opening.
  if (!isVisible()) {
    applyLanguage(editor_.pages.language());
    const QRect m = mainWindow_->frameGeometry();
    // Centres on the main window's frame: a frame at left 100 and 1000 wide puts the dialog at 100
    // + (1000 - 530) / 2 = 335.
    move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    show();
    findChild<QLineEdit*>("Edt_Assembly")->setFocus();
  }
  findChild<QLineEdit*>("Edt_Assembly")->setText(qs(a.Edt_Assembly));
  const std::pair<const char*, bool> boxes[] = {
      {"CB_Ctrl", a.CB_Ctrl}, {"CB_Shift", a.CB_Shift}, {"CB_Alt", a.CB_Alt}, {"CB_Win", a.CB_Win}};
  // setChecked does not emit clicked, so refreshing the boxes here does not run the click handlers
  // again.
  for (auto [name, on] : boxes) findChild<QCheckBox*>(name)->setChecked(on);
}

}  // namespace quill
