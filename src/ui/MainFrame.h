// The main window: menus, the standard tool bar, the custom tool bar, the key pad and the
// status line around the view. It wires the user's actions to the view and the document,
// and keeps the title, the position and the layout of the bars.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <optional>

#include "ui/CustomTool.h"
#include "ui/Menus.h"

class QDockWidget;
class QToolBar;

namespace tarsel::ui {

class CCustomToolBar;
class CHelpWindow;
class CKeyPadDialog;
class CTarselView;
class DocumentActions;
class Engine;
class InputQueue;
class ProgramDialogs;
class StatusLine;
class ToolsMenus;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(Engine& engine);
    ~CMainFrame() override;

    CTarselView& View() const { return *view_; }
    DocumentActions& Documents() const { return *documents_; }
    InputQueue& Input() const { return *input_; }
    StatusLine& Status() const { return *status_; }
    CCustomToolBar& CustomToolBar() const { return *customToolBar_; }
    CKeyPadDialog& KeyPad() const { return *keyPad_; }
    QAction* Action(int number) const { return (*actions_)[number]; }
    const MenuBar& Menus() const { return menus_; }

    // Stops the running calculation (error 20) and drops the input waiting for it.
    void Stop();
    // Fills the dynamic Tools submenus, as opening the Tools menu does.
    void FillToolsMenu();

    // What the options sheet changes, each at once.
    void SetCustomTools(const CustomToolList& tools);
    void SetStayOnTop(bool on);
    void SetFlatToolBars(bool on);
    Engine& TheEngine() const { return engine_; }

    // The help window, made when first wanted.
    CHelpWindow& Help();
    // F1: the reference entry of the command name at the entry line's caret, or the topics.
    void ShowContextHelp();
    // A second start of the program asked for this window.
    void BringToFront();
    // The desktop session is ending, and its manager asks for unsaved work to be kept (the
    // only time it lets clients ask). The running line is stopped, then the unsaved-changes
    // rule runs as for a close, asking only when `mayAsk`. False after Cancel or a failed
    // save: the session should go on. The window's own close at the end keeps the answer
    // instead of asking again, as long as nothing has happened since.
    bool EndOfDesktopSession(bool mayAsk);
    // The program is asked from outside to end (SIGTERM, SIGINT, SIGHUP), maybe with nobody
    // there to answer: as at the end of a desktop session that lets nobody ask, then the
    // layout is kept. True when the program may end now, whatever dialog is open; false
    // when a save failed, and the window stays with the work.
    bool EndFromOutside();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateBars();
    void ConnectActions();
    void OnStateChanged();
    void OnBusyChanged(bool busy);
    void UpdateEditActions();
    void UpdateRecentFiles();
    void FocusEntryLine();
    void RestoreLayout();
    void SaveLayout();
    // Runs `action` now or after the calculation that runs (see InputQueue).
    void Act(std::function<void()> action);

    Engine& engine_;
    InputQueue* input_;
    CommandActions* actions_;
    CTarselView* view_;
    DocumentActions* documents_;
    ProgramDialogs* dialogs_;
    StatusLine* status_;
    QToolBar* toolBar_ = nullptr;
    CCustomToolBar* customToolBar_ = nullptr;
    CKeyPadDialog* keyPad_ = nullptr;
    QDockWidget* keyPadDock_ = nullptr;
    MenuBar menus_;
    ToolsMenus* tools_ = nullptr;
    CHelpWindow* help_ = nullptr;
    QList<QAction*> recentActions_;
    CustomToolList customTools_;
    bool shown_ = false;
    bool closePending_ = false;                // close once the running line has ended
    bool closeApproved_ = false;               // the unsaved-changes question has been settled
    std::optional<quint64> sessionEndAnswer_;  // the state that the session's end settled
};

}  // namespace tarsel::ui
