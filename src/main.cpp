// The program body: start-up, the title loop and the way out live in the
// shell; this only catches the unwinding end of the program.
#include "platform/platform.h"

int GameMain();

int main() {
    try {
        return GameMain();
    } catch (const ProgramExit& e) {
        PlatformShutdown();
        return e.status;
    }
}
