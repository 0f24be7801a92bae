// Conditional structures: "if" and the error trap "iferr" (one class, told apart by
// its kind), and the case structure, which only documents bring in.
#pragma once

#include <cstdint>
#include <span>

#include "programs/Program.h"

namespace tarsel {

class CIfProgram final : public CBaseProgram {
public:
    static constexpr ClassId kClassId = ClassId::IfProgram;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    // Any kind other than these runs as "if" and has no label.
    enum Kind : std::int32_t { kIfKind = 0, kIfErrKind = 1 };

    CIfProgram() : CBaseProgram(kClassId) {}
    CIfProgram(std::int32_t kind, CItemList condition, CItemList thenBranch, CItemList elseBranch);

    std::int32_t GetKind() const { return kind_; }
    const CItemList& Condition() const { return condition_; }
    const CItemList& ThenBranch() const { return then_; }
    const CItemList& ElseBranch() const { return else_; }
    const PlanSlot& ConditionPlan() const { return conditionPlan_; }
    const PlanSlot& ThenPlan() const { return thenPlan_; }
    const PlanSlot& ElsePlan() const { return elsePlan_; }
    // What "if" does (not "iferr"), with `clauses` running the clauses.
    template <class Clauses>
    void Branch(const Clauses& clauses) const {
        if (clauses.Condition(condition_, conditionPlan_))
            clauses.Items(then_, thenPlan_);
        else
            clauses.Items(else_, elsePlan_);
    }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

private:
    std::int32_t kind_ = kIfKind;
    CItemList condition_;
    CItemList then_;
    CItemList else_;
    PlanSlot conditionPlan_;
    PlanSlot thenPlan_;
    PlanSlot elsePlan_;
};

// Condition/action pairs tried in order (each a CIfProgram, whose kind and else branch
// are not used), and the default run when no condition holds.
class CCaseProgram final : public CBaseProgram {
public:
    static constexpr ClassId kClassId = ClassId::CaseProgram;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CCaseProgram() : CBaseProgram(kClassId) {}
    // Every clause must be a CIfProgram.
    CCaseProgram(CItemList clauses, CItemList defaultItems);

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    // Refuses a clause that is not a CIfProgram: such a case structure cannot run.
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

private:
    CItemList clauses_;
    CItemList default_;
};

// Builds "if"/"iferr" ... "then" ... ["else" ...] "end".
CItem BuildIf(std::span<const CItem> items);

}  // namespace tarsel
