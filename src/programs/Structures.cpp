/*
 * Maps keyword codes to the structures they open and to the closer groups that end them, copies
 * the items of a keyword run, and supplies the keyword and separator texts that structure classes
 * write. The kStructures table pairs each opener with its closer group and its builder;
 * StructureOpenedBy searches it in order, while CloserOf groups closers in a switch.
 */
#include "programs/Structures.h"

#include "programs/Conditionals.h"
#include "programs/Loops.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

using namespace keyword;

// kIf and kIfErr share BuildIf, and kFor and kStart share BuildFor, so those builders must tell
// the openers apart from the items they get. Each opener appears once, so the first match found is
// the only one.
constexpr StructureKind kStructures[] = {
    {kIf, Closer::End, &BuildIf},           {kIfErr, Closer::End, &BuildIf},
    {kWhile, Closer::End, &BuildWhile},     {kDo, Closer::End, &BuildDo},
    {kFor, Closer::NextOrStep, &BuildFor},  {kStart, Closer::NextOrStep, &BuildFor},
    {kArrow, Closer::Program, &BuildLocal},
};

}  // namespace

const StructureKind* StructureOpenedBy(int code) {
    for (const StructureKind& kind : kStructures)
        if (kind.opener == code) return &kind;
    return nullptr;
}

// kNext and kStep both give NextOrStep; any other code, kArrow and kIf among them, ends no
// structure.
std::optional<Closer> CloserOf(int code) {
    switch (code) {
        case kEnd:
            return Closer::End;
        case kNext:
        case kStep:
            return Closer::NextOrStep;
        case kProgram:
            return Closer::Program;
        default:
            return std::nullopt;
    }
}

// Needs first <= last <= items.size(); for example first 1 and last 4 give the items at 1, 2 and
// 3.
CItemList ItemsBetween(std::span<const CItem> items, size_t first, size_t last) {
    return CItemList(CItemList::Storage(items.begin() + first, items.begin() + last));
}

Text KeywordIn(int code, TextForm form) {
    if (form != TextForm::Hp48) return KeywordText(code);
    // In HP48 form "->" is written as "\->" and every other keyword in upper-case ASCII.
    return code == kArrow ? Text(u"\\->") : ToUpperAscii(KeywordText(code));
}

TextView ClauseSeparator(TextForm form) {
    return form == TextForm::Display ? u"\n" : u" ";
}

TextView DisplayLineBreak(TextForm form) {
    return form == TextForm::Display ? u"\n" : u"";
}

}  // namespace tarsel
