// Commands by which a running program talks to the user: a message, a line of text to
// edit, a choice from a list. The front end's platform shows the dialogs and the program
// waits for the answer; a question the user cancels still gives the program an answer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "commands/Families.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"

namespace tarsel {
namespace {

constexpr int kCaretAtEnd = 0;
constexpr int kNothingSelected = -1;

// `x` cut toward zero and limited to what an int holds, NaN counting as 0: a number that
// places the caret or the first selection is never an error, at worst it places nothing.
int SaturatedInt(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(std::trunc(x), double{INT_MIN}, double{INT_MAX}));
}

CItem ShowMessage(const CCharString& text) {
    GetPlatform().MessageBox(text.GetText());
    return {};
}

// Closing the dialog without OK keeps the text it opened with.
CItem AskText(const Text& prompt, const Text& text, int caret) {
    std::optional<Text> answer = GetPlatform().Input(prompt, text, caret);
    return Make<CCharString>(answer ? std::move(*answer) : text);
}

CItem InputText(const CCharString& prompt, const CCharString& text) {
    return AskText(prompt.GetText(), text.GetText(), kCaretAtEnd);
}

// The list says what the dialog opens with: strings the text, reals the caret position,
// the last of each kind winning; anything else is no concern of the dialog.
CItem InputWithSettings(const CCharString& prompt, const CObjectList& settings) {
    Text text;
    int caret = kCaretAtEnd;
    for (const CItem& item : settings.Items()) {
        if (const auto* string = As<CCharString>(item)) {
            text = string->GetText();
        } else if (const auto* real = As<CReal>(item)) {
            caret = SaturatedInt(std::fabs(real->Value()));
        }
    }
    return AskText(prompt.GetText(), text, caret);
}

// One entry of the choice list: what the user sees and what the program gets.
struct Choice {
    Text shown;
    CItem result;
};

// Strings show their content, without quotes; anything else shows as it would be typed.
Text ShownText(const CBaseStackObject& object) {
    if (const auto* string = As<CCharString>(&object)) return string->GetText();
    return object.ToText(TextForm::Plain);
}

// A two-element list shows its first element and answers its second; any other element
// shows and answers itself.
Choice ChoiceOf(const CItem& element) {
    const auto* pair = As<CObjectList>(element);
    if (!pair) return {ShownText(*element), element};
    if (pair->Items().Count() != 2) throw xCommand(kErrBadArgumentValue);
    return {ShownText(*pair->Items()[0]), pair->Items()[1]};
}

// The 1-based `position` as an index into `count` choices; none when outside them.
int PreselectedIndex(const CReal& position, size_t count) {
    const int first = SaturatedInt(position.Value());
    return first >= 1 && static_cast<size_t>(first) <= count ? first - 1 : kNothingSelected;
}

// OK with a choice pushes a copy of what it answers, then 1; anything else only 0.
CItem ChooseFromList(const CCharString& prompt, const CObjectList& list, const CReal& first) {
    // Every element is checked before the user is asked anything.
    std::vector<Choice> choices;
    choices.reserve(list.Items().Count());
    for (const CItem& element : list.Items()) choices.push_back(ChoiceOf(element));

    std::vector<Text> shown;
    shown.reserve(choices.size());
    for (const Choice& choice : choices) shown.push_back(choice.shown);
    const std::optional<int> chosen =
        GetPlatform().Choose(prompt.GetText(), shown, PreselectedIndex(first, choices.size()));
    if (!chosen || *chosen < 0 || static_cast<size_t>(*chosen) >= choices.size())
        return CItem::Real(0);
    CurrentDoc().Push(choices[static_cast<size_t>(*chosen)].result->Clone());
    return CItem::Real(1);
}

constexpr CommandImpl kCommands[] = {
    Def<&ShowMessage>("msgbox"),
    Def<&InputText>("input"),
    Def<&InputWithSettings>("input"),
    Def<&ChooseFromList>("choose"),
};

}  // namespace

std::span<const CommandImpl> InteractionCommands() {
    return kCommands;
}

}  // namespace tarsel
