/*
 * Hosts the editor's seven pages (six skinned, one engineer page) and its five dialogs in one
 * frameless, translucent window shaped by the current language's background. Skinned pages 1 to 5
 * each get their own copy of a shared button set; `copies_` groups the copies by base name so that
 * placing, captioning or picturing a base reaches every page at once. Button actions go to the
 * editor's `Pages` through `onClicked`. The editor reports changes through `onViewChanged`, which
 * redraws the frame and only the pages and dialogs that show that part. `ApplyLanguage` places
 * buttons from the language layout, sets captions and fonts, then hands the layout to every page.
 */
#include "ui/main_window.hpp"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWindow>

#include "resources/font_substitutes.hpp"
#include "resources/layout_language.hpp"
#include "ui/advanced_page.hpp"
#include "ui/assembly_dialog.hpp"
#include "ui/breathing_page.hpp"
#include "ui/delay_dialog.hpp"
#include "ui/engineer_page.hpp"
#include "ui/fire_macro_page.hpp"
#include "ui/key_dialog.hpp"
#include "ui/key_picker_view.hpp"
#include "ui/macro_page.hpp"
#include "ui/mode_page.hpp"
#include "ui/name_dialog.hpp"
#include "ui/update_page.hpp"

namespace quill {

namespace {

/// The skinned buttons every page 1-5 carries, with the key of their caption.
struct ButtonText {
  // Base name of the button; each page's copy is named base_N, where N is the page number.
  const char* base;
  const char* key;  // empty: no caption
};
// `applyTexts` walks this table in order and captions only entries with a non-empty key; Exit,
// Mini, Engineer and Web get no caption from it.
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

/// Shared buttons whose captions a family's font size and colour set.
QStringList familyButtons(LayoutFamily f) {
  // Family A styles the confirm, exit and minimise buttons, and family B styles the language and
  // navigation buttons. For any other family the list is empty, so its FontSize and Colour entries
  // change no shared button.
  switch (f) {
    case LayoutFamily::A:
      return {"Confirm1", "Confirm2", "Confirm3", "Exit", "Mini"};
    case LayoutFamily::B: {
      QStringList names{"Lang1", "Lang2", "Lang3"};
      for (const char* b : navigationButtons()) names << b;
      return names;
    }
    default:
      return {};
  }
}

}  // namespace

MainWindow::MainWindow(Editor& editor, QtHost& host, const LanguageTexts& texts,
                       SimulatedMouse* sim, QWidget* parent)
    : QWidget(parent), editor_(editor), host_(host), texts_(texts), sim_(sim) {
  setObjectName("TForm1");
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);

  // Fonts the languages name but this system may lack.
  for (const FontSubstitution& s : fontSubstitutionTable()) {
    // Every listed substitute for one family is registered process-wide, before any page builds a
    // caption in that font.
    QStringList list;
    for (std::string_view f : s.substitutes) list << qs(f);
    QFont::insertSubstitutions(qs(s.family), list);
  }

  // The tray icon shows the application icon.
  const QPixmap& icon = skinPictures().get("AppIcon");
  // Without an AppIcon picture neither icon is set and `tray_` stays null; `applyTexts` checks for
  // that.
  if (!icon.isNull()) {
    QApplication::setWindowIcon(QIcon(icon));
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
      tray_ = new QSystemTrayIcon(QIcon(icon), this);
      tray_->show();
    }
  }
  // Cleared again in the destructor.
  host_.setMainWindow(this);

  // The page size is the size of the first language's background.
  QSize pageSize = skinPictures().size("L1_BackGround");
  // Fallback for a missing or empty background picture.
  if (pageSize.isEmpty()) pageSize = QSize(1030, 662);
  editor_.pages.setPageSize(pageSize.width(), pageSize.height());
  setFixedSize(pageSize);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    // Centres the window in the available area; e.g. 1920x1040 at 0,0 with a 1030x662 window moves
    // it to 445,189.
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }

  // The page stack. Pages build their own widgets when first shown; the buttons every skinned
  // page shares are the frame's.
  SkinnedPage* skinned[] = {
      new ModePage(editor_, texts_, this),      new AdvancedPage(editor_, texts_, this),
      new BreathingPage(editor_, texts_, this), new MacroPage(editor_, texts_, this),
      new UpdatePage(editor_, texts_, this),    new FireMacroPage(editor_, texts_, this)};
  // `pages_[n - 1]` holds page n. Only pages 1 to 5 get shared buttons; page 6 has none.
  for (int n = 1; n <= 6; ++n) {
    SkinnedPage* page = skinned[n - 1];
    pages_[n - 1] = page;
    page->setGeometry(0, 0, width(), height());
    page->background()->setGeometry(0, 0, width(), height());
    // A left press on any skinned background first hides open menus, if a handler is set, then
    // drags the window.
    connect(page, &SkinnedPage::backgroundPressed, this, [this](QMouseEvent* e) {
      if (e->button() != Qt::LeftButton) return;
      if (editor_.pages.onHideAllMenu) editor_.pages.onHideAllMenu();
      startMove();
    });
    if (n <= 5) addSharedButtons(page, n);
  }
  // Only page 6 forwards double clicks on its background.
  connect(skinned[5], &SkinnedPage::backgroundDoubleClicked, this,
          [this] { editor_.pages.fireBaseDoubleClick(); });
  // The cast relies on index 4 of the array above being the `UpdatePage`.
  auto* update = static_cast<UpdatePage*>(skinned[4]);
  connect(update, &UpdatePage::buttonEntered, this, [this](SkinButton* b) {
    editor_.pages.buttonEnter(b->caption()->objectName().toStdString(),
                              b->caption()->text().toStdString());
  });
  connect(update, &UpdatePage::buttonLeft, this, [this](SkinButton* b) {
    editor_.pages.buttonLeave(b->caption()->objectName().toStdString());
  });
  auto* engineer = new EngineerPage(editor_, texts_, this);
  // The engineer page has its own size, independent of the skinned page size; `redrawFrame`
  // resizes it to the window's size when that changes.
  engineer->setGeometry(0, 0, 1256, 680);
  pages_[6] = engineer;
  connect(engineer, &EngineerPage::closeRequested, this, &QWidget::close);
  connect(engineer, &EngineerPage::stripPressed, this, [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) startMove();
  });

  picker_ = new KeyPickerView(editor_, texts_, this);
  assembly_ = new AssemblyDialog(editor_, texts_, this);
  nameDialog_ = new NameDialog(editor_, texts_, this);
  keyDialog_ = new KeyDialog(editor_, texts_, this);
  delayDialog_ = new DelayInputDialog(editor_, texts_, this);

  Pages& pages = editor_.pages;
  // Both callbacks capture `this`, so the destructor clears them.
  editor_.onViewChanged = [this](ViewPart part) { onViewChanged(part); };
  pages.onApplyLanguage = [this](int language) { ApplyLanguage(language); };

  // The engineer page has no visible button on the skinned pages; this is the way in.
  auto* engineerKey = new QShortcut(QKeySequence("Ctrl+Shift+E"), this);
  connect(engineerKey, &QShortcut::activated, this,
          [this] { editor_.pages.pageButtonClick(PageButton::Engineer); });

  // Runs after the callbacks above are set, so any view change or language request these calls
  // raise reaches this window.
  pages.LoadSkinPictures();
  editor_.FormCreate();
  pages.scrollCaptions = editor_.layoutOptions.TR_Enable;
  editor_.buttons.setLayoutOptions(editor_.layoutOptions);
  for (SkinButton* b : copies_.value("Web"))
    b->place(editor_.layoutOptions.Web_X, editor_.layoutOptions.Web_Y);
  pages.languageButtonClick(1);
  editor_.startStatusListener();
  // The first full redraw builds and shows the current page.
  onViewChanged(ViewPart::Frame);
}

MainWindow::~MainWindow() {
  editor_.onViewChanged = nullptr;
  editor_.pages.onApplyLanguage = nullptr;
  host_.setMainWindow(nullptr);
}

// `buttons_` is keyed by the full name (e.g. Confirm1_3 for page 3), `copies_` by the base. The
// click handler captures only the base, so every copy of a button does the same thing.
void MainWindow::addSharedButtons(SkinnedPage* page, int copy) {
  for (const ButtonText& t : kPageButtons) {
    const QString base = t.base;
    const QString name = QString("%1_%2").arg(base).arg(copy);
    auto* b = new SkinButton(name, page);
    buttons_.insert(name, b);
    copies_[base].append(b);
    page->addSharedButton(b);
    // Engineer copies stay hidden; the page is reached through the shortcut instead.
    if (base == "Engineer") b->hide();
    connect(b, &SkinButton::entered, this, [this, b] {
      editor_.pages.buttonEnter(b->caption()->objectName().toStdString(),
                                b->caption()->text().toStdString());
    });
    connect(b, &SkinButton::left, this,
            [this, b] { editor_.pages.buttonLeave(b->caption()->objectName().toStdString()); });
    connect(b, &SkinButton::clicked, this, [this, base] { onClicked(base); });
  }
}

void MainWindow::startMove() {
  // The window has no handle until it is shown, so a drag request before then does nothing. The
  // system move lets the frameless window be dragged.
  if (QWindow* w = windowHandle()) w->startSystemMove();
}

// --- language
// ---------------------------------------------------------------------------------------

void MainWindow::applyLayout(const LanguageLayout& layout) {
  // A Button entry hides a disabled button and places only enabled ones; a Point entry moves the
  // button without changing its visibility.
  for (const LayoutEntry& e : layout.entries) {
    const LayoutEntrySpec& spec = *e.spec;
    const QString control = qs(spec.control);
    switch (spec.kind) {
      case LayoutEntryKind::Button:
        for (SkinButton* b : copies_.value(control)) {
          b->setVisible(e.enabled);
          if (e.enabled) b->place(e.x, e.y);
        }
        break;
      case LayoutEntryKind::Point:
        for (SkinButton* b : copies_.value(control)) b->place(e.x, e.y);
        break;
      case LayoutEntryKind::FontSize:
        for (const QString& base : familyButtons(spec.family))
          for (SkinButton* b : copies_.value(base)) {
            QFont f = b->caption()->font();
            f.setPointSize(e.value);
            b->caption()->setFont(f);
          }
        break;
      case LayoutEntryKind::Colour:
        // A colour entry applies only when its name is Color_ followed by the family value read as
        // a character; any other colour entry is skipped here.
        if (qs(spec.name) != QString("Color_") + QChar(static_cast<char>(spec.family))) break;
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
  picker_->setLayout(layout);
  // Looks up a named layout value; e.g. a layout with no M_L_W entry gives a width of 170.
  auto value = [&](const char* name, int fallback) {
    const LayoutEntry* e = layout.find(name);
    return e ? e->value : fallback;
  };
  editor_.buttons.setPickerWidths(value("M_L_W", 170), value("SP_L_W", 170), value("O_L_W", 170));
  editor_.buttons.setLayoutValues(layout.stored);
}

void MainWindow::setCaption(const QString& base, const QString& text) {
  // `captions_` keeps the text per base, so `redrawFrame` and the language hover code can restore
  // it after a scrolled caption.
  captions_.insert(base, text);
  for (SkinButton* b : copies_.value(base)) b->setCaptionText(text);
}

void MainWindow::applyTexts(int language) {
  // Only the family changes, so point sizes set by `applyLayout` are kept.
  const QString font = qs(texts_.fontName(language));
  for (SkinButton* b : buttons_) {
    QFont f = b->caption()->font();
    f.setFamily(font);
    b->caption()->setFont(f);
  }
  host_.setDialogFont(font);
  for (const ButtonText& t : kPageButtons)
    if (*t.key) setCaption(t.base, qs(texts_.LanguageText(language, t.key)));
  setCaption("Engineer", "Engineer");
  // The button labels keep their function; its name follows the language.
  editor_.buttons.relabelKeys(texts_, language);
  // The title names the application where the desktop shows its name; the window keeps its
  // own title.
  applicationTitle_ = qs(texts_.title(language));
  host_.setTitle(applicationTitle_);
  if (tray_) tray_->setToolTip(applicationTitle_);
}

void MainWindow::ApplyLanguage(int language) {
  // Shared ownership lets each page keep the layout after this call returns. A layout that reports
  // an error is still applied before the message is shown.
  auto layout = std::make_shared<const LanguageLayout>(ReadLanguageLayout(language));
  applyLayout(*layout);
  applyTexts(language);
  for (PageWidget* page : pages_) page->applyLanguage(language, layout);
  // `redrawFrame` builds a mask only when none is set, so clearing it here makes the new
  // background reshape the window.
  clearMask();  // the next redraw shapes the window by this language's background
  if (!layout->ok()) host_.message(layout->error->message());
}

// --- actions
// --------------------------------------------------------------------------------------

void MainWindow::onClicked(const QString& base) {
  Editor& e = editor_;
  Pages& p = e.pages;
  // Page buttons are matched first, then the rest by prefix; e.g. Lang2 gives language 2 and
  // Confirm3 gives preset 3.
  if (const std::optional<PageButton> page = pageButtonNamed(base.toStdString())) {
    p.pageButtonClick(*page);
  } else if (base.startsWith("Lang")) {
    p.languageButtonClick(base.mid(4).toInt());
    // The pointer is still on the button: leaving it must put back the new language's caption.
    if (QString::fromStdString(p.hoverControl).startsWith("Btn_Lang")) {
      p.hoverCaption = p.scrolledCaption = captions_.value(base).toStdString();
      p.scrollTicks = 0;
      onViewChanged(ViewPart::Pages);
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

// --- drawing
// --------------------------------------------------------------------------------------

void MainWindow::onViewChanged(ViewPart part) {
  // Guards against re-entry: a change reported during a redraw is dropped, not queued.
  if (redrawing_) return;
  redrawing_ = true;
  switch (part) {
    case ViewPart::Frame:
    case ViewPart::Pages:
      redrawFrame();
      // Hidden pages only note the change; the shown one draws it.
      redrawPages({1, 2, 3, 4, 5, 6, 7}, part);
      redrawDialogs();
      break;
    case ViewPart::Buttons:
      // Same lock rule that `redrawFrame` applies to page 1.
      if (auto* first = static_cast<SkinnedPage*>(pages_[0]))
        first->setLocked(editor_.pagesLocked() || editor_.buttons.Disable_All_1);
      redrawPages({1, 7}, part);
      redrawDialogs();
      break;
    case ViewPart::Tracking:
    case ViewPart::Fire:
      redrawPages({2, 7}, part);
      break;
    case ViewPart::Pointer:
      redrawPages({2}, part);
      break;
    case ViewPart::Lighting:
      redrawPages({3, 7}, part);
      break;
    case ViewPart::Macros:
      redrawPages({4, 6}, part);
      nameDialog_->redraw();
      keyDialog_->redraw();
      delayDialog_->redraw();
      break;
    case ViewPart::Firmware:
      redrawPages({5}, part);
      break;
    case ViewPart::Engineer:
      redrawPages({7}, part);
      break;
    case ViewPart::Status:
      redrawPages({1, 2, 7}, part);
      break;
  }
  redrawing_ = false;
}

void MainWindow::redrawPages(std::initializer_list<int> numbers, ViewPart part) {
  // Page numbers are 1-based.
  for (int n : numbers) pages_[n - 1]->redraw(part);
}

void MainWindow::redrawDialogs() {
  picker_->redraw();
  assembly_->redraw();
  nameDialog_->redraw();
  keyDialog_->redraw();
  delayDialog_->redraw();
}

void MainWindow::redrawFrame() {
  const Editor& e = editor_;
  const Pages& p = e.pages;
  const int current = p.page();
  // The page about to show builds its widgets before it shows.
  pages_[current - 1]->ensureBuilt();
  for (int n = 1; n <= 7; ++n)
    if (n != current) pages_[n - 1]->setVisible(false);
  const QSize size(p.windowWidth(), p.windowHeight());
  // The engineer page follows the window's size. Showing page 7 drops the background mask so the
  // whole window shows.
  if (this->size() != size) {
    setFixedSize(size);
    pages_[6]->resize(size);
    if (current == 7) clearMask();
  }
  pages_[current - 1]->setVisible(true);
  // The skinned pages take the shape of the background's opaque pixels.
  if (current != 7 && mask().isEmpty()) {
    const QPixmap& bg = skinPictures().get(QString("L%1_BackGround").arg(p.language()));
    if (!bg.isNull() && bg.hasAlphaChannel()) setMask(bg.mask());
  }
  // Pages 1 to 5 lock together; page 1 is also locked by `Disable_All_1`.
  for (int n = 1; n <= 5; ++n) {
    const bool locked = e.pagesLocked() || (n == 1 && e.buttons.Disable_All_1);
    static_cast<SkinnedPage*>(pages_[n - 1])->setLocked(locked);
  }
  // Pictures as the pages hold them; the hovered caption turns, the others show their text.
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it) {
    for (SkinButton* b : it.value()) {
      // An empty picture name leaves the button's current picture in place.
      const std::string picture = p.picture(b->objectName().toStdString());
      if (!picture.empty()) b->setPicture(qs(picture));
      // The hovered button shows the scrolling text; the other copies get their stored caption
      // back.
      if (b->caption()->objectName().toStdString() == p.hoverControl)
        b->setCaptionText(qs(p.scrolledCaption));
      else if (captions_.contains(it.key()))
        b->setCaptionText(captions_.value(it.key()));
    }
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing ends the editor at once: nothing is written and nothing is asked.
  editor_.link().invalidateHandles();
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::bringToFront() {
  // Clears only the minimised bit and keeps any maximised or full-screen state.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace quill
