// The document: one calculator's state as a file of its own (".TRS"), the new-document
// set-up, the unsaved-changes rule, and the two ways stack objects leave as text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "document/DocData.h"
#include "objects/Archive.h"

namespace tarsel {

// Where a document file could not be read or written, as the window and terminal report it.
enum class FileFailure {
    CannotOpen,        // "Failed to open document."
    UnexpectedFormat,  // "Unexpected file format."
    CannotSave,        // "Failed to save document."
};

// The message shown for a failure.
Text FailureMessage(FileFailure failure);

// What to do with the document before it is closed or replaced.
enum class CloseAction {
    Proceed,  // nothing is unsaved
    Save,     // save silently to the document's path
    Discard,  // drop the changes silently
    Ask,      // ask the user whether to save the changes
};

// The unsaved-changes rule: with `autoSave` on, changes go to the document's own path or,
// without one, are dropped; otherwise the user is asked. A front end that only knows the
// document's state from afar asks this directly.
CloseAction CloseActionFor(bool modified, bool hasPath, bool autoSave);

// A path whose name ends in a doubled ".TRS.TRS" (any case) loses the second one.
std::filesystem::path RepairPath(const std::filesystem::path& path);

class CTarselDoc {
public:
    CTarselDoc() = default;
    CTarselDoc(const CTarselDoc&) = delete;
    CTarselDoc& operator=(const CTarselDoc&) = delete;

    CDocData& Data() { return data_; }
    const CDocData& Data() const { return data_; }

    // An empty calculator in the default modes, untitled and unmodified, its history one
    // snapshot. `thousandsSeparator` is the user's setting.
    void NewDocument(bool thousandsSeparator = false);

    // Replaces the state by the document in `file`. On failure the calculator is a new,
    // empty, untitled document and the failure is answered.
    std::optional<FileFailure> Open(const std::filesystem::path& file,
                                    bool thousandsSeparator = false);
    // As Open, from the bytes of a document file.
    std::optional<FileFailure> OpenBytes(std::span<const std::uint8_t> bytes,
                                         bool thousandsSeparator = false);

    // Writes the document to `file` (after the path repair), which becomes its path. A
    // failed save leaves the previous file as it was and the document modified.
    std::optional<FileFailure> Save(const std::filesystem::path& file);

    // The document's file bytes.
    std::vector<std::uint8_t> StoreBytes() const;
    void Store(CArchiveWriter& archive) const;
    // Reads the fields into the document data; raises xArchive when the file ends within
    // the first seven fields or holds something no saved document holds.
    void Load(CArchiveReader& archive);

    const std::filesystem::path& PathName() const { return path_; }
    void SetPathName(const std::filesystem::path& path) { path_ = RepairPath(path); }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

    // CloseActionFor this document.
    CloseAction BeforeClose(bool autoSave) const;

    // The text of stack level `level` (1 = top) for the clipboard: plain form, every
    // digit, complex numbers rectangular. Nothing when there is no such level.
    std::optional<Text> CopyLevel(size_t level);

    // Takes level 1 off the stack for editing and answers its text for the entry line
    // (for a quoted name of a variable, the variable's contents). The history gains a
    // snapshot of the stack without it. Nothing when the stack is empty.
    std::optional<Text> EditLevel1();

private:
    // Empties the state and sets the new-document modes; path and modified flag stay.
    void Clear(bool thousandsSeparator);

    CDocData data_;
    std::filesystem::path path_;
    bool modified_ = false;
};

}  // namespace tarsel
