// shell_fixture.h - a headless game shell for tests.
//
// ShellFixture is a GoogleTest fixture that sets up what start-up sets up,
// on the headless back-end:
//   - a fresh temporary "application folder" holding Files/Common and
//     Files/088 (with a copy of the generated data folder when CopyAssets()
//     returns true), removed again after the test;
//   - the globals created as start-up creates them (CreateGlobals), the
//     per-game scrambling key derived, the audio back-end names taken, "Files/" entered with "Debug.txt" open, and
//     the game folder entered;
//   - an 800 x 600 window drawing in 1280 x 960 (OpenDisplay() false skips
//     it); LoadAssets() true also runs LoadCommon (fonts, icons, logos,
//     sounds, the score file) without the engine test.
// Override the three virtual switches in a derived fixture to change them.
// Helpers run frames through fps and read the files a test left behind.
// Input is scripted with Script (over headless::OnFrame, platform/headless.h).
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"

// A temporary application folder with Files/Common and Files/088 in it;
// with copyAssets, the generated data folder is copied in. Returns its path
// (ending in '/'), or "" when no temporary folder could be made.
std::string MakeTestAppFolder(bool copyAssets);
// Removes a folder made by MakeTestAppFolder.
void RemoveTestAppFolder(const std::string& path);
// Reads a whole file; "" when it is missing.
std::string ReadWholeFile(const std::string& path);
// Runs body until the program ends (Finish, EndProgram); the exit status,
// or -1 when body returned instead.
int ExitStatusOf(const std::function<void()>& body);

class ShellFixture : public ::testing::Test {
protected:
    virtual bool CopyAssets() { return false; }
    virtual bool OpenDisplay() { return true; }
    virtual bool LoadAssets() { return false; }

    void SetUp() override;
    void TearDown() override;

    // Runs n frames: CLS3d(1), then body(i) for frame i (from 0), then
    // fps(60, 0, showPointer). Returns the last result of fps.
    int RunFrames(int n, const std::function<void(int)>& body = {}, int showPointer = 1);
    // Runs script(n) at every frame boundary (Flip or PollEvents) from now
    // on, n counting from 1 at the first boundary after this call. State set
    // there is what the next frame sees.
    void Script(std::function<void(int)> script);
    // The log written so far.
    std::string LogText() const { return ReadWholeFile(FilesPath + "Debug.txt"); }
    // A file of the data folder "Files/", by its name there.
    std::string FilesFile(const std::string& name) const { return ReadWholeFile(FilesPath + name); }

    std::string root;   // the application folder, ending in '/'
};
