/*
 * Builds the main window around the view and wires every menu, tool bar, key pad and custom tool
 * action to it. Most actions pass through Act into the InputQueue, so what the user does while the
 * engine is busy runs afterwards in order. Engine signals drive the display, the enabled edit and
 * undo actions and deferred closes. The unsaved-changes check runs through DocumentActions, and a
 * settled answer is remembered by state generation, so the end of a desktop session is not asked
 * twice.
 */
#include "ui/MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWindow>

#include "ui/AboutDialog.h"
#include "ui/BreakKey.h"
#include "ui/CommandEdit.h"
#include "ui/CustomToolBar.h"
#include "ui/DocumentActions.h"
#include "ui/Engine.h"
#include "ui/EntryText.h"
#include "ui/HelpWindow.h"
#include "ui/Icons.h"
#include "ui/InputQueue.h"
#include "ui/KeyPad.h"
#include "ui/OptionsCommand.h"
#include "ui/ProgramDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/Settings.h"
#include "ui/StackDisplay.h"
#include "ui/StatusLine.h"
#include "ui/TarselView.h"
#include "ui/ToolsMenus.h"

namespace tarsel::ui {
namespace {

// Zero marks a separator; the other entries are action numbers.
constexpr std::initializer_list<int> kToolBarButtons = {kFileNew,    kFileOpen,     kFileSave,  0,
                                                        kEditCut,    kEditCopy,     kEditPaste, 0,
                                                        kHelpTopics, kHelpWhatsThis};

// A window placed where no screen shows it any more is moved back onto the nearest one.
QRect OnScreen(QRect rectangle) {
    // The screen under the rectangle's centre, else the primary screen; with no screen at all the
    // rectangle comes back unchanged.
    const QScreen* screen = QGuiApplication::screenAt(rectangle.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return rectangle;
    const QRect available = screen->availableGeometry();
    // The size is cut to the available area first, so each clamp's upper bound is never below its
    // lower one. Example: on a screen 0 to 1919 wide, a window 800 wide at left 1500 moves to 1919
    // - 800 + 1 = 1120.
    rectangle.setSize(rectangle.size().boundedTo(available.size()));
    rectangle.moveLeft(
        std::clamp(rectangle.left(), available.left(), available.right() - rectangle.width() + 1));
    rectangle.moveTop(
        std::clamp(rectangle.top(), available.top(), available.bottom() - rectangle.height() + 1));
    return rectangle;
}

}  // namespace

// Members are built in declaration order: the input queue and the actions exist before the view
// and the status line that take them.
CMainFrame::CMainFrame(Engine& engine)
    : engine_(engine),
      input_(new InputQueue(engine, this)),
      actions_(new CommandActions(this)),
      view_(new CTarselView(engine, *input_, this)),
      documents_(new DocumentActions(engine, *view_, this)),
      dialogs_(new ProgramDialogs(this)),
      status_(new StatusLine((*actions_)[kStop], this)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ApplicationIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint, IsOn(setting::kStayOnTop));
    setCentralWidget(view_);
    setStatusBar(status_);
    // The break-key filter calls Stop directly, not through Act, so it acts while the engine is
    // busy.
    new BreakKeyFilter([this] { Stop(); }, this);
    // The engine's platform opens program dialogs on this host; the destructor sets it back to
    // null.
    engine_.Platform().SetDialogHost(dialogs_);
    CreateBars();
    // Commands and text chosen from the menus pass through Act, so they wait behind a running
    // calculation.
    menus_ = BuildMenuBar(
        this, *actions_,
        [this](const QString& name) { Act([this, name] { view_->ExecuteCommand(name); }); },
        [this](const QString& text, int back) {
            Act([this, text, back] { view_->InsertText(text, back); });
        });
    ConnectActions();
    const QFontMetrics metrics(view_->font());
    // At least about 50 average characters by 20 lines, at first 96 by 34: with 7-pixel characters
    // and 16-pixel lines that is 350 by 320, then 672 by 544.
    setMinimumSize(200 * metrics.averageCharWidth() / 4, 160 * metrics.height() / 8);
    resize(std::max(minimumWidth(), 96 * metrics.averageCharWidth()),
           std::max(minimumHeight(), 34 * metrics.height()));
    // Fills the view, title, status and action states from the engine before the first show.
    OnStateChanged();
}

CMainFrame::~CMainFrame() {
    // The window's own end sends focus and clipboard signals that must no longer reach it.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    engine_.Platform().SetDialogHost(nullptr);
}

void CMainFrame::CreateBars() {
    toolBar_ = addToolBar(tr("Tool Bar"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    for (int number : kToolBarButtons) {
        if (number == 0) {
            toolBar_->addSeparator();
        } else {
            toolBar_->addAction((*actions_)[number]);
        }
    }
    customToolBar_ = new CCustomToolBar(this);
    addToolBar(Qt::LeftToolBarArea, customToolBar_);
    const bool flat = IsOn(setting::kFlatToolBars);
    customToolBar_->SetFlat(flat);
    SetToolButtonStyle(*toolBar_, flat);

    keyPad_ = new CKeyPadDialog;
    keyPadDock_ = new QDockWidget(tr("Key Pad"), this);
    keyPadDock_->setObjectName(QStringLiteral("KeyPad"));
    keyPadDock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    keyPadDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    keyPadDock_->setWidget(keyPad_);
    addDockWidget(Qt::RightDockWidgetArea, keyPadDock_);
    // Floating, the pad is as large as its keys, not as tall as the window it left.
    connect(keyPadDock_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating) keyPadDock_->resize(keyPadDock_->sizeHint());
    });
}

void CMainFrame::Act(std::function<void()> action) {
    input_->Act(std::move(action));
}

void CMainFrame::ConnectActions() {
    // on connects an action straight to its handler; act routes the handler through Act, so it
    // waits while the engine is busy.
    const auto on = [this](int number, auto handler) {
        connect((*actions_)[number], &QAction::triggered, this, handler);
    };
    const auto act = [this, on](int number, std::function<void()> handler) {
        on(number, [this, handler] { Act(handler); });
    };
    act(kFileNew, [this] { documents_->New(); });
    act(kFileOpen, [this] { documents_->Open(); });
    act(kFileSave, [this] { documents_->Save(); });
    act(kFileSaveAs, [this] { documents_->SaveAs(); });
    act(kFileImport, [this] { documents_->Import(); });
    act(kFileExport, [this] { documents_->Export(); });
    act(kFileImportHp48, [this] { documents_->ImportHp48(); });
    act(kFileExportHp48, [this] { documents_->ExportHp48(); });
    // Exit, Minimize, Stop and the help actions connect directly and never wait behind a
    // calculation.
    on(kFileExit, [this] { close(); });
    act(kEditUndo, [this] { engine_.Run([](CalculatorCore& core) { core.Undo(); }); });
    act(kEditRedo, [this] { engine_.Run([](CalculatorCore& core) { core.Redo(); }); });
    act(kEditCut, [this] {
        // Cut does nothing unless the entry line has the focus.
        if (view_->EntryLine()->hasFocus()) view_->EntryLine()->cut();
    });
    act(kEditCopy, [this] {
        if (view_->StackDisplay()->hasFocus()) {
            view_->CopySelectedLevel();
        } else {
            view_->EntryLine()->copy();
        }
    });
    act(kEditPaste, [this] {
        // The entry line takes the focus first, so the paste lands there whatever had the focus.
        view_->FocusEntryLine();
        view_->EntryLine()->paste();
    });
    act(kEditFirstItem, [this] { view_->EditFirstItem(); });
    on(kMinimize, [this] { showMinimized(); });
    on(kStop, [this] { Stop(); });
    on(kHelpWhatsThis, [] { QWhatsThis::enterWhatsThisMode(); });
    on(kHelpTopics, [this] { Help().ShowTopics(); });
    on(kHelp, [this] { ShowContextHelp(); });
    on(kHelpAbout, [this] { CAboutDlg(this).exec(); });
    act(kViewOptions, [this] { RunOptionsCommand(*this); });

    const auto toggles = [this](int number, QWidget* bar) {
        QAction* action = (*actions_)[number];
        // Two-way: the action shows or hides the bar, and any change of the bar's visibility, such
        // as its own close button, sets the check mark back.
        connect(action, &QAction::toggled, bar, &QWidget::setVisible);
        const auto follow = [action, bar] { action->setChecked(bar->isVisible()); };
        if (auto* dock = qobject_cast<QDockWidget*>(bar)) {
            connect(dock, &QDockWidget::visibilityChanged, action, follow);
        } else if (auto* tools = qobject_cast<QToolBar*>(bar)) {
            connect(tools, &QToolBar::visibilityChanged, action, follow);
        }
    };
    toggles(kViewToolBar, toolBar_);
    toggles(kViewKeyPad, keyPadDock_);
    toggles(kViewCustomToolBar, customToolBar_);
    connect((*actions_)[kViewStatusBar], &QAction::toggled, status_, &QWidget::setVisible);
    // Written only when the user chooses, not when the check mark is first set.
    connect((*actions_)[kViewModeSelectors], &QAction::triggered, this, [this](bool on) {
        WriteSetting(setting::kShowModes, on ? 1 : 0);
        view_->SetShowModes(on);
    });
    (*actions_)[kViewModeSelectors]->setChecked(view_->ShowsModes());
    (*actions_)[kViewStatusBar]->setChecked(true);

    connect(keyPad_, &CKeyPadDialog::keyPressed, this, [this](const KeyPadKey& key) {
        // The key press may wait in the queue, but the focus returns to the entry line at once.
        Act([this, &key] { view_->PressKey(key); });
        FocusEntryLine();
    });
    connect(customToolBar_, &CCustomToolBar::toolPressed, this,
            [this](const CCustomTool& tool, int number) {
                Act([this, tool, number] { view_->PressTool(tool, number); });
                FocusEntryLine();
            });
    connect(view_->StackDisplay(), &CStackDisplay::copyRequested, this,
            [this] { Act([this] { view_->CopySelectedLevel(); }); });

    connect(&engine_, &Engine::stateChanged, this, &CMainFrame::OnStateChanged);
    connect(&engine_, &Engine::busyChanged, this, &CMainFrame::OnBusyChanged);
    connect(&engine_, &Engine::closeRequested, this, [this] {
        // A close that a running program asks for waits for the calculation's end; OnBusyChanged
        // carries it out.
        if (engine_.IsBusy()) {
            closePending_ = true;
        } else {
            close();
        }
    });
    connect(dialogs_, &ProgramDialogs::askingChanged, status_, &StatusLine::SetAsking);
    connect(documents_, &DocumentActions::recentFilesChanged, this, &CMainFrame::UpdateRecentFiles);
    tools_ = new ToolsMenus(engine_, menus_, this);
    connect(menus_.tools, &QMenu::aboutToShow, this, &CMainFrame::FillToolsMenu);
    connect(tools_, &ToolsMenus::insertRequested, this,
            [this](const QString& text) { Act([this, text] { view_->InsertText(text); }); });
    connect(tools_, &ToolsMenus::toolPressed, this, [this](const CCustomTool& tool, int number) {
        Act([this, tool, number] { view_->PressTool(tool, number); });
    });

    // Cut, Copy and Paste are judged again whenever the focus, either selection or the clipboard
    // changes.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateEditActions);
    connect(view_->EntryLine(), &QLineEdit::selectionChanged, this, &CMainFrame::UpdateEditActions);
    connect(view_->StackDisplay(), &CStackDisplay::selectionChanged, this,
            &CMainFrame::UpdateEditActions);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CMainFrame::UpdateEditActions);
    UpdateRecentFiles();
}

void CMainFrame::Stop() {
    if (!engine_.IsBusy()) return;
    // The queue is emptied before the engine stops, so the idle signal that follows finds nothing
    // to replay.
    input_->Clear();
    engine_.Stop();
    // A question the stopped program had open is closed with it.
    dialogs_->CloseDialog();
}

// After a click on a floating bar, typing goes on in the entry line of the main window.
void CMainFrame::FocusEntryLine() {
    if (!isActiveWindow()) activateWindow();
    view_->FocusEntryLine();
}

void CMainFrame::OnStateChanged() {
    const ViewState& state = engine_.State();
    view_->UpdateDisplay(state);
    status_->SetText(state.status);
    const QString title = documents_->WindowTitle();
    if (windowTitle() != title) setWindowTitle(title);
    (*actions_)[kEditUndo]->setEnabled(state.canUndo);
    (*actions_)[kEditRedo]->setEnabled(state.canRedo);
    (*actions_)[kEditFirstItem]->setEnabled(state.depth > 0);
    (*actions_)[kFileExportHp48]->setEnabled(state.variableCount > 0);
    UpdateEditActions();
}

void CMainFrame::OnBusyChanged(bool busy) {
    status_->SetBusy(busy);
    if (!busy && closePending_) {
        closePending_ = false;
        close();
    }
}

void CMainFrame::UpdateEditActions() {
    const CCommandEdit* entry = view_->EntryLine();
    // Cut needs the entry line's focus and a selection; Copy also takes a selected stack level;
    // Paste needs text on the clipboard, whose data may be null.
    const bool entrySelection = entry->hasFocus() && entry->hasSelectedText();
    const CStackDisplay* display = view_->StackDisplay();
    (*actions_)[kEditCut]->setEnabled(entrySelection);
    (*actions_)[kEditCopy]->setEnabled(entrySelection ||
                                       (display->hasFocus() && display->SelectedLevel() > 0));
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    (*actions_)[kEditPaste]->setEnabled(clipboard && clipboard->hasText());
}

void CMainFrame::FillToolsMenu() {
    tools_->Refill(customTools_);
}

void CMainFrame::SetCustomTools(const CustomToolList& tools) {
    customTools_ = tools;
    customToolBar_->Rebuild(customTools_);
}

void CMainFrame::SetStayOnTop(bool on) {
    // Nothing to do when the created window already carries the wanted flag; before the window
    // exists only the flag is set, since isVisible is false.
    if (testAttribute(Qt::WA_WState_Created) && windowHandle() &&
        windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a shown window's flags hides it; it comes back where it was.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show();
}

void CMainFrame::SetFlatToolBars(bool on) {
    customToolBar_->SetFlat(on);
    SetToolButtonStyle(*toolBar_, on);
}

CHelpWindow& CMainFrame::Help() {
    if (!help_) help_ = new CHelpWindow(this);
    return *help_;
}

void CMainFrame::ShowContextHelp() {
    const CCommandEdit* entry = view_->EntryLine();
    // A word is looked up only with the focus in the entry line; an empty word, or the focus
    // elsewhere, shows the topics.
    const QString word =
        entry->hasFocus() ? WordAt(entry->text(), entry->cursorPosition()) : QString();
    if (word.isEmpty()) {
        Help().ShowTopics();
    } else {
        Help().ShowCommand(word);
    }
}

void CMainFrame::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CMainFrame::UpdateRecentFiles() {
    // The old recent-file entries leave the menu first; deleteLater defers their deletion to the
    // event loop.
    for (QAction* action : recentActions_) {
        menus_.file->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    const QStringList files = ReadRecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Numbered from 1 as mnemonics, the name passed through EscapeAmpersands: the third file,
        // /data/sums.tsl, reads "&3 sums.tsl", with its full path as the tip.
        const QString name = EscapeAmpersands(QFileInfo(files[i]).fileName());
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), menus_.file);
        action->setStatusTip(files[i]);
        action->setToolTip(files[i]);
        const QString file = files[i];
        connect(action, &QAction::triggered, this,
                [this, file] { Act([this, file] { documents_->OpenFile(file); }); });
        // Each entry goes in above menus_.recentFiles, so the list keeps the order it was read in.
        menus_.file->insertAction(menus_.recentFiles, action);
        recentActions_.push_back(action);
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rest runs on the first show only: custom tools, the saved layout and the entry line's
    // focus.
    if (shown_) return;
    shown_ = true;
    customTools_ = LoadCustomTools();
    customToolBar_->Rebuild(customTools_);
    RestoreLayout();
    view_->FocusEntryLine();
}

void CMainFrame::RestoreLayout() {
    if (!isMinimized() && !isMaximized()) {
        // Geometry is restored only for a normal window, and the stored rectangle is pulled back
        // onto a screen.
        if (const auto rectangle = ReadWindowRectangle(geometry()))
            setGeometry(OnScreen(*rectangle));
    }
    if (IsOn(setting::kSaveState)) {
        restoreState(ReadDockState());
    } else {
        // Without saved state the standard tool bar and the key pad start hidden; the custom tool
        // bar keeps its default.
        toolBar_->hide();
        keyPadDock_->hide();
    }
    (*actions_)[kViewToolBar]->setChecked(toolBar_->isVisible());
    (*actions_)[kViewKeyPad]->setChecked(keyPadDock_->isVisible());
    (*actions_)[kViewCustomToolBar]->setChecked(customToolBar_->isVisible());
}

void CMainFrame::SaveLayout() {
    if (IsOn(setting::kSaveState)) WriteDockState(saveState());
    // The rectangle is written only for a normal window, so a maximized or minimized size does not
    // replace it.
    if (!isMinimized() && !isMaximized()) WriteWindowRectangle(geometry());
}

bool CMainFrame::EndOfDesktopSession(bool mayAsk) {
    Stop();
    // Waits for the stopped line to end before the unsaved-changes check runs.
    engine_.WaitUntilIdle();
    bool cleared = false;
    // The callback sets cleared; it stays false when MaybeSaveThen does not call it.
    documents_->MaybeSaveThen([&cleared] { cleared = true; }, mayAsk);
    engine_.WaitUntilIdle();  // a save reports when it has ended
    // The settled state's generation is kept: if it is still, say, 7 when the close arrives and
    // nothing runs, closeEvent accepts without asking; a change to 8 asks again.
    if (cleared) sessionEndAnswer_ = engine_.State().generation;
    return cleared;
}

bool CMainFrame::EndFromOutside() {
    if (!EndOfDesktopSession(false)) return false;
    SaveLayout();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (sessionEndAnswer_ == engine_.State().generation && !engine_.IsBusy()) closeApproved_ = true;
    if (closeApproved_) {
        SaveLayout();
        event->accept();
        return;
    }
    // Ignored for now; the close comes back either from OnBusyChanged after the stop or from the
    // queued call below once the unsaved work is settled.
    event->ignore();
    if (engine_.IsBusy()) {
        // The line is stopped first; the close goes on once it has ended.
        closePending_ = true;
        Stop();
        return;
    }
    // Closing again from inside this event would be refused; the next turn of the loop may.
    documents_->MaybeSaveThen([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                closeApproved_ = true;
                close();
            },
            Qt::QueuedConnection);
    });
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Whenever the window becomes active, typing goes to the entry line.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) view_->FocusEntryLine();
}

}  // namespace tarsel::ui
