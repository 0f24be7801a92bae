// The command reference both front ends show, read from the command table.
#include <gtest/gtest.h>

#include "engine/CommandHelp.h"
#include "engine/CommandTable.h"

namespace tarsel {
namespace {

TEST(CommandHelpTest, EveryCommandHasACompleteEntry) {
    const auto& reference = CommandReference();
    // One reference entry for each registered command, no more and no fewer.
    ASSERT_EQ(reference.size(), CommandRegistry().size());
    for (const CommandHelp& help : reference) {
        EXPECT_FALSE(help.description.empty()) << help.name;
        EXPECT_FALSE(help.category.empty()) << help.name;
        EXPECT_FALSE(help.hp48Name.empty()) << help.name;
        // Lookup by an entry's own name must return that very entry in the reference, not an equal
        // copy.
        EXPECT_EQ(FindCommandHelp(help.name), &help) << help.name;
    }
}

TEST(CommandHelpTest, AnEntryNamesItsOverloadsLevelByLevel) {
    struct Case {
        const char* asked;
        std::vector<const char*> lines;
    };
    // Each expected line is searched for as a substring of the formatted help, so neither line
    // order nor unlisted lines are checked.
    const Case cases[] = {
        {"SQRT",
         {"sqrt - Square Root", "Category: General Calculation", "  1: real", "  1: complex",
          "HP48 name: SQRT"}},
        {"+", {"  2: real, 1: real", "  2: list, 1: any object", "Result: pushed on the stack"}},
        {"<=", {"Category: Logical", "HP48 name: \\<="}},
        {"drop", {"Arguments: none fixed", "Result: works on the stack"}},
    };
    for (const Case& c : cases) {
        const CommandHelp* help = FindCommandHelp(c.asked);
        ASSERT_NE(help, nullptr) << c.asked;
        const std::string text = FormatCommandHelp(*help);
        for (const char* line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << c.asked << ": " << line << "\n" << text;
    }
    // A near-miss name and the empty name both give null rather than the closest match.
    EXPECT_EQ(FindCommandHelp("sqrtx"), nullptr);
    EXPECT_EQ(FindCommandHelp(""), nullptr);
}

}  // namespace
}  // namespace tarsel
