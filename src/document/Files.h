// Whole-file reading and writing for documents and transfer files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace tarsel {

// Files larger than this are not read: no document or transfer file comes near it, and
// reading one would take that much memory at once.
inline constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// The whole content of `file`, read in binary; nothing when it cannot be opened or read
// completely (it is not a regular file, is larger than kMaxFileSize, or shrank or
// vanished while being read).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file);

// How `WriteFileReplacing` treats a symbolic link at the target path.
enum class LinkPolicy {
    Follow,   // write the file the link points to, as the user named it
    Replace,  // replace the link itself: a name not chosen by the user never leads elsewhere
};

// Who may read a file that `WriteFileReplacing` creates (a file it replaces keeps its own
// permissions).
enum class NewFileAccess {
    Usual,    // as any new file: read and write for all, less the process's umask
    Private,  // the user alone (0600): for files that hold the user's data unasked
};

// Writes `bytes` as the new content of `file`. The bytes go to a new temporary file in the
// same folder, which is flushed to the disk and then replaces `file` in one rename, so a
// failure half way (disk full, no permission, a failing disk) leaves the previous file as
// it was; the folder is flushed after the rename, so that the new file survives a power
// cut. The replaced file's permissions are kept. Answers false when the file could not be
// written, or the rename not flushed.
bool WriteFileReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                        LinkPolicy links = LinkPolicy::Follow,
                        NewFileAccess access = NewFileAccess::Usual);

// How written files reach the disk: fsync by default. Tests install one that watches or
// fails the flushes; null installs fsync again. Answers the one installed before.
using SyncFunction = int (*)(int descriptor);
SyncFunction SetSyncFunction(SyncFunction sync);

}  // namespace tarsel
