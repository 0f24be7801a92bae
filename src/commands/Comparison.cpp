// Comparison and logic: truth values are the reals 1 and 0, and every real other than
// 0 counts as true.
#include "commands/Families.h"
#include "commands/RealLogic.h"
#include "commands/ScalarCallbacks.h"
#include "document/DocData.h"
#include "objects/Integer.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

CItem Truth(bool value) {
    return CItem::Real(value ? 1.0 : 0.0);
}

const CBaseStackObject& Untagged(const CBaseStackObject& object) {
    const auto* tag = As<CTag>(&object);
    return tag && tag->GetObject() ? *tag->GetObject() : object;
}

// `==` never widens: objects of different classes are simply unequal. A tag on either
// side is looked through, one level.
template <class A, class B>
CItem Equal(const A& a, const B& b) {
    return Truth(Untagged(a).IsEqual(Untagged(b)));
}

// `<>` evaluates copies of its arguments followed by `==` and `not`, as a program would.
CItem NotEqual(const CBaseStackObject& a, const CBaseStackObject& b) {
    CItemList sequence;
    sequence.Append(a.Clone());
    sequence.Append(b.Clone());
    sequence.Append(Make<CName>(Text(u"=="), false));
    sequence.Append(Make<CName>(Text(u"not"), false));
    EvaluateItems(sequence);
    return {};
}

// The orderings, for each class that has one.
template <class T>
CItem Less(const T& a, const T& b) {
    return Truth(a.IsLess(b));
}
template <class T>
CItem LessOrEqual(const T& a, const T& b) {
    return Truth(a.IsLess(b) || a.IsEqual(b));
}
template <class T>
CItem Greater(const T& a, const T& b) {
    return Truth(!a.IsLess(b) && !a.IsEqual(b));
}
template <class T>
CItem GreaterOrEqual(const T& a, const T& b) {
    return Truth(!a.IsLess(b));
}

void PushAndEvaluate(const CBaseStackObject& object) {
    // Shared rather than cloned: objects never change once shared, so no one can tell the
    // two apart, and a program keeps the plan it made on earlier runs.
    CurrentDoc().Push(CItem::Share(object));
    EvaluateTopOfStack();
}

CItem IfThen(const CReal& test, const CBaseStackObject& object) {
    if (IsTrue(test.Value())) PushAndEvaluate(object);
    return {};
}

CItem IfThenElse(const CReal& test, const CBaseStackObject& then,
                 const CBaseStackObject& otherwise) {
    PushAndEvaluate(IsTrue(test.Value()) ? then : otherwise);
    return {};
}

constexpr CommandImpl kCommands[] = {
    Def<&Equal<CTag, CTag>>("=="),
    Def<&Equal<CTag, CBaseStackObject>>("=="),
    Def<&Equal<CBaseStackObject, CTag>>("=="),
    // Two reals are equal as numbers: `==` on them is that number function.
    WithNumberFunction(Def<&Equal<CBaseStackObject, CBaseStackObject>>("=="), &RealEqual),
    // `<>` on two reals is RealNotEqual at once, a command with a break poll of its own,
    // rather than a program of two more commands with theirs: with no stop pending,
    // which is all that a poll tells, the two are the same.
    WithNumberFunction(Def<&NotEqual>("<>"), &RealNotEqual),
    DefRealPair<&RealLess>("<"),
    Def<&Less<CInteger>>("<"),
    Def<&Less<CCharString>>("<"),
    Def<&Less<CRealUnit>>("<"),
    DefRealPair<&RealLessOrEqual>("<="),
    Def<&LessOrEqual<CInteger>>("<="),
    Def<&LessOrEqual<CCharString>>("<="),
    Def<&LessOrEqual<CRealUnit>>("<="),
    DefRealPair<&RealGreater>(">"),
    Def<&Greater<CInteger>>(">"),
    Def<&Greater<CCharString>>(">"),
    Def<&Greater<CRealUnit>>(">"),
    DefRealPair<&RealGreaterOrEqual>(">="),
    Def<&GreaterOrEqual<CInteger>>(">="),
    Def<&GreaterOrEqual<CCharString>>(">="),
    Def<&GreaterOrEqual<CRealUnit>>(">="),
    DefRealPair<&And>("and"),
    DefRealPair<&Or>("or"),
    DefRealPair<&Xor>("xor"),
    DefReal<&Not>("not"),
    Def<&IfThen>("ift"),
    Def<&IfThenElse>("ifte"),
};

}  // namespace

std::span<const CommandImpl> ComparisonCommands() {
    return kCommands;
}

}  // namespace tarsel
