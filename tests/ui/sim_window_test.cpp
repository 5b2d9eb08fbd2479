// The simulated mouse's window: its buttons act on the mouse, the mouse's buttons send their
// status reports, and the storage choice swaps mice while keeping each kind's memory.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "image/presets.hpp"
#include "support/sim_fixture.hpp"
#include "ui/sim_window.hpp"

using namespace quill;

namespace {

// A missing control stops the whole program through qFatal, naming the control, rather than
// failing one check with a null pointer.
template <typename T>
T* child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("no %s in the window", name);
  return c;
}

// The control is looked up as a QAbstractButton, so the same helper clicks push buttons and radio
// buttons such as rb_Flash.
void click(QWidget& w, const char* name) {
  QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

QString label(QWidget& w, const char* name) {
  return child<QLabel>(w, name)->text();
}

}  // namespace

// Each test builds its own SimRig and SimWindow on the stack, so nothing carries over between
// tests.
class SimWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void busButtonsPlugAndUnplugTheMouseAndOtherDevices() {
    test::SimRig rig;
    SimWindow w(rig.mouse);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(rig.link.CountHidInterfaces(), 2);

    click(w, "btn_Unplug");
    QVERIFY(!rig.mouse.plugged());
    // Unplugging removes the mouse's two HID interfaces, bringing the count from 2 to 0, and
    // disables the profile button.
    QCOMPARE(rig.link.CountHidInterfaces(), 0);
    QCOMPARE(label(w, "lbl_Bus"), QString("unplugged"));
    QVERIFY(!child<QPushButton>(w, "btn_Profile")->isEnabled());

    click(w, "btn_AddOther");
    click(w, "btn_AddOther");
    QCOMPARE(rig.mouse.otherInterfaceCount(), 2);
    // While unplugged, the count is only the other devices: two added gives 2, and removing one
    // leaves 1.
    QCOMPARE(rig.link.CountHidInterfaces(), 2);
    click(w, "btn_RemoveOther");
    QCOMPARE(rig.mouse.otherInterfaceCount(), 1);

    click(w, "btn_Plug");
    QVERIFY(rig.mouse.present());
    // Plugging in adds the mouse's two interfaces to the one other device left, so 1 + 2 = 3.
    QCOMPARE(rig.link.CountHidInterfaces(), 3);
    QVERIFY(rig.open());
    QCOMPARE(label(w, "lbl_Bus"), QString("on the bus"));

    click(w, "btn_RemoveOther");
    QCOMPARE(rig.mouse.otherInterfaceCount(), 0);
    // With no other devices left, the remove button is disabled.
    QVERIFY(!child<QPushButton>(w, "btn_RemoveOther")->isEnabled());
  }

  void heldButtonSendsPressThenReleaseReports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // The rows pair each window button with the value it puts in byte 3 of the press report; the
    // values are 1, 2, 4 and 8.
    QTest::newRow("CPI") << "btn_Cpi" << 1;
    QTest::newRow("CPI +") << "btn_CpiUp" << 2;
    QTest::newRow("CPI -") << "btn_CpiDown" << 4;
    QTest::newRow("profile") << "btn_Profile" << 8;
  }

  void heldButtonSendsPressThenReleaseReports() {
    QFETCH(QString, name);
    QFETCH(int, code);
    test::SimRig rig;
    std::vector<std::uint8_t> img = rig.mouse.image();
    img[43] = 3;    // four CPI levels
    img[0xA4] = 0;  // profile 1
    img[0xA6] = 1;  // CPI level 2, so both CPI + and CPI - move it
    rig.mouse.setImage(img);
    QVERIFY(rig.open());
    SimWindow w(rig.mouse);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* button = child<QPushButton>(w, name.toLatin1().constData());
    const auto before = rig.mouse.liveSettings();

    std::array<std::uint8_t, 4> r{};
    QTest::mousePress(button, Qt::LeftButton);
    // A timeout of 0 makes readStatus return at once: Data when a report is queued, Timeout when
    // none is. The press queues exactly one report.
    QCOMPARE(rig.link.readStatus(r, 0), ReadResult::Data);
    QCOMPARE(int(r[0]), 0x42);
    QCOMPARE(int(r[3]), code);
    QCOMPARE(rig.link.readStatus(r, 0), ReadResult::Timeout);  // held: no release yet

    QTest::mouseRelease(button, Qt::LeftButton);
    // The release sends a second report of the same kind with byte 3 set to 0, and nothing else
    // follows.
    QCOMPARE(rig.link.readStatus(r, 0), ReadResult::Data);
    QCOMPARE(int(r[0]), 0x42);
    QCOMPARE(int(r[3]), 0);
    QCOMPARE(rig.link.readStatus(r, 0), ReadResult::Timeout);
    QVERIFY(rig.mouse.liveSettings() != before);

    // The window shows the state the button left.
    w.refresh();
    const auto live = rig.mouse.liveSettings();
    // The profile number is the low four bits of byte 0xA4, plus one. For example, a stored value
    // of 1 is shown as "2 of 3".
    QCOMPARE(label(w, "lbl_Profile"), QString("%1 of 3").arg((live[0xA4] & 0x0F) + 1));
    // Only the start is compared, since the CPI label goes on past "n of 4".
    QVERIFY(label(w, "lbl_CpiLevel").startsWith(QString("%1 of 4").arg(live[0xA6] + 1)));
  }

  void storageChoiceSwapsMiceAndKeepsEachKindsMemory() {
    test::SimRig rig(StorageKind::I2C);
    SimWindow w(rig.mouse);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const std::vector<std::uint8_t> eeprom = rig.mouse.image();
    const auto flashPreset = loadPresetImage(1, StorageKind::Flash, StorageKind::Flash);
    QVERIFY(flashPreset.has_value());
    QVERIFY(child<QRadioButton>(w, "rb_Eeprom")->isChecked());

    click(w, "rb_Flash");
    QCOMPARE(rig.mouse.kind(), StorageKind::Flash);
    QCOMPARE(rig.mouse.image(), *flashPreset);
    // The new kind's preset is loaded at once, but the mouse stays absent until kSwapAbsenceUs of
    // simulated host time has passed.
    QVERIFY(!rig.mouse.present());  // the editor must get to see the old mouse leave
    QCOMPARE(label(w, "lbl_Bus"), QString("being swapped for another mouse"));
    rig.host.advanceUs(SimWindow::kSwapAbsenceUs);
    QVERIFY(rig.mouse.present());
    w.refresh();
    QCOMPARE(label(w, "lbl_Bus"), QString("on the bus"));
    QCOMPARE(label(w, "lbl_Storage"), QString("Flash"));

    rig.mouse.press(MouseButton::Profile);  // the Flash mouse's memory changes
    rig.mouse.release();
    const std::vector<std::uint8_t> usedFlash = rig.mouse.image();
    QVERIFY(usedFlash != *flashPreset);

    click(w, "rb_Eeprom");
    QCOMPARE(rig.mouse.kind(), StorageKind::I2C);
    // Switching back restores the EEPROM mouse's image exactly as it was before the swap.
    QCOMPARE(rig.mouse.image(), eeprom);
    click(w, "rb_Eeprom");  // the kind in use: no swap
    QCOMPARE(rig.mouse.image(), eeprom);
    // A click on the kind already chosen changes nothing, and the mouse is present once the
    // absence time has passed.
    rig.host.advanceUs(SimWindow::kSwapAbsenceUs);
    QVERIFY(rig.mouse.present());

    click(w, "rb_Flash");
    // The Flash mouse comes back with the memory it had after the profile press, not with the
    // preset.
    QCOMPARE(rig.mouse.image(), usedFlash);
  }

  void unpluggedMouseIsSwappedButStaysOut() {
    test::SimRig rig(StorageKind::Flash);
    SimWindow w(rig.mouse);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    click(w, "btn_Unplug");
    click(w, "rb_Eeprom");
    QCOMPARE(rig.mouse.kind(), StorageKind::I2C);
    rig.host.advanceUs(SimWindow::kSwapAbsenceUs);
    // The kind still changes while unplugged, but the absence time passing does not bring the
    // mouse back; only Plug does.
    QVERIFY(!rig.mouse.present());
    w.refresh();
    QCOMPARE(label(w, "lbl_Bus"), QString("unplugged"));
    click(w, "btn_Plug");
    QVERIFY(rig.mouse.present());
    QVERIFY(rig.open());
    const std::optional<Reply> reply = rig.link.Identify();
    QVERIFY(reply.has_value());
    // The test expects byte 2 of the Identify reply from the swapped-in I2C mouse to be 0xC0.
    QCOMPARE(int((*reply)[2]), 0xC0);
  }

  void closingTheEditorsWindowStillEndsTheProgram() {
    test::SimRig rig;
    QWidget editorWindow;
    // editorWindow is the QObject parent and deletes the SimWindow when it goes out of scope.
    // isWindow() confirms the SimWindow is still a separate top-level window.
    auto* w = new SimWindow(rig.mouse, &editorWindow);
    QVERIFY(w->isWindow());
    editorWindow.show();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Qt quits on the last closed window that has no transient parent; with the editor's window
    // as its transient parent, this one does not keep the program open.
    QVERIFY(w->windowHandle());
    QCOMPARE(w->windowHandle()->transientParent(), editorWindow.windowHandle());
  }
};

QTEST_MAIN(SimWindowTest)
#include "sim_window_test.moc"
