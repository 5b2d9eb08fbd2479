#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace quill {

/// Keeps the editor to one running copy per user: a local socket named after the window title.
/// A second start finds the socket, asks the first copy to come to the front and ends.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& windowTitle, QObject* parent = nullptr);
  /// True when another copy runs (it has been asked to come to the front).
  bool activateRunning();
  /// Starts listening; `onActivate` runs when a later start asks for the window.
  bool listen(std::function<void()> onActivate);

 private:
  QString name_;
  QLocalServer server_;
  std::function<void()> onActivate_;
};

}  // namespace quill
