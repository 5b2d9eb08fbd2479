// The Breathing Light page and the engineer page's LED controls driven through their widgets:
// each action reaches the simulated mouse as exactly one write sequence, and drawing the page
// again writes nothing. Every LED type in every language is rendered to PNG for review (into
// $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "image/checksum.hpp"
#include "support/ui_window.hpp"
#include "ui/breathing_page.hpp"
#include "ui/composition.hpp"
#include "ui/edits.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

/// A setting write as the wire shows it: one byte at a live address.
QString settingByte(int address, int value) {
  return QString("set 40 05 00 %1 %2 00 00 01")
      .arg(address, 2, 16, QChar('0'))
      .arg(value, 2, 16, QChar('0'))
      .toUpper()
      .replace("SET", "set");
}

}  // namespace

class BreathingPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;

  Editor& editor() { return window->editor(); }
  SimulatedMouse& mouse() { return *window->simulatedMouse(); }
  template <typename T = QWidget>
  T* control(const QString& name) {
    return window->findChild<T*>(name);
  }
  QString pictureOf(const QString& name) {
    auto* p = control<SkinPicture>(name);
    return p ? p->picture() : QString("<missing %1>").arg(name);
  }

  /// The reports on the wire since the last call.
  QStringList wire() {
    QStringList out;
    for (const LoggedReport& r : mouse().log())
      out << QString::fromStdString(formatLoggedReport(r));
    mouse().clearLog();
    return out;
  }
  QStringList writes() {
    QStringList out;
    for (const QString& r : wire())
      if (r.startsWith("set")) out << r;
    return out;
  }

  /// Reads a mouse whose LED mode byte and effect mask are these, and shows the page.
  void showMouse(std::uint8_t modeByte, std::uint8_t mask) {
    std::vector<std::uint8_t> img = mouse().image();
    img[0xA4 + 1] = modeByte;
    img[0x2A] = mask;
    // The strip: speed 1, all light, 4 LEDs.
    const std::uint8_t strip[8] = {0x01, 0x89, 0, 0, 0, 0, 0, 0xD0};
    std::copy(std::begin(strip), std::end(strip), img.begin() + 0x3F8);
    setSectionChecksum(std::span(img).subspan(0, kVendorSectionSize));
    setSectionChecksum(std::span(img).subspan(0xA4, kUserSectionSize));
    mouse().setImage(img);
    editor().ReFindDev();
    QCOMPARE(editor().state(), EditorState::Ready);
    click(control<QLabel>("Btn_Breath_1"));
    QVERIFY(window->page(3)->isVisible());
    wire();
  }

 private slots:
  void init() {
    parts = compose(simulatedOptions());
    window = shownWindow(*parts);
  }
  void cleanup() {
    window.reset();
    parts.reset();
  }

  void anEffectButtonWritesTheModeByteOfItsTypeOnce_data() {
    QTest::addColumn<int>("modeByte");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("written");
    QTest::newRow("RGB LED2 is code 1") << 0x05 << 0x3F << 2 << 0x01;
    QTest::newRow("Sync LED3 keeps the type bits") << 0x40 << 0x07 << 3 << 0x42;
    QTest::newRow("NT LED5 is Fixed, count kept") << 0xC2 << 0x37 << 5 << 0xC4;
    QTest::newRow("MCU LED2 is code 2") << 0x85 << 0xFE << 2 << 0x82;
    QTest::newRow("MCU LED7 is Off") << 0x85 << 0xFE << 7 << 0x87;
  }
  void anEffectButtonWritesTheModeByteOfItsTypeOnce() {
    QFETCH(int, modeByte);
    QFETCH(int, mask);
    QFETCH(int, button);
    QFETCH(int, written);
    showMouse(std::uint8_t(modeByte), std::uint8_t(mask));
    auto* radio = control(QString("Img_LED%1").arg(button));
    QVERIFY(radio && radio->isVisible());
    click(radio);
    QCOMPARE(writes(), QStringList{settingByte(0xA5, written)});
    QCOMPARE(mouse().liveSettings()[0xA5], std::uint8_t(written));
    for (int n = 1; n <= 7; ++n)
      QCOMPARE(pictureOf(QString("Img_LED%1").arg(n)), n == button ? "RdS_E" : "RdS_D");
    // The engineer list follows the page.
    QCOMPARE(editor().lighting.cb_BreModeIndex,
             positionEntry(*editor().lighting.type(), button - 1));
    // Effects 6 and 7 do not step: the slider is off for them.
    QCOMPARE(control("Img_Fall1")->isEnabled(), button <= 5);
  }

  void effectsTheTypeLacksOrThatAreOffHaveNoButton() {
    showMouse(0xC2, 0x05);  // NT: Off and Blend on
    const bool expected[7] = {true, false, true, false, false, false, false};
    for (int n = 1; n <= 7; ++n)
      QCOMPARE(control(QString("Img_LED%1").arg(n))->isVisible(), expected[n - 1]);
    // A click on the card of an effect that is off reaches nothing.
    click(control(QString("card_LED2")));
    QCOMPARE(writes(), QStringList());
    // Without a strip the strip card is covered and its controls are gone.
    QVERIFY(control("cover_MCULED")->isVisible());
    QVERIFY(!control("Img_MCULEDStep_1")->isVisible());
  }

  void breathingFieldsWriteTwoBytesHighFirstAndClampOnce() {
    showMouse(0x05, 0x3F);
    auto* upper = control<TIntEdit>("edt_Upper");
    QVERIFY(upper && upper->isEnabled());
    upper->setFocus();
    upper->selectAll();
    QTest::keyClick(upper, Qt::Key_7);
    QCOMPARE(writes(), QStringList{"set 40 05 00 32 00 07 00 02"});
    QTest::keyClicks(upper, "000");
    QCOMPARE(writes().size(), 3);
    QCOMPARE(upper->text(), QString("7000"));
    // A fifth digit goes beyond 65535: one write of the clamped value, shown in the field.
    QTest::keyClick(upper, Qt::Key_0);
    QCOMPARE(writes(), QStringList{"set 40 05 00 32 FF FF 00 02"});
    QCOMPARE(upper->text(), QString("65535"));
  }

  void stepDelayAndTheStepSliderFollowEachOther() {
    showMouse(0x02, 0x3F);                        // RGB "Sequence": an effect that steps
    editor().layoutOptions.DPILED_Status = true;  // one knob
    auto* step = control<TIntEdit>("edt_StepTime");
    step->setFocus();
    step->selectAll();
    QTest::keyClicks(step, "46");
    QCOMPARE(writes(), (QStringList{settingByte(0x38, 4), settingByte(0x38, 46)}));
    // One-knob style: only level 10 lit.
    for (int i = 1; i <= 10; ++i)
      QCOMPARE(pictureOf(QString("Img_Fall%1").arg(i)), i == 10 ? "Bar1_E" : "Bar1_D");
    editor().layoutOptions.DPILED_Status = false;  // filled bar
    click(control("Img_Fall3"));
    QCOMPARE(writes(), QStringList{settingByte(0x38, 15)});
    QCOMPARE(step->text(), QString("15"));
    for (int i = 1; i <= 10; ++i)
      QCOMPARE(pictureOf(QString("Img_Fall%1").arg(i)), i <= 3 ? "Bar1_E" : "Bar1_D");
  }

  void aSwatchPassesTheDialogsAnswerAndACancelWritesNothing() {
    showMouse(0x05, 0x3F);
    auto* page = static_cast<BreathingPage*>(window->page(3));
    std::optional<QColor> answer;
    QColor offered;
    page->chooseColour = [&](const QColor& initial, QWidget*) {
      offered = initial;
      return answer;
    };
    click(control("lbl_Col3"));
    QCOMPARE(writes(), QStringList());
    const Rgb before = editor().lighting.palette[2];
    QCOMPARE(offered, QColor(before.r, before.g, before.b));

    answer = QColor(before.r, 0x12, 0x34);
    click(control("lbl_Col3"));
    // Each field that changes writes its byte, then the three go together.
    const int at = 0x39 + 3 * 2;
    QCOMPARE(writes(), (QStringList{settingByte(at + 1, 0x12), settingByte(at + 2, 0x34),
                                    QString("set 40 05 00 %1 %2 12 34 03")
                                        .arg(at, 2, 16, QChar('0'))
                                        .arg(before.r, 2, 16, QChar('0'))
                                        .toUpper()
                                        .replace("SET", "set")}));
    QVERIFY(control("cs_Col3")->styleSheet().contains(QString("rgb(%1, 18, 52)").arg(before.r)));
  }

  void theStripSliderAndBrightnessWriteTheSection() {
    showMouse(0x85, 0xFE);
    QVERIFY(!control("cover_MCULED")->isVisible());
    QCOMPARE(pictureOf("Img_MCULED3Control"), QString("RdS_E"));  // stored: All Light
    click(control("Img_MCULEDStep_4"));
    const QStringList sent = writes();
    QVERIFY2(!sent.isEmpty(), "the strip change sent nothing");
    QCOMPARE(mouse().image()[0x3F8], std::uint8_t(3));
    click(control("lbl_MCULED6Control"));
    QVERIFY(!writes().isEmpty());
    QCOMPARE(mouse().image()[0x3F9], std::uint8_t(0x09));  // half light, 4 LEDs
    QCOMPARE(pictureOf("Img_MCULED3Control"), QString("RdS_D"));
    QCOMPARE(pictureOf("Img_MCULED6Control"), QString("RdS_E"));
    const std::vector<std::uint8_t> img = mouse().image();
    QCOMPARE(img[0x3FF], stripChecksum(std::span(img).subspan(0x3F8, 8)));
  }

  void drawingAgainWritesNothing() {
    showMouse(0x85, 0xFE);
    click(control("Img_LED4"));
    QCOMPARE(writes().size(), 1);
    PageWidget* page = window->page(3);
    const int before = page->redrawCount();
    page->redraw(ViewPart::Lighting);
    editor().lighting.refreshFromImage();
    for (int language : {2, 3, 1}) editor().pages.languageButtonClick(language);
    QVERIFY(page->redrawCount() > before);
    QCOMPARE(writes(), QStringList());
    // The read shows the effect the mouse plays now.
    QCOMPARE(pictureOf("Img_LED4"), QString("RdS_E"));
    QCOMPARE(control<TIntEdit>("edt_Lower")->text(), QString::number(editor().lighting.breath[0]));
  }

  void engineerControlsWriteAndKeepThePageInStep() {
    showMouse(0x85, 0xFE);
    editor().pages.pageButtonClick(PageButton::Engineer);
    QVERIFY(window->page(7)->isVisible());
    auto* type = control<QComboBox>("cb_LEDMode");
    auto* effects = control<QComboBox>("cb_BreMode");
    QVERIFY(type && effects);
    QCOMPARE(type->currentIndex(), 3);
    QVERIFY(!type->isEnabled());  // only the full hidden mode opens it
    QVERIFY(!control("cb_LEDNum")->isVisible());
    QCOMPARE(effects->currentIndex(), 4);
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    QVERIFY(window->grab().save(dir + "/engineer-led-mcu.png"));
    wire();
    emit effects->activated(1);
    QCOMPARE(writes(), QStringList{settingByte(0xA5, 0x82)});
    QCOMPARE(editor().lighting.ledButtonSelected[1], true);
    // Switching the active effect's box off moves to the first effect still on.
    auto* box = control<QCheckBox>("cb_Mode1");
    QVERIFY(box->isVisible() && box->isChecked());
    click(box);
    QCOMPARE(writes(), (QStringList{settingByte(0x2A, 0xFA), settingByte(0xA5, 0x81)}));
    QCOMPARE(effects->itemText(1), QString("------"));
    QCOMPARE(effects->currentIndex(), 0);
    // A placeholder entry writes nothing and the list shows the effect still played.
    emit effects->activated(1);
    QCOMPARE(writes(), QStringList());
    QCOMPARE(effects->currentIndex(), 0);
  }

  void rendersEveryTypeInEveryLanguage() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    struct Type {
      const char* name;
      std::uint8_t mode, mask;
      int buttons;
    };
    const Type types[] = {{"rgb", 0x05, 0x3F, 6},
                          {"sync", 0x42, 0x07, 3},
                          {"nt", 0xC2, 0x37, 5},
                          {"mcu", 0x85, 0x7E, 6}};
    for (const Type& t : types) {
      showMouse(t.mode, t.mask);
      for (int language = 1; language <= 3; ++language) {
        editor().pages.languageButtonClick(language);
        QVERIFY(window->page(3)->isVisible());
        int shown = 0;
        for (int n = 1; n <= 7; ++n)
          shown += control(QString("Img_LED%1").arg(n))->isVisible() ? 1 : 0;
        QCOMPARE(shown, t.buttons);
        QCOMPARE(control("Img_MCULEDStep_1")->isVisible(), std::string(t.name) == "mcu");
        QVERIFY(window->grab().save(
            QString("%1/breathing-%2-lang%3.png").arg(dir, t.name).arg(language)));
      }
      editor().pages.languageButtonClick(1);
    }
    QCOMPARE(writes(), QStringList());
  }
};

QTEST_MAIN(BreathingPageTest)
#include "breathing_page_test.moc"
