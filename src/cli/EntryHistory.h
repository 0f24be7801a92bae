// The entry history kept between runs: the file "history" in the state folder, one entry a
// line, oldest first (within an entry a line feed is written "\n" and a backslash "\\").
// Each session appends the lines typed in it when it ends, under a lock (history.lock
// beside it), so that two calculators at once lose none of each other's lines.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::cli {

// How many entries are kept, in the file and for Up and Down.
inline constexpr size_t kKeptEntries = 1000;

std::string EncodeHistoryEntry(std::string_view entry);
std::string DecodeHistoryEntry(std::string_view line);

// The last kKeptEntries entries of `file`, oldest first: none when there is no such file,
// nothing when it is there but cannot be read.
std::optional<std::vector<std::string>> ReadHistory(const std::filesystem::path& file);

// Appends `entries` to `file` and keeps only its last kKeptEntries. The file is replaced in
// one rename, private to the user when it is new, as is its folder. Answers false when it could not
// be read or written; it is then as it was.
bool AppendHistory(const std::filesystem::path& file, std::span<const std::string> entries);

}  // namespace tarsel::cli
