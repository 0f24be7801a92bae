/*
 * Runs the options sheet, filled from the current settings and custom tools. Cancel leaves
 * everything untouched. On OK the values and tools are read back from the sheet, then written to
 * the store and applied to the frame in a fixed order. The thousands-separator change reaches the
 * document through the engine's Run, with the value captured by copy.
 */
#include "ui/OptionsCommand.h"

#include "ui/CalculatorCore.h"
#include "ui/Engine.h"
#include "ui/MainFrame.h"
#include "ui/Notebook.h"
#include "ui/Settings.h"
#include "ui/ToolBarPage.h"

namespace tarsel::ui {

void RunOptionsCommand(CMainFrame& frame) {
    CNotebook sheet(ReadOptionValues(), LoadCustomTools(), &frame);
    if (sheet.exec() != QDialog::Accepted) return;
    const OptionValues values = sheet.OptionPage().Values();
    const CustomToolList tools = sheet.ToolBarPage().Tools();

    SaveCustomTools(tools);
    WriteSetting(setting::kBeep, values.beep);
    WriteSetting(setting::kAutoSave, values.autoSave);
    WriteSetting(setting::kFixedDigits, values.fixedDigits);
    WriteSetting(setting::kSingleInstance, values.singleInstance);
    frame.SetCustomTools(tools);
    WriteSetting(setting::kSaveState, values.saveState);
    frame.SetStayOnTop(values.stayOnTop);
    WriteSetting(setting::kStayOnTop, values.stayOnTop);
    frame.SetFlatToolBars(values.flatToolBars);
    WriteSetting(setting::kFlatToolBars, values.flatToolBars);
    WriteSetting(setting::kThousandsSeparator, values.thousandsSeparator);
    frame.TheEngine().Run([on = values.thousandsSeparator](CalculatorCore& core) {
        core.Document().Data().SetThousandsSeparator(on);
    });
}

}  // namespace tarsel::ui
