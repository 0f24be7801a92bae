// One window per user when the user wants it so: the running window listens on a local
// socket in the user's private runtime folder, and a second start asks it to come to the
// front instead of opening another window.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tarsel::ui {

// The socket's path in the user's runtime folder ($XDG_RUNTIME_DIR, which only the user
// may enter); empty when there is no such folder that belongs to the user.
QString InstanceSocketPath();

// Asks the window listening at `path` to come to the front. Answers whether one was there
// and confirmed it within `timeoutMs`.
bool ActivateRunningInstance(const QString& path, int timeoutMs = 3000);

class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Listens at `path`. A socket left behind by a program that ended without removing it
    // is replaced; one that a running window still answers on is left to it (answers false).
    bool Listen(const QString& path);

signals:
    void activationRequested();

private:
    void Answer();

    QLocalServer* server_;
};

}  // namespace tarsel::ui
