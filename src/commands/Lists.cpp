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

struct ClassType {
    ClassId id;
    int number;
};

constexpr ClassType kTypeNumbers[] = {
    {ClassId::Real, 0},      {ClassId::Complex, 1},     {ClassId::CharString, 2},
    {ClassId::Vector, 3},    {ClassId::Matrix, 3},      {ClassId::ObjectList, 5},
    {ClassId::Name, 6},      {ClassId::Integer, 10},    {ClassId::Tag, 12},
    {ClassId::RealUnit, 13}, {ClassId::SingleUnit, 13},
};

constexpr int kProgramTypeNumber = 8;  // every program and structure

constexpr int TypeNumber(ClassId id) {
    for (const ClassType& entry : kTypeNumbers)
        if (entry.id == id) return entry.number;
    return kProgramTypeNumber;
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
