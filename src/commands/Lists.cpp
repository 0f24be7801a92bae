// List, string and element commands.
#include <algorithm>

#include "commands/Families.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

// A stable sort by the ordering of handles: a list that mixes classes fails with error
// 4, one of a class without an order with error 1.
CItem Sort(const CObjectList& list) {
    CItemList::Storage items = list.Items().Items();
    std::stable_sort(items.begin(), items.end(), &ElementLess);
    return Make<CObjectList>(CItemList(std::move(items)));
}

constexpr int TypeNumber(ClassId id) {
    switch (id) {
        case ClassId::Real:
            return 0;
        case ClassId::Complex:
            return 1;
        case ClassId::CharString:
            return 2;
        case ClassId::Vector:
        case ClassId::Matrix:
            return 3;
        case ClassId::ObjectList:
            return 5;
        case ClassId::Name:
            return 6;
        case ClassId::Integer:
            return 10;
        case ClassId::Tag:
            return 12;
        case ClassId::RealUnit:
        case ClassId::SingleUnit:
            return 13;
        default:
            return 8;  // every program and structure
    }
}

template <class T>
CItem Type(const T& object) {
    return CItem::Real(TypeNumber(object.GetClassId()));
}

constexpr CommandImpl kCommands[] = {
    Def<&Sort>("sort"),
    Def<&Type<CReal>>("type"),
    Def<&Type<CInteger>>("type"),
    Def<&Type<CName>>("type"),
    Def<&Type<CMatrix>>("type"),
    Def<&Type<CObjectList>>("type"),
    Def<&Type<CBaseProgram>>("type"),
    Def<&Type<CVector>>("type"),
    Def<&Type<CComplex>>("type"),
    Def<&Type<CCharString>>("type"),
    Def<&Type<CTag>>("type"),
};

}  // namespace

std::span<const CommandImpl> ListCommands() {
    return kCommands;
}

}  // namespace tarsel
