// The Update page driven as a user would: the loaded file's path, Update, the result shown, and
// the page unloading its file when it is opened again; its captions in every language.
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "app/editor.hpp"
#include "base/file_io.hpp"
#include "device/simulated_mouse.hpp"
#include "image/image_map.hpp"
#include "support/ui_window.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"

using namespace quill;
using namespace quill::test;

namespace {

// Byte i holds the low 8 bits of i*3+7 (7, 10, 13, …). Each offset then has a known value, so a
// copy that lands shifted fails the comparison.
std::vector<std::uint8_t> patchBytes(std::size_t size) {
  std::vector<std::uint8_t> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 3 + 7);
  return b;
}

}  // namespace

class UpdatePageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Made in init and dropped in cleanup after window, so the window never outlives the parts it
  // was built from.
  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  // Collects, in order, every message the window reports through the callback handed over in init.
  std::vector<std::string> messages;

  QLabel* label(const QString& name) { return window->findChild<QLabel*>(name); }
  // Returns the file's path inside the temporary directory, or an empty string when the write
  // fails; callers check for empty.
  std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
    if (!writeWholeFile(path, bytes)) return {};
    return path;
  }

 private slots:
  void init() {
    QVERIFY(dir.isValid());
    // Set before compose runs, so the composition already sees a data folder inside this test's
    // temporary directory.
    qputenv("QUILL4410_DATA_DIR", QDir(dir.path()).filePath("data").toUtf8());
    parts = compose(simulatedOptions());
    messages.clear();
    window = shownWindow(*parts, [this](const std::string& m) { messages.push_back(m); });
    // The editor must reach Ready after the device search, or the page clicks below would not
    // reach the device.
    window->editor().ReFindDev();
    QCOMPARE(window->editor().state(), EditorState::Ready);
    click(label("Btn_Update_1"));
    // Btn_Update_1 must open page 5, the page whose labels the tests read.
    QVERIFY(window->page(5)->isVisible());
  }
  void cleanup() {
    window.reset();
    parts.reset();
  }

  void updateProgramsTheLoadedFileAndShowsTheResult() {
    const auto bytes = patchBytes(800);
    const std::string path = file("patch.bin", bytes);
    QVERIFY(!path.empty());
    // The file dialog is the platform's; what it answers goes here.
    QVERIFY(window->editor().firmware.loadFile(path));
    QCOMPARE(label("lbl_LoadBIN")->text(), QString::fromStdString(path));

    click(label("Btn_Program"));
    // A single reset of the simulated device shows that programming ran exactly once.
    QCOMPARE(parts->sim->resetCount(), 1);
    const auto memory = parts->sim->image();
    // The device's patch-code area must equal the file from offset 16 onward; the first 16 bytes
    // of the file are not compared here.
    QVERIFY(std::equal(memory.begin() + eeprom::kPatchCode,
                       memory.begin() + eeprom::kPatchCode + eeprom::kPatchCodeSize,
                       bytes.begin() + 16));
    // The read after the restart shows the mode page; the result is said in a message.
    QVERIFY(window->page(1)->isVisible());
    QVERIFY(!messages.empty());
    const QString said = QString::fromStdString(messages.back());
    QVERIFY2(said.contains("Patch-code checksum: " +
                           QString::fromStdString(window->editor().firmware.PatCodeCk)),
             qPrintable(said));
    // The last message and the firmware's result text must be the same string.
    QCOMPARE(QString::fromStdString(window->editor().firmware.result), said);

    // Opened again with its page button: nothing is loaded, Update does nothing.
    click(label("Btn_Main_5"));
    click(label("Btn_Update_1"));
    QCOMPARE(label("lbl_LoadBIN")->text(), QString());
    QCOMPARE(label("lbl_UpdateResult")->text(), QString());
    click(label("Btn_Program"));
    QCOMPARE(parts->sim->resetCount(), 1);
  }

  void aShortFileIsRefusedOnThePageAndNothingIsWritten() {
    const auto before = parts->sim->image();
    // 100 bytes is below the 800-byte minimum, so loadFile fails and the page shows why.
    QVERIFY(!window->editor().firmware.loadFile(file("short.bin", patchBytes(100))));
    QCOMPARE(label("lbl_LoadBIN")->text(), QString());
    const QString result = label("lbl_UpdateResult")->text();
    QVERIFY2(result.contains("is 100 bytes long and needs at least 800 bytes"), qPrintable(result));
    // The refusal is reported in exactly one message.
    QCOMPARE(messages.size(), size_t(1));
    click(label("Btn_Program"));
    QCOMPARE(parts->sim->resetCount(), 0);
    // With no reset and an unchanged image, nothing reached the device.
    QVERIFY(parts->sim->image() == before);
  }

  void theButtonsSpeakEveryLanguage() {
    for (int language : {1, 2, 3}) {
      click(label(QString("Btn_Lang%1_5").arg(language)));
      QCOMPARE(label("Btn_LoadBIN")->text(),
               QString::fromStdString(parts->texts.LanguageText(language, "Str440")));
      QCOMPARE(label("Btn_Program")->text(),
               QString::fromStdString(parts->texts.LanguageText(language, "Str441")));
      // Guards against both sides matching only because the language lookup came back empty.
      QVERIFY(!label("Btn_LoadBIN")->text().isEmpty());
    }
  }
};

QTEST_MAIN(UpdatePageTest)
#include "update_page_test.moc"
