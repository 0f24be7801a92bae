// Command-line options of tarsel-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tarsel::cli {

struct Options {
    std::vector<std::string> evalTexts;  // -e/--eval, run in order
    bool plain = false;                  // write objects in plain form
    bool thousands = false;
    std::optional<char16_t> decimalSeparator;
    std::optional<char16_t> listSeparator;
    std::optional<char16_t> thousandsSeparator;
    std::optional<DateOrder> dateOrder;  // default: from the LC_TIME locale
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // not empty: the arguments were bad
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace tarsel::cli
