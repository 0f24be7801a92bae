// View > Options: the sheet filled from the store, and on OK every change written and
// applied in a fixed order.
#pragma once

namespace tarsel::ui {

class CMainFrame;

void RunOptionsCommand(CMainFrame& frame);

}  // namespace tarsel::ui
