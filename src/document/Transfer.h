// Exchanging a calculator's state as text: a plain-text script of commands that rebuilds
// the whole document, and one HP48 transfer file per global variable. These are the file
// operations only; choosing files and showing messages belong to the front end. Reading
// an HP48 transfer file has a header of its own, included here for the callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "document/Hp48Import.h"
#include "objects/Text.h"

namespace tarsel {

class CDocData;

// ---- 8-bit transfer files: each byte is the character of that code (U+0000..U+00FF).
Text TextFromBytes(std::span<const std::uint8_t> bytes);
// Characters above U+00FF have no byte of their own and become '?'.
std::vector<std::uint8_t> BytesFromText(TextView text);

// ---- text export and import

// The whole state of `doc` as a script of commands with CR LF line ends. Numbers are
// written in full and complex numbers in rectangular form; the document's modes are the
// same afterwards, even when building the text fails.
Text BuildExportText(CDocData& doc);
// Writes BuildExportText(doc) to `file`; false when the file could not be written.
bool ExportTextFile(CDocData& doc, const std::filesystem::path& file);

// The text of `file` as one entry line: every CR, then every LF, becomes a blank. Nothing
// when the file cannot be opened or read completely.
std::optional<Text> ReadImportFile(const std::filesystem::path& file);
// `text` with every CR, then every LF, made a blank: how an imported file becomes one line.
Text LineEndsAsBlanks(Text text);

// ---- HP48 export

// The name of the transfer file of a variable, always a plain name inside the chosen folder.
Text Hp48FileName(TextView variableName);
// "%%HP: T(3)A(R)F(<decimalPoint>);" without its line end.
Text Hp48Header(char16_t decimalPoint);

struct Hp48ExportResult {
    bool ok = true;
    Text message;  // what to tell the user when !ok
    size_t filesWritten = 0;
    std::filesystem::path failedFile;  // the file not written; empty when the folder was bad
};
// Writes every global variable of `doc`, in list order, to a file of its own in `folder`.
// Stops at the first file that cannot be written; the files written before it stay.
Hp48ExportResult ExportHp48(CDocData& doc, const std::filesystem::path& folder);

}  // namespace tarsel
