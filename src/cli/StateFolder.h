// Where the interactive calculator keeps what outlives a run (its session and its entry
// history), and the locks that keep two calculators from spoiling each other's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tarsel::cli {

// "tarsel" in the user's state folder: `xdgStateHome` when it is an absolute path (the
// convention says to ignore a relative one), else ".local/state" in `home`; nothing when
// neither gives an absolute path.
std::optional<std::filesystem::path> StateFolderFrom(const char* xdgStateHome, const char* home);

// StateFolderFrom the environment, with the home folder of the user's account when HOME
// is unset.
std::optional<std::filesystem::path> StateFolder();

// Makes `folder` and those of its parents that are missing, each private to the user (0700),
// as the convention asks. Answers 0 when the folder is there, else the errno of the failure.
int MakePrivateFolder(const std::filesystem::path& folder);

// The system's text for an errno, such as "Permission denied".
std::string ErrorText(int error);

// An advisory lock (flock) on `file`, which is made (private) when missing, held as long as
// this object lives. The system drops it when the process ends, however it ends, so a
// calculator that was killed never blocks the next.
class FileLock {
public:
    enum class Wait { No, UntilFree };
    FileLock(const std::filesystem::path& file, Wait wait);
    ~FileLock();
    FileLock(FileLock&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}
    FileLock& operator=(FileLock&&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    // Why the lock is not held: EWOULDBLOCK when another process holds it, else the errno
    // of what failed.
    int Error() const { return error_; }

private:
    int descriptor_ = -1;
    int error_ = 0;
};

}  // namespace tarsel::cli
