#include "engine/StringTable.h"

#include <charconv>
#include <string_view>
#include <unordered_map>

#include "resources/Resources.h"

namespace tarsel {
namespace {

Text Unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            out.push_back(next == 'n' ? '\n' : next);
        } else {
            out.push_back(raw[i]);
        }
    }
    return FromUtf8(out);
}

std::unordered_map<int, Text> LoadTable() {
    std::unordered_map<int, Text> table;
    std::string_view data = StringTableResource();
    while (!data.empty()) {
        const size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        int number = 0;
        if (std::from_chars(line.data(), line.data() + tab, number).ec != std::errc{}) continue;
        table.emplace(number, Unescape(line.substr(tab + 1)));
    }
    return table;
}

}  // namespace

const Text& GetString(int number) {
    static const std::unordered_map<int, Text> table = LoadTable();
    static const Text none;
    const auto found = table.find(number);
    return found == table.end() ? none : found->second;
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
