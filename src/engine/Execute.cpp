#include "engine/Execute.h"

#include <new>

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/StringTable.h"
#include "parser/Parser.h"
#include "platform/MemoryBudget.h"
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

}  // namespace

void ExecuteLine(TextView text) {
    CDocData& doc = CurrentDoc();
    doc.ClearLastError();
    try {
        const CItemList items = ParseLine(text);
        EvaluateItems(items);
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
