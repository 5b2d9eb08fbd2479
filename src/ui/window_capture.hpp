#pragma once

#include <QObject>
#include <QWidget>
#include <optional>

#include "macros/input_capture.hpp"

class QEvent;

namespace quill {

/// Captures keys and mouse buttons inside the editor's own windows while something records:
/// works on every platform Qt runs on (X11 and Wayland alike) and needs no rights. Captured
/// events are swallowed, so a recorded Space cannot press a focused button and a recorded
/// click cannot drag the window or pick a list entry. Left clicks on the Record/Stop buttons
/// stay theirs and are not captured: they start and stop the recording. Times come from the
/// events' own time stamps.
class WindowCapture : public QObject, public CaptureHub {
  Q_OBJECT
 public:
  explicit WindowCapture(QObject* parent = nullptr);
  ~WindowCapture() override;

  /// Marks a button whose left clicks start or stop recording (its children included).
  static void markRecordButton(QWidget* button);

  /// The captured event a Qt key or mouse-button event gives; nothing for other events, for
  /// repeated key-ups and for the wheel's buttons.
  static std::optional<CaptureEvent> captureEventOf(const QEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool begin() override;
  void end() override;

 private:
  static bool onRecordButton(QObject* watched);

  /// A left press on a Record/Stop button went to it: its release goes there too.
  bool leftPassedOn_ = false;
};

}  // namespace quill
