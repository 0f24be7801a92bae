// Archive encoding of objects (the document file format): little-endian fields,
// one index table of classes and objects given in order of first appearance.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objects/Item.h"

namespace tarsel {

struct ClassRecord {
    std::string_view name;  // the archive class name, stored in every document
    int schema;
    bool versionable;  // older schemas are handed to Load instead of refused
    CBaseStackObject* (*factory)();
};

// Factory of a class record: an empty object to be filled by Load.
template <class T>
CBaseStackObject* CreateEmpty() {
    return new T;
}

// The record of the class stored under `name`, or null.
const ClassRecord* FindClassRecord(std::string_view name);

// A document that cannot be read: unknown class, schema mismatch, truncation, bad references.
class xArchive : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CArchiveWriter {
public:
    void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
    void WriteWord(std::uint16_t value);
    void WriteDword(std::uint32_t value);
    void WriteInt32(std::int32_t value) { WriteDword(static_cast<std::uint32_t>(value)); }
    void WriteQword(std::uint64_t value);
    void WriteDouble(double value);
    void WriteString(TextView text);
    void WriteItem(const CItem& item);
    // A handle sequence (a CItemList or the stack): its count, then each handle.
    template <class Items>
    void WriteItemList(const Items& items) {
        WriteInt32(static_cast<std::int32_t>(items.Count()));
        for (const CItem& item : items) WriteItem(item);
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    void WriteClass(const ClassRecord& record);
    void WriteIndex(std::uint32_t index, std::uint32_t flag);

    std::vector<std::uint8_t> bytes_;
    std::uint32_t nextIndex_ = 1;
    std::unordered_map<const CBaseStackObject*, std::uint32_t> objects_;
    std::unordered_map<const ClassRecord*, std::uint32_t> classes_;
};

class CArchiveReader {
public:
    explicit CArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadDword()); }
    std::uint64_t ReadQword();
    double ReadDouble();
    Text ReadString();
    CItem ReadItem();
    // Appends the handles read to `list`; an empty handle among them is a damaged file.
    void ReadItemList(CItemList& list);

    size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

private:
    struct Entry {
        const ClassRecord* record = nullptr;  // set for a class entry
        CItem object;                         // set for an object entry
        int schema = 0;                       // stored schema of a class entry
        bool loading = false;                 // the object's own fields are being read
    };
    void Need(size_t count) const;
    const ClassRecord& ReadNewClass();
    const ClassRecord& ClassAt(std::uint32_t index) const;

    std::span<const std::uint8_t> bytes_;
    size_t position_ = 0;
    std::vector<Entry> entries_{Entry{}};  // index 0 is the null reference
    int depth_ = 0;
};

}  // namespace tarsel
