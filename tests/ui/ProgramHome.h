// The real tarsel program, started as a user starts it, in a home of its own: its settings
// (-ini, config/Tarsel.ini) and its runtime folder are there, on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tarsel::ui::testing {

class ProgramHome {
public:
    QString SettingsFile() const { return home_.filePath(QStringLiteral("config/Tarsel.ini")); }

    void Start(QProcess& process) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARSEL_WINDOW_PROGRAM), {QStringLiteral("-ini")});
        ASSERT_TRUE(process.waitForStarted());
    }
    // A window listens once it is shown, with its handlers in place.
    bool WaitUntilListening() const {
        const QString socket = home_.filePath(QStringLiteral("tarsel-instance"));
        return QTest::qWaitFor([&] { return QFile::exists(socket); }, 30000);
    }

private:
    QTemporaryDir home_;
};

}  // namespace tarsel::ui::testing
