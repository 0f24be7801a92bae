/*
 * Builds, stores, prints and runs the do, while and counted loops, and the structure that binds
 * local variables. Each builder takes the keyword run with its opener and closer and cuts it into
 * item lists for a constructor. Do and while get their fields, record and copying from
 * CTestedLoop, so only their labels, text and Run are here. Each Run passes ClausesOnTheirOwn to
 * the loop templates of the header. Counted loops pop their bounds first and go through
 * CountPasses, which picks RunStart or RunFor by kind, while "->" pops one object per name and
 * hands them to RunWith.
 */
#include "programs/Loops.h"

#include <cmath>
#include <utility>

#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Structures.h"

namespace tarsel {

using namespace keyword;

namespace {

// Position of the one `separator` keyword between the opener and the closer; a run
// with none or with two is not a structure.
size_t SeparatorAt(std::span<const CItem> items, int separator) {
    // Zero means "none found", since position 0 holds the opener. For "do A B until C end", the
    // separator is at 3.
    size_t at = 0;
    for (size_t i = 1; i + 1 < items.size(); ++i) {
        if (KeywordCode(items[i]) != separator) continue;
        // A second separator in the same run is refused.
        if (at) throw xCommand(kErrInvalidSyntax);
        at = i;
    }
    if (!at) throw xCommand(kErrInvalidSyntax);
    return at;
}

}  // namespace

// ---------------------------------------------------------------- do and while

const ClassRecord CDoProgram::kRecord{"CDoProgram", 1, false, &CreateEmpty<CDoProgram>};

Text CDoProgram::GetLabel() const {
    return KeywordText(kDo);
}

// The text follows the written order, body before "until" and test after it, although the fields
// are kept test first.
Text CDoProgram::ToText(TextForm form) const {
    Text text = KeywordIn(kDo, form);
    text += DisplayLineBreak(form);
    text += JoinItemTexts(body_, form);
    text += ClauseSeparator(form);
    text += KeywordIn(kUntil, form);
    text += JoinItemTexts(test_, form);
    return text += u" " + KeywordIn(kEnd, form);
}

void CDoProgram::Run() const {
    Loop(ClausesOnTheirOwn{});
}

CItem BuildDo(std::span<const CItem> items) {
    // The test is passed first to match CTestedLoop(test, body). For "do A B until C end", the
    // body is [1,3) and the test is [4,5).
    const size_t until = SeparatorAt(items, kUntil);
    return Make<CDoProgram>(ItemsBetween(items, until + 1, items.size() - 1),
                            ItemsBetween(items, 1, until));
}

const ClassRecord CWhileProgram::kRecord{"CWhileProgram", 1, false, &CreateEmpty<CWhileProgram>};

Text CWhileProgram::GetLabel() const {
    return KeywordText(kWhile);
}

Text CWhileProgram::ToText(TextForm form) const {
    Text text = KeywordIn(kWhile, form);
    text += JoinItemTexts(test_, form);
    text += u" " + KeywordIn(kRepeat, form);
    text += DisplayLineBreak(form);
    text += JoinItemTexts(body_, form);
    text += ClauseSeparator(form);
    return text += KeywordIn(kEnd, form);
}

void CWhileProgram::Run() const {
    Loop(ClausesOnTheirOwn{});
}

CItem BuildWhile(std::span<const CItem> items) {
    const size_t repeat = SeparatorAt(items, kRepeat);
    // For "while A repeat B end", the test is [1,2) and the body is [3,4).
    return Make<CWhileProgram>(ItemsBetween(items, 1, repeat),
                               ItemsBetween(items, repeat + 1, items.size() - 1));
}

// ---------------------------------------------------------------- for and start

const ClassRecord CForProgram::kRecord{"CForProgram", 2, true, &CreateEmpty<CForProgram>};

CForProgram::CForProgram(Kind kind, bool hasStep, double step, Text name, CItemList body)
    : CBaseProgram(kClassId),
      kind_(kind),
      hasStep_(hasStep),
      step_(step),
      name_(std::move(name)),
      body_(std::move(body)) {
    NestAround(body_);
    // NameCounter needs kind_ and name_ already set, since Counter() is made from them.
    NameCounter();
}

void CForProgram::NameCounter() {
    counter_ = {};
    // The list is emptied first, so naming again after a Load leaves exactly one name, and none
    // for "start".
    if (kind_ != kStartKind) counter_.Append(Make<CName>(name_, false));
}

void CForProgram::Store(CArchiveWriter& archive) const {
    archive.WriteInt32(kind_);
    // The flag is kept as an int, and Load takes any nonzero value as true.
    archive.WriteInt32(hasStep_ ? 1 : 0);
    archive.WriteString(name_);
    archive.WriteDouble(step_);
    archive.WriteItemList(body_);
}

void CForProgram::Load(CArchiveReader& archive, int schema) {
    const std::int32_t kind = archive.ReadInt32();
    // A kind is checked before the cast, so kind_ only ever holds one of the two enumerators.
    if (kind != kForKind && kind != kStartKind) throw xArchive("a counted loop of unknown kind");
    kind_ = static_cast<Kind>(kind);
    hasStep_ = archive.ReadInt32() != 0;
    name_ = archive.ReadString();
    // The counter is remade as soon as the name is read, from the kind read just above.
    NameCounter();
    // Schema-1 records carry no step field, so the step defaults to 1 as in a loop built without
    // "step".
    step_ = schema >= 2 ? archive.ReadDouble() : 1.0;
    // Loops are only ever built with a step; one of 0 would never reach its end.
    if (step_ == 0.0) throw xArchive("a counted loop without a step");
    archive.ReadItemList(body_);
    NestAround(body_);
}

CItem CForProgram::Clone() const {
    return Make<CForProgram>(kind_, hasStep_, step_, name_, body_);
}

Text CForProgram::GetLabel() const {
    return KeywordText(kind_ == kStartKind ? kStart : kFor);
}

Text CForProgram::ToText(TextForm form) const {
    Text text =
        kind_ == kStartKind ? KeywordIn(kStart, form) : KeywordIn(kFor, form) + u" " + name_;
    text += DisplayLineBreak(form);
    text += JoinItemTexts(body_, form);
    // Without a step, the closer is "next"; with one, the step is printed after the body and the
    // closer is "step".
    if (hasStep_) text += u" " + FormatReal(step_, CurrentNumberFormat(), ElementForm(form));
    text += ClauseSeparator(form);
    return text += KeywordIn(hasStep_ ? kStep : kNext, form);
}

std::pair<double, double> PopLoopBounds() {
    // The depth is checked before popping, so neither bound is taken when one is missing. The end
    // lies on level 1 and is popped first.
    if (CurrentDoc().Depth() < 2) throw xCommand(kErrTooFewArguments);
    const double end = PopStructureReal();
    const double start = PopStructureReal();
    return {start, end};
}

void CForProgram::Run() const {
    const auto [start, end] = PopLoopBounds();
    Count(start, end, ClausesOnTheirOwn{});
}

void CForProgram::CountPasses(double start, double end, BodyRef body) const {
    if (kind_ == kStartKind) {
        RunStart(start, end, body);
    } else {
        RunFor(start, end, body);
    }
}

// The counter of a "start" loop belongs to the run, so a program that recurses
// through the same loop keeps each run's count apart.
void CForProgram::RunStart(double start, double end, BodyRef body) const {
    double counter = start;
    // The first pass runs before any range test, so "start" always runs at least once. With start
    // 5, end 1 and step 1, the body runs once, the counter becomes 6 and the loop stops.
    body();
    counter += step_;
    // The abort check comes only before the second and later passes.
    while (InRange(counter, end)) {
        ThrowIfAbortRequested(*this);
        body();
        counter += step_;
    }
}

void CForProgram::RunFor(double start, double end, BodyRef body) const {
    CDocData& doc = CurrentDoc();
    // The only binding the loop gives back when it ends is the one its counter hid.
    const CItem hidden = doc.FindLocal(name_);
    // Unlike "start", "for" tests before its first pass: 5 to 1 with step 1 runs no pass, although
    // the local is still bound and then released.
    doc.BindLocal(name_, CItem::Real(start));
    double counter = start;
    // The hash is computed once and reused by each IncrementLocal.
    const std::uint32_t hash = HashText(name_);
    while (InRange(counter, end)) {
        ThrowIfAbortRequested(*this);
        body();
        // The body may have stored into the counter: count on from what it holds now.
        const std::optional<double> next = doc.IncrementLocal(name_, hash, step_);
        // When IncrementLocal gives no value, the loop stops with a bad-argument-type error. With
        // bounds 1 to 3 and step 1, passes run at 1, 2 and 3, and 4 ends the loop.
        if (!next) throw xCommand(kErrBadArgumentType);
        counter = *next;
    }
    // The counter's own local goes; a local it hid takes back its value.
    if (hidden)
        doc.BindLocal(name_, hidden);
    else
        doc.UnbindLocal(name_);
}

CItem BuildFor(std::span<const CItem> items) {
    const size_t n = items.size();
    const bool hasStep = KeywordCode(items.back()) == kStep;
    const bool isStart = KeywordCode(items.front()) == kStart;
    // A "for" with no step needs at least its name, so "for next" is refused; "start next" is
    // accepted with an empty body.
    if (!hasStep && !isStart && n == 2) throw xCommand(kErrInvalidSyntax);
    // With a step, the value before "step" must also be present: at least "start s step" or "for i
    // s step".
    if (hasStep && n < (isStart ? 3u : 4u)) throw xCommand(kErrInvalidSyntax);
    double step = 1.0;
    if (hasStep) {
        // The step is the item just before "step"; it must be a real and must not be 0, or the
        // loop would never reach its end.
        const auto* value = As<CReal>(items[n - 2]);
        if (!value) throw xCommand(kErrBadArgumentType);
        if (value->Value() == 0.0) throw xCommand(kErrBadArgumentValue);
        step = value->Value();
    }
    Text name;
    if (!isStart) {
        const auto* counter = As<CName>(items[1]);
        if (!counter) throw xCommand(kErrInvalidSyntax);
        name = counter->GetText();
    }
    // For "for i A 2 step", n is 5: the body is [2,3) and the step is 2.
    const size_t bodyFirst = isStart ? 1 : 2;
    const size_t bodyEnd = hasStep ? n - 2 : n - 1;
    return Make<CForProgram>(isStart ? CForProgram::kStartKind : CForProgram::kForKind, hasStep,
                             step, std::move(name), ItemsBetween(items, bodyFirst, bodyEnd));
}

// ---------------------------------------------------------------- local variables

const ClassRecord CLocalProgram::kRecord{"CLocalProgram", 1, false, &CreateEmpty<CLocalProgram>};

CLocalProgram::CLocalProgram(CItemList names, CItem body)
    : CBaseProgram(kClassId), names_(std::move(names)), body_(std::move(body)) {
    NestAround(names_);
    NestAround(body_);
}

void CLocalProgram::Store(CArchiveWriter& archive) const {
    archive.WriteItemList(names_);
    archive.WriteItem(body_);
}

void CLocalProgram::Load(CArchiveReader& archive, int) {
    archive.ReadItemList(names_);
    // Only Load checks these; the constructor takes what it is given.
    if (!AllAre<CName>(names_)) throw xArchive("a local variable without a name");
    body_ = archive.ReadItem();
    if (!As<CProgram>(body_)) throw xArchive("local variables without a program");
    NestAround(names_);
    NestAround(body_);
}

CItem CLocalProgram::Clone() const {
    return Make<CLocalProgram>(names_, body_);
}

Text CLocalProgram::GetLabel() const {
    return KeywordText(kArrow);
}

Text CLocalProgram::ToText(TextForm form) const {
    Text text = KeywordIn(kArrow, form);
    text += JoinItemTexts(names_, form);
    return text += u" " + body_->ToText(ElementForm(form));
}

void CLocalProgram::Run() const {
    CDocData& doc = CurrentDoc();
    // The depth is checked against the number of names before any pop, so nothing is taken when
    // there are too few.
    if (doc.Depth() < names_.Count()) throw xCommand(kErrTooFewArguments);
    // RunWith binds the last name first, so it gets level 1. For "-> a b" with 1 on level 2 and 2
    // on level 1, b is bound to 2 and a to 1.
    const auto take = [&] { return doc.Pop(); };
    const auto body = [&] { ExecuteProgram(Body()); };
    RunWith(take, body);
}

CItem BuildLocal(std::span<const CItem> items) {
    // Every item between the opener and the last item is a name; the last item becomes the body
    // without a check here.
    CItemList names = ItemsBetween(items, 1, items.size() - 1);
    if (!AllAre<CName>(names)) throw xCommand(kErrInvalidSyntax);
    return Make<CLocalProgram>(std::move(names), items.back());
}

}  // namespace tarsel
