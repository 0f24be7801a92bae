// The continuous memory of the interactive calculator: like a hand-held calculator it keeps
// its whole state when it is switched off, as the document session.TRS in the state folder.
// One calculator at a time owns it (a lock beside it, session.lock), so that two calculators
// never overwrite each other's work.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/StateFolder.h"
#include "document/TarselDoc.h"

namespace tarsel::cli {

class ContinuousMemory {
public:
    explicit ContinuousMemory(const std::filesystem::path& folder);

    // Takes the session for this calculator and loads it into `document` when there is one.
    // A session that cannot be read is moved aside (kept, never deleted) and `document`
    // starts new. When the session belongs to another calculator, or its folder cannot be
    // made, `document` stays as it is and nothing will be saved. Answers the one line to
    // tell the user, empty when there is nothing to tell.
    std::string Restore(CTarselDoc& document, bool thousandsSeparator);

    // True while this calculator owns the session: only then is it saved.
    bool Owned() const { return lock_ && lock_->Held(); }
    // True when Restore loaded a session.
    bool Restored() const { return restored_; }
    const std::filesystem::path& File() const { return file_; }

    // Saves `document` as the session, through the same atomic replacement as any document.
    bool Save(const CTarselDoc& document) const;

private:
    std::string Load(CTarselDoc& document, bool thousandsSeparator);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::optional<FileLock> lock_;
    bool restored_ = false;
};

}  // namespace tarsel::cli
