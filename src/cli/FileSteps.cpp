/*
 * Runs the command line's file steps around the entry lines and reports their problems in one
 * form. OpenAndImport opens the document first, then turns each import into text through
 * ImportText and runs that text on the session as one entry line. ExportAll and SaveDocument write
 * the result out, and ExportAndSave chains them, keeping the worse status.
 */
#include "cli/FileSteps.h"

#include <algorithm>
#include <ostream>

#include "document/Transfer.h"
#include "objects/Locale.h"

namespace tarsel::cli {
namespace {

// The text of an import file, or nothing after the problem has been reported.
std::optional<Text> ImportText(const Import& import, std::ostream& errors) {
    // A text import is read whole. An HP48 file is parsed with the locale's decimal point, and its
    // warnings are reported while its object text is still used.
    if (import.kind == Import::Kind::Text) {
        auto text = ReadImportFile(import.path);
        if (!text) ReportFileProblem(errors, import.path, "cannot be read");
        return text;
    }
    const Hp48ImportResult result = ReadHp48File(import.path, GetLocaleCharacters().decimalPoint);
    switch (result.status) {
        case Hp48ImportResult::Status::Ok:
            for (const Text& warning : result.warnings)
                ReportFileProblem(errors, import.path, ToUtf8(warning));
            return result.objectText;
        case Hp48ImportResult::Status::Unreadable:
            ReportFileProblem(errors, import.path, "cannot be read");
            break;
        case Hp48ImportResult::Status::BadFormat:
        case Hp48ImportResult::Status::Refused:
            ReportFileProblem(errors, import.path, ToUtf8(result.message));
            break;
    }
    return std::nullopt;
}

}  // namespace

void ReportFileProblem(std::ostream& errors, const std::string& file, const std::string& message) {
    errors << "tarsel-cli: ";
    if (!file.empty()) errors << file << ": ";
    errors << message << '\n';
}

int OpenAndImport(Session& session, const Options& options, std::ostream& errors) {
    if (options.openPath) {
        // Open answers a failure, or nothing on success. A failed open returns before any import,
        // so no import runs on the wrong document.
        if (const auto failure = session.Document().Open(*options.openPath, options.thousands)) {
            ReportFileProblem(errors, *options.openPath, ToUtf8(FailureMessage(*failure)));
            return kExitFileProblem;
        }
    }
    int status = kExitOk;
    for (const Import& import : options.imports) {
        const std::optional<Text> text = ImportText(import, errors);
        // A file that cannot be read ends the imports at once. A line that fails only raises the
        // status to kExitLineFailed, and the next import still runs.
        if (!text) return kExitFileProblem;
        if (!session.Execute(*text)) {
            errors << session.ErrorLine() << '\n';
            status = kExitLineFailed;
        }
    }
    return status;
}

int ExportAll(Session& session, const Options& options, std::ostream& errors) {
    int status = kExitOk;
    // A failed text export only sets the status, so the HP48 export is still tried.
    if (options.exportPath && !ExportTextFile(session.Doc(), *options.exportPath)) {
        ReportFileProblem(errors, *options.exportPath, "cannot be written");
        status = kExitFileProblem;
    }
    if (options.exportHp48Path) {
        const Hp48ExportResult result = ExportHp48(session.Doc(), *options.exportHp48Path);
        if (!result.ok) {
            // The message about a file names it with its whole path already.
            ReportFileProblem(errors,
                              result.failedFile.empty() ? *options.exportHp48Path : std::string{},
                              ToUtf8(result.message));
            status = kExitFileProblem;
        }
    }
    return status;
}

int SaveDocument(Session& session, const std::string& file, std::ostream& errors) {
    if (const auto failure = session.Document().Save(file)) {
        ReportFileProblem(errors, file, ToUtf8(FailureMessage(*failure)));
        return kExitFileProblem;
    }
    return kExitOk;
}

int ExportAndSave(Session& session, const Options& options, std::ostream& errors) {
    const int status = ExportAll(session, options, errors);
    if (!options.savePath) return status;
    // max works because the statuses rise with badness: a failed export (2) and a good save (0)
    // give 2.
    return std::max(status, SaveDocument(session, *options.savePath, errors));
}

}  // namespace tarsel::cli
