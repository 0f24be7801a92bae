// Every menu item, tool button, key pad button and accelerator sends a command number;
// four ranges of them are handed out at run time.
#pragma once

namespace tarsel::ui {

inline constexpr int kFirstBuiltInCommand = 200;  // + position in the command table
inline constexpr int kFirstCustomTool = 500;      // + position on the custom tool bar
inline constexpr int kFirstVariable = 800;        // + position in the variable list
inline constexpr int kFirstUnit = 1100;           // + position in the unit table

constexpr bool IsBuiltInCommand(int number) {
    return number >= kFirstBuiltInCommand && number < kFirstCustomTool;
}

}  // namespace tarsel::ui
