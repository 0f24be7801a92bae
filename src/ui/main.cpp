// tarsel: the calculator's desktop window.
#include "ui/TarselApp.h"

int main(int argc, char** argv) {
    return tarsel::ui::RunApplication(argc, argv);
}
