/*
 * Saves and restores one calculator state as a file. Store writes the modes, stack, global
 * variables, statistics, time-value-of-money values and coordinate mode in a fixed order, and Load
 * reads them back in that same order. Load throws xArchive on a bad mode or bad variable list, and
 * OpenBytes turns that into UnexpectedFormat and a fresh document. Save repairs the path before
 * writing. CopyLevel and EditLevel1 turn stack levels into plain text while a StdRectangularScope
 * is alive.
 */
#include "document/TarselDoc.h"

#include <unordered_set>

#include "document/Files.h"
#include "engine/StringTable.h"
#include "objects/Strings.h"

namespace tarsel {
namespace fs = std::filesystem;

namespace {

// RepairPath compares the upper-cased end of a path to this and cuts only the last four
// characters: "a.trs.trs" becomes "a.trs".
constexpr TextView kDoubledExtension = u".TRS.TRS";

// A mode number outside its range can only come from a damaged file, and every display
// of the mode would index past its names.
int ReadMode(CArchiveReader& archive, int highest) {
    const std::int32_t mode = archive.ReadInt32();
    if (mode < 0 || mode > highest) throw xArchive("a mode out of range");
    return mode;
}

// Variables are quoted names holding a value, each name once.
void CheckVariables(const CItemList& variables) {
    // Duplicates are found by exact text comparison, so names differing only in case both pass.
    std::unordered_set<TextView> names;
    names.reserve(variables.Count());
    for (const CItem& item : variables) {
        const auto* variable = As<CName>(item);
        if (!variable || !variable->GetValue()) throw xArchive("a variable without a value");
        if (!names.insert(variable->GetText()).second) throw xArchive("a variable stored twice");
    }
}

}  // namespace

Text FailureMessage(FileFailure failure) {
    // Indexed by the FailureMessage enum value, so this order must match the order of CannotOpen,
    // UnexpectedFormat and CannotSave.
    static constexpr int kNumbers[] = {kTextFailedToOpen, kTextUnexpectedFormat, kTextFailedToSave};
    return GetString(kNumbers[static_cast<int>(failure)]);
}

fs::path RepairPath(const fs::path& path) {
    const std::string& text = path.native();
    // The path must be longer than eight characters, so a bare ".TRS.TRS" stays as it is.
    if (text.size() <= kDoubledExtension.size()) return path;
    const std::string tail = text.substr(text.size() - kDoubledExtension.size());
    if (ToUpperAscii(FromUtf8(tail)) != kDoubledExtension) return path;
    return fs::path(text.substr(0, text.size() - 4));
}

void CTarselDoc::Clear(bool thousandsSeparator) {
    data_.Stack().Clear();
    data_.GlobalVariables().Clear();
    data_.ClearLocals();
    data_.Statistics().Reset();
    data_.TVM().Reset();
    // The thousands separator is set after the new-document modes, so the user's setting is
    // applied last.
    data_.ApplyNewDocumentModes();
    data_.SetThousandsSeparator(thousandsSeparator);
}

void CTarselDoc::NewDocument(bool thousandsSeparator) {
    Clear(thousandsSeparator);
    path_.clear();
    modified_ = false;
    // The history is reset after the state is emptied, so its one snapshot is the empty
    // calculator.
    data_.ResetHistory();
}

void CTarselDoc::Store(CArchiveWriter& archive) const {
    // Load reads these fields in this exact order. The coordinate mode comes last, so files that
    // end before it still load.
    archive.WriteInt32(static_cast<std::int32_t>(data_.GetDisplayMode()));
    archive.WriteInt32(data_.GetDigits());
    archive.WriteInt32(static_cast<std::int32_t>(data_.GetBase()));
    archive.WriteInt32(data_.GetWordSize());
    archive.WriteInt32(static_cast<std::int32_t>(data_.GetAngleMode()));
    archive.WriteItemList(data_.Stack());
    archive.WriteItemList(data_.GlobalVariables());
    data_.Statistics().Store(archive);
    data_.TVM().Store(archive);
    archive.WriteInt32(static_cast<std::int32_t>(data_.GetCoordinateMode()));
}

std::vector<std::uint8_t> CTarselDoc::StoreBytes() const {
    CArchiveWriter archive;
    Store(archive);
    return archive.TakeBytes();
}

void CTarselDoc::Load(CArchiveReader& archive) {
    // Modes above the given highest value (3 here, 2 for the angle) throw.
    const int displayMode = ReadMode(archive, 3);
    data_.SetDisplayMode(static_cast<DisplayMode>(displayMode), archive.ReadInt32());
    data_.SetBase(static_cast<Base>(ReadMode(archive, 3)));
    data_.SetWordSize(archive.ReadInt32());
    data_.SetAngleMode(static_cast<AngleMode>(ReadMode(archive, 2)));

    // Locals are dropped too, so a loaded document never keeps locals from the state it replaces.
    data_.Stack().Clear();
    data_.GlobalVariables().Clear();
    data_.ClearLocals();
    CItemList stack;
    archive.ReadItemList(stack);
    data_.Stack() = CPersistentItemList(stack);
    archive.ReadItemList(data_.GlobalVariables());
    // A damaged list throws here, after it was read, and OpenBytes then resets the whole document.
    CheckVariables(data_.GlobalVariables());

    // Older files end after the variables, the statistics or the time-value-of-money
    // values; what is missing takes its initial value. Once a block could not be read,
    // the bytes after it are no longer known to be the next block, so the later ones
    // take their initial values too.
    bool intact = data_.Statistics().Load(archive);
    // A file that ends after the variables fails the statistics load. The TVM values are then
    // reset and the coordinates stay rectangular.
    if (intact) {
        intact = data_.TVM().Load(archive);
    } else {
        data_.TVM().Reset();
    }
    auto coordinates = CoordinateMode::Rectangular;
    if (intact && archive.Remaining() >= 4) {
        // Only the value 1 means polar; any other value reads as rectangular.
        if (archive.ReadInt32() == 1) coordinates = CoordinateMode::Polar;
    }
    data_.SetCoordinateMode(coordinates);
}

std::optional<FileFailure> CTarselDoc::OpenBytes(std::span<const std::uint8_t> bytes,
                                                 bool thousandsSeparator) {
    try {
        CArchiveReader archive(bytes);
        Load(archive);
    } catch (const xArchive&) {
        // Any partly loaded state is wiped, and the path is cleared.
        NewDocument(thousandsSeparator);
        return FileFailure::UnexpectedFormat;
    }
    // Files do not store the separator, so the caller's setting is applied after loading.
    data_.SetThousandsSeparator(thousandsSeparator);
    modified_ = false;
    data_.ResetHistory();
    return std::nullopt;
}

std::optional<FileFailure> CTarselDoc::Open(const fs::path& file, bool thousandsSeparator) {
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        NewDocument(thousandsSeparator);
        return FileFailure::CannotOpen;
    }
    auto failure = OpenBytes(*bytes, thousandsSeparator);
    // The path changes only on success, and SetPathName repairs it.
    if (!failure) SetPathName(file);
    return failure;
}

std::optional<FileFailure> CTarselDoc::Save(const fs::path& file) {
    const fs::path repaired = RepairPath(file);
    if (!WriteFileReplacing(repaired, StoreBytes())) return FileFailure::CannotSave;
    // Path and modified flag change only after the write succeeded.
    path_ = repaired;
    modified_ = false;
    return std::nullopt;
}

CloseAction CloseActionFor(bool modified, bool hasPath, bool autoSave) {
    if (!modified) return CloseAction::Proceed;
    if (!autoSave) return CloseAction::Ask;
    // For example, modified with auto-save on but no path gives Discard.
    return hasPath ? CloseAction::Save : CloseAction::Discard;
}

CloseAction CTarselDoc::BeforeClose(bool autoSave) const {
    return CloseActionFor(modified_, !path_.empty(), autoSave);
}

std::optional<Text> CTarselDoc::CopyLevel(size_t level) {
    // Levels count from 1, so level 0 or a level deeper than the stack gives nothing.
    if (level == 0 || level > data_.Depth()) return std::nullopt;
    const StdRectangularScope modes(data_);
    return data_.Level(level)->ToText(TextForm::Plain);
}

std::optional<Text> CTarselDoc::EditLevel1() {
    if (data_.Depth() == 0) return std::nullopt;
    Text text;
    {
        const StdRectangularScope modes(data_);
        const CItem& top = data_.Level(1);
        if (const auto* name = As<CName>(top); name && name->IsQuoted()) {
            if (const CItem& value = data_.FindVariable(name->GetText()))
                text = value->ToText(TextForm::Plain);
        }
        // Used when the name is not quoted, no variable holds it, or its value's text is empty.
        if (text.empty()) text = top->ToText(TextForm::Plain);
        data_.Pop();
        // The snapshot is taken after the pop, so it records the stack without the edited object.
        data_.PushSnapshot();
    }
    data_.ClearLastError();
    return text;
}

}  // namespace tarsel
