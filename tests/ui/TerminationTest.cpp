// Signals to end: caught on the event loop while the program wants them, the next one
// fatal again; and the real program, sent SIGTERM, ends in order and keeps its layout.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "ui/TerminationSignals.h"

namespace tarsel::ui::testing {
namespace {

sighandler_t Disposition(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationTest, ASignalArrivesOnTheEventLoopAndTheNextIsFatalUntilArmed) {
    const sighandler_t ignoredBefore = std::signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals termination;
        QSignalSpy received(&termination, &TerminationSignals::received);
        std::raise(SIGTERM);
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.takeFirst().at(0).toInt(), SIGTERM);
        EXPECT_EQ(Disposition(SIGTERM), SIG_DFL);
        EXPECT_EQ(Disposition(SIGINT), SIG_DFL);

        termination.Arm();
        EXPECT_NE(Disposition(SIGTERM), SIG_DFL);
        std::raise(SIGINT);
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.takeFirst().at(0).toInt(), SIGINT);
        // A signal that was ignored when the program started stays ignored.
        EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
        termination.Arm();
    }
    EXPECT_EQ(Disposition(SIGTERM), SIG_DFL);
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, ignoredBefore);
}

// The real program, sent SIGTERM as `kill` or a shutdown sends it: it ends normally and
// writes its layout, as a close does.
TEST(TerminationTest, TheProgramSentSigtermEndsInOrder) {
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARSEL_WINDOW_PROGRAM), {QStringLiteral("-ini")});
    ASSERT_TRUE(program.waitForStarted());
    // The window listens once it is shown and its handlers are in place.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(home.filePath(QStringLiteral("tarsel-instance"))); }, 30000));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QSettings settings(home.filePath(QStringLiteral("config/Tarsel.ini")),
                             QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(QStringLiteral("Position/Left")))
        << settings.allKeys().join(u' ').toStdString();
}

}  // namespace
}  // namespace tarsel::ui::testing
