#include "ui/DesktopRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace tarsel::ui {
namespace {

// The program carries its share of the data folder as it installs it (the desktop
// entry with @EXEC@ for the program, the document type, the icons); registering writes
// the same files with the same relative paths.
constexpr QLatin1StringView kShareResources(":/tarsel/share/");
constexpr QLatin1StringView kDesktopEntry("applications/tarsel.desktop");
constexpr QLatin1StringView kDesktopFileId("tarsel.desktop");
constexpr QLatin1StringView kMimeType("application/x-tarsel-document");
constexpr QLatin1StringView kDefaultsSection("[Default Applications]");

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Paths relative to the data folder, as kShareResources holds them.
QStringList SharedFiles() {
    QStringList files;
    QDirIterator resources(kShareResources, QDir::Files, QDirIterator::Subdirectories);
    while (resources.hasNext()) files.push_back(resources.next().mid(kShareResources.size()));
    files.sort();
    return files;
}

QByteArray Content(const QString& file) {
    QFile resource(kShareResources + file);
    resource.open(QIODevice::ReadOnly);
    QByteArray content = resource.readAll();
    if (file == kDesktopEntry)
        content.replace("@EXEC@",
                        DesktopExecArgument(QCoreApplication::applicationFilePath()).toUtf8());
    return content;
}

// Writes through a temporary file, so that a failure leaves the old file whole; answers
// what went wrong, or nothing.
QString Write(const QString& path, const QByteArray& content) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QStringLiteral("cannot create the folder of %1").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// The user's choice of applications for document types. A default for the type is set
// only where the user has none, and removed only while it names Tarsel's entry: opening a
// .TRS file then starts Tarsel also where no desktop database is kept.
class MimeAppsList {
public:
    MimeAppsList()
        : path_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/mimeapps.list")) {
        QFile file(path_);
        if (!file.exists()) return;
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot read %1: %2").arg(path_, file.errorString());
            return;
        }
        lines_ = QString::fromUtf8(file.readAll()).split(u'\n');
        if (lines_.back().isEmpty()) lines_.removeLast();
        bool inDefaults = false;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString line = lines_[i].trimmed();
            if (line.startsWith(u'[')) {
                inDefaults = line == kDefaultsSection;
                if (inDefaults) sectionEnd_ = i + 1;
            } else if (inDefaults && !line.isEmpty() && !line.startsWith(u'#')) {
                sectionEnd_ = i + 1;
                if (line.section(u'=', 0, 0).trimmed() == kMimeType) entry_ = i;
            }
        }
    }

    QString SetDefault() {
        if (!error_.isEmpty() || entry_ >= 0) return error_;
        const QString line = kMimeType + u'=' + kDesktopFileId;
        if (sectionEnd_ >= 0) {
            lines_.insert(sectionEnd_, line);
        } else {
            if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty()) lines_.push_back({});
            lines_ << kDefaultsSection << line;
        }
        return Save();
    }

    QString RemoveDefault() {
        if (!error_.isEmpty() || entry_ < 0) return error_;
        const QStringList handlers =
            lines_[entry_].section(u'=', 1).split(u';', Qt::SkipEmptyParts);
        if (handlers.size() != 1 || handlers.front().trimmed() != kDesktopFileId) return {};
        lines_.removeAt(entry_);
        return Save();
    }

private:
    QString Save() const { return Write(path_, (lines_.join(u'\n') + u'\n').toUtf8()); }

    QString path_;
    QString error_;
    QStringList lines_;
    qsizetype sectionEnd_ = -1;  // the line after the defaults section's last entry
    qsizetype entry_ = -1;       // the line of the document type's default
};

// Rebuilds a desktop database from FOLDER when the system has the tool for it; answers
// what went wrong, or nothing.
QString Refresh(const char* tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty() || !QFileInfo(folder).isDir()) return {};
    QProcess process;
    process.start(program, {folder});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("%1 failed: %2")
            .arg(QLatin1String(tool), output.isEmpty() ? process.errorString()
                                                       : output.section(u'\n', 0, 0));
    }
    return {};
}

QString RefreshDatabases(const QString& dataHome) {
    QString error = Refresh("update-mime-database", dataHome + QStringLiteral("/mime"));
    if (error.isEmpty())
        error = Refresh("update-desktop-database", dataHome + QStringLiteral("/applications"));
    return error;
}

RegistrationResult Failure(const QString& error) {
    return {false, error};
}

}  // namespace

QString DesktopExecArgument(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = program;
    if (std::any_of(program.begin(), program.end(),
                    [](QChar c) { return reserved.contains(c); })) {
        argument.clear();
        for (const QChar c : program) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') argument += u'\\';
            argument += c;
        }
        argument = u'"' + argument + u'"';
    }
    argument.replace(u'%', QStringLiteral("%%"));
    // The value is a string of the entry format, whose escapes apply to the quoted text.
    argument.replace(u'\\', QStringLiteral("\\\\"));
    argument.replace(u'\n', QStringLiteral("\\n"));
    argument.replace(u'\t', QStringLiteral("\\t"));
    argument.replace(u'\r', QStringLiteral("\\r"));
    return argument;
}

RegistrationResult RegisterDesktopIntegration() {
    const QString dataHome = DataHome();
    for (const QString& file : SharedFiles())
        if (QString error = Write(dataHome + u'/' + file, Content(file)); !error.isEmpty())
            return Failure(error);
    if (QString error = MimeAppsList().SetDefault(); !error.isEmpty()) return Failure(error);
    if (QString error = RefreshDatabases(dataHome); !error.isEmpty()) return Failure(error);
    return {true, QStringLiteral("Registered Tarsel (%1), its \"Tarsel Document\" files (*.TRS) "
                                 "and its icons in %2")
                      .arg(QCoreApplication::applicationFilePath(), dataHome)};
}

RegistrationResult UnregisterDesktopIntegration() {
    const QString dataHome = DataHome();
    int removed = 0;
    for (const QString& file : SharedFiles()) {
        QFile target(dataHome + u'/' + file);
        if (!target.exists()) continue;
        if (!target.remove())
            return Failure(QStringLiteral("cannot remove %1: %2")
                               .arg(target.fileName(), target.errorString()));
        ++removed;
    }
    if (QString error = MimeAppsList().RemoveDefault(); !error.isEmpty()) return Failure(error);
    if (QString error = RefreshDatabases(dataHome); !error.isEmpty()) return Failure(error);
    if (removed == 0) return {true, QStringLiteral("Tarsel was not registered in %1").arg(dataHome)};
    return {true, QStringLiteral("Removed Tarsel's registration from %1").arg(dataHome)};
}

}  // namespace tarsel::ui
