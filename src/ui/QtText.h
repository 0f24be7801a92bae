// The calculator keeps texts as UTF-16 code units, as QString does: conversions cost one
// copy.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <optional>

#include "objects/Text.h"

namespace tarsel::ui {

inline QString ToQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::optional<QString> ToOptionalQString(const std::optional<Text>& text) {
    if (!text) return std::nullopt;
    return ToQString(*text);
}

inline Text ToText(const QString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// File names are bytes to the system; Qt decodes them in the locale's encoding.
inline std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

inline QString FromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace tarsel::ui
