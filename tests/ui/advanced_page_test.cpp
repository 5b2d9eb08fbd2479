// The Advanced page and the engineer page's CPI and fire controls, driven through their widgets
// against the simulated mouse: each click gives exactly its writes, and drawing gives none.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "support/ui_window.hpp"
#include "ui/advanced_page.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"

using namespace quill;

namespace {

/// The live-setting write of one byte as the simulated mouse logs it.
QString setting(int address, int value) {
  auto hex = [](int v) { return QString::number(v, 16).rightJustified(2, '0').toUpper(); };
  return QString("set 40 05 00 %1 %2 00 00 01").arg(hex(address), hex(value));
}

void click(QWidget* w) {
  QVERIFY2(w, "no such control");
  QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName() + " cannot be clicked"));
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class AdvancedPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> messages;

  template <typename T = QWidget>
  T* find(const QString& name) {
    return window->findChild<T*>(name);
  }
  Editor& editor() { return window->editor(); }
  SimulatedMouse& mouse() { return *parts->sim; }
  /// The live-setting writes since the log was last cleared, in order.
  QStringList settingWrites() {
    QStringList out;
    for (const LoggedReport& r : mouse().log()) {
      const QString line = QString::fromStdString(formatLoggedReport(r));
      if (line.startsWith("set 40 05 ")) out << line;
    }
    return out;
  }
  QStringList sets() {
    QStringList out;
    for (const LoggedReport& r : mouse().log())
      if (r.direction == LoggedReport::Direction::Set)
        out << QString::fromStdString(formatLoggedReport(r));
    return out;
  }
  void showPage(PageButton b, int number) {
    editor().pages.pageButtonClick(b);
    QVERIFY(window->page(number)->isVisible());
    mouse().clearLog();
  }

 private slots:
  void init() {
    AppOptions o = test::simulatedOptions();
    o.pointerStore = (dir.path() + "/pointer.ini").toStdString();
    o.pointerApply = PointerApply::None;
    parts = compose(o);
    messages.clear();
    window = test::shownWindow(*parts, [this](const std::string& m) { messages.push_back(m); });
    editor().ReFindDev();
    QCOMPARE(editor().state(), EditorState::Ready);
  }
  void cleanup() {
    window.reset();
    parts.reset();
    QFile::remove(dir.path() + "/pointer.ini");
  }

  void thePageIsBuiltOnlyWhenFirstShown() {
    QVERIFY(!window->page(2)->built());
    QVERIFY(!find("lbl_DPI1"));
    showPage(PageButton::Adv, 2);
    QVERIFY(window->page(2)->built());
    // Laid out from the language's layout, not left at the origin.
    QCOMPARE(find("lbl_DPI1")->pos(), QPoint(170, 173));
    QCOMPARE(find("Img_DPI1_2")->pos(), QPoint(234, 173));
    QCOMPARE(find("lbl_Rep2")->pos(), QPoint(210, 478));
  }

  void aLevelLabelClickWritesTheCountTwiceAndShowsTheLevelInUse() {
    showPage(PageButton::Adv, 2);
    // The preset uses four levels; level 5 is greyed out and cannot be made current.
    QVERIFY(!find("Img_DPI5")->isEnabled());
    click(find("lbl_DPI5"));
    QCOMPARE(settingWrites(), QStringList({setting(0x2B, 4), setting(0x2B, 4)}));
    QVERIFY(find("Img_DPI5")->isEnabled());
    QCOMPARE(find<SkinPicture>("Img_DPI5")->picture(), QString("CbS_E"));
    QCOMPARE(find<SkinPicture>("Img_DPI2")->picture(), QString("CbS_D"));
    const QColor selected = find<QLabel>("lbl_AIMDPI")->palette().color(QPalette::WindowText);
    QCOMPARE(find<QLabel>("lbl_DPI5")->palette().color(QPalette::WindowText), selected);
    QVERIFY(find<QLabel>("lbl_DPI6")->palette().color(QPalette::WindowText) != selected);
    // A click on a level that can neither join nor leave rewrites the count only.
    mouse().clearLog();
    click(find("lbl_DPI7"));
    QCOMPARE(settingWrites(), QStringList({setting(0x2B, 4), setting(0x2B, 4)}));
  }

  void aValueSegmentWritesThePairByteAndReappliesTheCurrentLevel() {
    showPage(PageButton::Adv, 2);
    // Level 3 to 3200 (position 9) beside level 4 at 2400 (position 8); level 2 is current.
    click(find("Img_DPI3_10"));
    QCOMPARE(settingWrites(),
             QStringList({setting(0x2D, 0x89), setting(0xA6, 0), setting(0xA6, 1)}));
    QCOMPARE(find<QLabel>("lbl_DPI3Value")->text(), QString("3200"));
    QCOMPARE(find<SkinPicture>("Img_DPI3_10")->picture(), QString("Bar2_E"));
    QCOMPARE(find<SkinPicture>("Img_DPI3_7")->picture(), QString("Bar2_D"));
    // The current level moves with a click on its picture: one write.
    mouse().clearLog();
    click(find("Img_DPI4"));
    QCOMPARE(settingWrites(), QStringList({setting(0xA6, 3)}));
    QCOMPARE(find<SkinPicture>("Img_DPI4")->picture(), QString("CbS_E"));
  }

  void aReportRateClickWritesByteFourAndRestartsOnlyOnANewRate() {
    showPage(PageButton::Adv, 2);
    QCOMPARE(find<SkinPicture>("Img_Rep3")->picture(), QString("RdS_E"));
    click(find("lbl_Rep3"));  // 500 Hz again
    QCOMPARE(sets(), QStringList({setting(0x04, 0xAF)}));
    mouse().clearLog();
    click(find("lbl_Rep1"));  // 125 Hz: the mouse restarts and is read again
    const QStringList after = sets();
    QVERIFY(!after.isEmpty());
    QCOMPARE(after.first(), setting(0x04, 0x8F));
    QCOMPARE(settingWrites(), QStringList({setting(0x04, 0x8F)}));
    QVERIFY2(after.size() > 1, "the mouse was not reset");
    QCOMPARE(editor().tracking.reportRate, 125);
    // The restart went through the no-device state; the page shows the rate read back.
    showPage(PageButton::Adv, 2);
    QCOMPARE(find<SkinPicture>("Img_Rep1")->picture(), QString("RdS_E"));
    QCOMPARE(find<SkinPicture>("Img_Rep3")->picture(), QString("RdS_D"));
  }

  void theColourDialogsAnswerIsWrittenAsOneBlockAndACancelWritesNothing() {
    showPage(PageButton::Adv, 2);
    auto* page = static_cast<AdvancedPage*>(window->page(2));
    std::optional<QColor> answer;
    int asked = 0;
    page->setColourQuestion([&](const QColor&) {
      ++asked;
      return answer;
    });
    click(find("lbl_DPI1Col"));
    QCOMPARE(asked, 1);
    QCOMPARE(settingWrites(), QStringList());
    answer = QColor(0x0A, 0x14, 0x1E);
    click(find("lbl_DPI1Col"));
    const QStringList w = settingWrites();
    QVERIFY(!w.isEmpty());
    QCOMPARE(w.last(), QString("set 40 05 00 57 0A 14 1E 03"));
    QCOMPARE(editor().tracking.levelColour[0], (CpiColour{0x0A, 0x14, 0x1E}));
    // A level not in use offers no colour.
    QVERIFY(!find("lbl_DPI6Col")->isEnabled());
  }

  void drawingWritesNothingOnEitherPage() {
    showPage(PageButton::Adv, 2);
    // The mouse's own CPI button moves the current level; both pages follow without writing.
    editor().tracking.levelReported(std::uint8_t{0});
    QCOMPARE(find<SkinPicture>("Img_DPI1")->picture(), QString("CbS_E"));
    editor().fire.setFireKey(2, "5", "120", true);
    mouse().clearLog();
    window->ApplyLanguage(3);
    window->ApplyLanguage(1);
    window->page(2)->redraw(ViewPart::Tracking);
    QCOMPARE(find<QLineEdit>("Edt_Repeat2")->text(), QString("5"));
    QCOMPARE(find<QLineEdit>("Edt_DelayTime2")->text(), QString("120"));
    QCOMPARE(sets(), QStringList());

    showPage(PageButton::Engineer, 7);
    QCOMPARE(find<QComboBox>("cb_CurrentCPI")->currentIndex(), 0);
    // Every selector and box changes from code; none may run its handler.
    editor().tracking.levelReported(std::uint8_t{3});
    QCOMPARE(find<QComboBox>("cb_CurrentCPI")->currentIndex(), 3);
    editor().fire.setFireKey(1, "7", "300", true);
    mouse().clearLog();
    editor().tracking.refreshFromImage();
    editor().fire.refreshFromImage();
    window->page(7)->redraw(ViewPart::Pages);
    QCOMPARE(find<QComboBox>("cb_Fire1Count")->currentIndex(), 6);
    QCOMPARE(find<QLineEdit>("edt_Fire1Time")->text(), QString("300"));
    QVERIFY(find<QCheckBox>("cb_Fire1Continue")->isChecked());
    QCOMPARE(sets(), QStringList());
  }

  void theEngineerCpiControlsWriteThroughTheSameHandlers() {
    showPage(PageButton::Engineer, 7);
    auto* steps = find<QComboBox>("cb_CPISteps");
    QCOMPARE(steps->currentIndex(), 3);
    QVERIFY(!find("cb_CPI5")->isVisible());
    steps->setCurrentIndex(5);  // six levels
    QCOMPARE(settingWrites(), QStringList({setting(0x2B, 5)}));
    QVERIFY(find("cb_CPI6")->isVisible());
    QVERIFY(find("edt_CPI6B")->isVisible());
    QVERIFY(!find("cb_CPI7")->isVisible());
    QCOMPARE(find<QComboBox>("cb_CurrentCPI")->count(), 6);

    mouse().clearLog();
    find<QComboBox>("cb_CPI3")->setCurrentIndex(9);
    QCOMPARE(settingWrites(),
             QStringList({setting(0x2D, 0x89), setting(0xA6, 4), setting(0xA6, 5)}));

    mouse().clearLog();
    auto* red = find<QLineEdit>("edt_CPI2R");
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, "300");
    // Each keystroke is a change; the last one is clamped to 255 in the edit.
    const QStringList w = settingWrites();
    QVERIFY(!w.isEmpty());
    QCOMPARE(w.last(), setting(0x5A, 0xFF));
    QCOMPARE(red->text(), QString("255"));
  }

  void theFireKeysFollowTheirEditsAndBoxes() {
    showPage(PageButton::Adv, 2);
    auto* count = find<QLineEdit>("Edt_Repeat1");
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "20");
    QCOMPARE(count->text(), QString("15"));
    QCOMPARE(editor().fire.fireKey(1).count, 15);
    QCOMPARE(find<SkinPicture>("Img_Fire1Continue")->picture(), QString("CbS_D"));
    click(find("lbl_Fire1Continue"));
    QCOMPARE(find<SkinPicture>("Img_Fire1Continue")->picture(), QString("CbS_E"));
    QVERIFY(editor().fire.fireKey(1).continuous);
    // Letters never reach the handlers.
    auto* interval = find<QLineEdit>("Edt_DelayTime3");
    interval->setFocus();
    interval->selectAll();
    QTest::keyClicks(interval, "x9");
    QCOMPARE(interval->text(), QString("9"));
    QCOMPARE(editor().fire.fireKey(3).interval, 9);

    showPage(PageButton::Engineer, 7);
    QCOMPARE(find<QComboBox>("cb_Fire1Count")->currentIndex(), 14);
    QVERIFY(find<QCheckBox>("cb_Fire1Continue")->isChecked());
    QCOMPARE(find<QLineEdit>("edt_Fire3Time")->text(), QString("9"));
  }

  void thePointerSlidersAreKeptAndSayTheyAreNotApplied() {
    showPage(PageButton::Adv, 2);
    auto* notice = find<QLabel>("lbl_PointerNotice");
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().contains("not applied"));
    click(find("Img_Spd3"));
    QCOMPARE(editor().pointer.shown.speedLevel, 3);
    QCOMPARE(find<SkinPicture>("Img_Spd3")->picture(), QString("Bar1_E"));
    QFile store(dir.path() + "/pointer.ini");
    QVERIFY(store.open(QIODevice::ReadOnly));
    QVERIFY(store.readAll().contains("MouseSensitivity=4"));
    // One screen at a time greys out the wheel slider; switching it off brings it back.
    QVERIFY(find("Img_ScrSpd5")->isEnabled());
    click(find("lbl_IsScreen"));
    QCOMPARE(find<SkinPicture>("Img_IsScreen")->picture(), QString("CbS_E"));
    QVERIFY(!find("Img_ScrSpd5")->isEnabled());
    click(find("lbl_IsScreen"));
    QVERIFY(find("Img_ScrSpd5")->isEnabled());
    // None of it touches the mouse.
    QCOMPARE(sets(), QStringList());
  }
};

QTEST_MAIN(AdvancedPageTest)
#include "advanced_page_test.moc"
