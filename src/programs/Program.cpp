#include "programs/Program.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "engine/Error.h"
#include "engine/StringTable.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "parser/Parser.h"
#include "platform/Platform.h"
#include "programs/Structures.h"

namespace tarsel {

// ---------------------------------------------------------------- program objects

Text FullPrecisionText(const CBaseStackObject& object) {
    FullPrecisionScope scope;
    return object.ToText(TextForm::Plain);
}

bool CBaseProgram::IsEqual(const CBaseStackObject& other) const {
    return IsProgramClass(other.GetClassId()) &&
           FullPrecisionText(other) == FullPrecisionText(*this);
}

const ClassRecord CProgram::kRecord{"CProgram", 1, false, &CreateEmpty<CProgram>};

void CProgram::Store(CArchiveWriter& archive) const {
    archive.WriteItemList(items_);
}

void CProgram::Load(CArchiveReader& archive, int) {
    archive.ReadItemList(items_);
    NestAround(items_);
}

CItem CProgram::Clone() const {
    return Make<CProgram>(items_);
}

Text CProgram::ToText(TextForm form) const {
    const bool hp48 = form == TextForm::Hp48;
    return (hp48 ? u"\\<<" : u"<<") + JoinItemTexts(items_, form) + (hp48 ? u" \\>>" : u" >>");
}

void CProgram::Run() const {
    RunItems(items_, plan_);
}

CItem ParseProgram(TextView text) {
    if (text.size() >= 2 && text.starts_with(u"<<")) {
        text.remove_prefix(2);
        if (text.size() >= 2 && text.ends_with(u">>")) text.remove_suffix(2);
    }
    CItemList items;
    ParseObjects(text, items);
    CItem program = Make<CProgram>(std::move(items));
    CheckNesting(program);
    return program;
}

// ---------------------------------------------------------------- evaluation

namespace {

// A variable's value that is a program, tagged or not, runs; any other value goes on the
// stack.
[[gnu::noinline]] void EvaluateValue(const CItem& value) {
    const auto* valueTag = As<CTag>(value);
    const CItem& inner = valueTag ? valueTag->GetObject() : value;
    if (const auto* program = As<CBaseProgram>(inner)) {
        const CItem keepAlive = value;  // the program may overwrite its variable
        ExecuteProgram(*program);
    } else {
        CurrentDoc().Push(value);
    }
}

// A name that is neither a command nor a variable goes on the stack quoted, under its tag
// when it came with one.
[[gnu::noinline]] void PushQuoted(const CName& name, const CTag* tag) {
    CItem quoted = CItem::QuotedName(name.GetText());
    CurrentDoc().Push(tag ? Make<CTag>(tag->GetLabel(), std::move(quoted)) : std::move(quoted));
}

// A name evaluated: its command runs; else its variable's value is evaluated, the usual
// plain value pushed here; else the name goes on the stack quoted. In line in the loop
// over a program's items.
[[gnu::always_inline]] inline void EvaluateName(const CName& name, const CTag* tag) {
    CDocData& doc = CurrentDoc();
    if (!name.IsQuoted()) {
        if (const CCommandBase* command = doc.Commands().Find(name)) return RunCommand(*command);
        if (const CItem& value = doc.FindVariable(name)) {
            if (!IsProgramClass(value->GetClassId()) && value->GetClassId() != ClassId::Tag)
                return doc.Push(value);
            return EvaluateValue(value);
        }
    }
    PushQuoted(name, tag);
}

// A tagged object: a tagged name is evaluated under its tag, a tagged structure runs, and
// anything else is a value.
[[gnu::noinline]] void EvaluateTagged(const CItem& item) {
    const auto& tag = static_cast<const CTag&>(*item);
    if (const auto* name = As<CName>(tag.GetObject())) return EvaluateName(*name, &tag);
    const CItem& object = tag.GetObject();
    if (object && IsStructureClass(object->GetClassId()))
        return ExecuteProgram(static_cast<const CBaseProgram&>(*object));
    CurrentDoc().Push(item);
}

// An item evaluated: a name as EvaluateName says (a quoted name is its own value, the same
// object on the stack); a structure runs; a tag as EvaluateTagged says; any other object
// is a value that goes on the stack as it is.
[[gnu::always_inline]] inline void EvaluateInLine(const CItem& item) {
    const ClassId id = item->GetClassId();
    if (id == ClassId::Name) {
        const auto& name = static_cast<const CName&>(*item);
        if (name.IsQuoted()) return CurrentDoc().Push(item);
        return EvaluateName(name, nullptr);
    }
    if (IsStructureClass(id)) return ExecuteProgram(static_cast<const CBaseProgram&>(*item));
    if (id == ClassId::Tag) return EvaluateTagged(item);
    CurrentDoc().Push(item);
}

}  // namespace

void EvaluateItem(const CItem& item) {
    EvaluateInLine(item);
}

void EvaluateItems(const CItemList& items) {
    for (const CItem& item : items) EvaluateInLine(item);
}

void ThrowUserAbort(const CBaseProgram& program) {
    throw xCommand(kErrUserAbort, program.GetLabel());
}

void ExecuteProgram(const CBaseProgram& program) {
    ExecuteAs(program, CurrentDoc().NestingDepth(), [&] { program.Run(); });
}

void ThrowUnderLabel(const xCommand& error, const CBaseProgram& program) {
    throw xCommand(error.GetErrorNumber(), program.GetLabel());
}

double PopStructureReal() {
    CDocData& doc = CurrentDoc();
    if (doc.Depth() == 0) throw xCommand(kErrTooFewArguments);
    const auto* real = As<CReal>(doc.Level(1));
    if (!real) throw xCommand(kErrBadArgumentType);
    const double value = real->Value();
    doc.Stack().DropLast();
    return value;
}

bool PopCondition() {
    return PopStructureReal() != 0.0;
}

void EvaluateTopOfStack() {
    // One name per thread, which remembers the command it finds in the command table.
    thread_local const CItem eval = Make<CName>(Text(u"eval"), false);
    EvaluateItem(eval);
}

// ---------------------------------------------------------------- structure assembly

const Text& KeywordText(int code) {
    return GetString(kTextKeywordIf + code - 1);
}

int KeywordCode(const CItem& item) {
    using namespace keyword;
    if (!item) return kNone;
    switch (item->GetClassId()) {
        case ClassId::Program:
            return kProgram;
        case ClassId::Tag:
            return static_cast<const CTag&>(*item).GetObject() ? kNone : kBareTag;
        case ClassId::Name: {
            const Text& text = static_cast<const CName&>(*item).GetText();
            for (int code = kIf; code <= kArrow; ++code)
                if (EqualsIgnoringAsciiCase(text, KeywordText(code))) return code;
            return kNone;
        }
        default:
            return kNone;
    }
}

namespace {

// The items after the scan position of AssembleStructures, nearest last, with the
// positions of the closers among them. Everything after an opener is final by the
// time the opener is examined, so only the nearest items ever change.
class FinishedItems {
public:
    explicit FinishedItems(size_t capacity) { items_.reserve(capacity); }

    bool IsEmpty() const { return items_.empty(); }

    void Push(CItem item, int code) {
        if (const std::optional<Closer> closer = CloserOf(code))
            closers_[static_cast<size_t>(*closer)].push_back(items_.size());
        items_.push_back(std::move(item));
    }

    // Position of the nearest item, and of the nearest closer of a group.
    std::optional<size_t> Nearest() const {
        return items_.empty() ? std::nullopt : std::optional(items_.size() - 1);
    }
    std::optional<size_t> NearestCloser(Closer closer) const {
        const std::vector<size_t>& positions = closers_[static_cast<size_t>(closer)];
        return positions.empty() ? std::nullopt : std::optional(positions.back());
    }

    // The opener, then every item from the nearest up to the one at `last`, taken out.
    std::vector<CItem> TakeRun(CItem opener, size_t last) {
        std::vector<CItem> run;
        run.reserve(items_.size() - last + 1);
        run.push_back(std::move(opener));
        for (size_t i = items_.size(); i-- > last;) run.push_back(std::move(items_[i]));
        items_.resize(last);
        for (std::vector<size_t>& positions : closers_)
            while (!positions.empty() && positions.back() >= last) positions.pop_back();
        return run;
    }

    // The items in their written order.
    CItemList InOrder() && {
        return CItemList(CItemList::Storage(std::make_move_iterator(items_.rbegin()),
                                            std::make_move_iterator(items_.rend())));
    }

private:
    std::vector<CItem> items_;
    std::array<std::vector<size_t>, 3> closers_;
};

CItem BuildTag(std::span<const CItem> items) {
    const auto& tag = static_cast<const CTag&>(*items[0]);
    return Make<CTag>(tag.GetLabel(), items[1]);
}

}  // namespace

void AssembleStructures(CItemList& items) {
    using namespace keyword;
    if (!items.IsEmpty() && KeywordCode(items[items.Count() - 1]) == kBareTag)
        throw xCommand(kErrInvalidSyntax);
    // Scanning backwards builds inner structures first: when an opener is examined,
    // every structure after it is already one object.
    FinishedItems after(items.Count());
    for (size_t i = items.Count(); i-- > 0;) {
        CItem item = std::move(items[i]);
        const int code = KeywordCode(item);
        std::optional<size_t> last;
        StructureBuilder build = nullptr;
        if (code == kBareTag) {
            last = after.Nearest();
            build = &BuildTag;
        } else if (const StructureKind* kind = StructureOpenedBy(code)) {
            last = after.NearestCloser(kind->closer);
            build = kind->build;
        }
        if (!last) {
            // An opener without its closer stays an ordinary name.
            after.Push(std::move(item), code);
            continue;
        }
        CItem structure = build(after.TakeRun(std::move(item), *last));
        CheckNesting(structure);
        const int structureCode = KeywordCode(structure);
        after.Push(std::move(structure), structureCode);
    }
    items = std::move(after).InOrder();
}

}  // namespace tarsel
