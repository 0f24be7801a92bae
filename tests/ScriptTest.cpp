// Replays the script files of tests/scripts through the same path as tarsel-cli's
// non-interactive run, comparing standard output, standard error and exit status.
//
// A script is a sequence of cases separated by blank lines:
//   # comment
//   @ OPTION...      command-line options for the case (default: --plain); "display"
//                    asks for the display form instead of --plain
//   > TEXT           an entry line, run in order
//   = TEXT           an expected line of standard output (the stack, deepest first)
//   ! TEXT           an expected line of standard error
//   $ N              the expected exit status (default: 1 when an error line is
//                    expected, else 0)
// In every line, $DATA stands for tests/data and $TMP for a folder of the script's own,
// empty when its first case starts and shared by its cases (so that one case can read
// the files an earlier one wrote).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TemporaryFolder.h"
#include "cli/Options.h"
#include "cli/Session.h"

namespace {

namespace fs = std::filesystem;

struct ScriptCase {
    int line = 0;
    std::vector<std::string> arguments;
    bool display = false;
    std::vector<std::string> input;
    std::vector<std::string> output;
    std::vector<std::string> errors;
    std::optional<int> status;
};

std::vector<ScriptCase> ReadScript(const fs::path& path) {
    std::ifstream file(path);
    std::vector<ScriptCase> cases;
    ScriptCase current;
    bool open = false;
    int number = 0;
    const auto close = [&] {
        if (open) cases.push_back(std::move(current));
        current = {};
        open = false;
    };
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty()) {
            close();
            continue;
        }
        if (line[0] == '#') continue;
        if (!open) {
            current.line = number;
            open = true;
        }
        const std::string text = line.size() > 2 ? line.substr(2) : std::string{};
        switch (line[0]) {
            case '@': {
                std::istringstream words(text);
                for (std::string word; words >> word;) {
                    if (word == "display") {
                        current.display = true;
                    } else {
                        current.arguments.push_back(word);
                    }
                }
                break;
            }
            case '>':
                current.input.push_back(text);
                break;
            case '=':
                current.output.push_back(text);
                break;
            case '!':
                current.errors.push_back(text);
                break;
            case '$':
                current.status = std::stoi(text);
                break;
            default:
                ADD_FAILURE() << path << ":" << number << ": unknown line kind: " << line;
        }
    }
    close();
    return cases;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "    " + line + "\n";
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The script's cases with $DATA and $TMP filled in.
std::vector<ScriptCase> WithPlaces(std::vector<ScriptCase> cases, const std::string& temporary) {
    const std::string data = fs::path(TARSEL_SOURCE_DIR) / "tests" / "data";
    for (ScriptCase& script : cases) {
        for (auto* lines : {&script.arguments, &script.input, &script.output, &script.errors}) {
            for (std::string& line : *lines) {
                ReplaceAll(line, "$DATA", data);
                ReplaceAll(line, "$TMP", temporary);
            }
        }
    }
    return cases;
}

class ScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, Replays) {
    const fs::path path = fs::path(TARSEL_SCRIPT_DIR) / GetParam();
    const tarsel::testing::TemporaryFolder temporary;
    const auto cases = WithPlaces(ReadScript(path), temporary.Path().string());
    ASSERT_FALSE(cases.empty()) << path << " holds no case";
    for (const ScriptCase& script : cases) {
        std::vector<std::string> arguments{"--decimal-separator", ".", "--thousands-separator",
                                           ","};
        if (!script.display) arguments.push_back("--plain");
        arguments.insert(arguments.end(), script.arguments.begin(), script.arguments.end());
        const auto parsed = tarsel::cli::ParseOptions(arguments);
        ASSERT_TRUE(parsed.error.empty()) << path << ":" << script.line << ": " << parsed.error;
        std::ostringstream out, errors;
        const int status = tarsel::cli::RunBatch(parsed.options, script.input, out, errors);
        const std::string where = path.filename().string() + ":" + std::to_string(script.line);
        EXPECT_EQ(Lines(out.str()), script.output) << where << ": stack\n  expected:\n"
                                                   << Join(script.output) << "  actual:\n"
                                                   << out.str();
        EXPECT_EQ(Lines(errors.str()), script.errors) << where << ": errors\n  expected:\n"
                                                      << Join(script.errors) << "  actual:\n"
                                                      << errors.str();
        EXPECT_EQ(status, script.status.value_or(script.errors.empty() ? 0 : 1))
            << where << ": exit status";
    }
}

std::vector<std::string> ScriptFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TARSEL_SCRIPT_DIR))
        if (entry.path().extension() == ".tst") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, testing::ValuesIn(ScriptFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
