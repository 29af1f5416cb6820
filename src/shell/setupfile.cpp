// setupfile.cpp - "Setup.ini": reading it once at start-up, writing it on
// Tab, on "Apply" and at exit.
//
// The file is meant to be edited by hand, so the reader is forgiving: any
// line it does not know changes nothing, and a later line overrides an
// earlier one. The writer goes through a temporary file so a failed write
// never leaves a half-written settings file behind.
#include "shell/shell.h"

namespace {

// Applies one key = value pair; returns true for an AUDIODRIVER line.
bool ApplySetting(const std::string& name, const std::string& value) {
    if (name == "AUDIODRIVER") {
        for (int i = 0; i < AuxDriverCount; i++)
            if (AuxDrivers[i] == value) Options[14] = i;
        return true;
    }
    if (name == "FULLSCREEN") {
        std::string v = Upper(value);
        if (v == "TRUE" || v == "ON") {
            Options[1] = 1;
            Debug("\tSetting to Fullscreen");
        }
    } else if (name == "GFX ENGINE" || name == "GFXENGINE") {
        std::string v = Upper(value);
        if (v == "DX9") {
            Options[3] = 1;
            Debug("\tDirectX 9 Mode");
        } else if (v == "DX7") {
            Options[3] = 2;
            Debug("\tDirectX 7 Mode");
        }
    } else if (name == "WIDTH") {
        Options[5] = SafeAbs(ReadInt(value));
    } else if (name == "HEIGHT") {
        Options[6] = SafeAbs(ReadInt(value));
    } else if (name == "ESS") {
        Options[7] = 1;
        Debug("\tAssuming Emergency Slow System values.");
    } else if (name == "KEY") {
        int slot = SafeAbs(ReadInt(SplitText(value, ",", 1)));
        int code = SafeAbs(ReadInt(SplitText(value, ",", 2)));
        if (slot < 100) KeyV[slot] = code;
    } else if (name == "MASTER") {
        // Volumes keep whatever was typed, 150 included: the sliders snap
        // them once the panel runs, and every volume product is wide enough.
        Options[11] = SafeAbs(ReadInt(value));
    } else if (name == "SOUND") {
        Options[12] = SafeAbs(ReadInt(value));
    } else if (name == "MUSIC") {
        Options[13] = SafeAbs(ReadInt(value));
    }
    return false;
}

}  // namespace

// Applies the lines of a settings file; true when it named an audio driver.
bool ReadSetupText(const std::string& bytes) {
    bool namedDriver = false;
    LineReader lines(bytes);
    for (std::string line; lines.Next(line);) {
        if (line.empty()) continue;     // sets nothing; a file may hold millions
        std::string name = Upper(Trim(SplitText(line, "=", 1)));
        std::string value = Trim(SplitText(line, "=", 2));
        if (ApplySetting(name, value)) namedDriver = true;
    }
    return namedDriver;
}

// Reads "Setup.ini" from "Files/" to its end. One that is there but cannot
// be read leaves the defaults and is kept from every save of this run.
bool ReadSetupFile() {
    std::string bytes;
    int read = ReadSavedFile(FilesPath + "Setup.ini", bytes);
    if (read == READ_MISSING) return false;
    if (read != READ_OK) {
        SetupUnreadable = true;
        ReportFileFault("\tSettings could not be read: Setup.ini is kept as it is", "Settings could not be read");
        return false;
    }
    Debug("\tReading Setup File");
    return ReadSetupText(bytes);
}

// The settings file as the writer lays it out (lines end in CR LF).
std::string SetupText() {
    std::vector<std::string> lines;
    lines.push_back("[Graphics]");
    if (Options[1] == 0) lines.push_back("Fullscreen = False");
    if (Options[1] == 1) lines.push_back("Fullscreen = True");
    static const char* const engines[3] = {"OpenGL", "DX9", "DX7"};
    if (Options[3] >= 0 && Options[3] <= 2) lines.push_back(std::string("GFX Engine = ") + engines[Options[3]]);
    lines.push_back("Width=" + std::to_string(Options[5]));
    lines.push_back("Height=" + std::to_string(Options[6]));
    if (Options[7] == 1)
        lines.push_back("ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
    lines.push_back("");
    lines.push_back("[Audio]");
    lines.push_back("Master = " + std::to_string(Options[11]));
    lines.push_back("Sound = " + std::to_string(Options[12]));
    lines.push_back("Music = " + std::to_string(Options[13]));
    // An index the list does not hold (a hand-edited file cannot produce one,
    // but the overlay could) writes an empty name rather than reading past it.
    bool known = Options[14] >= 0 && Options[14] < AuxDriverCount;
    lines.push_back("AudioDriver = " + (known ? AuxDrivers[Options[14]] : std::string()));
    for (int i = 0; i < AuxDriverCount; i++) lines.push_back("; AudioDriver = " + AuxDrivers[i]);
    lines.push_back("");
    lines.push_back("[Controls]");
    for (int i = 0; i < 100; i++)
        if (KeyV[i] > 0) lines.push_back("Key=" + std::to_string(i) + "," + std::to_string(KeyV[i]));
    return JoinLinesCRLF(lines);
}

// Writes "Setup.ini" into the data folder; a failed write keeps the old file,
// and so does one that could not be read at start.
int SaveIni() {
    if (SetupUnreadable)
        ReportFileFault("\tKept Setup.ini as it was: it could not be read", "Settings could not be saved");
    else if (!WriteFileAtomic(FilesPath + "Setup.ini", SetupText()))
        ReportFileFault("\tCould not write Setup.ini", "Settings could not be saved");
    return 0;
}
