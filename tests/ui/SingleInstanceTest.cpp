// One window per user when asked: a second start finds the first through its socket and
// ends; a socket left by a killed program does not get in the way.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "ProgramHome.h"
#include "ui/SingleInstance.h"

namespace tarsel::ui::testing {
namespace {

// Asks from another thread, as a second program would, while this one answers.
bool ActivateFromElsewhere(const QString& path) {
    auto asked = std::async(std::launch::async, [path] { return ActivateRunningInstance(path); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000));
    return asked.get();
}

// A socket file nobody listens on any more, as a killed program leaves it.
void LeaveStaleSocket(const QString& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(socket);
}

TEST(SingleInstanceTest, ASecondStartReachesTheRunningWindow) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instance"));
    EXPECT_FALSE(ActivateRunningInstance(path));

    LeaveStaleSocket(path);
    EXPECT_FALSE(ActivateRunningInstance(path));
    InstanceServer running;
    QSignalSpy activations(&running, &InstanceServer::activationRequested);
    ASSERT_TRUE(running.Listen(path));
    EXPECT_TRUE(ActivateFromElsewhere(path));
    EXPECT_EQ(activations.size(), 1);

    // A second window started while the setting was off leaves the socket to the first.
    InstanceServer second;
    EXPECT_FALSE(second.Listen(path));
    EXPECT_TRUE(ActivateFromElsewhere(path));
    EXPECT_EQ(activations.size(), 2);
}

TEST(SingleInstanceTest, TheSocketLivesInTheUsersRuntimeFolder) {
    const QString path = InstanceSocketPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/'));
}

// The real program: with "Single Instance" on, the second start ends at once and leaves the
// first window running.
TEST(SingleInstanceTest, TheSecondProgramEndsAndTheFirstStays) {
    const ProgramHome home;
    QSettings(home.SettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Settings/Single Instance"), 1);
    QProcess first;
    home.Start(first);
    ASSERT_TRUE(home.WaitUntilListening());

    QProcess second;
    home.Start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(30000));
}

}  // namespace
}  // namespace tarsel::ui::testing
