#include "cli/ContinuousMemory.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "cli/TerminalText.h"
#include "document/Files.h"

namespace tarsel::cli {
namespace fs = std::filesystem;

namespace {

std::string Shown(const fs::path& path) {
    return TerminalSafe(path.string());
}

// "Unexpected file format" out of "Unexpected file format.", to stand inside a sentence.
std::string Reason(FileFailure failure) {
    std::string text = ToUtf8(FailureMessage(failure));
    if (text.ends_with('.')) text.pop_back();
    return text;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "unknown";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside `file` for a damaged copy of it: "session.TRS" becomes
// "session.damaged-20240131-235959.TRS", then "-2", "-3" ... for a second and third copy
// in the same second.
fs::path DamagedName(const fs::path& file, const std::string& stamp, int attempt) {
    std::string name = file.stem().string() + ".damaged-" + stamp;
    if (attempt > 1) name += '-' + std::to_string(attempt);
    return file.parent_path() / (name + file.extension().string());
}

// Renames `from` to `to` unless `to` is there already (EEXIST then).
bool RenameToNewName(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: look first.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a damaged session out of the way under a name of its own; answers that name.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const std::string stamp = LocalTimeStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const fs::path target = DamagedName(file, stamp, attempt);
        if (RenameToNewName(file, target)) return target;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// "2 levels, 1 variable", "empty stack, no variables": what a restored session holds.
std::string DescribeContents(size_t levels, size_t variables) {
    return (levels == 0 ? std::string("empty stack") : Counted(levels, "level", "levels")) + ", " +
           (variables == 0 ? std::string("no variables")
                           : Counted(variables, "variable", "variables"));
}

}  // namespace

ContinuousMemory::ContinuousMemory(const fs::path& folder)
    : folder_(folder), file_(folder / "session.TRS") {}

std::string ContinuousMemory::Restore(CTarselDoc& document, bool thousandsSeparator) {
    if (const int error = MakePrivateFolder(folder_)) {
        return "The session cannot be kept in " + Shown(folder_) + " (" + ErrorText(error) +
               "): this calculator will not save it.";
    }
    lock_.emplace(folder_ / "session.lock", FileLock::Wait::No);
    if (lock_->Error() == EWOULDBLOCK) {
        return "Another tarsel-cli is using the session: this one starts new and will not save "
               "it.";
    }
    if (!lock_->Held()) {
        return "The session " + Shown(file_) + " cannot be locked (" + ErrorText(lock_->Error()) +
               "): this calculator will not save it.";
    }
    return Load(document, thousandsSeparator);
}

std::string ContinuousMemory::Load(CTarselDoc& document, bool thousandsSeparator) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file_, error))) return {};
    if (const auto failure = document.Open(file_, thousandsSeparator)) {
        if (const auto moved = MoveAside(file_)) {
            return "The last session could not be read (" + Reason(*failure) + "): it is kept as " +
                   Shown(*moved) + ", and a new calculator starts.";
        }
        lock_.reset();  // what could not be moved aside must not be overwritten either
        return "The last session " + Shown(file_) + " could not be read (" + Reason(*failure) +
               ") nor moved aside: this calculator will not save it.";
    }
    restored_ = true;
    const CDocData& data = document.Data();
    return "Restored the last session (" +
           DescribeContents(data.Depth(), data.GlobalVariables().Count()) +
           "); .new starts afresh.";
}

bool ContinuousMemory::Save(const CTarselDoc& document) const {
    return Owned() && WriteFileReplacing(file_, document.StoreBytes(), LinkPolicy::Replace,
                                         NewFileAccess::Private);
}

}  // namespace tarsel::cli
