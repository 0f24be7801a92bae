#include "programs/Program.h"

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
}

CItem CProgram::Clone() const {
    return Make<CProgram>(items_);
}

Text CProgram::ToText(TextForm form) const {
    const bool hp48 = form == TextForm::Hp48;
    return (hp48 ? u"\\<<" : u"<<") + JoinItemTexts(items_, form) + (hp48 ? u" \\>>" : u" >>");
}

void CProgram::Run() const {
    EvaluateItems(items_);
}

CItem ParseProgram(TextView text) {
    if (text.size() >= 2 && text.starts_with(u"<<")) {
        text.remove_prefix(2);
        if (text.size() >= 2 && text.ends_with(u">>")) text.remove_suffix(2);
    }
    CItemList items;
    ParseObjects(text, items);
    return Make<CProgram>(std::move(items));
}

// ---------------------------------------------------------------- evaluation

void EvaluateItem(const CItem& item) {
    CDocData& doc = CurrentDoc();
    const auto* tag = As<CTag>(item);
    const CItem& target = tag ? tag->GetObject() : item;
    if (const auto* name = As<CName>(target)) {
        if (!name->IsQuoted()) {
            if (const CCommandBase* command = doc.Commands().Find(name->GetText())) {
                RunCommand(*command);
                return;
            }
            if (const CItem& value = doc.FindVariable(name->GetText())) {
                const auto* valueTag = As<CTag>(value);
                const CItem& inner = valueTag ? valueTag->GetObject() : value;
                if (const auto* program = As<CBaseProgram>(inner)) {
                    const CItem keepAlive = value;  // the program may overwrite its variable
                    ExecuteProgram(*program);
                } else {
                    doc.Push(value);
                }
                return;
            }
        }
        CItem quoted = CItem::QuotedName(name->GetText());
        doc.Push(tag ? Make<CTag>(tag->GetLabel(), std::move(quoted)) : std::move(quoted));
        return;
    }
    if (const auto* structure = As<CBaseProgram>(target); structure && !As<CProgram>(target)) {
        ExecuteProgram(*structure);
        return;
    }
    doc.Push(item);
}

void EvaluateItems(const CItemList& items) {
    for (const CItem& item : items) EvaluateItem(item);
}

void ExecuteProgram(const CBaseProgram& program) {
    if (GetPlatform().IsAbortRequested()) throw xCommand(kErrUserAbort, program.GetLabel());
    try {
        NestingGuard guard(CurrentDoc().NestingDepth());
        program.Run();
        CheckFloatingPointStatus();
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        if (!error.GetCommandName().empty()) throw;
        throw xCommand(error.GetErrorNumber(), program.GetLabel());
    }
}

bool PopCondition() {
    CDocData& doc = CurrentDoc();
    if (doc.Depth() == 0) throw xCommand(kErrTooFewArguments);
    const auto* real = As<CReal>(doc.Level(1));
    if (!real) throw xCommand(kErrBadArgumentType);
    const bool condition = real->Value() != 0.0;
    doc.Pop();
    return condition;
}

void EvaluateTopOfStack() {
    EvaluateItem(Make<CName>(Text(u"eval"), false));
}

// ---------------------------------------------------------------- structure assembly

const Text& KeywordText(int code) {
    return GetString(kTextKeywordIf + code - 1);
}

int KeywordCode(const CItem& item) {
    if (!item) return 0;
    switch (item->GetClassId()) {
        case ClassId::Program:
            return 16;
        case ClassId::Tag:
            return static_cast<const CTag&>(*item).GetObject() ? 0 : 17;
        case ClassId::Name: {
            const Text& text = static_cast<const CName&>(*item).GetText();
            if (text.size() > 5) return 0;
            for (int code = 1; code <= 15; ++code)
                if (EqualsIgnoringAsciiCase(text, KeywordText(code))) return code;
            return 0;
        }
        default:
            return 0;
    }
}

namespace {

// Closers that end the structure an opener starts; empty for codes that open nothing.
bool Closes(int opener, int code) {
    switch (opener) {
        case 1:
        case 9:
        case 11:
        case 14:
            return code == 4;
        case 5:
        case 8:
            return code == 6 || code == 7;
        case 15:
            return code == 16;
        default:
            return false;
    }
}

CItem BuildTag(std::span<const CItem> items) {
    const auto& tag = static_cast<const CTag&>(*items[0]);
    return Make<CTag>(tag.GetLabel(), items[1]);
}

}  // namespace

void AssembleStructures(CItemList& items) {
    if (!items.IsEmpty() && KeywordCode(items[items.Count() - 1]) == 17)
        throw xCommand(kErrInvalidSyntax);
    // Scanning backwards builds inner structures first. Once an opener has been built
    // (or found without its closer) nothing after it changes any more, so the scan can
    // go on from the new object instead of starting again at the end.
    for (size_t i = items.Count(); i-- > 0;) {
        const int code = KeywordCode(items[i]);
        size_t last = i;
        StructureBuilder build = nullptr;
        if (code == 17) {
            if (i + 1 >= items.Count()) continue;
            last = i + 1;
            build = &BuildTag;
        } else {
            build = BuilderFor(code);
            if (!build) continue;
            while (++last < items.Count() && !Closes(code, KeywordCode(items[last]))) {
            }
            if (last >= items.Count()) continue;
        }
        CItem structure = build(std::span<const CItem>(items.Items()).subspan(i, last - i + 1));
        items.RemoveRange(i + 1, last - i);
        items[i] = std::move(structure);
    }
}

}  // namespace tarsel
