// The window's tests run on Qt's offscreen platform, with the settings in a folder of
// their own (and the runtime folder of the single-instance socket too), so that neither a
// display nor the user's settings are needed or touched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "objects/Locale.h"
#include "ui/TarselApp.h"
#include "units/UnitDatabase.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    const QTemporaryDir runtime;  // made for the user alone, as a runtime folder must be
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    tarsel::ui::CTarselApp application(argc, argv);
    tarsel::SetLocaleCharacters({});
    tarsel::LoadUnitTable();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
