#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

#include "base/host.hpp"

namespace quill {

class BusyWindow;

/// The Host of the window: real time, the busy window, modal dialogs and Qt timers.
///
/// Waits let pending window messages run, but hold back the user's input until the operation
/// is over, so a click cannot start a second operation in the middle of a transfer.
class QtHost : public QObject, public Host {
  Q_OBJECT
 public:
  explicit QtHost(QObject* parent = nullptr);
  ~QtHost() override;

  /// The window dialogs and the busy window are placed on.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  /// Called when a timer fires.
  void setTimerHandler(std::function<void(TimerId)> handler) { onTimer_ = std::move(handler); }
  /// The font family of the current language, for dialogs.
  void setDialogFont(const QString& family) { fontFamily_ = family; }
  /// The caption of message dialogs (the application title).
  void setTitle(const QString& title) { title_ = title; }
  /// For tests: waits only move a virtual clock, and messages, message boxes and the password
  /// box answer through these instead of modal dialogs.
  void setVirtualTime(bool on) { virtualTime_ = on; }
  void setDialogAnswers(std::function<void(const std::string&)> messageSink,
                        std::function<std::optional<std::string>()> password) {
    messageSink_ = std::move(messageSink);
    passwordAnswer_ = std::move(password);
  }

  void sleepMs(int ms) override;
  void busyWaitUs(int us) override;
  std::uint64_t nowUs() override;
  void pumpEvents() override;
  void showBusy() override;
  void hideBusy() override;
  void message(std::string_view text) override;
  bool messageBoxOk(std::string_view text) override;
  bool askYesNo(std::string_view text) override;
  std::optional<std::string> openFile(std::string_view filter) override;
  std::optional<std::string> saveFile(std::string_view filter) override;
  std::optional<std::string> passwordBox(std::string_view caption,
                                         std::string_view prompt) override;
  void openUrl(std::string_view url) override;
  void startTimer(TimerId id, int ms) override;
  void stopTimer(TimerId id) override;
  void post(std::function<void()> onUiThread) override;
  /// The busy window once it has been shown; null before.
  BusyWindow* busyWindow() const { return busy_; }

 private:
  QTimer* timer(TimerId id);

  QPointer<QWidget> mainWindow_;
  BusyWindow* busy_ = nullptr;
  bool busyPlaced_ = false;
  std::map<TimerId, QTimer*> timers_;
  std::function<void(TimerId)> onTimer_;
  QString fontFamily_;
  QString title_;
  bool virtualTime_ = false;
  std::uint64_t virtualUs_ = 0;
  std::function<void(const std::string&)> messageSink_;
  std::function<std::optional<std::string>()> passwordAnswer_;
};

/// "SaveFile(*.bin)|*.bin" -> "SaveFile (*.bin)", the form Qt's file dialogs take.
QString qtFileFilter(std::string_view filter);

}  // namespace quill
