/*
 * Implements the three text-carrying stack objects (character strings, names and tags) and the
 * parsers for the pieces the entry-line scanner cuts out for them. Store and Load of each class
 * write and read the same fields in the same order, so the two must change together. Strings and
 * names order by raw UTF-16 code units, and a tag's constructor and Load both unwrap an inner tag
 * before keeping its object.
 */
#include "objects/Strings.h"

#include <algorithm>

#include "engine/CommandTable.h"
#include "engine/Error.h"
#include "objects/Locale.h"
#include "platform/Platform.h"

namespace tarsel {
namespace {

// Compares code unit by code unit, not by locale: "Z" (0x5A) sorts before "a" (0x61), and a prefix
// sorts before any longer text starting with it.
bool TextLess(TextView a, TextView b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// ---------------------------------------------------------------- CCharString

const ClassRecord CCharString::kRecord{"CCharString", 1, false, &CreateEmpty<CCharString>};

void CCharString::Store(CArchiveWriter& archive) const {
    archive.WriteString(text_);
}

void CCharString::Load(CArchiveReader& archive, int) {
    text_ = archive.ReadString();
}

CItem CCharString::Clone() const {
    return Make<CCharString>(text_);
}

Text CCharString::ToText(TextForm) const {
    return u"\"" + text_ + u"\"";
}

bool CCharString::IsEqual(const CBaseStackObject& other) const {
    const auto* string = As<CCharString>(&other);
    return string && string->text_ == text_;
}

// IsEqual answers false for another class, but ordering a string against any other class throws
// instead of answering.
bool CCharString::IsLess(const CBaseStackObject& other) const {
    const auto* string = As<CCharString>(&other);
    if (!string) throw xCommand(kErrBadArgumentType);
    return TextLess(text_, string->text_);
}

// The closing quote is optional: "ab" and "ab both give ab, "" gives the empty string, and a lone
// " is emptied by the first step and refused.
CItem ParseString(TextView piece) {
    if (!piece.empty() && piece.back() == u'"') piece.remove_suffix(1);
    if (piece.empty() || piece.front() != u'"') throw xCommand(kErrInvalidSyntax);
    return Make<CCharString>(Text(piece.substr(1)));
}

// ---------------------------------------------------------------- CName

const ClassRecord CName::kRecord{"CName", 1, false, &CreateEmpty<CName>};

// The quoted flag goes out as a 32-bit integer and the value may be an empty handle; the cached
// lookups and localFrame_ are not written.
void CName::Store(CArchiveWriter& archive) const {
    archive.WriteString(text_);
    archive.WriteInt32(quoted_ ? 1 : 0);
    archive.WriteItem(value_);
}

void CName::Load(CArchiveReader& archive, int) {
    text_ = archive.ReadString();
    quoted_ = archive.ReadInt32() != 0;
    value_ = archive.ReadItem();
}

// A name with a value goes through the variable-entry constructor, which forces quoted to true;
// the value handle is passed on without calling Clone, and no cached lookup is carried over.
CItem CName::Clone() const {
    if (value_) return Make<CName>(text_, value_);
    return Make<CName>(text_, quoted_);
}

Text CName::ToText(TextForm form) const {
    Text body = text_;
    if (form == TextForm::Hp48) {
        if (const CCommandBase* command = FindCommand(text_)) body = command->GetHp48Name();
    }
    return quoted_ ? u"'" + body + u"'" : body;
}

// Equality needs the same text and quoted flag but ignores the value, while IsLess compares text
// only: 'A' and A are unequal, yet neither is less than the other.
bool CName::IsEqual(const CBaseStackObject& other) const {
    const auto* name = As<CName>(&other);
    return name && name->text_ == text_ && name->quoted_ == quoted_;
}

bool CName::IsLess(const CBaseStackObject& other) const {
    const auto* name = As<CName>(&other);
    if (!name) throw xCommand(kErrBadArgumentType);
    return TextLess(text_, name->text_);
}

bool IsLetter(char16_t c) {
    return GetPlatform().IsLetter(c);
}

bool IsNameSpecial(char16_t c) {
    switch (c) {
        case u'%':
        case u'&':
        case u'$':
        case u'<':
        case u'>':
        case u'=':
        case u'+':
        case u'-':
        case u'\u20AC':
        case u'\u00A3':
        case u'\u00A5':
            return true;
        default:
            return false;
    }
}

bool IsOperatorCharacter(char16_t c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'!';
}

// The locale's decimal point counts as a name character, so with "." as the point A.B is one name;
// '*', '/', '^' and '!' can only stand alone as a name.
bool IsNameCharacter(char16_t c) {
    return IsLetter(c) || (c >= u'0' && c <= u'9') || IsNameSpecial(c) ||
           c == GetLocaleCharacters().decimalPoint;
}

// Strips a trailing quote, then a leading one, which sets quoted: 'X' and 'X give a quoted X. The
// first character must be a letter or special, or a single operator: '*' passes, '**' and '2A' are
// refused.
CItem ParseName(TextView piece) {
    if (!piece.empty() && piece.back() == u'\'') piece.remove_suffix(1);
    if (piece.empty()) throw xCommand(kErrInvalidSyntax);
    bool quoted = false;
    if (piece.front() == u'\'') {
        piece.remove_prefix(1);
        quoted = true;
    }
    if (piece.empty()) throw xCommand(kErrInvalidSyntax);
    const char16_t first = piece.front();
    const bool firstOk = IsLetter(first) || IsNameSpecial(first) ||
                         (piece.size() == 1 && IsOperatorCharacter(first));
    if (!firstOk || !std::all_of(piece.begin() + 1, piece.end(), IsNameCharacter))
        throw xCommand(kErrInvalidSyntax);
    return Make<CName>(Text(piece), quoted);
}

// ---------------------------------------------------------------- CTag

const ClassRecord CTag::kRecord{"CTag", 1, false, &CreateEmpty<CTag>};

// Tagging a tag keeps one level: the inner tag's object is cloned, an empty one stays empty, and
// the outer label replaces the inner one.
CTag::CTag(Text label, CItem object) : CBaseStackObject(kClassId), label_(std::move(label)) {
    if (const auto* inner = As<CTag>(object)) {
        object_ = inner->object_ ? inner->object_->Clone() : CItem{};
    } else {
        object_ = std::move(object);
    }
    NestAround(object_);
}

void CTag::Store(CArchiveWriter& archive) const {
    archive.WriteString(label_);
    archive.WriteItem(object_);
}

void CTag::Load(CArchiveReader& archive, int) {
    label_ = archive.ReadString();
    CItem object = archive.ReadItem();
    // Tags are only ever made around an object; an empty one would be pushed by obj->.
    if (!object) throw xArchive("a tag without an object");
    // Nor around a tag, which only a damaged file holds: `eval` would go down a chain of
    // such tags without counting levels, the deeper for every program that recursed.
    if (const auto* inner = As<CTag>(object)) object = inner->object_;
    object_ = std::move(object);
    NestAround(object_);
}

// Fills a default-made tag directly instead of using the label-and-object constructor, so nothing
// is unwrapped or cloned and the copy shares the object handle.
CItem CTag::Clone() const {
    auto* copy = new CTag;
    copy->label_ = label_;
    copy->object_ = object_;
    copy->NestAround(object_);
    return CItem::Adopt(copy);
}

// Only the display form drops the leading colon: label A around an object whose text is 5 gives A:
// 5 there and :A: 5 elsewhere.
Text CTag::ToText(TextForm form) const {
    const Text inner = object_ ? object_->ToText(ElementForm(form)) : Text{};
    if (form == TextForm::Display) return label_ + u": " + inner;
    return u":" + label_ + u": " + inner;
}

// Strips one colon at each end: :A: and :A give A, while :: leaves one colon, stripped to nothing
// and refused. The tag gets an empty object handle.
CItem ParseTag(TextView piece) {
    if (!piece.empty() && piece.back() == u':') piece.remove_suffix(1);
    if (piece.empty()) throw xCommand(kErrInvalidSyntax);
    if (piece.front() == u':') piece.remove_prefix(1);
    if (piece.empty()) throw xCommand(kErrInvalidSyntax);
    return Make<CTag>(Text(piece), CItem{});
}

}  // namespace tarsel
