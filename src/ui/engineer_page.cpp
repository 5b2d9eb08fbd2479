#include "ui/engineer_page.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/editor.hpp"
#include "ui/engineer_led_controls.hpp"

namespace quill {

EngineerPage::EngineerPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : PageWidget(7, editor, texts, parent) {
  setAutoFillBackground(true);
}

void EngineerPage::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 8);

  auto* strip = new SkinPicture("Img_Logo4", this);
  strip->setMinimumHeight(40);
  strip->setStyleSheet("background-color: #1b1f27;");
  auto* row = new QHBoxLayout(strip);
  struct Nav {
    const char* name;
    int term;
    PageButton button;
  };
  const Nav nav[] = {
      {"Btn_Main_6", 0, PageButton::Main},     {"Btn_Switch_6", 1, PageButton::Switch},
      {"Btn_Fixed_6", 2, PageButton::Fixed},   {"Btn_Adv_6", 3, PageButton::Adv},
      {"Btn_Breath_6", 4, PageButton::Breath}, {"Btn_Macro_6", 5, PageButton::Macro}};
  for (const Nav& n : nav) {
    auto* b = new QPushButton(qs(terms_.Term(n.term)), strip);
    b->setObjectName(n.name);
    const PageButton target = n.button;
    connect(b, &QPushButton::clicked, this,
            [this, target] { editor_.pages.pageButtonClick(target); });
    row->addWidget(b);
  }
  auto* load = new QPushButton(qs(terms_.Term(8)), strip);
  load->setObjectName("Btn_Load_6");
  connect(load, &QPushButton::clicked, this, [this] { editor_.loadProfileClick(); });
  auto* save = new QPushButton(qs(terms_.Term(9)), strip);
  save->setObjectName("Btn_Save_6");
  connect(save, &QPushButton::clicked, this, [this] { editor_.saveProfileClick(); });
  row->addWidget(load);
  row->addWidget(save);
  row->addStretch();
  auto* close = new QPushButton(QStringLiteral("\u2715"), strip);
  close->setObjectName("Btn_Close");
  connect(close, &QPushButton::clicked, this, &EngineerPage::closeRequested);
  row->addWidget(close);
  connect(strip, &SkinPicture::doubleClicked, this, [this] { editor_.pages.logoDoubleClick(); });
  connect(strip, &SkinPicture::pressed, this, &EngineerPage::stripPressed);
  layout->addWidget(strip);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Pg_Parameter");
  auto* op = new QWidget(tabs_);
  op->setObjectName("ts_Operator");
  auto* opLayout = new QVBoxLayout(op);
  opLayout->addStretch();
  hintLine_ = new QLabel(op);
  hintLine_->setObjectName("lbl_Content");
  opLayout->addWidget(hintLine_);
  auto* gun = new QWidget(tabs_);
  gun->setObjectName("ts_Gun");
  auto* engineer = new QWidget(tabs_);
  engineer->setObjectName("ts_Engineer");
  tabs_->addTab(op, "  Operator  ");
  tabs_->addTab(gun, "  Gun Confirm  ");
  tabs_->addTab(engineer, "  Advanced    ");
  layout->addWidget(tabs_, 1);
  new EngineerLedControls(editor_, terms_, *this);
  // Every control of the page reports its hint to the hint line.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void EngineerPage::draw() {
  const Pages& p = editor_.pages;
  tabs_->setTabVisible(1, p.gunTabVisible);
  tabs_->setTabVisible(2, p.engineerTabVisible);
}

bool EngineerPage::eventFilter(QObject* watched, QEvent* event) {
  // The hint line shows the hint of the control under the pointer.
  if (event->type() == QEvent::Enter && hintLine_)
    if (auto* w = qobject_cast<QWidget*>(watched)) hintLine_->setText(w->toolTip());
  return PageWidget::eventFilter(watched, event);
}

}  // namespace quill
