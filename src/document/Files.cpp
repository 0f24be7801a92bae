#include "document/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace tarsel {
namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

SyncFunction g_sync = &fsync;

// Whether what was written to `descriptor` reached the storage device. A file system that
// cannot flush at all (EINVAL) keeps nothing in a cache to lose either.
bool Flushed(int descriptor) {
    return g_sync(descriptor) == 0 || errno == EINVAL;
}

// The rename is a change of the folder, which reaches the device only with the folder.
bool FolderFlushed(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool flushed = Flushed(descriptor);
    ::close(descriptor);
    return flushed;
}

// A new file beside `target` that did not exist before ("x" mode never opens an existing
// file, so a name planted by someone else is never written through).
std::optional<std::pair<fs::path, FileHandle>> CreateTemporaryBeside(const fs::path& target) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(random() % 1'000'000);
        if (std::FILE* file = std::fopen(candidate.c_str(), "wbx"))
            return std::make_pair(std::move(candidate), FileHandle(file));
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

SyncFunction SetSyncFunction(SyncFunction sync) {
    return std::exchange(g_sync, sync ? sync : &fsync);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMaxFileSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
}

bool WriteFileReplacing(const fs::path& file, std::span<const std::uint8_t> bytes, LinkPolicy links,
                        NewFileAccess access) {
    std::error_code error;
    fs::path target = file;
    if (links == LinkPolicy::Follow && fs::is_symlink(file, error)) {
        target = fs::weakly_canonical(file, error);
        if (error) return false;
    }
    if (fs::is_directory(target, error)) return false;
    auto temporary = CreateTemporaryBeside(target);
    if (!temporary) return false;
    auto& [temporaryPath, handle] = *temporary;
    // Before a byte is written, so that others never see them, not even briefly.
    std::error_code restricting;
    if (access == NewFileAccess::Private)
        fs::permissions(temporaryPath, fs::perms::owner_read | fs::perms::owner_write, restricting);
    // Flushed before the rename: after a power cut the new name must not hold a file
    // whose blocks never reached the disk.
    const bool written = !restricting &&
                         std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) == bytes.size() &&
                         std::fflush(handle.get()) == 0 && Flushed(fileno(handle.get()));
    const bool closed = std::fclose(handle.release()) == 0;
    if (written && closed) {
        const fs::file_status old = fs::symlink_status(target, error);
        if (!error && fs::is_regular_file(old))
            fs::permissions(temporaryPath, old.permissions(), error);
        error.clear();
        fs::rename(temporaryPath, target, error);
        // Renamed, the new content is the file's whatever the folder flush answers; a
        // failure still tells that it may not survive a power cut.
        if (!error) return FolderFlushed(target);
    }
    fs::remove(temporaryPath, error);
    return false;
}

}  // namespace tarsel
