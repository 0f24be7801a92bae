// The file steps of the command line around the entry lines: --open and the imports
// before them, the exports and --save after them.
#pragma once

#include <iosfwd>

#include "cli/Options.h"
#include "cli/Session.h"

namespace tarsel::cli {

// The higher of two statuses is the worse one.
enum ExitStatus : int { kExitOk = 0, kExitLineFailed = 1, kExitFileProblem = 2 };

// --open, then the imports in command-line order, each file run as one entry line
// (an error line of a failing one goes to `errors`). Stops at the first file that cannot
// be read, with kExitFileProblem: the lines must not run on a document that lacks it.
int OpenAndImport(Session& session, const Options& options, std::ostream& errors);

// --export, --export-hp48, then --save; a step that fails does not keep the later ones
// from being tried. Answers kExitFileProblem when one failed.
int ExportAndSave(Session& session, const Options& options, std::ostream& errors);
// The two exports alone.
int ExportAll(Session& session, const Options& options, std::ostream& errors);
// "tarsel-cli: FILE: MESSAGE", or without the file when `file` is empty.
void ReportFileProblem(std::ostream& errors, const std::string& file, const std::string& message);

// Saves the document to `file`, reporting a failure.
int SaveDocument(Session& session, const std::string& file, std::ostream& errors);

}  // namespace tarsel::cli
