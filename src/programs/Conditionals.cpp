/*
 * Builds, stores, prints and runs the "if"/"iferr" structure and the case structure. BuildIf cuts
 * a keyword run into condition, then and else item lists, which the constructor takes and passes
 * to NestAround. Store and Load write and read the same fields in the same order, with the kind
 * first for CIfProgram. Plain "if" runs through Branch with each clause run on its own. "iferr"
 * runs its condition under a trap and picks a branch by whether an error was thrown, while case
 * runs each clause's condition in turn and stops at the first that holds.
 */
#include "programs/Conditionals.h"

#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "programs/Structures.h"

namespace tarsel {

using namespace keyword;

// ---------------------------------------------------------------- CIfProgram

const ClassRecord CIfProgram::kRecord{"CIfProgram", 1, false, &CreateEmpty<CIfProgram>};

CIfProgram::CIfProgram(std::int32_t kind, CItemList condition, CItemList thenBranch,
                       CItemList elseBranch)
    : CBaseProgram(kClassId),
      kind_(kind),
      condition_(std::move(condition)),
      then_(std::move(thenBranch)),
      else_(std::move(elseBranch)) {
    for (const CItemList* clause : {&condition_, &then_, &else_}) NestAround(*clause);
}

void CIfProgram::Store(CArchiveWriter& archive) const {
    archive.WriteInt32(kind_);
    // Load reads these back in the same order: kind, then condition, then, else.
    for (const CItemList* clause : {&condition_, &then_, &else_}) archive.WriteItemList(*clause);
}

void CIfProgram::Load(CArchiveReader& archive, int) {
    kind_ = archive.ReadInt32();
    for (CItemList* clause : {&condition_, &then_, &else_}) {
        archive.ReadItemList(*clause);
        NestAround(*clause);
    }
}

CItem CIfProgram::Clone() const {
    // The copy goes through the constructor, so NestAround runs for its lists as it does for a
    // newly built structure.
    return Make<CIfProgram>(kind_, condition_, then_, else_);
}

Text CIfProgram::GetLabel() const {
    switch (kind_) {
        case kIfKind:
            return KeywordText(kIf);
        case kIfErrKind:
            return KeywordText(kIfErr);
        // A kind that is neither gets no label, and ToText likewise prints no opener for it.
        default:
            return {};
    }
}

Text CIfProgram::ToText(TextForm form) const {
    Text text = kind_ == kIfKind || kind_ == kIfErrKind
                    ? KeywordIn(kind_ == kIfErrKind ? kIfErr : kIf, form)
                    : Text{};
    text += JoinItemTexts(condition_, form);
    text += u" " + KeywordIn(kThen, form);
    text += DisplayLineBreak(form);
    text += JoinItemTexts(then_, form);
    // BuildIf gives an empty else list when no "else" was written, so the else part is printed
    // only when it holds items.
    if (!else_.IsEmpty()) {
        text += ClauseSeparator(form);
        text += KeywordIn(kElse, form);
        text += DisplayLineBreak(form);
        text += JoinItemTexts(else_, form);
    }
    text += ClauseSeparator(form);
    return text += KeywordIn(kEnd, form);
}

void CIfProgram::Run() const {
    if (kind_ != kIfErrKind) return Branch(ClausesOnTheirOwn{});
    bool trapped = false;
    try {
        EvaluateItems(condition_);
        // The status check sits inside the try, so an xCommand it throws is trapped like one
        // thrown by the condition's items.
        CheckFloatingPointStatus();
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        // Nothing keeps a program from going on when the user asked it to stop.
        if (error.GetErrorNumber() == kErrUserAbort) throw;
        // Every other error, and a raised flag, only marks the trap; the flags have already been
        // cleared, so a later check does not see them again.
        trapped = true;
    }
    // The chosen branch runs outside the try, so an error inside "then" or "else" is not trapped
    // here.
    EvaluateItems(trapped ? then_ : else_);
}

CItem BuildIf(std::span<const CItem> items) {
    const std::int32_t kind =
        KeywordCode(items.front()) == kIfErr ? CIfProgram::kIfErrKind : CIfProgram::kIfKind;
    // Zero means "not seen", which works because position 0 always holds the opener.
    size_t thenAt = 0;
    size_t elseAt = 0;
    // The scan skips the opener and the closer. For "if A then B else C end", thenAt is 2, elseAt
    // is 4 and endAt is 6, giving condition [1,2), then [3,4) and else [5,6).
    for (size_t i = 1; i + 1 < items.size(); ++i) {
        switch (KeywordCode(items[i])) {
            case kThen:
                if (thenAt) throw xCommand(kErrInvalidSyntax);
                thenAt = i;
                break;
            case kElse:
                // "else" is refused before any "then" and a second time.
                if (!thenAt || elseAt) throw xCommand(kErrInvalidSyntax);
                elseAt = i;
                break;
            default:
                break;
        }
    }
    if (!thenAt) throw xCommand(kErrInvalidSyntax);
    const size_t endAt = items.size() - 1;
    const size_t thenEnd = elseAt ? elseAt : endAt;
    return Make<CIfProgram>(kind, ItemsBetween(items, 1, thenAt),
                            ItemsBetween(items, thenAt + 1, thenEnd),
                            elseAt ? ItemsBetween(items, elseAt + 1, endAt) : CItemList{});
}

// ---------------------------------------------------------------- CCaseProgram

const ClassRecord CCaseProgram::kRecord{"CCaseProgram", 1, false, &CreateEmpty<CCaseProgram>};

CCaseProgram::CCaseProgram(CItemList clauses, CItemList defaultItems)
    : CBaseProgram(kClassId), clauses_(std::move(clauses)), default_(std::move(defaultItems)) {
    NestAround(clauses_);
    NestAround(default_);
}

void CCaseProgram::Store(CArchiveWriter& archive) const {
    archive.WriteItemList(clauses_);
    archive.WriteItemList(default_);
}

void CCaseProgram::Load(CArchiveReader& archive, int) {
    archive.ReadItemList(clauses_);
    // Only Load checks the clauses; the constructor takes whatever list it is given.
    if (!AllAre<CIfProgram>(clauses_)) throw xArchive("a case clause is not a conditional");
    archive.ReadItemList(default_);
    NestAround(clauses_);
    NestAround(default_);
}

CItem CCaseProgram::Clone() const {
    return Make<CCaseProgram>(clauses_, default_);
}

Text CCaseProgram::GetLabel() const {
    return KeywordText(kCase);
}

Text CCaseProgram::ToText(TextForm form) const {
    Text text = KeywordIn(kCase, form);
    text += JoinItemTexts(clauses_, form);
    text += JoinItemTexts(default_, form);
    text += ClauseSeparator(form);
    return text += KeywordIn(kEnd, form);
}

void CCaseProgram::Run() const {
    for (const CItem& item : clauses_) {
        const auto* clause = As<CIfProgram>(item);
        // Run checks each clause again because the constructor does not refuse other items.
        if (!clause) throw xCommand(kErrBadArgumentType);
        EvaluateItems(clause->Condition());
        // The first clause whose condition holds runs its branch and ends the structure. If the
        // second of three holds, the third condition is never evaluated and the default does not
        // run.
        if (PopCondition()) {
            EvaluateItems(clause->ThenBranch());
            return;
        }
    }
    // This is reached only when no condition holds, which includes an empty clause list.
    EvaluateItems(default_);
}

}  // namespace tarsel
