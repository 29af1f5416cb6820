// game_saves.h - the settings and the score file as the program body's
// tests see them: where each lives, what the run logs and says when it
// cannot read or save one, and a score file of known contents.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "scores/scores.h"

struct SavedFile {
    const char* label;
    const char* file;       // below the application folder
    const char* readLine;   // in the log
    const char* keptLine;
    const char* readMessage;
    const char* savedMessage;
};

inline const SavedFile SettingsFile{"Settings", "Files/Setup.ini",
                                    "\tSettings could not be read: Setup.ini is kept as it is",
                                    "\tKept Setup.ini as it was: it could not be read", "Settings could not be read",
                                    "Settings could not be saved"};
inline const SavedFile ScoreFile{"Scores", "Files/088/nuscores.dat",
                                 "\tScores could not be read: nuscores.dat is kept as it is",
                                 "\tKept the score file nuscores.dat as it was: it could not be read",
                                 "Scores could not be read", "Scores could not be saved"};

// Names a case of a table over the saved files by the file's label.
inline std::string SavedFileName(const ::testing::TestParamInfo<const SavedFile*>& info) { return info.param->label; }

// A settings file that sets the master volume to 77 (the default is 50).
inline const std::string SettingsBytes = "[Audio]\r\nMaster = 77\r\n";

// A score file of an account and one record, then a line that fails the
// scrambler's checks and that the game does not write back.
inline std::string ScoreBytes(bool withJunk) {
    GetUniqueKey();
    Scores record;
    record.Name = "Ada";
    record.Score = 4321;
    record.Timestamp = 99;
    return Scramble("me|pw", RegKey) + "\r\n" + Scramble(ScoreRecordText(record)) + "\r\n" +
           (withJunk ? "not a record\r\n" : "");
}
