// Programs and evaluation: program objects, the rule by which one object of a
// sequence is evaluated, the program runner, and the assembly of structures.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "engine/Error.h"
#include "objects/Archive.h"
#include "objects/Item.h"
#include "platform/Platform.h"
#include "programs/Plan.h"

namespace tarsel {

// Base of programs and control structures: they run, and name themselves in errors.
class CBaseProgram : public CBaseStackObject {
public:
    static constexpr bool Admits(ClassId id) { return IsProgramClass(id); }

    virtual void Run() const = 0;
    virtual Text GetLabel() const = 0;

    // Programs are equal when their plain texts are, written at full precision.
    bool IsEqual(const CBaseStackObject& other) const override;

protected:
    using CBaseStackObject::CBaseStackObject;
};

class CProgram final : public CBaseProgram {
public:
    static constexpr ClassId kClassId = ClassId::Program;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CProgram() : CBaseProgram(kClassId) {}
    explicit CProgram(CItemList items) : CBaseProgram(kClassId), items_(std::move(items)) {
        NestAround(items_);
    }

    const CItemList& Items() const { return items_; }
    const PlanSlot& Plan() const { return plan_; }
    const CodeSlot& Compiled() const { return compiled_; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override { return u"<< >>"; }

private:
    CItemList items_;
    PlanSlot plan_;
    CodeSlot compiled_;
};

// Text from "<<" to the matching ">>" (the closing brackets may be missing).
CItem ParseProgram(TextView text);

// The item rule: commands run, variables are recalled (programs in them run),
// undefined names push themselves quoted, structures run, everything else is pushed.
void EvaluateItem(const CItem& item);
void EvaluateItems(const CItemList& items);

// Runs a program or structure with the break poll, the floating-point check and error
// labelling (an error without a command name takes the program's label).
void ExecuteProgram(const CBaseProgram& program);

// A callable passed down without a copy or an allocation (the lambda it is made from
// must outlive it): the bodies of loops and the like.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    FunctionRef(const F& function)  // NOLINT: made in place from the lambda of the call
        : function_(&function), call_([](const void* f, Args... args) -> R {
              return (*static_cast<const F*>(f))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(function_, std::forward<Args>(args)...); }

private:
    const void* function_;
    R (*call_)(const void*, Args...);
};
using BodyRef = FunctionRef<void()>;

// Takes a real from level 1 for a structure: error 5 when the stack is empty, error 1
// when level 1 is not a real (which then stays).
double PopStructureReal();

// Takes the condition of a conditional or loop from level 1: true unless it is 0.
bool PopCondition();

// Evaluates the object on level 1 with `eval`.
void EvaluateTopOfStack();

// Keyword codes of structure assembly: the fifteen words (in the order of their texts
// in the string table), any program (the closer of "->") and a tag without object.
namespace keyword {
enum Code : int {
    kNone = 0,
    kIf,
    kThen,
    kElse,
    kEnd,
    kFor,
    kNext,
    kStep,
    kStart,
    kWhile,
    kRepeat,
    kDo,
    kUntil,
    kCase,
    kIfErr,
    kArrow,
    kProgram,
    kBareTag,
};
}  // namespace keyword

int KeywordCode(const CItem& item);

// The word of keyword code kIf..kArrow, as the string table spells it.
const Text& KeywordText(int code);

[[noreturn]] void ThrowUserAbort(const CBaseProgram& program);
// Raises error 20 with `program`'s label when the user has asked to stop (once a pass
// of every loop, so the poll itself stays in line).
inline void ThrowIfAbortRequested(const CBaseProgram& program) {
    if (PollBreak()) [[unlikely]]
        ThrowUserAbort(program);
}

[[noreturn]] void ThrowUnderLabel(const xCommand& error, const CBaseProgram& program);

// Runs `run` as ExecuteProgram runs `program`'s own Run, counting the level in `nesting`
// (the document's NestingDepth). In line: programs that call programs nest these frames
// as deep as the evaluation goes.
//
// A `run` that answers a bool tells whether its last act was a structure run this way,
// which has just checked the floating-point flags with nothing computed since: the check
// here would find what that one found (a program that is one "->" or one "if", a "->"
// whose locals wait in a frame: a few instructions of every call).
template <class Run>
void ExecuteAs(const CBaseProgram& program, int& nesting, Run&& run) {
    ThrowIfAbortRequested(program);
    try {
        NestingGuard guard(nesting, EvaluationNestingLimit());
        if constexpr (std::is_same_v<std::invoke_result_t<Run&>, bool>) {
            if (!run()) CheckFloatingPointStatus();
        } else {
            run();
            CheckFloatingPointStatus();
        }
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        if (!error.GetCommandName().empty()) throw;
        ThrowUnderLabel(error, program);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(program.GetLabel());
    }
}

// Replaces keyword-delimited runs of `items` by structure objects, innermost first.
void AssembleStructures(CItemList& items);

// Plain text written at full precision (STD, every bit of an integer, rectangular),
// whatever the document's modes: what copies and program comparisons use.
Text FullPrecisionText(const CBaseStackObject& object);

}  // namespace tarsel
