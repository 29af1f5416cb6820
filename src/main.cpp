// main.cpp - the program's entry: the shell runs everything; this only
// catches the unwinding end of the program so every destructor runs.
#include "platform/platform.h"
#include "shell/shell.h"

int main() {
    try {
        return GameMain();
    } catch (const ProgramExit& e) {
        PlatformShutdown();
        return e.status;
    }
}
