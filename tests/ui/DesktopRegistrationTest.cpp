// Registration with the desktop (-RegServer, -UnregServer), into data and configuration
// folders of the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "../TemporaryFolder.h"
#include "WindowFixture.h"
#include "ui/DesktopRegistration.h"
#include "ui/Icons.h"

namespace tarsel::ui::testing {
namespace {

using ::tarsel::testing::TemporaryFolder;

// The icon sizes registration writes, in ascending order. The window icon's sizes are sorted by
// width before they are compared with the same list.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // The old value is kept only when the variable was set, so the destructor can tell an unset
    // variable from one set to an empty value.
    ScopedVariable(const char* name, const QString& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is stored, so the name must outlive the object. The string literals used
    // here do.
    const char* name_;
    std::optional<QByteArray> old_;
};

class DesktopRegistrationTest : public ::testing::Test {
protected:
    // root_/data is the folder that XDG_DATA_HOME points to for the life of the test.
    QString Data(const QString& file) const { return root_ + QStringLiteral("/data/") + file; }
    QString MimeApps() const { return root_ + QStringLiteral("/config/mimeapps.list"); }

    static QString Read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as an empty string, so a missing file fails the test
        // on its content.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static void Put(const QString& path, const QString& text) {
        // Parent folders are made first, so any relative path can be put under the data or
        // configuration folder.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A fatal assertion here returns only from Put; the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Every file under the data folder's applications, mime/packages and icons folders,
    // but for the desktop database that a tool may have made.
    QStringList FilesWhereRegistrationWrites() const {
        QStringList files;
        for (const char* folder : {"applications", "mime/packages", "icons"}) {
            QDirIterator it(Data(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // Strips the "root/data/" prefix: root/data/icons/hicolor/48x48/apps/other.png
                // becomes icons/hicolor/48x48/apps/other.png.
                const QString file = it.next().mid(Data({}).size());
                if (file != QStringLiteral("applications/mimeinfo.cache")) files << file;
            }
        }
        // Sorting makes the result independent of the folders' listing order. Comparisons are made
        // against lists already written in sorted order.
        files.sort();
        return files;
    }

private:
    // Members are initialised in declaration order: root_ reads folder_'s path, and both variables
    // are built from root_. They are destroyed in reverse, so the environment is restored before
    // the folder goes.
    TemporaryFolder folder_;
    QString root_ = QString::fromStdString(folder_.Path().string());
    ScopedVariable data_{"XDG_DATA_HOME", root_ + QStringLiteral("/data")};
    ScopedVariable config_{"XDG_CONFIG_HOME", root_ + QStringLiteral("/config")};
};

TEST_F(DesktopRegistrationTest, RegisteringWritesTheEntryTheTypeAndTheIcons) {
    const RegistrationResult result = RegisterDesktopIntegration();
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    // The entry starts the program that registered, by its full path.
    const QString program = QCoreApplication::applicationFilePath();
    // A relative path would not start the program from wherever the desktop runs the entry.
    ASSERT_TRUE(QFileInfo(program).isAbsolute());
    // Each expected line must appear as a whole line of the entry, not merely as part of one.
    const QStringList entry = Read(Data(QStringLiteral("applications/tarsel.desktop"))).split(u'\n');
    for (const QString& line :
         {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
          QStringLiteral("Name=Tarsel"), QStringLiteral("Icon=tarsel"),
          QStringLiteral("Exec=") + DesktopExecArgument(program) + QStringLiteral(" %f"),
          QStringLiteral("MimeType=application/x-tarsel-document;")})
        EXPECT_TRUE(entry.contains(line)) << line.toStdString();

    const QString type = Read(Data(QStringLiteral("mime/packages/tarsel.xml")));
    for (const QString& part :
         {QStringLiteral("<mime-type type=\"application/x-tarsel-document\">"),
          QStringLiteral("<comment>Tarsel Document</comment>"),
          QStringLiteral("<glob pattern=\"*.TRS\"/>"), QStringLiteral("<glob pattern=\"*.trs\"/>")})
        EXPECT_TRUE(type.contains(part)) << part.toStdString();

    // The window's icon is the registered one, in every size.
    QList<QSize> windowSizes = ApplicationIcon().availableSizes();
    std::sort(windowSizes.begin(), windowSizes.end(),
              [](QSize a, QSize b) { return a.width() < b.width(); });
    QList<QSize> sizes;
    for (const int size : kIconSizes) {
        sizes << QSize(size, size);
        for (const char* icon : {"apps/tarsel", "mimetypes/application-x-tarsel-document"}) {
            // QString::arg fills both %1 with the size, so 48 and "apps/tarsel" give
            // icons/hicolor/48x48/apps/tarsel.png.
            const QString file = QStringLiteral("icons/hicolor/%1x%1/%2.png").arg(size).arg(icon);
            EXPECT_EQ(QImage(Data(file)).size(), QSize(size, size)) << file.toStdString();
        }
    }
    EXPECT_EQ(windowSizes, sizes);
    EXPECT_TRUE(QFile::exists(Data(QStringLiteral("icons/hicolor/scalable/apps/tarsel.svg"))));
    EXPECT_TRUE(QFile::exists(
        Data(QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-tarsel-document.svg"))));
    // With no mimeapps.list beforehand, registration writes a file holding only its own default.
    EXPECT_EQ(Read(MimeApps()),
              QStringLiteral("[Default Applications]\n"
                             "application/x-tarsel-document=tarsel.desktop\n"));

    // The databases are brought up to date where the system has their tools.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(Read(Data(QStringLiteral("mime/globs2")))
                        .contains(QStringLiteral(":application/x-tarsel-document:*.trs")));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty()) {
        EXPECT_TRUE(Read(Data(QStringLiteral("applications/mimeinfo.cache")))
                        .contains(QStringLiteral("application/x-tarsel-document=tarsel.desktop;")));
    }
}

TEST_F(DesktopRegistrationTest, UnregisteringRemovesOnlyWhatRegisteringWrote) {
    // Files of another program in every folder that registration writes to. These must survive
    // unregistering.
    const QStringList others = {QStringLiteral("applications/other.desktop"),
                                QStringLiteral("icons/hicolor/48x48/apps/other.png"),
                                QStringLiteral("mime/packages/other.xml")};
    for (const QString& file : others) Put(Data(file), QStringLiteral("another program's"));
    const QString choices = QStringLiteral(
        "[Default Applications]\ntext/plain=other.desktop\n\n"
        "[Added Associations]\nimage/png=other.desktop;\n");
    Put(MimeApps(), choices);

    ASSERT_TRUE(RegisterDesktopIntegration().ok);
    // The new default is added at the end of the existing Default Applications section, before the
    // blank line and the next section. The other lines are left as they were.
    EXPECT_EQ(Read(MimeApps()),
              QStringLiteral("[Default Applications]\ntext/plain=other.desktop\n"
                             "application/x-tarsel-document=tarsel.desktop\n\n"
                             "[Added Associations]\nimage/png=other.desktop;\n"));
    const RegistrationResult result = UnregisterDesktopIntegration();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // Only the other program's files remain, and the mimeapps.list is back to the user's text
    // exactly.
    EXPECT_EQ(FilesWhereRegistrationWrites(), others);
    EXPECT_EQ(Read(MimeApps()), choices);

    // Again, with nothing left to remove.
    EXPECT_TRUE(UnregisterDesktopIntegration().ok);
    EXPECT_EQ(FilesWhereRegistrationWrites(), others);
}

TEST_F(DesktopRegistrationTest, TheUsersOwnDefaultForTheTypeStays) {
    // A default for the type that points elsewhere is neither replaced by registering nor removed
    // by unregistering.
    const QString choices =
        QStringLiteral("[Default Applications]\napplication/x-tarsel-document=other.desktop\n");
    Put(MimeApps(), choices);
    ASSERT_TRUE(RegisterDesktopIntegration().ok);
    EXPECT_EQ(Read(MimeApps()), choices);
    ASSERT_TRUE(UnregisterDesktopIntegration().ok);
    EXPECT_EQ(Read(MimeApps()), choices);
}

// The Exec value quotes an argument with a reserved character, escapes ", `, $ and \ inside
// the quotes, doubles "%", and then applies the escapes of the value's string type.
TEST_F(DesktopRegistrationTest, TheProgramPathIsQuotedForTheEntry) {
    // Worked cases. A space or ' quotes the path. % is doubled without quoting. $ gains one
    // backslash inside the quotes, and the string escapes double that backslash to two. A
    // backslash becomes two inside the quotes, and the string escapes make those four.
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/tarsel", "/usr/bin/tarsel"},
        {"/opt/my apps/tarsel", "\"/opt/my apps/tarsel\""},
        {"/opt/it's/tarsel", "\"/opt/it's/tarsel\""},
        {"/opt/50%/tarsel", "/opt/50%%/tarsel"},
        {"/opt/a$b/tarsel", "\"/opt/a\\\\$b/tarsel\""},
        {"/opt/a\\b/tarsel", "\"/opt/a\\\\\\\\b/tarsel\""},
    };
    for (const auto& [program, argument] : cases) EXPECT_EQ(DesktopExecArgument(program), argument);
}

}  // namespace
}  // namespace tarsel::ui::testing
