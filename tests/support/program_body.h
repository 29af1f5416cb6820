// program_body.h - the whole program body on the headless back-end, in a
// fresh application folder, for tests of what a start, a run and an exit
// leave behind.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/shell_fixture.h"

// Runs the whole program body on the headless back-end in a fresh
// application folder. The platform starts inside the body, as in the
// program, so what a test sets up before Run is there from the start.
// Runs the program body until it ends; its exit status.
inline int RunGameMain() {
    return ExitStatusOf([] { GameMain(); });
}

class ProgramBody : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override {
        headless::UseHeadless();
        root = MakeTestAppFolder(false);
        ASSERT_FALSE(root.empty());
        SetAppFolder(root);
        headless::SetClockStep(20);     // a slow machine: the engine test settles at once
    }
    void TearDown() override {
        headless::OnFrame(nullptr);
        PlatformShutdown();
        RemoveTestAppFolder(root);
    }
    // Esc held from the start leaves the title at its first frame and stays
    // held through the exit screen, so the program ends after its first wait.
    int Run() {
        headless::Hold(KEY_ESCAPE);
        return RunGameMain();
    }
};
