#include "ui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tarsel::ui {
namespace {

// The whole conversation: the new start asks, the running window confirms.
constexpr char kRequest[] = "activate\n";
constexpr char kConfirmation[] = "ok\n";
constexpr int kAnswerTimeoutMs = 1000;

}  // namespace

QString InstanceSocketPath() {
    // Qt hands out the runtime folder only when it belongs to the user and nobody else may
    // enter it, so no other user can put a socket of their own in its place.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(QStringLiteral("tarsel-instance"));
}

bool ActivateRunningInstance(const QString& path, int timeoutMs) {
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine() == kConfirmation;
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::Answer);
}

bool InstanceServer::Listen(const QString& path) {
    if (path.isEmpty()) return false;
    // Asked first, because listening would quietly put a new socket in the place of a
    // running window's: someone answering there is a running window, and a socket that
    // nobody answers on was left by a program that did not end cleanly.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kAnswerTimeoutMs)) return false;
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void InstanceServer::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) return;
            if (socket->readLine() == kRequest) {
                socket->write(kConfirmation);
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace tarsel::ui
