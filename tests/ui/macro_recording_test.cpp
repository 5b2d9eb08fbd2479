// Recording through the Macro page: Record and Stop on the page, keys and clicks captured in the
// window (and kept from the window's controls), the entry and the library file written at Stop,
// and recording into the insert group. The recording controls are rendered in every language for
// review (into $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "app/editor.hpp"
#include "support/ui_window.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

class MacroRecordingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dataDir;
  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  QStringList messages;

  Editor& editor() { return window->editor(); }
  PcMacroLibrary& library() { return editor().macros.library; }
  template <typename T = QWidget>
  T* control(const QString& name) {
    return window->findChild<T*>(name);
  }
  /// The caption of a skinned button, which takes its clicks.
  QLabel* button(const QString& name) {
    auto* b = control<SkinButton>("Img_" + name);
    return b ? b->caption() : nullptr;
  }
  /// Entry 0's byte code as the library file holds it.
  Bytes fileEntry() const {
    std::ifstream in(dataDir->filePath("QUILL4410-Macro.bin").toStdString(), std::ios::binary);
    const Bytes all(std::istreambuf_iterator<char>(in), {});
    if (all.size() < 272) return {};
    Bytes code(all.begin() + 16, all.begin() + 272);
    code.resize(byteCodeLength(code).value_or(code.size()));
    return code;
  }
  QString text(const char* key) { return qs(editor().languageText(key)); }

  /// Library entry "Rec" holding FC FC, shown on the Macro page with No Delay chosen.
  void showEntry() {
    QCOMPARE(library().create("Rec"), LibraryResult::Done);
    QCOMPARE(library().setCode(0, Bytes{0xFC, 0xFC, 0x00}), LibraryResult::Done);
    editor().ReFindDev();
    click(control<QLabel>("Btn_Macro_1"));
    QVERIFY(window->page(4)->isVisible());
    clickRow(control<QListWidget>("LB_PCMacroName"), 0);
    click(control("IB_NoDelay"));
    QCOMPARE(editor().macros.editor.Gb_Delay, DelayOption::None);
  }

 private slots:
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(dataDir->isValid());
    AppOptions o = simulatedOptions();
    o.dataDir = dataDir->path().toStdString();
    parts = compose(o);
    messages.clear();
    window = shownWindow(*parts,
                         [this](const std::string& m) { messages << QString::fromStdString(m); });
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanup() {
    window.reset();
    parts.reset();
    dataDir.reset();
  }

  void recordAndStopOnThePageStoreWhatWasCaptured() {
    showEntry();
    auto* library = control<QListWidget>("LB_PCMacroName");
    click(button("Start"));
    QVERIFY(editor().recorder.recording());
    QCOMPARE(control<SkinButton>("Img_Start")->caption()->text(), text("Str401"));
    QVERIFY(!library->isEnabled());
    QVERIFY(!control("Gb_Delay")->isEnabled());
    // Space on the focused window and a click on the library list are recorded, not acted on.
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_A);
    click(library->viewport(), Qt::RightButton);
    QVERIFY(!control("Pnl_PCMacro")->isVisible());
    click(button("Start"));
    QVERIFY(!editor().recorder.recording());
    QCOMPARE(control<SkinButton>("Img_Start")->caption()->text(), text("Str400"));
    QVERIFY(library->isEnabled());
    const Bytes expected{0x82, 0x2C, 0x02, 0x2C, 0x82, 0x04, 0x02, 0x04, 0xA2, 0x22, 0x00};
    QCOMPARE(fileEntry(), expected);
    QCOMPARE(control<QListWidget>("LB_macro")->count(), 6);
    QVERIFY(messages.isEmpty());
  }

  void insertRecordingGoesIntoTheInsertGroup() {
    showEntry();
    clickRow(control<QListWidget>("LB_macro"), 0);
    editor().macros.editor.Btn_InsertClick();
    emit control<QComboBox>("CB_Insert")->activated(int(InsertChoice::KeyBack));
    click(control("IB_InsertNoDelay"));
    click(button("InsertStart"));
    QVERIFY(editor().recorder.inserting());
    QCOMPARE(control<SkinButton>("Img_InsertStart")->caption()->text(), text("Str401"));
    QVERIFY(!control("CB_Insert")->isEnabled());
    QVERIFY(!control("Img_OK")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_B);
    click(button("InsertStart"));
    QVERIFY(!editor().recorder.recording());
    QVERIFY(control("Img_OK")->isEnabled());
    QCOMPARE(fileEntry(), (Bytes{0xFC, 0xFC, 0x00}));  // nothing kept before OK
    click(button("OK"));
    QCOMPARE(fileEntry(), (Bytes{0xFC, 0x82, 0x05, 0x02, 0x05, 0xFC, 0x00}));
  }

  void rendersTheRecordingControlsInEveryLanguage() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    showEntry();
    for (int language = 1; language <= 3; ++language) {
      editor().pages.languageButtonClick(language);
      clickRow(control<QListWidget>("LB_PCMacroName"), 0);
      click(button("Start"));
      QTest::keyClick(window.get(), Qt::Key_A);
      QCOMPARE(control<SkinButton>("Img_Start")->caption()->text(), text("Str401"));
      QVERIFY(window->grab().save(QString("%1/recording-lang%2.png").arg(dir).arg(language)));
      click(button("Start"));
      clickRow(control<QListWidget>("LB_macro"), 0);
      editor().macros.editor.Btn_InsertClick();
      emit control<QComboBox>("CB_Insert")->activated(int(InsertChoice::KeyFront));
      click(button("InsertStart"));
      QVERIFY(
          window->grab().save(QString("%1/recording-insert-lang%2.png").arg(dir).arg(language)));
      click(button("InsertStart"));
      click(button("Cancel"));
    }
    QVERIFY(messages.isEmpty());
  }
};

QTEST_MAIN(MacroRecordingTest)
#include "macro_recording_test.moc"
