// The Macro page driven through its widgets: the lists fill from the library and the mouse, a
// step deleted through the step pop-up takes its partner and writes the library file once, an
// unpaired one writes nothing, and the insert group works from its fields. The page is rendered
// in every language for review (into $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "support/ui_window.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
Bytes readFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class MacroPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dataDir;
  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  QStringList messages;

  Editor& editor() { return window->editor(); }
  PcMacroLibrary& library() { return editor().macros.library; }
  template <typename T = QWidget>
  T* control(const QString& name) {
    // Returns the first descendant with that name, or null.
    return window->findChild<T*>(name);
  }
  // The library file path inside the test's data folder.
  QString libraryFile() const { return dataDir->filePath("QUILL4410-Macro.bin"); }

  /// Library entries "Keys" (A twice) and "Moves", and the Macro page shown.
  void showPage() {
    QCOMPARE(library().create("Keys"), LibraryResult::Done);
    // "Keys" is 82 04 then 02 04, twice, then 00: four rows that all read "A".
    QCOMPARE(library().setCode(0, Bytes{0x82, 0x04, 0x02, 0x04, 0x82, 0x04, 0x02, 0x04, 0x00}),
             LibraryResult::Done);
    QCOMPARE(library().create("Moves"), LibraryResult::Done);
    // "Moves" is 02 05 ("B"), FE 00 32 (0x32 = 50 ms), 04 01 FF (X 1, Y -1) and 00: three rows.
    QCOMPARE(library().setCode(1, Bytes{0x02, 0x05, 0xFE, 0x00, 0x32, 0x04, 0x01, 0xFF, 0x00}),
             LibraryResult::Done);
    editor().ReFindDev();
    QCOMPARE(editor().state(), EditorState::Ready);
    click(control<QLabel>("Btn_Macro_1"));
    // Page 4 is the Macro page.
    QVERIFY(window->page(4)->isVisible());
  }

 private slots:
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(dataDir->isValid());
    AppOptions o = simulatedOptions();
    o.dataDir = dataDir->path().toStdString();
    // The library file therefore lives in the temporary folder.
    parts = compose(o);
    messages.clear();
    window = shownWindow(*parts,
                         [this](const std::string& m) { messages << QString::fromStdString(m); });
  }
  void cleanup() {
    window.reset();
    parts.reset();
    // Reset after the window and parts, which write into the folder.
    dataDir.reset();
  }

  void theListsFillFromTheLibraryAndTheMouse() {
    QCOMPARE(library().path(), libraryFile().toStdString());
    // The page is built only when first shown.
    QVERIFY(!window->page(4)->built());  // nothing is made before the page is first shown
    showPage();
    QCOMPARE(texts(control<QListWidget>("LB_PCMacroName")), (QStringList{"Keys", "Moves"}));
    clickRow(control<QListWidget>("LB_PCMacroName"), 1);
    auto* add = control<QPushButton>("Btn_AddMacro");
    // A right click on a library entry opens Pnl_PCMacro; Add sends the entry to the mouse and
    // closes the panel.
    clickRow(control<QListWidget>("LB_PCMacroName"), 1, Qt::RightButton);
    QVERIFY(control("Pnl_PCMacro")->isVisible());
    click(add);
    QVERIFY(!control("Pnl_PCMacro")->isVisible());
    QStringList mouseNames;
    for (const MacroListEntry& e : editor().macros.deviceList) mouseNames << qs(e.name);
    QVERIFY(mouseNames.contains("Moves"));
    // The mouse list shows the editor's device list, in its order.
    QCOMPARE(texts(control<QListWidget>("LB_MacroName")), mouseNames);
    // A mouse macro shows its steps but cannot be edited: no step pop-up.
    clickRow(control<QListWidget>("LB_MacroName"), int(mouseNames.indexOf("Moves")));
    QCOMPARE(texts(control<QListWidget>("LB_macro")), (QStringList{"B", "50 ms", "X: 1  Y: -1"}));
    QCOMPARE(control<QPlainTextEdit>("mmo_wrscript")->toPlainText(), QString("0205FE00320401FF00"));
    // Selecting a mouse macro clears the library selection.
    QCOMPARE(control<QListWidget>("LB_PCMacroName")->currentRow(), -1);
    clickRow(control<QListWidget>("LB_macro"), 0, Qt::RightButton);
    // Mouse macros are read-only, so no step pop-up opens.
    QVERIFY(!control("Pnl_DevContent")->isVisible());
  }

  void deletingAKeyTakesItsPartnerAndWritesTheLibraryOnce() {
    showPage();
    clickRow(control<QListWidget>("LB_PCMacroName"), 0);
    auto* steps = control<QListWidget>("LB_macro");
    QCOMPARE(texts(steps), (QStringList{"A", "A", "A", "A"}));
    const Bytes before = readFile(libraryFile());
    // Row 2 is the second press; Delete removes it with its release.
    clickRow(steps, 2, Qt::RightButton);
    QVERIFY(control("Pnl_DevContent")->isVisible());
    click(control<QPushButton>("Btn_Del"));
    QVERIFY(!control("Pnl_DevContent")->isVisible());
    QCOMPARE(texts(steps), (QStringList{"A", "A"}));
    QCOMPARE(steps->currentRow(), 1);
    // What remains is one press and one release, 82 04 02 04 00, and the row before the deleted
    // pair is current.
    QCOMPARE(control<QPlainTextEdit>("mmo_wrscript")->toPlainText(), QString("8204020400"));
    // One write: the backup is the file from before the deletion, the file the library now.
    QCOMPARE(readFile(libraryFile() + ".bak"), before);
    QCOMPARE(readFile(libraryFile()), library().bytes());
    QVERIFY(messages.isEmpty());
  }

  void anUnpairedReleaseIsAContentErrorAndWritesNothing() {
    showPage();
    clickRow(control<QListWidget>("LB_PCMacroName"), 1);
    const Bytes before = readFile(libraryFile());
    const Bytes backup = readFile(libraryFile() + ".bak");
    // Row 0 of "Moves" is a release with no press before it.
    clickRow(control<QListWidget>("LB_macro"), 0, Qt::RightButton);
    click(control<QPushButton>("Btn_Del"));
    QCOMPARE(messages, QStringList{"Macro Content Error"});
    // The refused delete leaves all three rows and both files unchanged.
    QCOMPARE(control<QListWidget>("LB_macro")->count(), 3);
    QCOMPARE(readFile(libraryFile()), before);
    QCOMPARE(readFile(libraryFile() + ".bak"), backup);
  }

  void theInsertGroupTakesItsFieldsAndClosesWithOk() {
    showPage();
    clickRow(control<QListWidget>("LB_PCMacroName"), 1);
    // Row 1 is the 50 ms delay, so the new step goes after it.
    clickRow(control<QListWidget>("LB_macro"), 1, Qt::RightButton);
    click(control<QPushButton>("Btn_Insert"));
    QVERIFY(control("Gb_Insert")->isVisible());
    QVERIFY(!control("Gb_Delay")->isVisible());
    // While the insert group is open, the mouse list and the New button are disabled.
    QVERIFY(!control("LB_MacroName")->isEnabled());
    QVERIFY(!control("Img_New")->isEnabled());
    auto* choices = control<QComboBox>("CB_Insert");
    QCOMPARE(choices->count(), 8);
    choices->setCurrentIndex(5);
    emit choices->activated(5);  // "Insert X/Y axis Back"
    // Choice 5 switches the group's background to the X/Y picture.
    QCOMPARE(control<SkinPicture>("Img_InsertBase")->picture(), QString("InsertXYBase"));
    auto* x = control<QLineEdit>("edt_XAxisValue");
    QVERIFY(x->isVisible());
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "-300");
    // -300 is clamped to -128.
    QCOMPARE(x->text(), QString("-128"));
    const Bytes before = readFile(libraryFile());
    click(control<SkinButton>("Img_OK")->caption());
    QVERIFY(!control("Gb_Insert")->isVisible());
    QVERIFY(control("Gb_Delay")->isVisible());
    QCOMPARE(texts(control<QListWidget>("LB_macro")),
             (QStringList{"B", "50 ms", "X: -128  Y: 12", "X: 1  Y: -1"}));
    QCOMPARE(control<QListWidget>("LB_macro")->currentRow(), 2);
    QCOMPARE(readFile(libraryFile() + ".bak"), before);
    // OK writes the library once: the backup holds the old file, the file the new bytes.
    QCOMPARE(readFile(libraryFile()), library().bytes());
  }

  void saveMacrosWritesTheProfilesAndTheStoreToTheMouse() {
    showPage();
    auto* save = control<SkinButton>("Img_SaveMacro");
    QVERIFY(save && save->isVisible() && save->isEnabled());
    // The default caption is the Chinese text for Save.
    QCOMPARE(save->caption()->text(), QString::fromUtf8("保存记录"));
    // A code changed in the working image only: Save takes it to the mouse.
    auto& game = editor().image.profileSection(1);
    // Changes only the working image's profile section 1, bytes 8 to 11.
    game[8] = 0x10;
    game[9] = 0x02;
    game[10] = 0x00;
    game[11] = 0x00;
    // Profile section 1 begins 49 bytes into the block at 0x0C0, so the mouse still has the old
    // byte.
    QVERIFY(parts->sim->image()[0x0C0 + 49 + 8] != 0x10);
    click(save->caption());
    const auto block = editor().image.profileBlock();  // with its new check bytes
    const std::vector<std::uint8_t> mouse = parts->sim->image();
    // After Save the whole profile block, check bytes included, matches the mouse from 0x0C0.
    QVERIFY(std::equal(block.begin(), block.end(), mouse.begin() + 0x0C0));
    QVERIFY(messages.isEmpty());
  }

  void cancelScrollsTheStepListBackWhereItStood() {
    QCOMPARE(library().create("Long"), LibraryResult::Done);
    Bytes pauses;
    // Sixty delays of 1 to 60 ms (FE 00 nn each) and the 00 end: 60 rows.
    for (int i = 1; i <= 60; ++i) pauses.insert(pauses.end(), {0xFE, 0x00, std::uint8_t(i)});
    pauses.push_back(0x00);
    QCOMPARE(library().setCode(0, pauses), LibraryResult::Done);
    editor().ReFindDev();
    click(control<QLabel>("Btn_Macro_1"));
    clickRow(control<QListWidget>("LB_PCMacroName"), 0);
    auto* steps = control<QListWidget>("LB_macro");
    QCOMPARE(steps->count(), 60);
    // Lays out the items so the scroll bar has its range before it is set.
    steps->doItemsLayout();
    steps->verticalScrollBar()->setValue(40);  // the user scrolls down
    clickRow(steps, 44, Qt::RightButton);
    click(control<QPushButton>("Btn_Insert"));
    emit control<QComboBox>("CB_Insert")->activated(int(InsertChoice::KeyFront));
    // Steps recorded into the insertion fill the list anew; Cancel throws them away again.
    editor().macros.editor.insertRecordedLines({"1 A CODE:8204", "2 A CODE:0204"});
    QCOMPARE(steps->count(), 62);
    // Scrolling to the top, so Cancel must restore the scroll position itself.
    steps->verticalScrollBar()->setValue(0);
    click(control<SkinButton>("Img_Cancel")->caption());
    QCOMPARE(steps->count(), 60);
    QCOMPARE(steps->currentRow(), 44);
    QCOMPARE(steps->verticalScrollBar()->value(), 40);
    // Row 40 is at the top again, with row 44 current.
    QCOMPARE(steps->indexAt(QPoint(2, 2)).row(), 40);
  }

  void recordingFadesTheControlsItDisables() {
    showPage();
    clickRow(control<QListWidget>("LB_PCMacroName"), 1);
    QWidget* page = window->page(4);
    QWidget* const faded[] = {control("LB_PCMacroName"), control("Img_New"),
                              control("Img_SaveMacro")};
    QList<QImage> before;
    // Grabs each control's area of the page before recording.
    for (QWidget* w : faded) before << page->grab(w->geometry()).toImage();
    click(control<SkinButton>("Img_Start")->caption());
    QVERIFY(editor().recorder.recording());
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(!faded[i]->isEnabled(), qPrintable(faded[i]->objectName()));
      // While recording, each control is disabled and drawn differently.
      QVERIFY2(page->grab(faded[i]->geometry()).toImage() != before[i],
               qPrintable(faded[i]->objectName() + " looks the same"));
    }
    click(control<SkinButton>("Img_Start")->caption());
    QVERIFY(!editor().recorder.recording());
    for (int i = 0; i < 3; ++i) {
      QVERIFY(faded[i]->isEnabled());
      // After Stop each one is enabled and drawn exactly as before.
      QCOMPARE(page->grab(faded[i]->geometry()).toImage(), before[i]);
    }
  }

  void rendersInEveryLanguage() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QDir().mkpath(dir);
    showPage();
    clickRow(control<QListWidget>("LB_PCMacroName"), 1);
    for (int language = 1; language <= 3; ++language) {
      editor().pages.languageButtonClick(language);
      QVERIFY(window->page(4)->isVisible());
      // The insert list keeps its 8 entries in every language.
      QCOMPARE(control<QComboBox>("CB_Insert")->count(), 8);
      clickRow(control<QListWidget>("LB_PCMacroName"), 1, Qt::RightButton);
      QVERIFY(window->grab().save(QString("%1/macro-lang%2.png").arg(dir).arg(language)));
      clickRow(control<QListWidget>("LB_macro"), 1, Qt::RightButton);
      click(control<QPushButton>("Btn_Insert"));
      // Renders the insert group for choices 0, 2, 4 and 6.
      for (int choice : {0, 2, 4, 6}) {
        emit control<QComboBox>("CB_Insert")->activated(choice);
        QVERIFY(window->grab().save(
            QString("%1/macro-insert%2-lang%3.png").arg(dir).arg(choice).arg(language)));
      }
      click(control<SkinButton>("Img_Cancel")->caption());
    }
    QVERIFY(messages.isEmpty());
  }
};

QTEST_MAIN(MacroPageTest)
#include "macro_page_test.moc"
