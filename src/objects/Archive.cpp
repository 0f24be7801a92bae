/*
 * Turns objects into little-endian bytes and back. The writer hands out indexes from one counter
 * starting at 1, shared by classes and objects in the order they first appear. A class's name and
 * schema are written before its first object, and an object met again, by identity, is written as
 * its index only. The reader rebuilds the same numbering in entries_, pushing a class or object
 * entry at the same point in the stream where the writer took the index, so indexes read back
 * point to the same classes and shared objects.
 */
#include "objects/Archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/Error.h"
#include "objects/ClassTable.h"

namespace tarsel {
namespace {

// Reference tags: 0 is an empty handle, 0xFFFF starts a new class and 0x7FFF announces a 32-bit
// index. Otherwise bit 15 tells a class index from an object index.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kLongIndexTag = 0x7FFF;
constexpr std::uint32_t kClassFlag = 0x8000;
constexpr std::uint32_t kLongClassFlag = 0x80000000u;
constexpr size_t kMaxClassName = 63;

}  // namespace

const ClassRecord* FindClassRecord(std::string_view name) {
    for (const ClassRecord* record : AllClassRecords())
        if (record->name == name) return record;
    return nullptr;
}

// ---------------------------------------------------------------- writing

void CArchiveWriter::WriteWord(std::uint16_t value) {
    WriteByte(static_cast<std::uint8_t>(value));
    WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void CArchiveWriter::WriteDword(std::uint32_t value) {
    WriteWord(static_cast<std::uint16_t>(value));
    WriteWord(static_cast<std::uint16_t>(value >> 16));
}

void CArchiveWriter::WriteQword(std::uint64_t value) {
    WriteDword(static_cast<std::uint32_t>(value));
    WriteDword(static_cast<std::uint32_t>(value >> 32));
}

void CArchiveWriter::WriteDouble(double value) {
    WriteQword(std::bit_cast<std::uint64_t>(value));
}

// A leading 0xFF followed by the word 0xFFFE marks UTF-16 text. The length follows in the shortest
// form: one byte below 0xFF; else 0xFF and a word below 0xFFFE; else 0xFF, 0xFFFF and a dword. A
// 300-character text therefore starts with the bytes FF FE FF FF 2C 01.
void CArchiveWriter::WriteString(TextView text) {
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    const size_t length = text.size();
    if (length < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else {
        WriteByte(0xFF);
        if (length < 0xFFFE) {
            WriteWord(static_cast<std::uint16_t>(length));
        } else {
            WriteWord(0xFFFF);
            WriteDword(static_cast<std::uint32_t>(length));
        }
    }
    for (char16_t c : text) WriteWord(c);
}

void CArchiveWriter::WriteIndex(std::uint32_t index, std::uint32_t flag) {
    // Short indexes fit in one word with the flag added, which reaches at most 0xFFFE for a class.
    // From 0x7FFF on, the tag 0x7FFF is followed by a dword whose top bit carries the class flag.
    if (index < kLongIndexTag) {
        WriteWord(static_cast<std::uint16_t>(flag + index));
    } else {
        WriteWord(kLongIndexTag);
        WriteDword((flag ? kLongClassFlag : 0) + index);
    }
}

void CArchiveWriter::WriteClass(const ClassRecord& record) {
    if (auto found = classes_.find(&record); found != classes_.end()) {
        WriteIndex(found->second, kClassFlag);
        return;
    }
    WriteWord(kNewClassTag);
    WriteWord(static_cast<std::uint16_t>(record.schema));
    WriteWord(static_cast<std::uint16_t>(record.name.size()));
    for (char c : record.name) WriteByte(static_cast<std::uint8_t>(c));
    classes_.emplace(&record, nextIndex_++);
}

void CArchiveWriter::WriteItem(const CItem& item) {
    if (!item) {
        WriteWord(kNullTag);
        return;
    }
    // Objects are recognised by address, so a handle stored twice is written in full once and as
    // its index the second time. The index is taken before Store, so references inside the
    // object's own fields already count after it.
    if (auto found = objects_.find(item.Get()); found != objects_.end()) {
        WriteIndex(found->second, 0);
        return;
    }
    WriteClass(item->GetClassRecord());
    objects_.emplace(item.Get(), nextIndex_++);
    item->Store(*this);
}

// ---------------------------------------------------------------- reading

void CArchiveReader::Need(size_t count) const {
    if (Remaining() < count) throw xArchive("the file ends too early");
}

std::uint8_t CArchiveReader::ReadByte() {
    Need(1);
    return bytes_[position_++];
}

std::uint16_t CArchiveReader::ReadWord() {
    Need(2);
    const auto value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

std::uint32_t CArchiveReader::ReadDword() {
    const std::uint32_t low = ReadWord();
    // The low word is read in its own statement because two reads inside one expression would be
    // unsequenced and could swap the halves.
    return low | (static_cast<std::uint32_t>(ReadWord()) << 16);
}

std::uint64_t CArchiveReader::ReadQword() {
    const std::uint64_t low = ReadDword();
    return low | (static_cast<std::uint64_t>(ReadDword()) << 32);
}

double CArchiveReader::ReadDouble() {
    return std::bit_cast<double>(ReadQword());
}

Text CArchiveReader::ReadString() {
    std::uint8_t first = ReadByte();
    bool wide = false;
    // A 0xFF byte is the wide mark when 0xFFFE follows; otherwise it starts a narrow text's longer
    // length form.
    if (first == 0xFF) {
        const std::uint16_t word = ReadWord();
        if (word == 0xFFFE) {
            wide = true;
            first = ReadByte();
        } else {
            // No wide mark: this word already was the 16-bit length form.
            position_ -= 2;
        }
    }
    size_t length = first;
    if (first == 0xFF) {
        length = ReadWord();
        if (length == 0xFFFF) length = ReadDword();
    }
    const size_t unit = wide ? 2 : 1;
    // Checked against the bytes left before reserving, so a damaged length cannot request a huge
    // allocation.
    if (length > Remaining() / unit) throw xArchive("a text is longer than the file");
    Text text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i)
        text.push_back(wide ? ReadWord() : FromWindows1252(ReadByte()));
    return text;
}

const ClassRecord& CArchiveReader::ClassAt(std::uint32_t index) const {
    // Index 0 and object entries are refused as classes.
    if (index == 0 || index >= entries_.size() || !entries_[index].record)
        throw xArchive("a class reference points nowhere");
    return *entries_[index].record;
}

const ClassRecord& CArchiveReader::ReadNewClass() {
    const std::uint16_t schema = ReadWord();
    const std::uint16_t length = ReadWord();
    if (length > kMaxClassName) throw xArchive("a class name is too long");
    Need(length);
    std::string name(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    const ClassRecord* record = FindClassRecord(name);
    if (!record) throw xArchive("unknown class " + name);
    // The stored schema must match, or be older for a versionable class; a newer schema is always
    // refused.
    if (schema != record->schema && !(record->versionable && schema < record->schema))
        throw xArchive("unsupported version of class " + name);
    Entry entry;
    entry.record = record;
    entry.schema = schema;  // versionable classes read older layouts by it
    entries_.push_back(std::move(entry));
    return *record;
}

CItem CArchiveReader::ReadItem() {
    const std::uint16_t tag = ReadWord();
    if (tag == kNullTag) return {};
    const ClassRecord* record = nullptr;
    int schema = 0;
    if (tag == kNewClassTag) {
        record = &ReadNewClass();
        schema = entries_.back().schema;
    } else {
        std::uint32_t index = tag;
        bool isClass = false;
        if (tag == kLongIndexTag) {
            index = ReadDword();
            isClass = (index & kLongClassFlag) != 0;
            index &= ~kLongClassFlag;
        } else if (tag & kClassFlag) {
            isClass = true;
            index = tag & ~kClassFlag;
        }
        if (!isClass) {
            if (index == 0 || index >= entries_.size() || !entries_[index].object)
                throw xArchive("an object reference points nowhere");
            // An entry still loading means a reference to an object whose fields are still being
            // read, that is, to the object itself or to one containing it.
            if (entries_[index].loading) throw xArchive("an object refers to itself");
            return entries_[index].object;
        }
        record = &ClassAt(index);
        schema = entries_[index].schema;
    }
    // Caps how deeply ReadItem calls may nest through Load, so deeply nested data fails as a
    // damaged file.
    if (depth_ >= kMaxNesting) throw xArchive("objects are nested too deeply");
    ++depth_;
    CBaseStackObject* fresh = record->factory();
    CItem object = CItem::Adopt(fresh);
    const size_t index = entries_.size();
    Entry entry;
    entry.object = object;
    entry.loading = true;
    entries_.push_back(std::move(entry));
    // The object takes its index before its fields are read, and is filled in place:
    // nothing else can see it until this returns.
    fresh->Load(*this, schema);
    entries_[index].loading = false;
    --depth_;
    return object;
}

void CArchiveReader::ReadItemList(CItemList& list) {
    const std::int32_t count = ReadInt32();
    if (count <= 0) return;
    // Every reference takes at least two bytes: a count beyond that is a damaged file.
    if (static_cast<size_t>(count) > Remaining() / 2)
        throw xArchive("a list is longer than the file");
    // Room is made for what has been read, not for what the count claims: lists nested in
    // lists could each claim the rest of the file.
    constexpr size_t kReserveAhead = 4096;
    list.Reserve(list.Count() + std::min(static_cast<size_t>(count), kReserveAhead));
    for (std::int32_t i = 0; i < count; ++i) {
        CItem item = ReadItem();
        // Sequences (the stack, lists, program bodies) always hold objects: an empty
        // element would be pushed and run as one.
        if (!item) throw xArchive("a list holds an empty element");
        list.Append(std::move(item));
    }
}

}  // namespace tarsel
