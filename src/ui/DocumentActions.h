// The File menu: new, open, save and save as, the text and HP48 imports and exports, the
// recent files, and the question before unsaved changes are lost. The files are read and
// written on the calculation thread; problems are shown in message boxes.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tarsel::ui {

class CTarselView;
class Engine;

class DocumentActions : public QObject {
    Q_OBJECT

public:
    DocumentActions(Engine& engine, CTarselView& view, QWidget* window);

    void New();
    void Open();
    // Opens `file` (after the unsaved-changes rule), as the recent files and the command
    // line do.
    void OpenFile(const QString& file);
    void Save();
    void SaveAs();
    void Import();
    void Export();
    void ImportHp48();
    void ExportHp48();

    // Before the document is closed or replaced: with "AutoSave" on, saves a titled document
    // and drops an untitled one silently; otherwise asks "Save changes to ...?", or, when
    // `mayAsk` is false, lets the changes go unasked. `proceed` runs when the way is clear;
    // nothing runs after Cancel or a failed save.
    void MaybeSaveThen(std::function<void()> proceed, bool mayAsk = true);

    // The document's title: its file name, or "Untitled".
    QString Title() const;
    QString WindowTitle() const;

signals:
    void recentFilesChanged();

private:
    enum class FileDialog { Open, Save };
    // The file the user picks; empty after Cancel. A save dialog asks before replacing a
    // file; both add `suffix` to a name typed without one.
    QString ChooseFile(const QString& title, const QString& filter, const QString& suffix,
                       FileDialog kind, const QString& start = {});
    // Saves to `file`; `then` runs after a successful save.
    void SaveTo(const QString& file, std::function<void()> then = {});
    void AddRecentFile(const QString& file);
    void RemoveRecentFile(const QString& file);
    void Warn(const QString& message);

    Engine& engine_;
    CTarselView& view_;
    QPointer<QWidget> window_;
    QString hp48Folder_;  // the folder last chosen for an HP48 export
};

}  // namespace tarsel::ui
