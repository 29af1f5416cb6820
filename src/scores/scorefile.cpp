// scorefile.cpp - the local score file "nuscores.dat" and the record text.
//
// Line 1 is the account ("name|password") scrambled with RegKey; every
// further line is one local record's text scrambled with the per-game key.
// The file is plain CR LF lines of upper-case hex.
#include <climits>
#include <string>
#include <vector>

#include "scores/scores.h"

const std::string BestsSeparator = std::string(";]*-") + char(0xA3) + "?Z74jX1%";

const std::string ScoreFileName = "nuscores.dat";

namespace {

// A 32-bit field of the record, taken as its absolute value without the
// overflow that negating the lowest value would cause.
int32_t AbsField(const std::string& part, int n) {
    int32_t v = ReadInt(SplitText(part, "|", n));
    if (v == INT32_MIN) return INT32_MAX;
    return v < 0 ? -v : v;
}

// One record from a line's text, or false when the line holds none.
bool ReadRecord(const std::string& line, Scores& record) {
    std::string fields = SplitText(line, BestsSeparator, 1);
    std::string bests = SplitText(line, BestsSeparator, 2);
    if (fields.find('|') == std::string::npos) return false;
    record = Scores{};
    record.Score = ReadLong(SplitText(fields, "|", 1));
    record.Name = Trim(SplitText(fields, "|", 2));
    record.Badges = AbsField(fields, 3);
    record.Timestamp = ReadLong(SplitText(fields, "|", 4));
    record.Level = AbsField(fields, 5);
    record.GameMode = AbsField(fields, 6);
    record.GameFlags = AbsField(fields, 7);
    record.Quit = AbsField(fields, 8);
    // The statistics part begins with the separator's tail, so Best[1]
    // always reads 0; the game never sets it.
    for (int k = 1; k <= 30; k++) record.Best[k] = AbsField(bests, k);
    return true;
}

}  // namespace

// The record's fields in the order the file and the score service expect.
std::string ScoreRecordText(const Scores& record, bool uploadForm) {
    std::string text = std::to_string(record.Score) + "|" + record.Name + "|" + std::to_string(record.Badges) +
                       "|" + std::to_string(record.Timestamp) + "|" + std::to_string(record.Level) + "|" +
                       std::to_string(record.GameMode) + "|" + std::to_string(record.GameFlags) + "|" +
                       std::to_string(record.Quit);
    text += uploadForm ? "|" + BestsSeparator + "|" : BestsSeparator;
    for (int k = 1; k <= 30; k++) {
        if (k > 1) text += "|";
        text += std::to_string(record.Best[k]);
    }
    return text;
}

// Writes the account and every local record, newest first. Online records
// (negative mode) never reach the file. The old file survives a failed write,
// and -1 tells the caller so; a file that could not be read at start is
// never written over, since the history held here is not its contents.
int SaveScores() {
    if (ScoresUnreadable) {
        ReportFileFault("\tKept the score file nuscores.dat as it was: it could not be read", "Scores could not be saved");
        return -1;
    }
    std::vector<std::string> lines;
    lines.push_back(CredentialText());
    SortScores(Highscores);
    for (const Scores& record : Highscores)
        if (record.GameMode >= 0) lines.push_back(Scramble(ScoreRecordText(record)));
    // The first line holds the account, so only its owner may read a new file.
    if (WriteFileAtomic(ScoreFileName, JoinLinesCRLF(lines), true)) return 0;
    ReportFileFault("\tCould not write the score file nuscores.dat", "Scores could not be saved");
    return -1;
}

// Reads the account and the history; lines that fail the scrambler's checks
// are skipped. A missing file changes nothing; so does one that is there but
// cannot be read, which is then kept from every save of this run.
int LoadScores() {
    std::string bytes;
    int read = ReadSavedFile(ScoreFileName, bytes);
    if (read == READ_MISSING) return 0;
    if (read != READ_OK) {
        ScoresUnreadable = true;
        ReportFileFault("\tScores could not be read: nuscores.dat is kept as it is", "Scores could not be read");
        return 0;
    }
    // One line at a time: a file of empty lines must not become a string
    // per line.
    LineReader lines(bytes);
    std::string line;
    lines.Next(line);
    std::string account = Unscramble(line, RegKey);
    RegName = SplitText(account, "|", 1);
    RegPass = SplitText(account, "|", 2);
    Highscores.clear();
    while (lines.Next(line)) {
        if (line.empty()) continue;     // holds no record; a file may hold millions
        // Lines of one or two characters are taken as they stand.
        std::string text = line.size() > 2 ? Unscramble(line) : line;
        Scores record;
        if (!ReadRecord(text, record)) continue;
        if (Highscores.empty()) MyName = record.Name;
        Highscores.push_back(record);
    }
    // One stable sort of the whole list orders it exactly as sorting after
    // every line would.
    SortScores(Highscores);
    return 0;
}
