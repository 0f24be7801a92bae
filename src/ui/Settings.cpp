/*
 * Every function opens its own store through OpenSettings, reads or writes "section/name" keys,
 * and lets it go at the end of the call, so nothing is held between calls. g_iniFile picks which
 * store OpenSettings builds, so UseIniFile must run before the first open. Numbers pass through
 * ReadInt, which turns a missing or non-numeric value into the caller's default. Rectangles are
 * stored as four edges, and the recent-file list as numbered keys.
 */
#include "ui/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <array>

#include "ui/CommandCatalog.h"

namespace tarsel::ui {
namespace {

// Read at every OpenSettings call rather than captured once, so a change made after values were
// read would split them between two stores.
bool g_iniFile = false;

// Builds QSettings' group path, e.g. section "Settings" and name "Beep" give "Settings/Beep".
QString Key(const char* section, const QString& name) {
    return QString::fromLatin1(section) + u'/' + name;
}

// ok stays false for a missing key or text such as "abc", which then gives the fallback; a stored
// "12" reads as 12.
int ReadInt(QSettings& store, const QString& key, int fallback) {
    bool ok = false;
    const int value = store.value(key).toInt(&ok);
    return ok ? value : fallback;
}

constexpr const char* kToolBar = "Tool Bar";
constexpr const char* kPosition = "Position";
constexpr const char* kRectangleNames[] = {"Left", "Top", "Right", "Bottom"};

// A rectangle as the store keeps it, in the order of kRectangleNames.
std::array<int, 4> RectangleValues(const QRect& rectangle) {
    // Right and bottom are one past the last pixel, not QRect::right() or bottom(), which are one
    // less. ReadWindowRectangle subtracts them back, so 100,50 sized 400×300 stores 100, 50, 500,
    // 350 and reads back the same size.
    return {rectangle.left(), rectangle.top(), rectangle.left() + rectangle.width(),
            rectangle.top() + rectangle.height()};
}

}  // namespace

void UseIniFile(bool ini) {
    g_iniFile = ini;
}

// A fresh QSettings for each call; its writes reach the store no later than its destruction, when
// the caller's pointer ends.
std::unique_ptr<QSettings> OpenSettings() {
    if (g_iniFile) {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return std::make_unique<QSettings>(folder + QStringLiteral("/Tarsel.ini"),
                                           QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("Quenby"), QStringLiteral("Tarsel"));
}

int ReadSetting(const IntSetting& setting) {
    return ReadInt(*OpenSettings(), Key(setting.section, QString::fromLatin1(setting.name)),
                   setting.fallback);
}

void WriteSetting(const IntSetting& setting, int value) {
    OpenSettings()->setValue(Key(setting.section, QString::fromLatin1(setting.name)), value);
}

int StackFontPointSize() {
    return std::clamp(ReadSetting(setting::kFontSize), 6, 16);
}

CustomToolList LoadCustomTools() {
    const auto store = OpenSettings();
    // A missing count gives 1, so a fresh store shows one button; a stored 0 gives an empty bar.
    const int count = ReadInt(*store, Key(kToolBar, QStringLiteral("Number of Buttons")), 1);
    const CommandCatalog& commands = CommandCatalog::Instance();
    const int sqrt = commands.Find(QStringLiteral("sqrt"));
    CustomToolList tools;
    for (int i = 0; i < count; ++i) {
        // Only the first button has a default text, and only when the catalog knows "sqrt" (Find
        // answers a negative index otherwise); the others default to empty text.
        const QString fallback = i == 0 && sqrt >= 0 ? commands.At(sqrt).name : QString();
        tools.push_back(
            {store->value(Key(kToolBar, QStringLiteral("Button %1").arg(i)), fallback).toString(),
             ReadInt(*store, Key(kToolBar, QStringLiteral("Button Type %1").arg(i)),
                     kToolCommand)});
    }
    return tools;
}

void SaveCustomTools(const CustomToolList& tools) {
    const auto store = OpenSettings();
    // Only the count and the first tools.size() entries are written; nothing is removed.
    store->setValue(Key(kToolBar, QStringLiteral("Number of Buttons")),
                    static_cast<int>(tools.size()));
    for (qsizetype i = 0; i < tools.size(); ++i) {
        store->setValue(Key(kToolBar, QStringLiteral("Button %1").arg(i)), tools[i].text);
        store->setValue(Key(kToolBar, QStringLiteral("Button Type %1").arg(i)), tools[i].type);
    }
}

std::optional<QRect> ReadWindowRectangle(const QRect& current) {
    const auto store = OpenSettings();
    const std::array<int, 4> fallbacks = RectangleValues(current);
    std::array<int, 4> values{};
    bool any = false;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString key = Key(kPosition, QString::fromLatin1(kRectangleNames[i]));
        // One stored edge is enough for a rectangle; the rest come from `current`.
        any = any || store->contains(key);
        values[i] = ReadInt(*store, key, fallbacks[i]);
    }
    if (!any) return std::nullopt;
    return QRect(QPoint(values[0], values[1]), QSize(values[2] - values[0], values[3] - values[1]));
}

void WriteWindowRectangle(const QRect& rectangle) {
    const auto store = OpenSettings();
    const std::array<int, 4> values = RectangleValues(rectangle);
    for (size_t i = 0; i < values.size(); ++i)
        store->setValue(Key(kPosition, QString::fromLatin1(kRectangleNames[i])), values[i]);
}

QByteArray ReadDockState() {
    // Opaque bytes; an empty array when nothing is stored.
    return OpenSettings()->value(QStringLiteral("Dock State/State")).toByteArray();
}

void WriteDockState(const QByteArray& state) {
    OpenSettings()->setValue(QStringLiteral("Dock State/State"), state);
}

QStringList ReadRecentFiles() {
    const auto store = OpenSettings();
    QStringList files;
    // Keys run "File1" to "File4"; empty entries are skipped, so a gap in the store closes up in
    // the list.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file =
            store->value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!file.isEmpty()) files.push_back(file);
    }
    return files;
}

void WriteRecentFiles(const QStringList& files) {
    const auto store = OpenSettings();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QStringLiteral("Recent File List/File%1").arg(i);
        // Paths past the fourth are ignored, and keys past the list's length are removed, so an
        // older, longer list does not come back.
        if (i <= files.size()) {
            store->setValue(key, files[i - 1]);
        } else {
            store->remove(key);
        }
    }
}

}  // namespace tarsel::ui
