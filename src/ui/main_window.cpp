#include "ui/main_window.hpp"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindow>

#include "buttons/key_table.hpp"
#include "device/simulated_mouse.hpp"
#include "image/presets.hpp"
#include "resources/font_substitutes.hpp"

namespace quill {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

/// The skinned buttons every page 1-5 carries, with the key of their caption.
struct ButtonText {
  const char* base;
  const char* key;  // empty: no caption
};
constexpr ButtonText kPageButtons[] = {
    {"Confirm1", "Str001"},
    {"Confirm2", "Str002"},
    {"Confirm3", "Str016"},
    {"Exit", ""},
    {"Mini", ""},
    {"Main", "Str004"},
    {"Switch", "Str005"},
    {"Fixed", "Str006"},
    {"Adv", "Str007"},
    {"Breath", "Str008"},
    {"Macro", "Str014"},
    {"Update", "Str015"},
    {"Engineer", ""},
    {"Save", "Str009"},
    {"Load", "Str010"},
    {"Lang1", "Str011"},
    {"Lang2", "Str012"},
    {"Lang3", "Str013"},
    {"Web", ""},
};

/// Buttons whose captions a family's font size and colour set.
QStringList familyButtons(LayoutFamily f) {
  switch (f) {
    case LayoutFamily::A:
      return {"Confirm1", "Confirm2", "Confirm3", "Exit", "Mini"};
    case LayoutFamily::B: {
      QStringList names{"Lang1", "Lang2", "Lang3"};
      for (const char* b : navigationButtons()) names << b;
      return names;
    }
    case LayoutFamily::C: {
      QStringList keys;
      for (int k = 1; k <= 12; ++k) keys << QString("Key%1").arg(k);
      return keys;
    }
    case LayoutFamily::I:
      return {"LoadBIN", "Program"};
    default:
      return {};
  }
}

QColor colourOf(const LayoutColour& c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace

MainWindow::MainWindow(Editor& editor, QtHost& host, const LanguageTexts& texts,
                       SimulatedMouse* sim, QWidget* parent)
    : QWidget(parent), host_(host), texts_(texts), sim_(sim), editor_(&editor) {
  setObjectName("TForm1");
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);

  // Fonts the languages name but this system may lack.
  for (const FontSubstitution& s : fontSubstitutionTable()) {
    QStringList list;
    for (std::string_view f : s.substitutes) list << qs(f);
    QFont::insertSubstitutions(qs(s.family), list);
  }

  // The tray icon shows the application icon.
  const QPixmap& icon = skinPictures().get("AppIcon");
  if (!icon.isNull()) {
    QApplication::setWindowIcon(QIcon(icon));
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
      tray_ = new QSystemTrayIcon(QIcon(icon), this);
      tray_->show();
    }
  }

  host_.setMainWindow(this);

  // The page size is the size of the first language's background.
  QSize pageSize = skinPictures().size("L1_BackGround");
  if (pageSize.isEmpty()) pageSize = QSize(1030, 662);
  editor_->pages.setPageSize(pageSize.width(), pageSize.height());
  setFixedSize(pageSize);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }

  for (int n = 1; n <= 6; ++n) buildSkinnedPage(n);
  buildEngineerPage();
  buildPicker();
  buildAssemblyDialog();
  buildSmallDialogs();

  Pages& pages = editor_->pages;
  editor_->onViewChanged = [this](ViewPart) { redraw(); };
  pages.onApplyLanguage = [this](int language) { ApplyLanguage(language); };

  // The engineer page has no visible button on the skinned pages; this is the way in.
  auto* engineer = new QShortcut(QKeySequence("Ctrl+Shift+E"), this);
  connect(engineer, &QShortcut::activated, this,
          [this] { editor_->pages.pageButtonClick(PageButton::Engineer); });

  pages.LoadSkinPictures();
  editor_->FormCreate();
  pages.scrollCaptions = editor_->layoutOptions.TR_Enable;
  editor_->buttons.setLayoutOptions(editor_->layoutOptions);
  for (SkinButton* b : copies_.value("Web"))
    b->place(editor_->layoutOptions.Web_X, editor_->layoutOptions.Web_Y);
  pages.languageButtonClick(1);
  editor_->startStatusListener();
  const QString title = qs(texts_.title(1));
  QApplication::setApplicationDisplayName(title);
  host_.setTitle(title);
  redraw();
}

MainWindow::~MainWindow() {
  editor_->onViewChanged = nullptr;
  editor_->pages.onApplyLanguage = nullptr;
  host_.setMainWindow(nullptr);
}

// --- building the pages
// ----------------------------------------------------------------------------

SkinButton* MainWindow::addButton(QWidget* parent, const QString& base, int copy) {
  const QString name = copy > 0 ? QString("%1_%2").arg(base).arg(copy) : base;
  auto* b = new SkinButton(name, parent);
  buttons_.insert(name, b);
  copies_[base].append(b);
  connectButton(b, base);
  return b;
}

void MainWindow::connectButton(SkinButton* b, const QString& base) {
  if (base.startsWith("Key") && base.size() <= 5) {
    // The twelve button labels of page 1 open the key picker.
    const int n = base.mid(3).toInt();
    connect(b, &SkinButton::entered, this,
            [this, n] { editor_->buttons.ButtonTypeCMouseEnter(n); });
    connect(b, &SkinButton::left, this, [this, n] { editor_->buttons.ButtonTypeCMouseLeave(n); });
    connect(b, &SkinButton::clicked, this, [this, n, b] {
      const QPoint at = b->mapTo(this, QPoint(0, 0));
      editor_->buttons.ShowPnlMain_OnClick(n, Rect{at.x(), at.y(), b->width(), b->height()});
    });
    return;
  }
  if (base.startsWith("ComboKey")) {
    const int n = base.mid(8).toInt();
    connect(b, &SkinButton::clicked, this, [this, n] { editor_->buttons.IB_ComboKeyClick(n); });
    return;
  }
  connect(b, &SkinButton::entered, this, [this, b] {
    editor_->pages.buttonEnter(b->caption()->objectName().toStdString(),
                               b->caption()->text().toStdString());
  });
  connect(b, &SkinButton::left, this,
          [this, b] { editor_->pages.buttonLeave(b->caption()->objectName().toStdString()); });
  connect(b, &SkinButton::clicked, this, [this, base] { onClicked(base); });
}

void MainWindow::buildSkinnedPage(int n) {
  auto* page = new QWidget(this);
  page->setObjectName(QString("gbPage%1").arg(n));
  page->setGeometry(0, 0, width(), height());
  gbPage_[n - 1] = page;

  base_[n - 1] = new SkinPicture(QString("Img_Base_%1").arg(n), page);
  base_[n - 1]->setGeometry(0, 0, width(), height());
  connect(base_[n - 1], &SkinPicture::pressed, this, [this](QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (editor_->pages.onHideAllMenu) editor_->pages.onHideAllMenu();
    if (QWindow* w = windowHandle()) w->startSystemMove();
  });
  if (n == 6)
    connect(base_[5], &SkinPicture::doubleClicked, this,
            [this] { editor_->pages.fireBaseDoubleClick(); });

  const int panelNumber = n;
  panel_[n - 1] = new SkinPicture(QString("Img_P%1").arg(panelNumber), page);

  if (n <= 5) {
    // The overlay that locks the page's content while no mouse is ready; the window's own
    // buttons stay above it so the window can still be closed, moved and translated.
    auto* overlay = new QLabel(page);
    overlay->setObjectName(QString("Disable_All_%1").arg(n));
    overlay->setGeometry(0, 0, width(), height());
    overlay->setStyleSheet("background-color: rgba(8, 10, 14, 140);");
    overlay_[n - 1] = overlay;
    for (const ButtonText& t : kPageButtons) {
      SkinButton* b = addButton(page, t.base, n);
      if (QString(t.base) == "Engineer") b->hide();
    }
  }
  if (n == 1) {
    for (int k = 1; k <= 12; ++k) addButton(page, QString("Key%1").arg(k), 0);
    for (int c = 1; c <= 8; ++c) {
      SkinButton* b = addButton(page, QString("ComboKey%1").arg(c), 0);
      b->setPicture("CbS_D");
      auto* caption = new QLabel(page);
      caption->setObjectName(QString("IB_ComboKey%1").arg(c));
      caption->setCursor(Qt::PointingHandCursor);
      caption->installEventFilter(this);
      comboCaptions_.append(caption);
      connect(b, &QWidget::destroyed, caption, &QObject::deleteLater);
    }
  }
  if (n == 5) {
    for (const char* base : {"LoadBIN", "Program"}) addButton(page, base, 0)->setPicture("KeyS_01");
    auto* path = new QLabel(page);
    path->setObjectName("lbl_BINPath");
    auto* loaded = new QLabel(page);
    loaded->setObjectName("lbl_LoadBIN");
  }
  if (n <= 5) {
    // The overlay covers the page's content; the window's own buttons stay above it.
    overlay_[n - 1]->raise();
    for (const ButtonText& t : kPageButtons)
      if (SkinButton* b = buttons_.value(QString("%1_%2").arg(t.base).arg(n))) b->raise();
  }
}

void MainWindow::buildEngineerPage() {
  auto* page = new QWidget(this);
  page->setObjectName("gbPage7");
  page->setAutoFillBackground(true);
  page->setGeometry(0, 0, 1256, 680);
  gbPage_[6] = page;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 0, 8, 8);

  auto* strip = new SkinPicture("Img_Logo4", page);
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
            [this, target] { editor_->pages.pageButtonClick(target); });
    row->addWidget(b);
  }
  auto* load = new QPushButton(qs(terms_.Term(8)), strip);
  load->setObjectName("Btn_Load_6");
  connect(load, &QPushButton::clicked, this, [this] { editor_->loadProfileClick(); });
  auto* save = new QPushButton(qs(terms_.Term(9)), strip);
  save->setObjectName("Btn_Save_6");
  connect(save, &QPushButton::clicked, this, [this] { editor_->saveProfileClick(); });
  row->addWidget(load);
  row->addWidget(save);
  row->addStretch();
  auto* close = new QPushButton(QStringLiteral("\u2715"), strip);
  close->setObjectName("Btn_Close");
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  row->addWidget(close);
  connect(strip, &SkinPicture::doubleClicked, this, [this] { editor_->pages.logoDoubleClick(); });
  connect(strip, &SkinPicture::pressed, this, [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  });
  layout->addWidget(strip);

  tabs_ = new QTabWidget(page);
  tabs_->setObjectName("Pg_Parameter");
  auto* op = new QWidget(tabs_);
  op->setObjectName("ts_Operator");
  auto* opLayout = new QVBoxLayout(op);
  opLayout->addStretch();
  hintLine_ = new QLabel(op);
  hintLine_->setObjectName("lbl_Content");
  opLayout->addWidget(hintLine_);
  tsGun_ = new QWidget(tabs_);
  tsGun_->setObjectName("ts_Gun");
  tsEngineer_ = new QWidget(tabs_);
  tsEngineer_->setObjectName("ts_Engineer");
  tabs_->addTab(op, "  Operator  ");
  tabs_->addTab(tsGun_, "  Gun Confirm  ");
  tabs_->addTab(tsEngineer_, "  Advanced    ");
  layout->addWidget(tabs_, 1);
  page->hide();
  // Every control of the engineer page reports its hint to the hint line.
  for (QWidget* w : page->findChildren<QWidget*>()) w->installEventFilter(this);
}

// --- language
// ---------------------------------------------------------------------------------------

void MainWindow::applyLayout(int language) {
  const LanguageLayout layout = ReadLanguageLayout(language);
  for (const LayoutEntry& e : layout.entries) {
    const LayoutEntrySpec& spec = *e.spec;
    const QString control = qs(spec.control);
    switch (spec.kind) {
      case LayoutEntryKind::Button:
        for (SkinButton* b : copies_.value(control)) {
          b->setVisible(e.enabled);
          if (e.enabled) b->place(e.x, e.y);
        }
        if (control.startsWith("ComboKey")) {
          const int c = control.mid(8).toInt();
          if (c >= 1 && c <= comboCaptions_.size()) {
            QLabel* caption = comboCaptions_[c - 1];
            comboLaidOut_[c - 1] = e.enabled;
            caption->setVisible(e.enabled);
            caption->setGeometry(e.x + 22, e.y - 2, 320, 20);
          }
        }
        break;
      case LayoutEntryKind::Point:
        for (QWidget* w : findChildren<QWidget*>(control))
          if (!qobject_cast<SkinButton*>(w) || copies_.contains(control)) w->move(e.x, e.y);
        for (SkinButton* b : copies_.value(control)) b->place(e.x, e.y);
        break;
      case LayoutEntryKind::FontSize:
        if (spec.family == LayoutFamily::C)
          for (QLabel* c : comboCaptions_) {
            QFont f = c->font();
            f.setPointSize(e.value);
            c->setFont(f);
          }
        for (const QString& base : familyButtons(spec.family))
          for (SkinButton* b : copies_.value(base)) {
            QFont f = b->caption()->font();
            f.setPointSize(e.value);
            b->caption()->setFont(f);
          }
        break;
      case LayoutEntryKind::Colour:
        if (qs(spec.name) != QString("Color_") + QChar(static_cast<char>(spec.family))) break;
        if (spec.family == LayoutFamily::C)
          for (QLabel* c : comboCaptions_) {
            QPalette p = c->palette();
            p.setColor(QPalette::WindowText, colourOf(e.colour));
            c->setPalette(p);
          }
        for (const QString& base : familyButtons(spec.family))
          for (SkinButton* b : copies_.value(base)) {
            QPalette p = b->caption()->palette();
            p.setColor(QPalette::WindowText, colourOf(e.colour));
            b->caption()->setPalette(p);
          }
        break;
      default:
        break;
    }
  }
  layoutValues_ = layout.stored;
  if (const LayoutEntry* g = layout.find("Size_G")) pickerFontSize_ = g->value;
  auto value = [&](const char* name, int fallback) {
    const LayoutEntry* e = layout.find(name);
    return e ? e->value : fallback;
  };
  editor_->buttons.setPickerWidths(value("M_L_W", 170), value("SP_L_W", 170), value("O_L_W", 170));
  editor_->buttons.setLayoutValues(layout.stored);
  if (!layout.ok()) host_.message(layout.error->message());
}

void MainWindow::setCaption(const QString& base, const QString& text) {
  captions_.insert(base, text);
  for (SkinButton* b : copies_.value(base)) b->setCaptionText(text);
}

void MainWindow::applyTexts(int language) {
  const QString font = qs(texts_.fontName(language));
  for (SkinButton* b : buttons_) {
    QFont f = b->caption()->font();
    f.setFamily(font);
    b->caption()->setFont(f);
  }
  for (QLabel* c : comboCaptions_) {
    QFont f = c->font();
    f.setFamily(font);
    c->setFont(f);
  }
  host_.setDialogFont(font);
  for (const ButtonText& t : kPageButtons)
    if (*t.key) setCaption(t.base, qs(texts_.LanguageText(language, t.key)));
  setCaption("Engineer", "Engineer");
  // The button labels keep their function; its name follows the language.
  editor_->buttons.relabelKeys(texts_, language);
  setCaption("LoadBIN", qs(texts_.LanguageText(language, "Str440")));
  setCaption("Program", qs(texts_.LanguageText(language, "Str441")));
  if (auto* path = findChild<QLabel*>("lbl_BINPath"))
    path->setText(qs(texts_.LanguageText(language, "Str442")));
  const QString title = qs(texts_.title(language));
  QApplication::setApplicationDisplayName(title);
  host_.setTitle(title);
}

void MainWindow::ApplyLanguage(int language) {
  applyLayout(language);
  applyTexts(language);
  for (int n = 0; n < 6; ++n) base_[n]->setPicture(QString("L%1_BackGround").arg(language), false);
  clearMask();  // the next redraw shapes the window by this language's background
}

// --- actions
// --------------------------------------------------------------------------------------

void MainWindow::onClicked(const QString& base) {
  Editor& e = *editor_;
  Pages& p = e.pages;
  if (const std::optional<PageButton> page = pageButtonNamed(base.toStdString())) {
    p.pageButtonClick(*page);
  } else if (base.startsWith("Lang")) {
    p.languageButtonClick(base.mid(4).toInt());
    // The pointer is still on the button: leaving it must put back the new language's caption.
    if (QString::fromStdString(p.hoverControl).startsWith("Btn_Lang")) {
      p.hoverCaption = p.scrolledCaption = captions_.value(base).toStdString();
      p.scrollTicks = 0;
      redraw();
    }
  } else if (base.startsWith("Confirm")) {
    p.setButtonPicture(base.toStdString(), "BtnS_03");
    e.presetButtonClick(base.mid(7).toInt());
  } else if (base == "Save") {
    p.setButtonPicture("Save", "SetS_03");
    e.saveProfileClick();
  } else if (base == "Load") {
    p.setButtonPicture("Load", "SetS_03");
    e.loadProfileClick();
  } else if (base == "Exit") {
    close();
  } else if (base == "Mini") {
    showMinimized();
  } else if (base == "Web") {
    p.webButtonClick(e.layoutOptions.Web_Enable, e.layoutOptions.Web);
  }
}

void MainWindow::redraw() {
  if (!editor_ || redrawing_ || gbPage_[6] == nullptr) return;
  redrawing_ = true;
  const Editor& e = *editor_;
  const Pages& p = e.pages;
  const int current = p.page();
  for (int n = 1; n <= 7; ++n) gbPage_[n - 1]->setVisible(n == current);
  const QSize size(p.windowWidth(), p.windowHeight());
  if (this->size() != size) {
    setFixedSize(size);
    gbPage_[6]->resize(size);
    if (current == 7) clearMask();
  }
  // The skinned pages take the shape of the background's opaque pixels.
  if (current != 7 && mask().isEmpty()) {
    const QPixmap& bg = skinPictures().get(QString("L%1_BackGround").arg(p.language()));
    if (!bg.isNull() && bg.hasAlphaChannel()) setMask(bg.mask());
  }
  for (int n = 1; n <= 6; ++n) panel_[n - 1]->setPicture(qs(p.panelPicture(n)));
  for (QLabel* o : overlay_)
    if (o) o->setVisible(e.pagesLocked());
  // The user page is covered while the assembly-key dialog is open over Office Mode.
  if (e.buttons.Disable_All_1 && overlay_[0]) overlay_[0]->setVisible(true);
  // Pictures as the pages hold them; the hovered caption turns, the others show their text.
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it) {
    for (SkinButton* b : it.value()) {
      const std::string picture = p.picture(b->objectName().toStdString());
      if (!picture.empty()) b->setPicture(qs(picture));
      if (b->caption()->objectName().toStdString() == p.hoverControl)
        b->setCaptionText(qs(p.scrolledCaption));
      else if (captions_.contains(it.key()))
        b->setCaptionText(captions_.value(it.key()));
    }
  }
  const ButtonMap& map = e.buttons;
  for (int k = 1; k <= 12; ++k) {
    SkinButton* b = buttons_.value(QString("Key%1").arg(k));
    if (!b) continue;
    b->setPicture(qs(map.keyPicture[k - 1].empty() ? "KeyS_01" : map.keyPicture[k - 1]));
    b->setCaptionText(qs(map.keyCaption(k)));
    b->caption()->setEnabled(map.keyEnabled[k - 1]);
  }
  for (int c = 1; c <= comboCaptions_.size(); ++c) {
    SkinButton* b = buttons_.value(QString("ComboKey%1").arg(c));
    if (!b) continue;
    b->setPicture(qs(map.comboSwitchPicture(c)));
    const bool shown = comboLaidOut_[c - 1] && map.comboSwitchVisible(c);
    b->setVisible(shown);
    comboCaptions_[c - 1]->setVisible(shown);
    comboCaptions_[c - 1]->setText(qs(map.comboSwitchCaption(c)));
  }
  redrawPicker();
  redrawAssembly();
  redrawSmallDialogs();
  tabs_->setTabVisible(1, p.gunTabVisible);
  tabs_->setTabVisible(2, p.engineerTabVisible);
  redrawing_ = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing ends the editor at once: nothing is written and nothing is asked.
  editor_->link().invalidateHandles();
  event->accept();
  QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (auto* label = qobject_cast<QLabel*>(watched)) {
    const QString name = label->objectName();
    if (name.startsWith("IB_ComboKey") && event->type() == QEvent::MouseButtonRelease) {
      editor_->buttons.IB_ComboKeyClick(name.mid(11).toInt());
      return true;
    }
    if (pickerRows_.value(name) == label) {
      ButtonMap& map = editor_->buttons;
      if (event->type() == QEvent::Enter) map.picker.rowMouseEnter(name.toStdString());
      if (event->type() == QEvent::Leave) map.picker.rowMouseLeave(name.toStdString());
      if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) redrawPicker();
      if (event->type() == QEvent::MouseButtonRelease) {
        map.rowClick(name.toStdString());
        redraw();
        return true;
      }
    }
  }
  // The hint line of the engineer page shows the hint of the control under the pointer.
  if (event->type() == QEvent::Enter && hintLine_) {
    if (auto* w = qobject_cast<QWidget*>(watched); w && gbPage_[6]->isAncestorOf(w))
      hintLine_->setText(w->toolTip());
  }
  return QWidget::eventFilter(watched, event);
}

// --- the key picker
// --------------------------------------------------------------------------------

void MainWindow::buildPicker() {
  for (const PickerPanelView& panel : editor_->buttons.picker.panels()) {
    const QString name = qs(panel.name);
    if (panel.id == PickerPanel::MacroList || panel.id == PickerPanel::ScriptList) {
      auto* list = new QListWidget(this);
      list->setObjectName(name);
      list->hide();
      const bool macros = panel.id == PickerPanel::MacroList;
      connect(list, &QListWidget::itemClicked, this, [this, list, macros](QListWidgetItem* item) {
        const int row = list->row(item);
        if (macros)
          editor_->buttons.LB_NameClick(row);
        else
          editor_->buttons.LB_ScriptClick(row);
        redraw();
      });
      pickerPanels_.insert(name, list);
      continue;
    }
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->hide();
    for (const PickerRow& row : panel.rows) {
      auto* label = new QLabel(frame);
      label->setObjectName(qs(row.name));
      label->setAutoFillBackground(true);
      label->setCursor(Qt::PointingHandCursor);
      label->installEventFilter(this);
      pickerRows_.insert(label->objectName(), label);
    }
    pickerPanels_.insert(name, frame);
  }
}

void MainWindow::redrawPicker() {
  const ButtonMap& map = editor_->buttons;
  const QColor font = colourOf(layoutValues_.Color_G), back = colourOf(layoutValues_.Color_G_Back);
  const QColor hoverFont = colourOf(layoutValues_.Color_G_SF);
  const QColor hoverBack = colourOf(layoutValues_.Color_G_SP);
  const QString family = qs(texts_.fontName(editor_->pages.language()));
  for (const PickerPanelView& panel : map.picker.panels()) {
    QWidget* w = pickerPanels_.value(qs(panel.name));
    if (!w) continue;
    if (!panel.visible) {
      w->hide();
      continue;
    }
    w->setGeometry(panel.rect.left, panel.rect.top, panel.rect.width, panel.rect.height);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, font);
    pal.setColor(QPalette::WindowText, colourOf(layoutValues_.Color_G));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      QStringList items;
      for (const std::string& item : panel.items) items << qs(item);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
      if (shown != items) {
        list->clear();
        list->addItems(items);
      }
    } else {
      for (const PickerRow& row : panel.rows) {
        QLabel* label = pickerRows_.value(qs(row.name));
        if (!label) continue;
        label->setVisible(panel.rowVisible(row));
        label->setGeometry(0, row.position * KeyPicker::kRowHeight, panel.rect.width,
                           KeyPicker::kRowHeight);
        label->setText(qs(map.rowCaption(row)));
        label->setFont(QFont(family, pickerFontSize_));
        QPalette lp = label->palette();
        lp.setColor(QPalette::Window, row.hovered ? hoverBack : back);
        lp.setColor(QPalette::WindowText, row.hovered ? hoverFont : font);
        label->setPalette(lp);
      }
    }
    w->show();
    w->raise();
  }
}

// --- the assembly-key dialog ---------------------------------------------------------------------

namespace {
/// The edit of the assembly-key dialog: every key goes to the dialog's rules, none is typed.
class AssemblyEdit : public QLineEdit {
 public:
  AssemblyEdit(Editor& editor, QWidget* parent) : QLineEdit(parent), editor_(editor) {
    setObjectName("Edt_Assembly");
    setReadOnly(true);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const auto mods = event->modifiers();
    HeldModifiers held{(mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0,
                       (mods & Qt::AltModifier) != 0};
    const int vk = virtualKeyFromQtKey(event->key(), static_cast<std::uint32_t>(mods));
    if (vk != 0) editor_.buttons.assembly.Edt_AssemblyKeyDown(vk, held);
    if (editor_.buttons.onChanged) editor_.buttons.onChanged();
    event->accept();
  }

 private:
  Editor& editor_;
};
}  // namespace

void MainWindow::buildAssemblyDialog() {
  auto* dlg = new QWidget(this, Qt::Dialog);
  dlg->setObjectName("TForm2");
  dlg->setWindowFlag(Qt::FramelessWindowHint);
  dlg->setFixedSize(530, 200);
  auto* back = new SkinPicture("Img_MsgBack", dlg);
  back->setPicture("Msg");
  back->setGeometry(0, 0, 530, 200);
  auto* title = new QLabel(dlg);
  title->setObjectName("lbl_AssemblyTitle");
  auto* edit = new AssemblyEdit(*editor_, dlg);
  auto addBox = [&](const char* name, const char* text, void (AssemblyKeyDialog::*click)(bool)) {
    auto* box = new QCheckBox(text, dlg);
    box->setObjectName(name);
    connect(box, &QCheckBox::clicked, this, [this, click, edit](bool checked) {
      (editor_->buttons.assembly.*click)(checked);
      edit->setFocus();
      redraw();
    });
  };
  addBox("CB_Ctrl", "Ctrl", &AssemblyKeyDialog::CB_CtrlClick);
  addBox("CB_Shift", "Shift", &AssemblyKeyDialog::CB_ShiftClick);
  addBox("CB_Alt", "Alt", &AssemblyKeyDialog::CB_AltClick);
  addBox("CB_Win", "Win", &AssemblyKeyDialog::CB_WinClick);
  auto addButton = [&](const char* name, void (AssemblyKeyDialog::*click)()) {
    auto* b = new QPushButton(dlg);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, click] {
      (editor_->buttons.assembly.*click)();
      redraw();
    });
  };
  addButton("IB_Confirm", &AssemblyKeyDialog::IB_ConfirmClick);
  addButton("IB_Cancel", &AssemblyKeyDialog::IB_CancelClick);
  addButton("IB_Close", &AssemblyKeyDialog::IB_CloseClick);
  assemblyDialog_ = dlg;
  dlg->hide();
}

void MainWindow::redrawAssembly() {
  if (!assemblyDialog_) return;
  const AssemblyKeyDialog& a = editor_->buttons.assembly;
  if (!a.open()) {
    if (assemblyDialog_->isVisible()) assemblyDialog_->hide();
    return;
  }
  const int language = editor_->pages.language();
  if (!assemblyDialog_->isVisible()) {
    // Positions, font and colours of the dialog come with the language's layout.
    const LanguageLayout k = ReadDialogLayout(language, LayoutFamily::K);
    const QString family = qs(texts_.fontName(language));
    for (const LayoutEntry& e : k.entries) {
      const QString control = qs(e.spec->control);
      if (e.spec->kind == LayoutEntryKind::FontSize) {
        for (QWidget* w : assemblyDialog_->findChildren<QWidget*>())
          w->setFont(QFont(family, e.value));
      } else if (e.spec->kind == LayoutEntryKind::Colour && qs(e.spec->name) == "Color_K") {
        assemblyDialog_->setStyleSheet(
            QString("QCheckBox, QLabel { color: %1; }").arg(colourOf(e.colour).name()));
      } else if (!control.isEmpty() && (e.spec->kind == LayoutEntryKind::Point ||
                                        e.spec->kind == LayoutEntryKind::Field)) {
        if (QWidget* w = assemblyDialog_->findChild<QWidget*>(control)) {
          w->move(e.x, e.y);
          if (e.spec->kind == LayoutEntryKind::Field) w->setFixedWidth(e.w);
        }
      } else if (qs(e.spec->name) == "AKT") {
        assemblyDialog_->findChild<QLabel*>("lbl_AssemblyTitle")->move(e.x, e.y);
      }
    }
    auto caption = [&](const char* name, const char* key) {
      if (auto* b = assemblyDialog_->findChild<QPushButton*>(name)) {
        b->setText(qs(texts_.LanguageText(language, key)));
        b->adjustSize();
      }
    };
    caption("IB_Confirm", "Str501");
    caption("IB_Cancel", "Str502");
    if (auto* close = assemblyDialog_->findChild<QPushButton*>("IB_Close")) {
      close->setText(QStringLiteral("\u2715"));
      close->setFixedSize(28, 24);
      // Kept inside the dialog whatever the layout says.
      close->move(std::min(close->x(), 530 - 34), std::max(close->y(), 6));
    }
    auto* title = assemblyDialog_->findChild<QLabel*>("lbl_AssemblyTitle");
    title->setText(qs(texts_.LanguageText(language, "Str500")));
    title->adjustSize();
    const QRect m = frameGeometry();
    assemblyDialog_->move(m.left() + (m.width() - 530) / 2, m.top() + (m.height() - 200) / 2);
    assemblyDialog_->show();
    assemblyDialog_->findChild<QLineEdit*>("Edt_Assembly")->setFocus();
  }
  assemblyDialog_->findChild<QLineEdit*>("Edt_Assembly")->setText(qs(a.Edt_Assembly));
  const std::pair<const char*, bool> boxes[] = {
      {"CB_Ctrl", a.CB_Ctrl}, {"CB_Shift", a.CB_Shift}, {"CB_Alt", a.CB_Alt}, {"CB_Win", a.CB_Win}};
  for (auto [name, on] : boxes) assemblyDialog_->findChild<QCheckBox*>(name)->setChecked(on);
}

// --- the small dialogs of the macro editor
// ---------------------------------------------------------

void MainWindow::buildSmallDialogs() {
  nameDialog_ = new SmallDialog("TForm3", this);
  connect(nameDialog_->edit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    editor_->buttons.nameDialog.setText(t.toStdString());
    redraw();
  });
  connect(nameDialog_->okButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.nameDialog.IB_ConfirmClick();
    redraw();
  });
  connect(nameDialog_->cancelButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.nameDialog.IB_CancelClick();
    redraw();
  });
  connect(nameDialog_->closeButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.nameDialog.IB_CloseClick();
    redraw();
  });

  keyDialog_ = new SmallDialog("TForm4", this);
  keyDialog_->edit()->setReadOnly(true);
  keyDialog_->onKey = [this](QKeyEvent* event) {
    const int vk =
        virtualKeyFromQtKey(event->key(), static_cast<std::uint32_t>(event->modifiers()));
    if (vk != 0) editor_->buttons.keyDialog.keyDown(vk);
    redraw();
    return true;
  };
  connect(keyDialog_->okButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.keyDialog.IB_ConfirmClick();
    redraw();
  });
  connect(keyDialog_->closeButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.keyDialog.IB_CloseClick();
    redraw();
  });

  delayDialog_ = new SmallDialog("TForm5", this);
  delayDialog_->onKey = [](QKeyEvent* event) {
    // Typed characters other than digits are dropped; editing keys pass.
    const QString t = event->text();
    return t.size() == 1 && t[0].isPrint() &&
           !DelayDialog::acceptsTypedCharacter(static_cast<char32_t>(t[0].unicode()));
  };
  connect(delayDialog_->edit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    editor_->buttons.delayDialog.setText(t.toStdString());
    redraw();
  });
  connect(delayDialog_->okButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.delayDialog.IB_ConfirmClick();
    redraw();
  });
  connect(delayDialog_->closeButton(), &QPushButton::clicked, this, [this] {
    editor_->buttons.delayDialog.IB_CloseClick();
    redraw();
  });
}

void MainWindow::redrawSmallDialogs() {
  if (!nameDialog_) return;
  const ButtonMap& map = editor_->buttons;
  const int language = editor_->pages.language();
  struct Entry {
    SmallDialog* dialog;
    bool open;
    const char* title;
    const char* cancel;
    std::string text;
  } entries[] = {
      {nameDialog_, map.nameDialog.open(), "Str510", "Str512", map.nameDialog.Edt_MacroName},
      {keyDialog_, map.keyDialog.open(), "Str520", "", map.keyDialog.Edt_EditKey},
      {delayDialog_, map.delayDialog.open(), "Str521", "", map.delayDialog.Edt_EditTime},
  };
  for (Entry& e : entries) {
    if (!e.open) {
      if (e.dialog->isVisible()) e.dialog->hide();
      continue;
    }
    if (!e.dialog->isVisible()) {
      e.dialog->applyLanguage(language, texts_, e.title, e.cancel);
      e.dialog->showOver(this);
    }
    if (e.dialog->edit()->text() != qs(e.text)) e.dialog->edit()->setText(qs(e.text));
  }
}

void MainWindow::bringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace quill
