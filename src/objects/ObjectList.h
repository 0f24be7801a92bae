// Lists: ordered sequences of any objects, written between braces.
#pragma once

#include <initializer_list>

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

class CObjectList final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::ObjectList;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CObjectList() : CBaseStackObject(kClassId) {}
    explicit CObjectList(CItemList items) : CBaseStackObject(kClassId), items_(std::move(items)) {
        NestAround(items_);
    }

    const CItemList& Items() const { return items_; }

    // Changes for a list that nothing else holds (see Changed in CommandTable.h and
    // CDocData::ValueToChange), so that a loop that builds or fills a long list does not
    // copy it at every element. The nesting stays true; where an element would nest
    // deeper than objects may, error 19 is raised first and nothing changes.
    void Append(CItem element);
    void AppendAll(const CItemList& elements);
    void Replace(size_t index, CItem element);

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    CItemList items_;
};

// A new list of `items`; error 19 when it would nest more deeply than objects may.
CItem NewList(CItemList items);

// A new list of reals.
CItem ListOfReals(std::initializer_list<double> values);

// Text from "{" to the matching "}" (the closing brace may be missing).
CItem ParseList(TextView text);

// Texts of a sequence of items: " " before each, in the element form of `form`.
Text JoinItemTexts(const CItemList& items, TextForm form);

}  // namespace tarsel
