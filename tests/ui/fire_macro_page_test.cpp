// The fire-macro page driven through its widgets: it opens from the key picker's Fire Macro row
// in Game Mode when the layout has the gun display, its fields write into the slots with the
// page's limits, and Confirm gives the button its gun code. The page is rendered in every
// language to PNG for review (into $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "ui/composition.hpp"
#include "ui/fire_macro_page.hpp"
#include "ui/main_window.hpp"

using namespace quill;

namespace {

AppOptions testOptions() {
  AppOptions o;
  o.simulate = StorageKind::I2C;
  o.virtualTime = true;
  return o;
}

void click(QWidget* w) {
  QVERIFY2(w, "no such control");
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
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
    for (T* w : window->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return window->findChild<T*>(name);
  }
  QString pictureOf(const QString& name) {
    auto* p = control<SkinPicture>(name);
    return p ? p->picture() : QString("<missing %1>").arg(name);
  }
  /// Game Mode shown, the gun display on, the picker opened on button `k` and its Fire Macro
  /// row clicked.
  void openFromPicker(int k, bool gunDisplay = true) {
    LayoutOptions o = editor().layoutOptions;
    o.GD_Enable = gunDisplay;
    editor().buttons.setLayoutOptions(o);
    click(control<QLabel>("Btn_Switch_1"));
    click(control<QLabel>(QString("Btn_Key%1").arg(k)));
  }

 private slots:
  void init() {
    parts = compose(testOptions());
    window = std::make_unique<MainWindow>(*parts->editor, parts->host, parts->texts, parts->sim);
    window->host().setDialogAnswers([](const std::string&) {},
                                    [] { return std::optional<std::string>(); });
    window->show();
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
    QVERIFY(!row || !row->isVisible());
    editor().buttons.HideAllMenu();
    openFromPicker(3, true);
    row = control<QLabel>("Key_FireMacro");
    QVERIFY(row && row->isVisible());
    click(row);
    QVERIFY(window->page(6)->isVisible());
    QCOMPARE(pictureOf("Img_Fire1"), QString("Gun1_02"));
    QCOMPARE(pictureOf("Img_Fire2"), QString("Gun2_01"));
  }

  void fieldsWriteTheSlotsAndConfirmGivesTheButtonItsCode() {
    openFromPicker(3);
    click(control<QLabel>("Key_FireMacro"));
    click(control<QLabel>("Btn_Fire6"));
    QCOMPARE(editor().fireMacros.selected(), 6);
    QVERIFY(control("Edt_FireCnt2")->isVisible());
    QVERIFY(!control("Edt_FireCnt3")->isVisible());
    QVERIFY(!control("Img_FireColor3")->isVisible());

    auto* delay = control<QLineEdit>("Edt_FireTime1");
    delay->selectAll();
    QTest::keyClicks(delay, "3x00");  // the letter is not taken
    QCOMPARE(delay->text(), QString("300"));
    const auto& block = editor().image.fireMacroSlots;
    const std::size_t at = 5 * 24 + *editor().fireMacros.parts[0].fields.delayAt;
    QCOMPARE(block[at] * 256 + block[at + 1], 300);

    auto* count = control<QLineEdit>("Edt_FireCnt2");
    count->selectAll();
    QTest::keyClicks(count, "-999");  // no minus in a count, and 255 at most
    QCOMPARE(count->text(), QString("255"));

    auto* x = control<QLineEdit>("Edt_FireX1");
    x->selectAll();
    QTest::keyClicks(x, "-");
    QCOMPARE(x->text(), QString("-"));
    QTest::keyClicks(x, "300");
    QCOMPARE(x->text(), QString("-128"));

    click(control<QLabel>("lbl_FireSelLeft"));
    QCOMPARE(pictureOf("Img_FireSelLeft"), QString("CbS_D"));
    mouse().clearLog();
    click(control<QLabel>("Btn_FireConfirm"));
    QVERIFY(window->page(1)->isVisible());
    const std::vector<std::uint8_t> img = mouse().image();
    QCOMPARE(img[0x0F1 + 8], std::uint8_t{0x0B});
    QCOMPARE(img[0x0F1 + 9], std::uint8_t{0x05});
    QCOMPARE(img[0x0F1 + 10], std::uint8_t{0x02});
    QCOMPARE(img[0x710 + at], std::uint8_t{0x01});
    QCOMPARE(img[0x710 + at + 1], std::uint8_t{0x2C});
    QCOMPARE(control<QLabel>("Btn_Key3")->text(),
             QString::fromStdString(parts->texts.LanguageText(1, "Str605")));
  }

  void cancelLeavesTheMouseAlone() {
    openFromPicker(2);
    click(control<QLabel>("Key_FireMacro"));
    auto* count = control<QLineEdit>("Edt_FireCnt1");
    count->selectAll();
    QTest::keyClicks(count, "7");
    mouse().clearLog();
    click(control<QLabel>("Btn_FireExit"));
    QVERIFY(window->page(1)->isVisible());
    QVERIFY(mouse().log().empty());
  }

  void rendersEveryLanguage() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    openFromPicker(4);
    click(control<QLabel>("Key_FireMacro"));
    for (int language = 1; language <= 3; ++language) {
      editor().pages.languageButtonClick(language);
      editor().pages.showFireMacroPage();
      click(control<QLabel>("Btn_Fire7"));
      QVERIFY(window->page(6)->isVisible());
      QCOMPARE(control<QLabel>("Btn_FireConfirm")->text(),
               QString::fromStdString(parts->texts.LanguageText(language, "Str620")));
      QVERIFY(window->grab().save(QString("%1/fire-macro-lang%2.png").arg(dir).arg(language)));
    }
    editor().pages.languageButtonClick(1);
  }
};

QTEST_MAIN(FireMacroPageTest)
#include "fire_macro_page_test.moc"
