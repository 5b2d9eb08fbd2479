/*
 * Keeps one copy per user and window title through a local socket whose name is derived from a
 * hash. A new start first calls activateRunning; if a copy answers, it has been told to come
 * forward and this start can end. Otherwise listen clears any leftover socket and waits, and each
 * later connection calls onActivate.
 */
#include "ui/single_instance.hpp"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace quill {

SingleInstance::SingleInstance(const QString& windowTitle, QObject* parent) : QObject(parent) {
  const QByteArray user = qgetenv("USER");
  // SHA-1 of "title|user" cut to 16 hex characters gives a fixed-length name for any title.
  const QByteArray hash =
      QCryptographicHash::hash((windowTitle + "|" + QString::fromLocal8Bit(user)).toUtf8(),
                               QCryptographicHash::Sha1)
          .toHex()
          .left(16);
  name_ = "quill4410-" + QString::fromLatin1(hash);
}

bool SingleInstance::activateRunning() {
  QLocalSocket socket;
  socket.connectToServer(name_);
  // No connection within 500 ms is taken to mean no other copy runs.
  if (!socket.waitForConnected(500)) return false;
  socket.write("activate\n");
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::listen(std::function<void()> onActivate) {
  onActivate_ = std::move(onActivate);
  // A socket left behind by a copy that crashed would block us; nobody answered on it above.
  QLocalServer::removeServer(name_);
  // Only the same user may connect.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name_)) return false;
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    // The request text is never read; any connection counts as an activation.
    while (QLocalSocket* s = server_.nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      if (onActivate_) onActivate_();
    }
  });
  return true;
}

}  // namespace quill
