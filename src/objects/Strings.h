// Objects that carry text: character strings, names (which also hold variable
// values inside the variable lists) and tags.
#pragma once

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

class CCommandBase;
class CCommandList;

class CCharString final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::CharString;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    explicit CCharString(Text text = {}) : CBaseStackObject(kClassId), text_(std::move(text)) {}
    const Text& GetText() const { return text_; }
    // For a string that nothing else holds (see Changed in CommandTable.h).
    void Append(TextView text) { text_ += text; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    Text text_;
};

class CName final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Name;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CName() : CBaseStackObject(kClassId) {}
    CName(Text text, bool quoted)
        : CBaseStackObject(kClassId), text_(std::move(text)), quoted_(quoted) {}
    // A variable entry: always quoted.
    CName(Text text, CItem value)
        : CBaseStackObject(kClassId),
          text_(std::move(text)),
          value_(std::move(value)),
          quoted_(true) {}

    const Text& GetText() const { return text_; }
    // HashText of the text, worked out once.
    std::uint32_t GetTextHash() const {
        if (!textHash_) textHash_ = HashText(text_);
        return textHash_;
    }
    const CItem& GetValue() const { return value_; }
    bool IsQuoted() const { return quoted_; }
    // Gives a variable entry a new value; only for an entry no other handle shares.
    void SetValue(CItem value) { value_ = std::move(value); }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    friend class CCommandList;
    friend class CDocData;

    Text text_;
    CItem value_;
    bool quoted_ = false;
    // The command this name runs, remembered for the command table that answered (a
    // name's text never changes, so programs look each name up once).
    mutable std::uint32_t commandTable_ = 0;
    mutable const CCommandBase* command_ = nullptr;
    mutable std::uint32_t textHash_ = 0;
    // The variable entry this name found (null: none), remembered for the generation of
    // its text's entries it was looked up in (see CDocData::FindVariable).
    mutable std::uint64_t variablesState_ = 0;
    mutable const CName* variable_ = nullptr;
    // For a local variable's entry, the newest frame that made it or wrote down its old
    // value (see CDocData::OpenLocalFrame); 0 for every other name.
    std::uint64_t localFrame_ = 0;
};

class CTag final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Tag;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CTag() : CBaseStackObject(kClassId) {}
    // A tag never tags a tag: tagging a tag takes a clone of the inner tag's object.
    CTag(Text label, CItem object);

    const Text& GetLabel() const { return label_; }
    const CItem& GetObject() const { return object_; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;

private:
    Text label_;
    CItem object_;
};

// Parsers of the pieces the entry-line scanner hands over (quotes and colons included).
CItem ParseString(TextView piece);
CItem ParseName(TextView piece);
CItem ParseTag(TextView piece);

// Character classes of names.
bool IsLetter(char16_t c);
bool IsNameSpecial(char16_t c);
bool IsOperatorCharacter(char16_t c);
bool IsNameCharacter(char16_t c);

}  // namespace tarsel
