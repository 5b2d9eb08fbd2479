// Capturing in the editor's window: which toolkit events become which captured events, that
// captured events are swallowed, and that left clicks on Record/Stop stay the button's.
#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>

#include "app/editor.hpp"
#include "support/ui_window.hpp"
#include "ui/app_options.hpp"
#include "ui/composition.hpp"
#include "ui/window_capture.hpp"

using namespace quill;
using namespace quill::test;

namespace {

// Keeps every captured event in arrival order, so a test can compare the whole sequence.
struct Sink : CaptureSink {
  std::vector<CaptureEvent> events;
  void capture(const CaptureEvent& e) override { events.push_back(e); }
};

// Turns an optional event into comparable text: the key code in hex, down or up, the time after
// "t", and " repeat" for auto-repeats. Buttons show their enum number, and an empty optional shows
// "none". For example, a space press at 7 ms reads "key 20 down t7".
QString describe(const std::optional<CaptureEvent>& e) {
  if (!e) return "none";
  if (e->source == CaptureEvent::Source::Key)
    return QString("key %1 %2 t%3%4")
        .arg(e->virtualKey, 0, 16)
        .arg(e->down ? "down" : "up")
        .arg(e->timeMs)
        .arg(e->autoRepeat ? " repeat" : "");
  return QString("button %1 %2 t%3")
      .arg(static_cast<int>(e->button))
      .arg(e->down ? "down" : "up")
      .arg(e->timeMs);
}

}  // namespace

class WindowCaptureTest : public QObject {
  Q_OBJECT
 private slots:
  void toolkitEventsBecomeCapturedEvents() {
    struct KeyCase {
      QEvent::Type type;
      int key;
      Qt::KeyboardModifiers mods;
      bool repeat;
      ulong time;
      QString expected;
    };
    // Each case builds a real QKeyEvent with the given modifiers, repeat flag and time stamp. The
    // expected text fixes the code the conversion must give.
    const KeyCase keys[] = {
        // A time stamp of 0 is kept as it is.
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, 0, "key 41 down t0"},
        {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, false, 1234, "key 41 up t1234"},
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true, 1300, "key 41 down t1300 repeat"},
        // Repeated key-ups are not key-ups.
        {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, true, 1300, "none"},
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, 5, "key 10 down t5"},
        {QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, false, 6, "key 31 down t6"},
        {QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false, 7, "key 20 down t7"},
        {QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, false, 8, "key 65 down t8"},
    };
    for (const KeyCase& c : keys) {
      QKeyEvent e(c.type, c.key, c.mods, QString(), c.repeat);
      e.setTimestamp(c.time);
      QCOMPARE(describe(WindowCapture::captureEventOf(e)), c.expected);
    }
    struct ButtonCase {
      QEvent::Type type;
      Qt::MouseButton button;
      QString expected;
    };
    // Every case is stamped with 9 ms. A double click counts as a press, the five buttons map to 0
    // through 4, and ExtraButton5 yields nothing.
    const ButtonCase buttons[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, "button 0 down t9"},
        {QEvent::MouseButtonRelease, Qt::RightButton, "button 1 up t9"},
        {QEvent::MouseButtonDblClick, Qt::MiddleButton, "button 2 down t9"},
        {QEvent::MouseButtonPress, Qt::ForwardButton, "button 3 down t9"},
        {QEvent::MouseButtonRelease, Qt::BackButton, "button 4 up t9"},
        {QEvent::MouseButtonPress, Qt::ExtraButton5, "none"},
    };
    for (const ButtonCase& c : buttons) {
      QMouseEvent e(c.type, QPointF(1, 1), QPointF(1, 1), c.button, c.button, Qt::NoModifier);
      e.setTimestamp(9);
      QCOMPARE(describe(WindowCapture::captureEventOf(e)), c.expected);
    }
    // An event that is neither a key nor a mouse event yields no captured event.
    QEvent other(QEvent::Enter);
    QCOMPARE(describe(WindowCapture::captureEventOf(other)), QString("none"));
  }

  void capturedEventsAreSwallowedButRecordClicksStayTheButtons() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPushButton("plain", &window);
    auto* record = new QPushButton("Record", &window);
    layout->addWidget(plain);
    layout->addWidget(record);
    // Marking Record lets its left clicks through to the button while capture is on. Its other
    // clicks are still captured.
    WindowCapture::markRecordButton(record);
    int plainClicks = 0, recordClicks = 0, shortcuts = 0;
    connect(plain, &QPushButton::clicked, [&] { ++plainClicks; });
    connect(record, &QPushButton::clicked, [&] { ++recordClicks; });
    // A shortcut on S shows whether swallowed key presses still reach shortcuts.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_S), &window);
    connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With focus on plain, Space would normally click it, so the click count reveals whether the
    // key got through.
    plain->setFocus();

    WindowCapture capture;
    Sink sink;
    // subscribe must succeed before any event is routed to the sink.
    QVERIFY(capture.subscribe(sink));
    QTest::keyClick(plain, Qt::Key_Space);
    QTest::keyClick(plain, Qt::Key_S);
    QTest::mouseClick(plain, Qt::LeftButton);
    QTest::mouseClick(record, Qt::RightButton);
    QTest::mouseClick(record, Qt::LeftButton);
    // Space and the left click on plain are both swallowed, and S never fires the shortcut. The
    // left click on Record still reaches its button.
    QCOMPARE(plainClicks, 0);
    QCOMPARE(shortcuts, 0);
    QCOMPARE(recordClicks, 1);
    QStringList got;
    // Only the text before " t" is kept, because the time stamps from QTest vary between runs.
    for (const CaptureEvent& e : sink.events) got << describe(e).section(" t", 0, 0);
    // The expected list has only the right click on Record, as button 1. Its left click is missing
    // because it stayed with the button.
    QCOMPARE(got, QStringList({"key 20 down", "key 20 up", "key 53 down", "key 53 up",
                               "button 0 down", "button 0 up", "button 1 down", "button 1 up"}));

    // Once nobody records, the window works as before.
    capture.unsubscribe(sink);
    QTest::keyClick(plain, Qt::Key_Space);
    QTest::keyClick(plain, Qt::Key_S);
    QTest::mouseClick(plain, Qt::LeftButton);
    // After unsubscribe, Space and the left click each click plain, giving two clicks. S fires the
    // shortcut, and the sink stays at its 8 events.
    QCOMPARE(plainClicks, 2);
    QCOMPARE(shortcuts, 1);
    QCOMPARE(sink.events.size(), std::size_t(8));
  }

  void theCommandLineChoosesWhereRecordingCaptures() {
    struct Case {
      const char* arg;
      CaptureChoice choice;
      bool error;
    };
    // x11 and global both choose Global. An unknown or empty value reports an error and leaves the
    // choice at Window.
    const Case cases[] = {{"--capture=window", CaptureChoice::Window, false},
                          {"--capture=x11", CaptureChoice::Global, false},
                          {"--capture=global", CaptureChoice::Global, false},
                          {"--capture=wayland", CaptureChoice::Window, true},
                          {"--capture=", CaptureChoice::Window, true}};
    for (const Case& c : cases) {
      char program[] = "quill4410-editor";
      std::string arg = c.arg;
      // parseAppOptions takes char**, so argv is built from writable buffers: a local array and
      // the string's non-const data().
      char* argv[] = {program, arg.data()};
      const AppOptions o = parseAppOptions(2, argv);
      QCOMPARE(o.capture, c.choice);
      QCOMPARE(!o.error.empty(), c.error);
    }
    // The window's recorder captures in the window unless told otherwise.
    AppOptions o = simulatedOptions();
    const std::unique_ptr<Composition> parts = compose(o);
    // A composition from the simulated options uses a WindowCapture and gives that same object to
    // the editor's recorder as its source.
    QVERIFY(dynamic_cast<WindowCapture*>(parts->capture.get()));
    QCOMPARE(parts->editor->recorder.source(), static_cast<CaptureSource*>(parts->capture.get()));
  }
};

QTEST_MAIN(WindowCaptureTest)
#include "window_capture_test.moc"
