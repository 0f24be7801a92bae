/*
 * Turns history entries into file lines and back, and reads and appends the history file.
 * EncodeHistoryEntry escapes backslash and line feed so that each entry fits on one line, and
 * DecodeHistoryEntry reverses it. ReadHistory splits the file at line feeds and decodes each
 * piece. AppendHistory reads the file under a lock, adds the new entries, trims the list to
 * kKeptEntries and writes it back through WriteFileReplacing.
 */
#include "cli/EntryHistory.h"

#include <algorithm>

#include "cli/StateFolder.h"
#include "document/Files.h"

namespace tarsel::cli {
namespace fs = std::filesystem;

std::string EncodeHistoryEntry(std::string_view entry) {
    std::string line;
    line.reserve(entry.size());
    for (const char c : entry) {
        // Backslashes are doubled so that a written "\n" can only come from a line feed: an entry
        // holding backslash-n is written with three characters, a backslash pair then n, and
        // decodes back unchanged.
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

// A backslash before anything else stands for itself, as it was before escapes were written.
std::string DecodeHistoryEntry(std::string_view line) {
    std::string entry;
    entry.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == 'n')) {
            entry += line[++i] == 'n' ? '\n' : '\\';
        } else {
            entry += line[i];
        }
    }
    return entry;
}

std::optional<std::vector<std::string>> ReadHistory(const fs::path& file) {
    std::error_code error;
    // A file that is not there counts as an empty history, not an unreadable one. A symlink_status
    // that fails also leads here, because its error is only collected.
    if (!fs::exists(fs::symlink_status(file, error))) return std::vector<std::string>{};
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::vector<std::string> entries;
    for (size_t start = 0; start < text.size();) {
        // find gives npos on the last piece and min turns that into the end. A final line feed
        // opens no empty entry, so "a\nb" and "a\nb\n" both give two entries.
        const size_t end = std::min(text.find('\n', start), text.size());
        entries.push_back(DecodeHistoryEntry(text.substr(start, end - start)));
        start = end + 1;
    }
    if (entries.size() > kKeptEntries)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kKeptEntries));
    return entries;
}

bool AppendHistory(const fs::path& file, std::span<const std::string> entries) {
    if (entries.empty()) return true;
    if (MakePrivateFolder(file.parent_path()) != 0) return false;
    // Held from reading the file to replacing it, so that no other session's lines come in
    // between and are lost.
    const FileLock lock(fs::path(file) += ".lock", FileLock::Wait::UntilFree);
    if (!lock.Held()) return false;
    auto kept = ReadHistory(file);
    if (!kept) return false;
    kept->insert(kept->end(), entries.begin(), entries.end());
    // With 990 entries already kept and 20 new ones, first is 10, so the 1000 newest are written.
    const size_t first = kept->size() > kKeptEntries ? kept->size() - kKeptEntries : 0;
    std::string text;
    for (size_t i = first; i < kept->size(); ++i) text += EncodeHistoryEntry((*kept)[i]) + '\n';
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileReplacing(file, {bytes, text.size()}, LinkPolicy::Replace,
                              NewFileAccess::Private);
}

}  // namespace tarsel::cli
