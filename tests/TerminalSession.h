// The interactive calculator driven through a pseudo-terminal the way a user drives it.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TemporaryFolder.h"
#include "cli/Interactive.h"
#include "cli/Options.h"
#include "platform/CalculationThread.h"
#include "platform/MemoryBudget.h"

namespace tarsel::testing {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);  // only ever waited out when a test fails

// A fresh interactive calculator in a child process on a pseudo-terminal: "dumb" so that
// only text comes back, UTF-8, and without the user's readline settings. Its session and
// history live in `stateHome` (XDG_STATE_HOME, and HOME too, so that nothing can reach
// the user's own), by default a folder of its own that goes with it.
class TerminalSession {
public:
    explicit TerminalSession(cli::Options options = {}, std::filesystem::path stateHome = {})
        : options_(std::move(options)), stateHome_(std::move(stateHome)) {
        if (stateHome_.empty()) {
            ownStateHome_.emplace();
            stateHome_ = ownStateHome_->Path();
        }
        std::fflush(nullptr);
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) RunCalculator();
        if (pid_ < 0) ADD_FAILURE() << "forkpty failed";
    }
    ~TerminalSession() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Sends keys, reading what comes back meanwhile so that neither side blocks.
    void Type(std::string_view keys) {
        while (!keys.empty()) {
            pollfd wait{master_, POLLIN | POLLOUT, 0};
            if (poll(&wait, 1, 1000) <= 0 || (wait.revents & (POLLERR | POLLHUP))) {
                ADD_FAILURE() << "the terminal takes no keys";
                return;
            }
            if (wait.revents & POLLIN) ReadSome();
            if (wait.revents & POLLOUT) {
                const ssize_t n = write(master_, keys.data(), keys.size());
                if (n > 0) keys.remove_prefix(static_cast<size_t>(n));
            }
        }
    }

    // What the calculator wrote, with line ends as "\n", from where the previous call
    // stopped to the first `text` after that, inclusive; nothing if it does not come.
    std::optional<std::string> Upto(std::string_view text) {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            if (const size_t at = output_.find(text); at != std::string::npos) {
                std::string part = output_.substr(0, at + text.size());
                output_.erase(0, at + text.size());
                return part;
            }
            if (Clock::now() >= deadline || !WaitAndRead(deadline)) {
                ADD_FAILURE() << "never came: \"" << text << "\"; came: \"" << output_ << '"';
                return std::nullopt;
            }
        }
    }

    // Types `keys` and answers the output up to the next fresh prompt.
    std::string Enter(std::string_view keys) {
        Type(keys);
        return Upto("\n> ").value_or("");
    }

    // Closes the terminal, as closing a terminal window does: the calculator has a hang-up.
    void HangUp() {
        close(master_);
        master_ = -1;
    }

    void Signal(int signal) { kill(pid_, signal); }

    // Gives the terminal a new size, as a terminal window does when it is resized.
    void Resize(unsigned short rows, unsigned short columns) {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        if (ioctl(master_, TIOCSWINSZ, &size) != 0) ADD_FAILURE() << "the terminal keeps its size";
    }

    // The exit status once the calculator has ended; nothing if it does not end.
    std::optional<int> ExitStatus() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + WTERMSIG(status);
            }
            WaitAndRead(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
        }
        ADD_FAILURE() << "the calculator did not end";
        return std::nullopt;
    }

private:
    [[noreturn]] void RunCalculator() const {
        setenv("TERM", "dumb", 1);
        setenv("INPUTRC", "/dev/null", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
        setenv("HOME", stateHome_.c_str(), 1);
        // As in a shell's foreground, even when the tests run in the background.
        signal(SIGINT, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        int status = 99;
        try {
            // As tarsel-cli runs it: the signals go to the calculation thread, and so does
            // the memory budget of the options.
            status = RunOnCalculationThread([this] {
                if (options_.memoryLimit) LimitMemory(*options_.memoryLimit);
                return cli::RunInteractive(options_);
            });
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(status);
    }

    // After a hang-up there is nothing left to read: only the time passes.
    bool WaitAndRead(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{master_, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return true;
        return ReadSome();
    }

    // Answers false once the calculator has closed the terminal.
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n == 0) return false;
        if (n < 0) return errno == EINTR || errno == EAGAIN;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n' && !output_.empty() && output_.back() == '\r') output_.pop_back();
            output_ += buffer[i];
        }
        return true;
    }

    const cli::Options options_;
    std::optional<TemporaryFolder> ownStateHome_;
    std::filesystem::path stateHome_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

constexpr std::string_view kBannerEnd = "--help for more\n> ";

}  // namespace tarsel::testing
