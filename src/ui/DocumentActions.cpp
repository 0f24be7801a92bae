/*
 * Runs the File commands of the window: new, open, save, import, export and the recent file list.
 * Work on the document goes through Engine::Run, whose first function is given the CalculatorCore
 * and whose second gets its answer with this object as context; dialogs and warnings stay on the
 * window's side. MaybeSaveThen guards each action that replaces the document, and SaveTo runs its
 * continuation only after a save that worked. The path and the modified flag are always read from
 * engine_.State().
 */
#include "ui/DocumentActions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "document/TarselDoc.h"
#include "document/Transfer.h"
#include "objects/Locale.h"
#include "ui/Engine.h"
#include "ui/QtText.h"
#include "ui/Settings.h"
#include "ui/TarselView.h"

namespace tarsel::ui {
namespace {

const QString kDocumentFilter = QStringLiteral("TRS Files (*.TRS)");
const QString kTextFilter = QStringLiteral("Text Files (*.TXT);;All Files (*)");

// No failure gives nullopt, which every caller reads as success.
std::optional<QString> FailureText(const std::optional<FileFailure>& failure) {
    if (!failure) return std::nullopt;
    return ToQString(FailureMessage(*failure));
}

QString Unreadable(const QString& file) {
    return DocumentActions::tr("The file \"%1\" could not be read.")
        .arg(QDir::toNativeSeparators(file));
}

}  // namespace

DocumentActions::DocumentActions(Engine& engine, CTarselView& view, QWidget* window)
    : QObject(window), engine_(engine), view_(view), window_(window) {}

QString DocumentActions::Title() const {
    const QString& path = engine_.State().path;
    // An untitled document is "Untitled", the name Save As also suggests.
    return path.isEmpty() ? tr("Untitled") : QFileInfo(path).fileName();
}

QString DocumentActions::WindowTitle() const {
    QString title = QStringLiteral("Tarsel - ") + Title();
    // " *" marks unsaved changes.
    if (engine_.State().modified) title += QStringLiteral(" *");
    return title;
}

void DocumentActions::Warn(const QString& message) {
    QMessageBox::warning(window_, QStringLiteral("Tarsel"), message);
}

void DocumentActions::MaybeSaveThen(std::function<void()> proceed, bool mayAsk) {
    const QString& path = engine_.State().path;
    // CloseActionFor chooses from the modified flag, whether the document has a path, and
    // AutoSave. With Save, `proceed` runs only once saving to the current path has worked.
    switch (CloseActionFor(engine_.State().modified, !path.isEmpty(), IsOn(setting::kAutoSave))) {
        case CloseAction::Proceed:
        case CloseAction::Discard:
            proceed();
            return;
        case CloseAction::Save:
            SaveTo(path, std::move(proceed));
            return;
        case CloseAction::Ask:
            // Without a question the unsaved changes are not kept.
            if (!mayAsk) return proceed();
            break;
    }
    const auto answer = QMessageBox::question(
        window_, QStringLiteral("Tarsel"), tr("Save changes to %1?").arg(Title()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Cancel, or closing the box, runs nothing, so the action does not happen.
    if (answer == QMessageBox::No) {
        proceed();
    } else if (answer == QMessageBox::Yes) {
        // An untitled document first asks for a file; cancelling that dialog also abandons the
        // action.
        const QString file = !path.isEmpty()
                                 ? path
                                 : ChooseFile(tr("Save As"), kDocumentFilter, QStringLiteral("TRS"),
                                              FileDialog::Save, Title());
        if (!file.isEmpty()) SaveTo(file, std::move(proceed));
    }
}

void DocumentActions::New() {
    MaybeSaveThen([this] {
        // The setting is read here and captured by value, because the core's function runs through
        // the engine.
        const bool thousands = IsOn(setting::kThousandsSeparator);
        engine_.Run([thousands](CalculatorCore& core) { core.Document().NewDocument(thousands); });
    });
}

void DocumentActions::Open() {
    const QString file =
        ChooseFile(tr("Open"), kDocumentFilter, QStringLiteral("TRS"), FileDialog::Open);
    if (!file.isEmpty()) OpenFile(file);
}

void DocumentActions::OpenFile(const QString& file) {
    MaybeSaveThen([this, file] {
        const bool thousands = IsOn(setting::kThousandsSeparator);
        engine_.Run<std::optional<QString>>(
            [file, thousands](CalculatorCore& core) {
                // A failed open becomes its message; success gives nullopt.
                return FailureText(core.Document().Open(ToPath(file), thousands));
            },
            [this, file](const std::optional<QString>& problem) {
                if (problem) {
                    // A file that cannot be opened leaves the recent list, so a stale entry goes
                    // away on first use.
                    RemoveRecentFile(file);
                    Warn(QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(file), *problem));
                } else {
                    AddRecentFile(file);
                }
            },
            this);
    });
}

void DocumentActions::Save() {
    const QString& path = engine_.State().path;
    // A document without a path needs a name first.
    if (path.isEmpty()) {
        SaveAs();
    } else {
        SaveTo(path);
    }
}

QString DocumentActions::ChooseFile(const QString& title, const QString& filter,
                                    const QString& suffix, FileDialog kind, const QString& start) {
    QFileDialog dialog(window_, title, start, filter);
    if (kind == FileDialog::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A name typed without a suffix gets this one, ".TRS" for documents.
    dialog.setDefaultSuffix(suffix);
    // An empty answer stands for Cancel; each caller checks for it and does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

void DocumentActions::SaveAs() {
    const QString& path = engine_.State().path;
    const QString file = ChooseFile(tr("Save As"), kDocumentFilter, QStringLiteral("TRS"),
                                    FileDialog::Save, path.isEmpty() ? Title() : path);
    if (!file.isEmpty()) SaveTo(file);
}

void DocumentActions::SaveTo(const QString& file, std::function<void()> then) {
    engine_.Run<std::optional<QString>>(
        [file](CalculatorCore& core) { return FailureText(core.Document().Save(ToPath(file))); },
        [this, then = std::move(then)](const std::optional<QString>& problem) {
            if (problem) {
                Warn(*problem);
                return;
            }
            // The recent list takes the path that the engine's state reports once the save is
            // done.
            AddRecentFile(engine_.State().path);
            // `then` runs only here, after success; a failed save warns and returns, so a waiting
            // New or Open is abandoned.
            if (then) then();
        },
        this);
}

void DocumentActions::Import() {
    const QString file =
        ChooseFile(tr("Import"), kTextFilter, QStringLiteral("TXT"), FileDialog::Open);
    if (file.isEmpty()) return;
    // ExecuteText takes the text the first function returns as if it were typed, or hands its
    // message to the second.
    view_.ExecuteText(
        [file](CalculatorCore&) -> CTarselView::EntryText {
            if (const std::optional<Text> text = ReadImportFile(ToPath(file)))
                return {ToQString(*text), {}};
            // No text and a message: nothing is entered and the user is warned.
            return {std::nullopt, Unreadable(file)};
        },
        [this](const QString& problem) { Warn(problem); });
}

void DocumentActions::Export() {
    const QString file =
        ChooseFile(tr("Export"), kTextFilter, QStringLiteral("TXT"), FileDialog::Save);
    if (file.isEmpty()) return;
    // The answer is whether the whole file could be written.
    engine_.Run<bool>(
        [file](CalculatorCore& core) {
            return ExportTextFile(core.Document().Data(), ToPath(file));
        },
        [this, file](const bool& written) {
            if (!written)
                Warn(tr("The file \"%1\" could not be written.")
                         .arg(QDir::toNativeSeparators(file)));
        },
        this);
}

void DocumentActions::ImportHp48() {
    const QString file =
        ChooseFile(tr("Import HP48"), QStringLiteral("All Files (*)"), QString(), FileDialog::Open);
    if (file.isEmpty()) return;
    view_.ExecuteText(
        [file](CalculatorCore&) -> CTarselView::EntryText {
            // The locale's decimal point is passed so that numbers in the file are read in the
            // same form.
            const Hp48ImportResult result =
                ReadHp48File(ToPath(file), GetLocaleCharacters().decimalPoint);
            switch (result.status) {
                case Hp48ImportResult::Status::Ok: {
                    QStringList warnings;
                    for (const Text& warning : result.warnings) warnings << ToQString(warning);
                    // An import that worked can still carry warnings, given one per line as the
                    // third field.
                    return {ToQString(result.objectText), {}, warnings.join(u'\n')};
                }
                case Hp48ImportResult::Status::BadFormat:
                // These carry their own message; only Unreadable falls through to the generic
                // text.
                case Hp48ImportResult::Status::Refused:
                    return {std::nullopt, ToQString(result.message)};
                case Hp48ImportResult::Status::Unreadable:
                    break;
            }
            return {std::nullopt, Unreadable(file)};
        },
        [this](const QString& problem) { Warn(problem); });
}

void DocumentActions::ExportHp48() {
    // hp48Folder_ keeps the last folder chosen while this object lives; the first time starts at
    // the current folder.
    const QString start = hp48Folder_.isEmpty() ? QDir::currentPath() : hp48Folder_;
    const QString folder = QFileDialog::getExistingDirectory(
        window_, tr("Select a directory for exporting HP48 files:"), start,
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return;
    hp48Folder_ = folder;
    engine_.Run<std::optional<QString>>(
        [folder](CalculatorCore& core) -> std::optional<QString> {
            const Hp48ExportResult result =
                tarsel::ExportHp48(core.Document().Data(), ToPath(folder));
            if (result.ok) return std::nullopt;
            return ToQString(result.message);
        },
        [this](const std::optional<QString>& problem) {
            if (problem) Warn(*problem);
        },
        this);
}

void DocumentActions::AddRecentFile(const QString& file) {
    if (file.isEmpty()) return;
    // An absolute path lets one file reached by different relative paths keep one entry.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QStringList files = ReadRecentFiles();
    // An existing entry moves to the front instead of appearing twice; the list is then trimmed to
    // kRecentFileCount.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFileCount) files.removeLast();
    WriteRecentFiles(files);
    emit recentFilesChanged();
}

void DocumentActions::RemoveRecentFile(const QString& file) {
    QStringList files = ReadRecentFiles();
    // Nothing is written or signalled when the file was not in the list.
    if (files.removeAll(QFileInfo(file).absoluteFilePath()) == 0) return;
    WriteRecentFiles(files);
    emit recentFilesChanged();
}

}  // namespace tarsel::ui
