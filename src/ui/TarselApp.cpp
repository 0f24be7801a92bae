#include "ui/TarselApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <cstdio>
#include <new>

#include "objects/Locale.h"
#include "platform/MemoryBudget.h"
#include "ui/CommandLine.h"
#include "ui/DesktopRegistration.h"
#include "ui/DocumentActions.h"
#include "ui/Engine.h"
#include "ui/MainFrame.h"
#include "ui/QtPlatform.h"
#include "ui/Settings.h"
#include "ui/SingleInstance.h"
#include "ui/TerminationSignals.h"
#include "units/UnitDatabase.h"

namespace tarsel::ui {
namespace {

// "RegServer" and "UnregServer" end the program after registering or unregistering,
// without a window and without the unit table, so they need no display either.
int RunRegistration(int argc, char** argv, bool unregister) {
    const QCoreApplication application(argc, argv);
    const RegistrationResult result =
        unregister ? UnregisterDesktopIntegration() : RegisterDesktopIntegration();
    if (!result.ok) {
        std::fprintf(stderr, "tarsel: %s\n", qUtf8Printable(result.message));
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(result.message));
    return 0;
}

}  // namespace

CTarselApp::CTarselApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool CTarselApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        static bool told = false;
        if (!told) std::fputs("tarsel: out of memory for a moment; an event was dropped\n", stderr);
        told = true;
        return false;
    }
}

int RunApplication(int argc, char** argv) {
    // Help needs no display: it is answered before Qt looks for one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    const CTRSCommandLineInfo early = ParseCommandLine(arguments);
    if (early.help) {
        std::fputs(qUtf8Printable(HelpText()), stdout);
        return 0;
    }
    if (early.registerServer && early.unregisterServer) {
        std::fputs("tarsel: -RegServer and -UnregServer cannot be given together\n", stderr);
        return 2;
    }
    if (early.registerServer || early.unregisterServer)
        return RunRegistration(argc, argv, early.unregisterServer);
    CTarselApp application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Tarsel"));
    // The desktop entry that -RegServer and the installation write: Wayland desktops know
    // the window by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarsel"));
    // No display name: X11 window titles would gain it a second time, and the title is
    // exactly "Tarsel - " and the document's.
    SetLocaleCharacters(SystemLocaleCharacters());

    CTRSCommandLineInfo info = ParseCommandLine(QApplication::arguments().mid(1));
    if (!info.error.isEmpty()) {
        std::fprintf(stderr, "tarsel: %s\nTry 'tarsel --help' for more information.\n",
                     qUtf8Printable(info.error));
        return 2;
    }
    // A file that does not exist is forgotten: the calculator starts untitled, without a word.
    if (!info.fileName.isEmpty() && !QFileInfo::exists(info.fileName)) info.fileName.clear();
    UseIniFile(!info.useRegistry);
    // A second start with "Single Instance" on only brings the running window forward.
    const QString instanceSocket = InstanceSocketPath();
    if (IsOn(setting::kSingleInstance) && ActivateRunningInstance(instanceSocket)) return 0;

    LoadUnitTable();
    Engine engine(IsOn(setting::kThousandsSeparator));
    CMainFrame frame(engine);
    frame.show();
    // Shown, the window holds what it needs; a runaway line now ends with error 19.
    if (const std::string problem = LimitMemoryFromEnvironment(kWindowMemoryHeadroom);
        !problem.empty())
        std::fprintf(stderr, "tarsel: %s\n", problem.c_str());
    // The unsaved-changes question at the end of the desktop session is asked while the
    // session manager lets the window ask, not once it is ending the session.
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, &frame,
        [&frame](QSessionManager& manager) {
            if (!frame.EndOfDesktopSession(manager.allowsInteraction())) manager.cancel();
            manager.release();
        },
        Qt::DirectConnection);
    // A signal to end (from `kill`, a system's shutdown, Ctrl+C in the terminal that
    // started the window) ends it as a session's end that lets nobody ask. It ends from
    // whatever dialog is open: exit leaves the dialogs' loops too, where a close would be
    // refused.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &frame,
                     [&frame, &termination](int) {
                         if (frame.EndFromOutside()) return QApplication::exit(0);
                         termination.Arm();
                     });
    // Every window listens, so that a later start finds it once the user turns the
    // setting on.
    InstanceServer instances;
    QObject::connect(&instances, &InstanceServer::activationRequested, &frame,
                     &CMainFrame::BringToFront);
    instances.Listen(instanceSocket);
    if (!info.fileName.isEmpty()) frame.Documents().OpenFile(info.fileName);
    return QApplication::exec();
}

}  // namespace tarsel::ui
