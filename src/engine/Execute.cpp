#include "engine/Execute.h"

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/StringTable.h"
#include "parser/Parser.h"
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
        // Running out of memory is a failed line like any other: nothing of it stays.
        ClearFloatingPointStatus();
        doc.SetLastError(kErrInternal, {});
    }
    doc.LocalVariables().Clear();
    while (doc.UndoPosition() > 1) {
        doc.DropNewestSnapshot();
        doc.SetUndoPosition(doc.UndoPosition() - 1);
    }
    if (doc.GetLastErrorNumber() != 0) {
        doc.SetUndoPosition(1);
        doc.RestoreSnapshot(1);
    } else {
        doc.PushSnapshot();
    }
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
