/*
 * Builds a table from the embedded string resource on the first lookup. Each line of the resource
 * holds a number, a tab and the escaped text. The table is sorted by number so that GetString
 * finds an entry by binary search, and StringLine cuts one line out of an entry's text.
 */
#include "engine/StringTable.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "resources/Resources.h"

namespace tarsel {
namespace {

// The text of an entry, its escapes resolved. Most texts are plain ASCII, which is widened
// as it is; the others are decoded from UTF-8.
Text Unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash makes the next character literal, except that a backslash followed by n
        // becomes a newline, so the raw text a\tb gives atb. A backslash at the very end stays as
        // it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            out.push_back(next == 'n' ? '\n' : next);
        } else {
            out.push_back(raw[i]);
        }
    }
    // Pure ASCII bytes are widened one byte per character; any byte of 0x80 or above sends the
    // whole text through UTF-8 decoding.
    const bool ascii = std::all_of(out.begin(), out.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? Text(out.begin(), out.end()) : FromUtf8(out);
}

struct Entry {
    int number;
    Text text;
};

// The entries ordered by number; of two with the same number, the first in the table.
std::vector<Entry> LoadTable() {
    std::vector<Entry> table;
    std::string_view data = StringTableResource();
    table.reserve(static_cast<size_t>(std::count(data.begin(), data.end(), '\n')) + 1);
    while (!data.empty()) {
        const size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        int number = 0;
        // A line whose part before the tab does not begin with a decimal number is skipped, as are
        // comment lines, blank lines and lines without a tab.
        if (std::from_chars(line.data(), line.data() + tab, number).ec != std::errc{}) continue;
        table.push_back({number, Unescape(line.substr(tab + 1))});
    }
    // Stable sorting keeps entries with the same number in table order, so lower_bound in
    // GetString lands on the first of them.
    std::stable_sort(table.begin(), table.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return table;
}

}  // namespace

const Text& GetString(int number) {
    // Built once, on the first call. A missing number gets a reference to the static empty text,
    // so every returned reference lives as long as the program.
    static const std::vector<Entry> table = LoadTable();
    static const Text none;
    const auto found =
        std::lower_bound(table.begin(), table.end(), number,
                         [](const Entry& entry, int wanted) { return entry.number < wanted; });
    return found == table.end() || found->number != number ? none : found->text;
}

Text StringLine(int number, size_t line) {
    TextView text = GetString(number);
    for (size_t i = 0; i < line; ++i) {
        const size_t nl = text.find(u'\n');
        if (nl == TextView::npos) return {};
        text.remove_prefix(nl + 1);
    }
    return Text(text.substr(0, text.find(u'\n')));
}

}  // namespace tarsel
