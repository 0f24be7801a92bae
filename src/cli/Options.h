// Command-line options of tarsel-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tarsel::cli {

// A file run as an entry line before the -e lines.
struct Import {
    enum class Kind { Text, Hp48 };
    Kind kind = Kind::Text;
    std::string path;
};

struct Options {
    std::vector<std::string> evalTexts;         // -e/--eval, run in order
    std::optional<std::string> openPath;        // --open: the document to start from
    std::vector<Import> imports;                // --import, --import-hp48, in order
    std::optional<std::string> exportPath;      // --export: text export at the end
    std::optional<std::string> exportHp48Path;  // --export-hp48: the folder
    std::optional<std::string> savePath;        // --save: the document at the end
    bool session = true;                        // interactively: the continuous memory
    bool plain = false;                         // write objects in plain form
    bool thousands = false;
    std::optional<char16_t> decimalSeparator;
    std::optional<char16_t> listSeparator;
    std::optional<char16_t> thousandsSeparator;
    std::optional<DateOrder> dateOrder;        // default: from the LC_TIME locale
    std::optional<std::uint64_t> memoryLimit;  // --memory-limit, in bytes
    bool help = false;
    bool version = false;
    std::optional<std::string> helpCommand;  // --help-command: the command to explain
};

struct ParseResult {
    Options options;
    std::string error;  // not empty: the arguments were bad
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace tarsel::cli
