// msgbox, input and choose: what their dialogs are asked to show, and what the answers
// leave on the stack, through a platform that answers as a test tells it to.
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "objects/ObjectList.h"

namespace tarsel::testing {
namespace {

// What one dialog was asked to show.
struct Dialog {
    std::string kind{};                // "msgbox", "input" or "choose"
    std::string prompt{};              // the message of msgbox, the prompt of the others
    std::string text{};                // input: the text it opens with
    int number = 0;                    // input: the caret; choose: the preselected index
    std::vector<std::string> items{};  // choose
    friend bool operator==(const Dialog&, const Dialog&) = default;
};

void PrintTo(const Dialog& d, std::ostream* out) {
    *out << d.kind << " \"" << d.prompt << "\" \"" << d.text << "\" " << d.number << " {";
    for (const std::string& item : d.items) *out << " \"" << item << '"';
    *out << " }";
}

std::vector<std::string> Utf8(const std::vector<Text>& texts) {
    std::vector<std::string> out;
    for (const Text& text : texts) out.push_back(ToUtf8(text));
    return out;
}

// Answers every dialog with `typed` or `chosen` (nothing cancels) and records it.
class AnsweringPlatform : public Platform {
public:
    void MessageBox(const Text& text) override { shown.push_back({"msgbox", ToUtf8(text)}); }
    std::optional<Text> Input(const Text& prompt, const Text& text, int caret) override {
        shown.push_back({"input", ToUtf8(prompt), ToUtf8(text), caret});
        if (!typed) return std::nullopt;
        return FromUtf8(*typed);
    }
    std::optional<int> Choose(const Text& prompt, const std::vector<Text>& items,
                              int preselected) override {
        shown.push_back({"choose", ToUtf8(prompt), {}, preselected, Utf8(items)});
        return chosen;
    }

    std::optional<std::string> typed;
    std::optional<int> chosen;
    std::vector<Dialog> shown;
};

class InteractionTest : public CalculatorTest {
protected:
    AnsweringPlatform platform;
    PlatformScope scope{platform};
};

struct AnswerCase {
    std::string line;
    std::optional<std::string> typed;
    std::optional<int> chosen;
    Dialog dialog;
    std::string stack;
};

constexpr std::nullopt_t kCancel = std::nullopt;

TEST_F(InteractionTest, DialogsShowTheirArgumentsAndTheAnswersReachTheStack) {
    const std::vector<AnswerCase> cases = {
        {"1 \"Hello\" msgbox", kCancel, kCancel, {"msgbox", "Hello"}, "1"},
        // input S S: the caret at the end; OK takes the edited text, cancel the first one.
        {R"("Name?" "abc" input)", "abcxyz", kCancel, {"input", "Name?", "abc", 0}, R"("abcxyz")"},
        {R"("Name?" "abc" input)", kCancel, kCancel, {"input", "Name?", "abc", 0}, R"("abc")"},
        {R"("Name?" "abc" input)", "", kCancel, {"input", "Name?", "abc", 0}, R"("")"},
        // input S L: strings set the text, the last winning; reals the caret, as |x| cut
        // toward zero; other objects count for nothing.
        {R"("Name?" { "abc" 2 } input)",
         kCancel,
         kCancel,
         {"input", "Name?", "abc", 2},
         R"("abc")"},
        {R"("" { "a" 3 "b" -2.7 } input)", "t", kCancel, {"input", "", "b", 2}, R"("t")"},
        {R"("p" { 'x' (1,2) { "in" } #5h [1] } input)",
         kCancel,
         kCancel,
         {"input", "p", "", 0},
         R"("")"},
        {R"("p" { } input)", "typed", kCancel, {"input", "p", "", 0}, R"("typed")"},
        {R"("p" { 0.9 } input)", kCancel, kCancel, {"input", "p", "", 0}, R"("")"},
        {R"("p" { -1e300 } input)", kCancel, kCancel, {"input", "p", "", INT_MAX}, R"("")"},
        // choose: strings show their content, other objects their plain text; a pair shows
        // its first element and answers its second.
        {R"("Pick" { 1 2 3 } 2 choose)",
         kCancel,
         1,
         {"choose", "Pick", "", 1, {"1", "2", "3"}},
         "2 1"},
        {R"("Pick" { { "one" 1 } { "two" 2 } } 1 choose)",
         kCancel,
         1,
         {"choose", "Pick", "", 0, {"one", "two"}},
         "2 1"},
        {R"("Pick" { { "one" 1 } { "two" 2 } } 1 choose)",
         kCancel,
         kCancel,
         {"choose", "Pick", "", 0, {"one", "two"}},
         "0"},
        {R"("P" { "s" 'n' [1 2] << 1 + >> { { 1 2 } "r" } { "l" { 3 } } } 0 choose)",
         kCancel,
         4,
         {"choose", "P", "", -1, {"s", "'n'", "[1 2]", "<< 1 + >>", "{ 1 2 }", "l"}},
         R"("r" 1)"},
        {R"("P" { "s" { "l" { 3 } } } 0 choose)",
         kCancel,
         1,
         {"choose", "P", "", -1, {"s", "l"}},
         "{ 3 } 1"},
        {R"("P" { } 1 choose)", kCancel, kCancel, {"choose", "P", "", -1, {}}, "0"},
        // An index outside the list is no choice, whatever the front end answers.
        {R"("P" { 7 } 1 choose)", kCancel, 1, {"choose", "P", "", 0, {"7"}}, "0"},
        {R"("P" { 7 } 1 choose)", kCancel, -1, {"choose", "P", "", 0, {"7"}}, "0"},
    };
    for (const AnswerCase& c : cases) {
        Run("clear");
        platform.shown.clear();
        platform.typed = c.typed;
        platform.chosen = c.chosen;
        EXPECT_EQ(Run(c.line), "") << c.line;
        EXPECT_EQ(platform.shown, std::vector<Dialog>{c.dialog}) << c.line;
        EXPECT_EQ(StackText(), c.stack) << c.line;
    }
}

TEST_F(InteractionTest, ThePositionChosenFirstCountsFromOneAndIsCutTowardZero) {
    const double nan = std::nan("");
    const std::vector<std::pair<double, int>> cases = {
        {1, 0},   {3, 2},  {2.9, 1},  {0.9, -1},   {0, -1},
        {-1, -1}, {4, -1}, {nan, -1}, {1e300, -1}, {-1e300, -1},
    };
    for (const auto& [position, preselected] : cases) {
        Run("clear \"P\" { 10 20 30 }");
        doc.Push(CItem::Real(position));
        platform.shown.clear();
        EXPECT_EQ(Run("choose"), "") << position;
        ASSERT_EQ(platform.shown.size(), 1u) << position;
        EXPECT_EQ(platform.shown.front().number, preselected) << position;
    }
}

TEST_F(InteractionTest, ACaretThatIsNotANumberPutsTheCaretAtTheEnd) {
    Run("\"p\" { \"abc\" 2 }");
    doc.Push(CItem::Real(std::nan("")));
    Run("+ input");
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown.front(), (Dialog{"input", "p", "abc", 0}));
}

TEST_F(InteractionTest, RefusedArgumentsShowNoDialogAndLeaveTheStack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // A list element of choose that is a list must be a pair.
        {R"("Pick" { { "one" 1 2 } } 1 choose)", "CHOOSE error:  Bad argument value."},
        {R"("P" { 1 { } } 1 choose)", "CHOOSE error:  Bad argument value."},
        {R"("P" { "a" { "b" } } 1 choose)", "CHOOSE error:  Bad argument value."},
        {"1 msgbox", "MSGBOX error:  Bad argument type."},
        {"'x' msgbox", "MSGBOX error:  Bad argument type."},
        {R"("a" 1 input)", "INPUT error:  Bad argument type."},
        {R"(1 "a" input)", "INPUT error:  Bad argument type."},
        {R"("a" input)", "INPUT error:  Bad argument type."},
        {R"('p' { "a" } input)", "INPUT error:  Bad argument type."},
        {R"("a" { } "b" choose)", "CHOOSE error:  Bad argument type."},
        {R"("a" "b" 1 choose)", "CHOOSE error:  Bad argument type."},
        {R"({ } { 1 } 1 choose)", "CHOOSE error:  Bad argument type."},
        {R"({ 1 } 1 choose)", "CHOOSE error:  Bad argument type."},
    };
    platform.chosen = 0;
    for (const auto& [line, error] : cases) {
        Run("clear 5");
        platform.shown.clear();
        EXPECT_EQ(Run(line), error) << line;
        EXPECT_TRUE(platform.shown.empty()) << line;
        EXPECT_EQ(StackText(), "5") << line;
    }
    Run("clear");
    EXPECT_EQ(Run("msgbox"), "MSGBOX error:  Too few arguments");
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(InteractionTest, TheChosenObjectIsACopy) {
    platform.chosen = 0;
    ASSERT_EQ(Run(R"({ { "a" [1 2] } } dup "P" swap 1 choose)"), "");
    ASSERT_EQ(StackText(), R"({ { "a" [1 2] } } [1 2] 1)");
    const auto& list = static_cast<const CObjectList&>(*doc.Stack()[0]);
    const auto& pair = static_cast<const CObjectList&>(*list.Items()[0]);
    EXPECT_FALSE(doc.Stack()[1].SameObject(pair.Items()[1]));
}

TEST_F(InteractionTest, ProgramsAskAndUseTheAnswers) {
    platform.typed = "42";
    platform.chosen = 1;
    EXPECT_EQ(Run(R"(<< "n?" "" input "P" { 10 20 } 1 choose drop >> eval)"), "");
    EXPECT_EQ(StackText(), R"("42" 20)");
    EXPECT_EQ(platform.shown.size(), 2u);
}

// Without a front end nobody can answer: every question takes its default answer.
TEST_F(CalculatorTest, WithoutAFrontEndQuestionsTakeTheirDefaults) {
    EXPECT_EQ(Run(R"("m" msgbox "p" { "abc" 2 } input "P" { 1 { "b" 'x' } } 2 choose)"), "");
    EXPECT_EQ(StackText(), R"("abc" 'x' 1)");
    EXPECT_EQ(Run(R"("P" { 1 2 } 0 choose "P" { 1 2 } 3 choose)"), "");
    EXPECT_EQ(StackText(), R"("abc" 'x' 1 0 0)");
}

}  // namespace
}  // namespace tarsel::testing
