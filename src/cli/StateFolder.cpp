/*
 * Finds the folder for the calculator's lasting state, makes it private, and locks files in it.
 * StateFolder reads HOME, falling back to the account's home folder in the password database, and
 * passes it with XDG_STATE_HOME to StateFolderFrom. FileLock keeps the descriptor open for its
 * whole life, since closing it drops the flock.
 */
#include "cli/StateFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarsel::cli {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> AbsolutePath(const char* text) {
    // Only a path starting with '/' counts: with XDG_STATE_HOME "state" and HOME "/home/u", the
    // answer is /home/u/.local/state/tarsel.
    if (!text || text[0] != '/') return std::nullopt;
    return fs::path(text);
}

}  // namespace

std::optional<fs::path> StateFolderFrom(const char* xdgStateHome, const char* home) {
    if (auto folder = AbsolutePath(xdgStateHome)) return *folder / "tarsel";
    if (auto folder = AbsolutePath(home)) return *folder / ".local" / "state" / "tarsel";
    return std::nullopt;
}

std::optional<fs::path> StateFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return StateFolderFrom(std::getenv("XDG_STATE_HOME"), home);
}

int MakePrivateFolder(const fs::path& folder) {
    // From the outermost missing folder inwards; folders that are there are left as they are.
    std::vector<fs::path> missing;
    std::error_code error;
    // For /a/b/c where only /a exists, this collects c, then b; the loop below makes b, then c.
    // The break stops at the root, whose parent is itself.
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST passes because another process may make the folder between the check and mkdir.
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    // Catches a path that exists but is not a folder.
    if (!fs::is_directory(folder, error)) return error ? error.value() : ENOTDIR;
    return 0;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

FileLock::FileLock(const fs::path& file, Wait wait) {
    descriptor_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0) {
        error_ = errno;
        return;
    }
    const int operation = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
    int result;
    // Retries after a signal interrupts the wait; with LOCK_NB a lock held elsewhere fails at once
    // instead.
    while ((result = flock(descriptor_, operation)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        error_ = errno;
        close(descriptor_);
        descriptor_ = -1;
    }
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace tarsel::cli
