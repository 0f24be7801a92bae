// The user's preferences: named values in sections, each read with its default where it
// is needed and never cached, so that a value written elsewhere counts at its next use.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QStringList>
#include <memory>
#include <optional>

#include "ui/CustomTool.h"

class QSettings;

namespace tarsel::ui {

// The store: the native one of maker "Quenby" and program "Tarsel"
// ($XDG_CONFIG_HOME/Quenby/Tarsel.conf), or with the "ini" switch the file
// $XDG_CONFIG_HOME/Tarsel.ini. Chosen once at start-up, before any value is read.
void UseIniFile(bool ini);
std::unique_ptr<QSettings> OpenSettings();

struct IntSetting {
    const char* section;
    const char* name;
    int fallback;
};

namespace setting {
inline constexpr IntSetting kBeep{"Settings", "Beep", 1};
inline constexpr IntSetting kAutoSave{"Settings", "AutoSave", 0};
inline constexpr IntSetting kFixedDigits{"Settings", "Fixed Digits", 2};
inline constexpr IntSetting kSingleInstance{"Settings", "Single Instance", 0};
inline constexpr IntSetting kSaveState{"Settings", "Save State", 1};
inline constexpr IntSetting kStayOnTop{"Settings", "StayOnTop", 0};
inline constexpr IntSetting kFlatToolBars{"Settings", "Flat Tool Bars", 0};
inline constexpr IntSetting kThousandsSeparator{"Settings", "Thousands Separator", 0};
inline constexpr IntSetting kShowModes{"Settings", "Show Modes", 1};
inline constexpr IntSetting kFontSize{"Settings", "Font Size", 10};
}  // namespace setting

// The stored value, or the default when there is none or it is not a number.
int ReadSetting(const IntSetting& setting);
void WriteSetting(const IntSetting& setting, int value);
inline bool IsOn(const IntSetting& setting) {
    return ReadSetting(setting) != 0;
}

// "Font Size" held to the sizes the stack display can show, 6 to 16 points.
int StackFontPointSize();

// The custom tool bar's buttons. A fresh store gives one command button, "sqrt".
CustomToolList LoadCustomTools();
// Entries beyond the list's length, from an earlier and longer list, stay in the store unread.
void SaveCustomTools(const CustomToolList& tools);

// The main window's rectangle in screen pixels; nothing until one of the four values is stored.
// Each value missing from the store is taken from `current`.
std::optional<QRect> ReadWindowRectangle(const QRect& current);
void WriteWindowRectangle(const QRect& rectangle);

QByteArray ReadDockState();
void WriteDockState(const QByteArray& state);

// The recent-file list, newest first, at most four paths.
inline constexpr int kRecentFileCount = 4;
QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& files);

}  // namespace tarsel::ui
