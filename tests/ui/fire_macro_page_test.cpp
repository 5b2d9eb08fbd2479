// The fire-macro page driven through its widgets: it opens from the key picker's Fire Macro row
// in Game Mode when the layout has the gun display, its fields write into the slots with the
// page's limits, and Confirm gives the button its gun code. The page is rendered in every
// language to PNG for review (into $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "support/ui_window.hpp"
#include "ui/composition.hpp"
#include "ui/fire_macro_page.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

/// A mouse button going down or up at `ms` on the events' own clock, as the window gets it.
void sendButton(QWidget* w, Qt::MouseButton button, bool down, quint64 ms) {
  // The event is placed at the widget's centre, with the global position mapped from it.
  const QPointF at = QPointF(w->rect().center());
  QMouseEvent e(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                w->mapToGlobal(at), button, down ? button : Qt::NoButton, Qt::NoModifier);
  // An explicit timestamp makes the recorded delays follow these numbers: a press at 1000 and a
  // release at 1060 give 60 ms.
  e.setTimestamp(ms);
  QApplication::sendEvent(w, &e);
}

// Two upper-case hex digits per byte, space separated, so a failed compare shows readable bytes.
QString hex(const FireSlot& s) {
  QStringList out;
  for (std::uint8_t b : s) out << QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
  return out.join(' ');
}

// Starts from an all-zero slot and copies the given bytes to its front; the rest stays zero.
FireSlot slotBytes(std::initializer_list<std::uint8_t> bytes) {
  FireSlot s{};
  std::copy(bytes.begin(), bytes.end(), s.begin());
  return s;
}

}  // namespace

class FireMacroPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;

  Editor& editor() { return window->editor(); }
  SimulatedMouse& mouse() { return *window->simulatedMouse(); }
  template <typename T = QWidget>
  T* control(const QString& name) {
    // Object names repeat across pages, so a visible widget of that name is preferred; otherwise
    // the first match, or null.
    for (T* w : window->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return window->findChild<T*>(name);
  }
  QString pictureOf(const QString& name) {
    auto* p = control<SkinPicture>(name);
    // A missing control gives a text naming it, so the compare failure says which one.
    return p ? p->picture() : QString("<missing %1>").arg(name);
  }
  /// Game Mode shown, the gun display on, the picker opened on button `k` and its Fire Macro
  /// row clicked.
  void openFromPicker(int k, bool gunDisplay = true) {
    // Takes a copy of the current layout options and applies it through the button model with only
    // the gun display changed.
    LayoutOptions o = editor().layoutOptions;
    o.GD_Enable = gunDisplay;
    editor().buttons.setLayoutOptions(o);
    // Btn_Switch_1 shows Game Mode; clicking key k then opens the key picker for that button.
    click(control<QLabel>("Btn_Switch_1"));
    click(control<QLabel>(QString("Btn_Key%1").arg(k)));
  }

  QStringList messages;

  /// The page open and the hidden mode turned on by its background: five double clicks, the
  /// code on the fifth.
  void showRecorder() {
    window->host().setDialogAnswers(
        [this](const std::string& m) { messages << QString::fromStdString(m); },
        [] { return std::optional<std::string>("VondramEK"); });
    openFromPicker(2);
    click(control<QLabel>("Key_FireMacro"));
    // Page 6 is the fire-macro page.
    QVERIFY(window->page(6)->isVisible());
    QWidget* base = control("Img_Base_6");
    for (int i = 0; i < 5; ++i) QTest::mouseDClick(base, Qt::LeftButton);
    QVERIFY(control("Pnl_FireRecorder")->isVisible());
  }
  // Reads slot s from the working image's fire-macro block.
  FireSlot slot(int s) { return slotOf(editor().image.fireMacroSlots, s); }
  QString name(const char* key) { return QString::fromStdString(editor().languageText(key)); }

 private slots:
  void init() {
    // Each test gets a fresh composition and window, connected to the simulated mouse.
    parts = compose(simulatedOptions());
    window = shownWindow(*parts);
    editor().ReFindDev();
    QCOMPARE(editor().state(), EditorState::Ready);
  }
  void cleanup() {
    window.reset();
    parts.reset();
  }

  void theFireMacroRowShowsOnlyWithTheGunDisplay() {
    openFromPicker(3, false);
    QLabel* row = control<QLabel>("Key_FireMacro");
    // Without the gun display the Fire Macro row is absent or hidden.
    QVERIFY(!row || !row->isVisible());
    // Closes the open picker before it is opened again with the gun display on.
    editor().buttons.HideAllMenu();
    openFromPicker(3, true);
    row = control<QLabel>("Key_FireMacro");
    QVERIFY(row && row->isVisible());
    click(row);
    QVERIFY(window->page(6)->isVisible());
    // Opened for button 3, the two pictures show Gun1_02 and Gun2_01.
    QCOMPARE(pictureOf("Img_Fire1"), QString("Gun1_02"));
    QCOMPARE(pictureOf("Img_Fire2"), QString("Gun2_01"));
  }

  void fieldsWriteTheSlotsAndConfirmGivesTheButtonItsCode() {
    openFromPicker(3);
    click(control<QLabel>("Key_FireMacro"));
    click(control<QLabel>("Btn_Fire6"));
    // Clicking Btn_Fire6 selects slot 6, which shows two count fields and no third count or
    // colour.
    QCOMPARE(editor().fireMacros.selected(), 6);
    QVERIFY(control("Edt_FireCnt2")->isVisible());
    QVERIFY(!control("Edt_FireCnt3")->isVisible());
    QVERIFY(!control("Img_FireColor3")->isVisible());

    auto* delay = control<QLineEdit>("Edt_FireTime1");
    delay->selectAll();
    // The letter is dropped as typed, leaving "300".
    QTest::keyClicks(delay, "3x00");  // the letter is not taken
    QCOMPARE(delay->text(), QString("300"));
    const auto& block = editor().image.fireMacroSlots;
    // Slots are 24 bytes long and numbered from 1, so slot 6 starts at 5 * 24; the delay sits at
    // the first part's delayAt offset within it.
    const std::size_t at = 5 * 24 + *editor().fireMacros.parts[0].fields.delayAt;
    // The delay is stored high byte first: 300 is 0x01 0x2C.
    QCOMPARE(block[at] * 256 + block[at + 1], 300);

    auto* count = control<QLineEdit>("Edt_FireCnt2");
    count->selectAll();
    // The minus is dropped and 999 is clamped to 255.
    QTest::keyClicks(count, "-999");  // no minus in a count, and 255 at most
    QCOMPARE(count->text(), QString("255"));

    auto* x = control<QLineEdit>("Edt_FireX1");
    x->selectAll();
    QTest::keyClicks(x, "-");
    // A lone minus stays, as a number being typed; "-300" then clamps to -128.
    QCOMPARE(x->text(), QString("-"));
    QTest::keyClicks(x, "300");
    QCOMPARE(x->text(), QString("-128"));

    click(control<QLabel>("lbl_FireSelLeft"));
    QCOMPARE(pictureOf("Img_FireSelLeft"), QString("CbS_D"));
    mouse().clearLog();
    // Confirm returns to page 1 and writes the mouse image.
    click(control<QLabel>("Btn_FireConfirm"));
    QVERIFY(window->page(1)->isVisible());
    const std::vector<std::uint8_t> img = mouse().image();
    // Bytes 8 to 10 after 0x0F1 hold the button's new code 0B 05 02.
    QCOMPARE(img[0x0F1 + 8], std::uint8_t{0x0B});
    QCOMPARE(img[0x0F1 + 9], std::uint8_t{0x05});
    QCOMPARE(img[0x0F1 + 10], std::uint8_t{0x02});
    // The slot block starts at 0x710 in the mouse image; the typed delay of 300 is there as 0x01
    // 0x2C.
    QCOMPARE(img[0x710 + at], std::uint8_t{0x01});
    QCOMPARE(img[0x710 + at + 1], std::uint8_t{0x2C});
    // Button 3's caption becomes the language-1 text Str605.
    QCOMPARE(control<QLabel>("Btn_Key3")->text(),
             QString::fromStdString(parts->texts.LanguageText(1, "Str605")));
  }

  void cancelLeavesTheMouseAlone() {
    openFromPicker(2);
    click(control<QLabel>("Key_FireMacro"));
    auto* count = control<QLineEdit>("Edt_FireCnt1");
    count->selectAll();
    // A field is changed before leaving, so the empty log shows that Exit discards edits.
    QTest::keyClicks(count, "7");
    mouse().clearLog();
    click(control<QLabel>("Btn_FireExit"));
    QVERIFY(window->page(1)->isVisible());
    QVERIFY(mouse().log().empty());
  }

  void theHiddenModeShowsTheRecorderAndCancelPutsItAway() {
    openFromPicker(2);
    click(control<QLabel>("Key_FireMacro"));
    // Without the hidden mode the recorder panel stays hidden.
    QVERIFY(!control("Pnl_FireRecorder")->isVisible());
    showRecorder();
    for (const char* name : {"LB_FireMacroName", "LB_FireMacro", "Img_FireStart", "GB_FireDelay"})
      QVERIFY2(control(name)->isVisible(), name);
    // One entry per slot, named by the preset that plays it.
    const QStringList slotNames = texts(control<QListWidget>("LB_FireMacroName"));
    QCOMPARE(slotNames.size(), 10);
    // Each entry is the slot number, two spaces and the preset's text; slots 7 and 10 carry the
    // suffixes (2) and (3) after their preset names.
    QCOMPARE(slotNames[0], "1  " + name("Str600"));
    QCOMPARE(slotNames[6], "7  " + name("Str605") + " (2)");
    QCOMPARE(slotNames[9], "10  " + name("Str606") + " (3)");
    click(control<QLabel>("Btn_FireExit"));
    QVERIFY(window->page(1)->isVisible());
    // Reopening the page after Exit shows the recorder hidden again.
    click(control<QLabel>("Btn_Key2"));
    click(control<QLabel>("Key_FireMacro"));
    QVERIFY(window->page(6)->isVisible());
    QVERIFY(!control("Pnl_FireRecorder")->isVisible());
  }

  void recordsTheLeftButtonFromTheWindowIntoTheChosenSlot() {
    showRecorder();
    const FireSlot other = slot(3);
    // Row 4 of the slot list makes slot 4 the recording target.
    clickRow(control<QListWidget>("LB_FireMacroName"), 4);
    QCOMPARE(editor().fireMacros.recordSlot, 4);
    auto* start = control<SkinButton>("Img_FireStart");
    click(start->caption());
    QVERIFY(editor().fireMacros.recording());
    QCOMPARE(slot(4), FireSlot{});  // Start clears the slot
    QCOMPARE(start->caption()->text(), name("Str401"));
    // Pressed anywhere in the window; the right button is not part of a fire macro.
    QWidget* w = control("Edt_FireCnt1");
    // Trace: left down at 1000, the right button ignored, left up at 1060 (60 ms), down at 1100
    // (40 ms), up at 1125 (25 ms).
    sendButton(w, Qt::LeftButton, true, 1000);
    sendButton(w, Qt::RightButton, true, 1010);
    sendButton(w, Qt::RightButton, false, 1020);
    sendButton(w, Qt::LeftButton, false, 1060);
    sendButton(w, Qt::LeftButton, true, 1100);
    sendButton(w, Qt::LeftButton, false, 1125);
    click(start->caption());  // Stop: not recorded
    QVERIFY(!editor().fireMacros.recording());
    // A1 is a press, 21 a release, FE 00 nn a delay of nn ms (0x3C = 60, 0x28 = 40, 0x19 = 25),
    // and 00 ends the slot.
    QCOMPARE(hex(slot(4)), hex(slotBytes({0xA1, 0xFE, 0x00, 0x3C, 0x21, 0xFE, 0x00, 0x28, 0xA1,
                                          0xFE, 0x00, 0x19, 0x21, 0x00})));
    // Recording writes only the chosen slot; slot 3 keeps its bytes.
    QCOMPARE(slot(3), other);
    QCOMPARE(texts(control<QListWidget>("LB_FireMacro")),
             (QStringList{"LeftKey", "60 ms", "LeftKey", "40 ms", "LeftKey", "25 ms", "LeftKey"}));
    // After Stop the window's clicks are its own again.
    sendButton(w, Qt::LeftButton, true, 1200);
    sendButton(w, Qt::LeftButton, false, 1210);
    // Byte 13 is still the 00 end marker, so the later clicks were not appended.
    QCOMPARE(slot(4)[13], std::uint8_t(0x00));
    QVERIFY(messages.isEmpty());
  }

  void theStepPopUpDeletesPairsAndRefusesAnInsertPastTheSlot() {
    showRecorder();
    // Press, 1 ms, repeat 0 { move Y+1, 40 ms }, release, 1 ms: 18 bytes.
    const FireSlot start = slotBytes({0xA1, 0xFE, 0x00, 0x01, 0xFD, 0x00, 0x04, 0x00, 0x01, 0xFE,
                                      0x00, 0x28, 0xFC, 0x21, 0xFE, 0x00, 0x01, 0x00});
    setSlot(editor().image.fireMacroSlots, 2, start);
    clickRow(control<QListWidget>("LB_FireMacroName"), 2);
    auto* steps = control<QListWidget>("LB_FireMacro");
    // Eight rows: press, 1 ms, repeat, move, 40 ms, end of repeat, release, 1 ms.
    QCOMPARE(steps->count(), 8);
    // Deleting the press takes its release with it.
    clickRow(steps, 0, Qt::RightButton);
    QVERIFY(control("Pnl_DevFireContent")->isVisible());
    click(control<QPushButton>("Btn_FireDel"));
    // Delete closes the pop-up; the slot loses both A1 and 21, leaving 16 bytes.
    QVERIFY(!control("Pnl_DevFireContent")->isVisible());
    QCOMPARE(hex(slot(2)), hex(slotBytes({0xFE, 0x00, 0x01, 0xFD, 0x00, 0x04, 0x00, 0x01, 0xFE,
                                          0x00, 0x28, 0xFC, 0xFE, 0x00, 0x01, 0x00})));
    // A move after the first step, from the insert group's fields.
    clickRow(steps, 0, Qt::RightButton);
    click(control<QPushButton>("Btn_FireInsert"));
    QVERIFY(control("Gb_FireInsert")->isVisible());
    QVERIFY(!control("GB_FireDelay")->isVisible());
    auto* choices = control<QComboBox>("CB_InsertFire");
    QCOMPARE(choices->count(), 6);
    // Entry 3 is the X/Y move; X "-1" is stored as 0xFF and Y "5" as 0x05, in 04 FF 05 right after
    // the first step.
    choices->setCurrentIndex(3);
    emit choices->activated(3);  // "Insert X/Y axis Back"
    auto* x = control<QLineEdit>("Edt_FireInsertValue");
    x->selectAll();
    QTest::keyClicks(x, "-1");
    auto* y = control<QLineEdit>("Edt_FireInsertY");
    y->selectAll();
    QTest::keyClicks(y, "5");
    click(control<SkinButton>("Img_FireInsertOK")->caption());
    QVERIFY(!control("Gb_FireInsert")->isVisible());
    QCOMPARE(hex(slot(2)),
             hex(slotBytes({0xFE, 0x00, 0x01, 0x04, 0xFF, 0x05, 0xFD, 0x00, 0x04, 0x00, 0x01, 0xFE,
                            0x00, 0x28, 0xFC, 0xFE, 0x00, 0x01, 0x00})));
    // The inserted step, at row 1, becomes the current row.
    QCOMPARE(steps->currentRow(), 1);
    // 19 bytes: one delay fits, the next would pass the 24 and is refused.
    for (int round = 0; round < 2; ++round) {
      clickRow(steps, 0, Qt::RightButton);
      click(control<QPushButton>("Btn_FireInsert"));
      emit choices->activated(0);
      click(control<SkinButton>("Img_FireInsertOK")->caption());
    }
    // Each delay insertion adds 3 bytes: 19 + 3 = 22 fits, but 25 would pass 24, so the second one
    // is refused with one message.
    QCOMPARE(fireSlotLength(slot(2)), 22u);
    QCOMPARE(messages.size(), 1);
    QVERIFY(control("Gb_FireInsert")->isVisible());  // the refused insertion stays open
    // Cancelling the refused insertion leaves the slot at 22 bytes.
    click(control<SkinButton>("Img_FireInsertCancel")->caption());
    QCOMPARE(fireSlotLength(slot(2)), 22u);
  }

  void rendersEveryLanguage() {
    // Defaults to page-renders/ in the working folder.
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    openFromPicker(4);
    click(control<QLabel>("Key_FireMacro"));
    for (int language = 1; language <= 3; ++language) {
      // The page is shown again after each language change, then slot 7 is selected, before the
      // Confirm caption is checked.
      editor().pages.languageButtonClick(language);
      editor().pages.showFireMacroPage();
      click(control<QLabel>("Btn_Fire7"));
      QVERIFY(window->page(6)->isVisible());
      QCOMPARE(control<QLabel>("Btn_FireConfirm")->text(),
               QString::fromStdString(parts->texts.LanguageText(language, "Str620")));
      QVERIFY(window->grab().save(QString("%1/fire-macro-lang%2.png").arg(dir).arg(language)));
    }
    showRecorder();
    clickRow(control<QListWidget>("LB_FireMacroName"), 0);
    for (int language = 1; language <= 3; ++language) {
      editor().pages.languageButtonClick(language);
      editor().pages.showFireMacroPage();
      // Set directly, so the recorder panel shows without the five double clicks for each
      // language.
      editor().pages.fireRecordingVisible = true;
      editor().fireMacros.selectFireStep(2);
      QVERIFY(control("Pnl_FireRecorder")->isVisible());
      QVERIFY(window->grab().save(QString("%1/fire-recorder-lang%2.png").arg(dir).arg(language)));
      clickRow(control<QListWidget>("LB_FireMacro"), 2, Qt::RightButton);
      QVERIFY(window->grab().save(QString("%1/fire-popup-lang%2.png").arg(dir).arg(language)));
      click(control<QPushButton>("Btn_FireInsert"));
      // Renders the insert group for choices 0, 2 and 4.
      for (int choice : {0, 2, 4}) {
        emit control<QComboBox>("CB_InsertFire")->activated(choice);
        QVERIFY(window->grab().save(
            QString("%1/fire-insert%2-lang%3.png").arg(dir).arg(choice).arg(language)));
      }
      click(control<SkinButton>("Img_FireInsertCancel")->caption());
    }
    // Ends on language 1.
    editor().pages.languageButtonClick(1);
  }
};

QTEST_MAIN(FireMacroPageTest)
#include "fire_macro_page_test.moc"
