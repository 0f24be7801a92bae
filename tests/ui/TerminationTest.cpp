// Signals to end: caught on the event loop while the program wants them, the next one
// fatal again; and the real program, sent SIGTERM, ends in order and keeps its layout.
#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <csignal>

#include "ProgramHome.h"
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
    const ProgramHome home;
    QProcess program;
    home.Start(program);
    ASSERT_TRUE(home.WaitUntilListening());
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QSettings settings(home.SettingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(QStringLiteral("Position/Left")))
        << settings.allKeys().join(u' ').toStdString();
}

}  // namespace
}  // namespace tarsel::ui::testing
