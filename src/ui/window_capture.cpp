/*
 * Captures input inside the editor's own windows by installing an application-wide event filter
 * while recording. begin installs the filter and end removes it; the destructor removes it too if
 * capture is still running. Key and mouse-button events that reach a widget are turned into
 * CaptureEvents through captureEventOf, passed to deliver and then swallowed. Left clicks on
 * widgets marked by markRecordButton, or on their children, go through instead, and leftPassedOn_
 * makes sure the matching release goes through with them.
 */
#include "ui/window_capture.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/key_events.hpp"

namespace quill {

WindowCapture::WindowCapture(QObject* parent) : QObject(parent) {}

WindowCapture::~WindowCapture() {
  // Removes the filter if the object is destroyed while capturing, so the application never calls
  // into a deleted filter.
  if (capturing() && qApp) qApp->removeEventFilter(this);
}

namespace {
constexpr const char* kRecordButton = "quillRecordButton";
}

void WindowCapture::markRecordButton(QWidget* button) {
  // Sets a dynamic property that onRecordButton looks for on the widget or on any of its parents.
  button->setProperty(kRecordButton, true);
}

bool WindowCapture::begin() {
  if (!qApp) {
    error_ = "Recording needs the editor's window.";
    return false;
  }
  // Cleared so that a state left over from an earlier recording cannot pass a stray release
  // through.
  leftPassedOn_ = false;
  qApp->installEventFilter(this);
  return true;
}

void WindowCapture::end() {
  if (qApp) qApp->removeEventFilter(this);
}

bool WindowCapture::onRecordButton(QObject* watched) {
  // Walks from the watched object up through its parents. If any ancestor carries the mark, the
  // click belongs to a Record/Stop button.
  for (QObject* o = watched; o; o = o->parent())
    if (o->property(kRecordButton).toBool()) return true;
  return false;
}

std::optional<CaptureEvent> WindowCapture::captureEventOf(const QEvent& event) {
  const auto* input = static_cast<const QInputEvent*>(&event);
  // The event's own timestamp, taken from the toolkit event.
  const auto time = static_cast<std::int64_t>(input->timestamp());
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& k = static_cast<const QKeyEvent&>(event);
      const bool down = event.type() == QEvent::KeyPress;
      // Held keys repeat as pairs of up and down on some systems; only the downs say so.
      if (!down && k.isAutoRepeat()) return std::nullopt;
      int vk = keyPressOf(k).virtualKey;
#ifdef _WIN32
      // On Windows, a native virtual key from 1 to 255 replaces the code mapped by keyPressOf.
      if (k.nativeVirtualKey() > 0 && k.nativeVirtualKey() < 256)
        vk = static_cast<int>(k.nativeVirtualKey());
#endif
      // The repeat flag is only ever set on downs, because repeated ups were dropped above.
      return CaptureEvent::key(vk, down, time, down && k.isAutoRepeat());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
    case QEvent::MouseButtonRelease: {
      const auto& m = static_cast<const QMouseEvent&>(event);
      CaptureButton b;
      switch (m.button()) {
        case Qt::LeftButton:
          b = CaptureButton::Left;
          break;
        case Qt::RightButton:
          b = CaptureButton::Right;
          break;
        case Qt::MiddleButton:
          b = CaptureButton::Middle;
          break;
        case Qt::ForwardButton:
          b = CaptureButton::Forward;
          break;
        case Qt::BackButton:
          b = CaptureButton::Backward;
          break;
        default:
          return std::nullopt;
      }
      // Press and double click both count as a button going down. Only a release counts as up.
      return CaptureEvent::mouse(b, event.type() != QEvent::MouseButtonRelease, time);
    }
    default:
      return std::nullopt;
  }
}

bool WindowCapture::eventFilter(QObject* watched, QEvent* event) {
  if (!capturing()) return false;
  // Each event is taken at the first widget it reaches; the toolkit's own windows pass it on
  // to that widget, and a swallowed event goes no further.
  if (!watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // A recorded key must not fire a shortcut either.
      event->accept();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) {
        const bool press = event->type() != QEvent::MouseButtonRelease;
        // A press on Record sets leftPassedOn_ and passes through; its release sees the flag,
        // clears it and passes too. A press anywhere else is captured, and its release finds the
        // flag false, so it is captured as well.
        if (press ? onRecordButton(watched) : leftPassedOn_) {
          leftPassedOn_ = press;
          return false;
        }
      }
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      break;
    default:
      return false;
  }
  // Key and mouse-button events that give no CaptureEvent, such as a repeated key-up or another
  // mouse button, are still swallowed.
  if (const std::optional<CaptureEvent> e = captureEventOf(*event)) deliver(*e);
  return true;
}

}  // namespace quill
