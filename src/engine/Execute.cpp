#include "engine/Execute.h"

#include <algorithm>
#include <new>

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/StringTable.h"
#include "parser/Parser.h"
#include "platform/MemoryBudget.h"
#include "programs/Plan.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

CItemList ParseLine(TextView text) {
    CItemList items;
    try {
        SplitObjects(text, items);
        AssembleStructures(items);
        CheckFloatingPointStatus();
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        throw xCommand(error.GetErrorNumber(), GetString(kTextInput));
    }
    return items;
}

// A line with a structure at its top runs through a plan, as a program's items do, so
// that a loop typed on the line runs as it would in a program; any other line is
// evaluated item by item, which its plan would only add the making of.
void EvaluateLine(const CItemList& items) {
    const auto structure = [](const CItem& item) { return IsStructureClass(item->GetClassId()); };
    if (!std::any_of(items.begin(), items.end(), structure)) return EvaluateItems(items);
    const PlanSlot plan;
    RunItems(items, plan);
}

}  // namespace

void ExecuteLine(TextView text) {
    CDocData& doc = CurrentDoc();
    doc.ClearLastError();
    try {
        EvaluateLine(ParseLine(text));
        CheckFloatingPointStatus();
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        doc.SetLastError(error.GetErrorNumber(), error.GetCommandName());
    } catch (const std::exception&) {
        // Running out of memory outside any command (parsing a line) fails the line as
        // well: nothing of it stays.
        ReleaseMemoryReserve();
        ClearFloatingPointStatus();
        doc.SetLastError(kErrInternal, {});
    }
    doc.ClearLocals();
    while (doc.UndoPosition() > 1) {
        doc.DropNewestSnapshot();
        doc.SetUndoPosition(doc.UndoPosition() - 1);
    }
    if (doc.GetLastErrorNumber() == 0) {
        try {
            doc.PushSnapshot();
        } catch (const std::bad_alloc&) {
            // A line that filled the memory and trapped the error (iferr) leaves a stack
            // too large to copy: it fails after all.
            ReleaseMemoryReserve();
            doc.SetLastError(kErrInternal, {});
        }
    }
    if (doc.GetLastErrorNumber() != 0) {
        doc.SetUndoPosition(1);
        doc.RestoreSnapshot(1);
    }
    RenewMemoryReserve();
}

bool CanUndo() {
    return CurrentDoc().UndoPosition() < CurrentDoc().SnapshotCount();
}

bool CanRedo() {
    return CurrentDoc().UndoPosition() > 1;
}

void Undo() {
    if (!CanUndo()) return;
    CDocData& doc = CurrentDoc();
    doc.SetUndoPosition(doc.UndoPosition() + 1);
    doc.RestoreSnapshot(doc.UndoPosition());
    doc.ClearLastError();
}

void Redo() {
    if (!CanRedo()) return;
    CDocData& doc = CurrentDoc();
    doc.SetUndoPosition(doc.UndoPosition() - 1);
    doc.RestoreSnapshot(doc.UndoPosition());
    doc.ClearLastError();
}

}  // namespace tarsel
