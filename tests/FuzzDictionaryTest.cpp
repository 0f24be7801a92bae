// The fuzzer's dictionary of entry-line words keeps up with the command table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/CommandHelp.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

// The words of a libFuzzer dictionary: "quoted" lines, with \\, \" and \xNN escapes.
std::set<std::string> DictionaryWords(const std::string& file) {
    std::ifstream in(file);
    std::set<std::string> words;
    for (std::string line; std::getline(in, line);) {
        // Only lines that both start and end with a double quote are words; blank lines, comments
        // and any line beginning with something else are skipped, and a lone quote is too short to
        // count.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string word;
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            if (line[i] != '\\') {
                word += line[i];
            } else if (line[++i] == 'x') {
                word += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                word += line[i];
            }
        }
        words.insert(word);
    }
    return words;
}

TEST(FuzzDictionary, HoldsEveryCommandNameAndKeyword) {
    const std::set<std::string> words =
        DictionaryWords(TARSEL_SOURCE_DIR "/tests/fuzz/calculator.dict");
    // A missing or unreadable file gives an empty set, and this stops the test at once instead of
    // failing it once per command.
    ASSERT_GT(words.size(), 200u);
    for (const CommandHelp& command : CommandReference())
        EXPECT_TRUE(words.contains(command.name)) << command.name;
    // Keyword codes are walked as one contiguous range from kIf to kArrow.
    for (int code = keyword::kIf; code <= keyword::kArrow; ++code)
        EXPECT_TRUE(words.contains(ToUtf8(KeywordText(code)))) << ToUtf8(KeywordText(code));
}

}  // namespace
}  // namespace tarsel
