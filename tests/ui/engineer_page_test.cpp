// The engineer page driven as a user would: fields built from the table, selectors and
// registers that write the mouse, refused entries, the page's size and drag areas, the tabs of
// the hidden mode; every tab rendered to PNG for review (into $QUILL_RENDER_DIR when set).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "support/ui_window.hpp"
#include "ui/composition.hpp"
#include "ui/engineer_page.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

AppOptions testOptions() {
  AppOptions o = simulatedOptions();
  // Static, so the folder outlives each test's composition and every test in the run shares it;
  // files one test writes there, such as the custom gun codes, are still present for later tests.
  static QTemporaryDir dir;
  o.pointerStore = (dir.path() + "/pointer.ini").toStdString();
  // The custom gun codes file the tests add to stays in the test's own folder.
  o.dataDir = dir.path().toStdString();
  // With no pointer apply, tests only read and write the pointer store file under the temporary
  // folder.
  o.pointerApply = PointerApply::None;
  return o;
}

/// Types `text` into `edit` as the user's edit (pasted at once).
void typeInto(QLineEdit* edit, const QString& text) {
  // QVERIFY2 here returns from this helper only; the calling test goes on and fails at its next
  // check.
  QVERIFY2(edit, "no such field");
  edit->setFocus();
  // Selecting all and then inserting replaces the whole text in one change, so the field's
  // handlers see the full entry once, not one character at a time.
  edit->selectAll();
  edit->insert(text);
}

}  // namespace

// Each test starts from a freshly composed simulated mouse and a shown window already switched to
// the engineer page (page 7).
class EngineerPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  // Texts the window would show in message boxes, gathered by the callback given in init().
  std::vector<std::string> messages;

  template <class T>
  T* find(const QString& name) {
    // Returns the first descendant with that object name, or null when there is none.
    return window->findChild<T*>(name);
  }
  // One byte of the simulated mouse's live settings, so a test can check what a write put there.
  std::uint8_t live(std::size_t at) { return parts->sim->liveSettings()[at]; }
  ConfigImage& image() { return window->editor().image; }
  /// The reports that set something on the mouse since the log was last cleared.
  QStringList sets() {
    QStringList out;
    for (const LoggedReport& r : parts->sim->log())
      if (r.direction == LoggedReport::Direction::Set)
        out << QString::fromStdString(formatLoggedReport(r));
    return out;
  }
  void openHiddenMode() {
    // Tab 2 is only visible once the hidden mode is open; returning early keeps a second call from
    // double-clicking the logo again.
    if (find<QTabWidget>("Pg_Parameter")->isTabVisible(2)) return;
    QWidget* logo = find<QWidget>("Img_Logo4");
    // Five double clicks on the logo open the hidden mode, as
    // thePageFitsAndItsTabsFollowTheHiddenMode checks.
    for (int i = 0; i < 5; ++i) QTest::mouseDClick(logo, Qt::LeftButton);
  }
  /// Opens the hidden mode and the tab that holds `control`.
  void showTabOf(const QString& control) {
    openHiddenMode();
    auto* tabs = find<QTabWidget>("Pg_Parameter");
    for (int t = 0; t < tabs->count(); ++t)
      if (tabs->widget(t)->findChild<QWidget*>(control)) tabs->setCurrentIndex(t);
    // Lets the tab switch take effect, so isVisible checks on its widgets see the new tab.
    QCoreApplication::processEvents();
  }
  /// Chooses `entry` of a list as the user does.
  void choose(const QString& list, int entry) {
    auto* c = find<QComboBox>(list);
    QVERIFY2(c, qPrintable(list));
    QVERIFY(entry < c->count());
    // setCurrentIndex alone does not emit activated; emitting it by hand runs the handlers a real
    // user choice would run.
    c->setCurrentIndex(entry);
    emit c->activated(entry);
  }

 private slots:
  void init() {
    parts = compose(testOptions());
    messages.clear();
    // The second callback supplies the text for the page's code prompt, used when the hidden mode
    // is opened.
    window = shownWindow(
        *parts, [this](const std::string& m) { messages.push_back(m); },
        [] { return std::optional<std::string>("VondramEKRTQ"); });
    // Connects the editor to the simulated mouse before the engineer page is opened.
    window->editor().ReFindDev();
    window->editor().pages.pageButtonClick(PageButton::Engineer);
    QVERIFY(window->page(7)->isVisible());
  }
  void cleanup() {
    window.reset();
    parts.reset();
  }

  void everyFieldOfTheTableHasItsControlShowingTheImage() {
    const Engineer& e = window->editor().engineer;
    for (const EngineerField& f : engineerFields()) {
      // Built from data and size, so the control name needs no terminating null.
      const QString name = QString::fromUtf8(f.control.data(), static_cast<int>(f.control.size()));
      if (f.kind == FieldKind::Choice) {
        auto* c = find<QComboBox>(name);
        QVERIFY2(c, qPrintable(name));
        // A choice field's list must offer exactly the table's choices and show the entry the
        // engineer model derives from the image.
        QCOMPARE(c->count(), static_cast<int>(f.choices.size()));
        QCOMPARE(c->currentIndex(), e.choiceIndex(f));
      } else {
        auto* edit = find<QLineEdit>(name);
        QVERIFY2(edit, qPrintable(name));
        QCOMPARE(edit->text().toStdString(), e.fieldText(f));
      }
    }
  }

  void selectorsAndRegistersWriteTheMouse() {
    auto* set = find<QComboBox>("cb_CPISet");
    QVERIFY(set);
    const int entry = set->findText("400,800,1600,2400");
    QVERIFY(entry >= 0);
    set->setCurrentIndex(entry);
    emit set->activated(entry);
    // The chosen CPI set leaves bits 2 and 3 (mask 0x0C) of live byte 5 clear.
    QCOMPARE(live(5) & 0x0C, 0);
    auto* init = find<QLineEdit>("edt_LEDInit0");
    // "1234" is larger than one byte: it is clamped, not refused, so the field shows FF and byte
    // 40 becomes 0xFF.
    typeInto(init, "1234");
    QCOMPARE(init->text(), QString("FF"));
    QCOMPARE(live(40), 0xFF);
    // Lower-case hex is taken: "3c" lands in byte 31 as 0x3C.
    typeInto(find<QLineEdit>("edt_MaxShut"), "3c");
    QCOMPARE(live(31), 0x3C);
  }

  void refusedEntriesWriteNothingAndSaySo() {
    // A copy of every live byte, so any write at all shows up in the comparison.
    const auto before = parts->sim->liveSettings();
    auto* vid = find<QLineEdit>("edt_VID");
    const QString shown = vid->text();
    // "ZZZZ" is no hex number: nothing is written and the message label explains why.
    typeInto(vid, "ZZZZ");
    QCOMPARE(parts->sim->liveSettings(), before);
    auto* message = find<QLabel>("lbl_FieldMessage");
    QVERIFY(message && !message->text().isEmpty());
    // When editing ends, the refused text is replaced by what the field showed before.
    emit vid->editingFinished();
    QCOMPARE(vid->text(), shown);
    // A non-ASCII character in the USB description is refused the same way.
    typeInto(find<QLineEdit>("edt_USBDesc"), QString::fromUtf8("Caf\u00e9 mouse"));
    QCOMPARE(parts->sim->liveSettings(), before);
    // Identifiers the editor does not search for are asked about first.
    typeInto(vid, "1A2B");
    // Exactly one message: the earlier refusals went to the label, and only this valid identifier
    // raised a question naming it.
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].find("1A2B") != std::string::npos);
  }

  // Choosing the RGB package shows the key rows 10 to 12 and their label; the A-Tech package hides
  // them, and row 9 shows with both.
  void keyRowsTenToTwelveFollowThePackageAndOpenThePicker() {
    auto* package = find<QComboBox>("cb_Package");
    for (const char* entry : {"A-Tech LED", "RGB LED"}) {
      const int i = package->findText(entry);
      QVERIFY(i >= 0);
      package->setCurrentIndex(i);
      emit package->activated(i);
      const bool rgb = std::string(entry) == "RGB LED";
      for (const char* name : {"btn_Key110", "btn_Key212", "btn_Key311", "lbl_Key110"})
        QCOMPARE(find<QWidget>(name)->isVisible(), rgb);
      QVERIFY(find<QWidget>("btn_Key109")->isVisible());
    }
    auto* key = find<QPushButton>("btn_Key201");
    // The caption of btn_Key201 comes from the editor's btn_Key[1][0].
    QCOMPARE(key->text().toStdString(), window->editor().buttons.btn_Key[1][0]);
    QVERIFY(!key->text().isEmpty());
    key->click();
    QVERIFY(window->editor().buttons.picker.isOpen());
  }

  void profileSettingsWriteOnceAndLandInTheWorkingCopy() {
    parts->sim->clearLog();
    // Drawing the page sets every control; it writes nothing.
    window->page(7)->update();
    window->editor().pages.pageButtonClick(PageButton::Engineer);
    QCoreApplication::processEvents();
    QCOMPARE(sets(), QStringList());

    showTabOf("cb_BtnEFT");
    parts->sim->clearLog();
    choose("cb_BtnEFT", 1);
    // One choice gives one Set report; live byte 0xA7 and UserSection[3] match, because the user
    // section starts at live byte 0xA4 (0xA7 - 0xA4 = 3).
    QCOMPARE(sets().size(), 1);
    QCOMPARE(live(0xA7), 1);
    QCOMPARE(image().UserSection[3], 1);

    parts->sim->clearLog();
    const int profile = window->editor().buttons.cb_Profile;
    choose("cb_ProfileColor", 3);
    QCOMPARE(sets().size(), 1);
    // The written byte depends on the current profile: with profile 1 it would be 0x31, in both
    // the mouse and UserSection[0].
    QCOMPARE(live(0xA4), 0x30 + profile);
    QCOMPARE(image().UserSection[0], 0x30 + profile);

    // The offset takes two hex digits; pasted text that is no number writes nothing.
    parts->sim->clearLog();
    auto* offset = find<QLineEdit>("edt_OffSet");
    typeInto(offset, "ZZ");
    QCOMPARE(sets(), QStringList());
    // "2a" is parsed as hex and stored as 0x2A while typing; only editingFinished rewrites the
    // text in upper case.
    typeInto(offset, "2a");
    QCOMPARE(window->editor().buttons.profileSwitch.offset, 0x2A);
    emit offset->editingFinished();
    QCOMPARE(offset->text(), QString("2A"));

    // Entry 0 of cb_RTZ turns return-to-zero off in the button model, and the list stays on that
    // entry.
    choose("cb_RTZ", 0);
    QVERIFY(!window->editor().buttons.profileSwitch.returnToZero);
    QCOMPARE(find<QComboBox>("cb_RTZ")->currentIndex(), 0);
    auto* gun = find<QCheckBox>("cb_IsGunFireMode");
    QVERIFY(gun && gun->isVisible());
    gun->click();
    // The checkbox state is copied into the button model on each click, whichever way it goes.
    QCOMPARE(window->editor().buttons.cb_IsGunFireMode, gun->isChecked());
  }

  void gunTabOffsetsAndCodesGoThroughTheFireMacros() {
    openHiddenMode();
    // Tab 1 holds the gun fields.
    find<QTabWidget>("Pg_Parameter")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    parts->sim->clearLog();
    // Typed offsets: one write each, clamped in the field and in the working user section.
    struct Case {
      const char* field;
      const char* typed;
      const char* shown;
      std::size_t live;
      std::uint8_t value;
    };
    // Each case gives field, typed text, shown text, live index and byte; -5 is stored as 0xFB,
    // 300 is clamped to 127 (0x7F), -200 to -128 (0x80).
    const Case cases[] = {{"edt_XOffset3", "-5", "-5", 173, 0xFB},
                          {"edt_YOffset10", "300", "127", 190, 0x7F},
                          {"edt_XOffset1", "-200", "-128", 171, 0x80}};
    for (const Case& c : cases) {
      parts->sim->clearLog();
      auto* e = find<QLineEdit>(c.field);
      QVERIFY2(e && e->isVisible(), c.field);
      typeInto(e, c.typed);
      QCOMPARE(e->text(), QString(c.shown));
      QCOMPARE(sets().size(), 1);
      QCOMPARE(live(c.live), c.value);
      // The working user section starts at live byte 164, so live byte 173 is UserSection[9].
      QCOMPARE(image().UserSection[c.live - 164], c.value);
    }
    // A lone minus is a number being typed: nothing yet.
    parts->sim->clearLog();
    typeInto(find<QLineEdit>("edt_XOffset2"), "-");
    // The lone "-" neither writes nor is rewritten, so the user can go on typing the digits.
    QCOMPARE(sets(), QStringList());

    // A custom code from the fields: listed, kept in the file, never sent to the mouse.
    FireMacros& f = window->editor().fireMacros;
    auto* list = find<QListWidget>("LB_ScriptName");
    const int before = list->count();
    // Type 0 shows the start-index list and hides the colour list.
    choose("cb_SOSType", 0);
    QVERIFY(find<QComboBox>("cb_SOSStartIndex")->isVisible());
    QVERIFY(!find<QComboBox>("cb_SOSColor")->isVisible());
    choose("cb_SOSLB", 1);
    choose("cb_SOSStartIndex", 2);
    choose("cb_SOSNumber", 1);
    find<QPushButton>("btn_AddScript")->click();
    QCOMPARE(list->count(), before + 1);
    // A new entry is named after its position: with 3 entries before, it reads "Fire Macro4".
    QCOMPARE(list->item(before)->text(), QString("Fire Macro%1").arg(before + 1));
    const std::array<std::uint8_t, 4> code{0x0B, 0x12, 0x02, 0x00};
    // The four bytes are built from the chosen fields; nothing goes to the mouse (empty set list).
    QCOMPARE(f.customList().back(), code);
    QCOMPARE(sets(), QStringList());
    // Selecting it sets the fields back; deleting it removes it.
    choose("cb_SOSStartIndex", 0);
    list->setCurrentRow(before);
    emit list->itemClicked(list->item(before));
    QCOMPARE(find<QComboBox>("cb_SOSStartIndex")->currentIndex(), 2);
    find<QPushButton>("btn_DelScript")->click();
    QCOMPARE(list->count(), before);

    // A combo-enable choice goes to the button map.
    choose("cb_MidCom", 4);
    // Entry 4 of cb_MidCom lands in comboEnableChoice[0], and the combo key button becomes
    // visible.
    QCOMPARE(window->editor().buttons.comboEnableChoice[0], 4);
    QVERIFY(find<QPushButton>("btn_ComboKey001")->isVisible());
  }

  void ledParametersWriteTheirBytes() {
    struct Case {
      const char* field;
      const char* typed;
      const char* shown;
      std::size_t at;
      std::vector<std::uint8_t> bytes;
    };
    // Values wider than a byte are stored high byte first: 40000 is 0x9C 0x40, and 99999 is
    // clamped to 65535 (0xFF 0xFF); one-byte fields clamp 300 to 255.
    const Case cases[] = {{"edt_Upper", "40000", "40000", 50, {0x9C, 0x40}},
                          {"edt_LowerTime", "99999", "65535", 52, {0xFF, 0xFF}},
                          {"edt_StepTime", "300", "255", 56, {0xFF}},
                          {"edt_Col2G", "300", "255", 61, {0xFF}},
                          {"edt_Col10B", "7", "7", 86, {0x07}}};
    for (const Case& c : cases) {
      parts->sim->clearLog();
      // The LED fields sit on different tabs, so each case first brings its field's tab to the
      // front.
      showTabOf(c.field);
      auto* e = find<QLineEdit>(c.field);
      QVERIFY2(e && e->isVisible(), c.field);
      typeInto(e, c.typed);
      QCOMPARE(e->text(), QString(c.shown));
      QCOMPARE(sets().size(), 1);
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        QCOMPARE(live(c.at + i), c.bytes[i]);
        // Each byte is checked at the same index in the live settings and in the working vendor
        // section.
        QCOMPARE(image().VendorSection[c.at + i], c.bytes[i]);
      }
    }
    parts->sim->clearLog();
    // Letters in a number field write nothing.
    typeInto(find<QLineEdit>("edt_Lower"), "abc");
    QCOMPARE(sets(), QStringList());
  }

  void thePageFitsAndItsTabsFollowTheHiddenMode() {
    QWidget* page = window->page(7);
    // The page must fit a 1256 by 680 area; the failure message gives the width it asked for.
    QVERIFY2(page->minimumSizeHint().width() <= 1256,
             qPrintable(QString::number(page->minimumSizeHint().width())));
    QVERIFY(page->minimumSizeHint().height() <= 680);
    auto* close = find<QPushButton>("Btn_Close");
    QVERIFY(close && close->isVisible());
    // The close button's bottom-right corner in page coordinates must lie inside that area too.
    const QPoint right = close->mapTo(page, QPoint(close->width(), close->height()));
    QVERIFY2(right.x() <= 1256 && right.y() <= 680, "the close button is on the page");
    auto* tabs = find<QTabWidget>("Pg_Parameter");
    // Before the hidden mode, tab 2 and the Default button stay hidden.
    QVERIFY(!tabs->isTabVisible(2));
    QVERIFY(!find<QPushButton>("Btn_Default")->isVisible());
    QWidget* logo = find<QWidget>("Img_Logo4");
    for (int i = 0; i < 5; ++i) QTest::mouseDClick(logo, Qt::LeftButton);
    QVERIFY(tabs->isTabVisible(1) && tabs->isTabVisible(2));
    QVERIFY(find<QPushButton>("Btn_Default")->isVisible());
    QVERIFY(find<QPushButton>("Btn_ImportBaseMacro")->isVisible());
    QVERIFY(find<QPushButton>("Btn_ImportGunMacro")->isVisible());
  }

  void pressesOnTheBodyAndTabsDragTheWindow() {
    int drags = 0;
    // Counts the page's stripPressed signals, which ask the window to start a drag.
    connect(static_cast<EngineerPage*>(window->page(7)), &EngineerPage::stripPressed, this,
            [&drags] { ++drags; });
    // A press on the page body near its bottom-right corner and one on the tab strip each start a
    // drag.
    QTest::mousePress(window->page(7), Qt::LeftButton, {}, QPoint(1250, 675));
    QTest::mousePress(find<QWidget>("ts_Operator"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(drags, 2);
    // A press on a combo box belongs to the control and must not start a drag, so the count stays
    // at 2.
    QTest::mousePress(find<QComboBox>("cb_SensorRotation"), Qt::LeftButton);
    QCOMPARE(drags, 2);
  }

  void rendersBothTabs() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR");
    // Skipped, not failed, when no output folder is named.
    if (dir.isEmpty()) QSKIP("QUILL_RENDER_DIR not set: nothing to render");
    QVERIFY(QDir().mkpath(dir));
    QWidget* logo = find<QWidget>("Img_Logo4");
    for (int i = 0; i < 5; ++i) QTest::mouseDClick(logo, Qt::LeftButton);
    auto* tabs = find<QTabWidget>("Pg_Parameter");
    // Output files are named en or zh from LC_ALL, so runs in both languages can share a folder.
    const QString language = qEnvironmentVariable("LC_ALL").startsWith("zh_CN") ? "zh" : "en";
    for (int t : {0, 1, 2}) {
      tabs->setCurrentIndex(t);
      QCoreApplication::processEvents();
      // The whole window is grabbed, one PNG per tab, e.g. engineer-en-tab2.png.
      QVERIFY(window->grab().save(QString("%1/engineer-%2-tab%3.png").arg(dir, language).arg(t)));
    }
  }
};

QTEST_MAIN(EngineerPageTest)
#include "engineer_page_test.moc"
