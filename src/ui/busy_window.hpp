#pragma once

#include <QLabel>
#include <QMovie>
#include <QWidget>

namespace quill {

/// The busy window (`TFormLoadingUI`): a borderless, always-on-top window showing the turning
/// animation while the editor talks to the mouse. The animation runs only while the window is
/// shown, so an idle editor costs no processor time. The window takes the shape of the
/// animation's opaque pixels, as the main window takes its background's.
class BusyWindow : public QWidget {
  Q_OBJECT
 public:
  BusyWindow();
  /// The animation, for tests; null when the resource is missing.
  QMovie* movie() const { return movie_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* label_;
  QMovie* movie_ = nullptr;
};

}  // namespace quill
