// song.cpp - the song file and the building of patterns. A song is not
// stored note by note: each section draws a chord text, five pattern texts,
// instruments and a mute plan from the libraries, with the one random
// generator reseeded from the song's seed and position, so one seed, song
// file and sample set always give the same song.
#include <cstdint>

#include "musicgen/musicgen.h"
#include "musicgen/state.h"
#include "platform/platform.h"
#include "shell/shell.h"

std::string QevM_Set[5000];
int QevM_Many[5];
int QevM_Stretch[5];
int QevM_SongSeed;
std::string QevM_DrumloopA, QevM_DrumloopB;
std::string QevM_BassBeat, QevM_MelodyBeat, QevM_MelodyBeatB;

namespace {

const int MaxEntries = 998;
const char* const Headers[5] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};

// Shifted in unsigned arithmetic: the seed may be any int (the clock, too).
int32_t SeedBase() { return int32_t(uint32_t(QevM_SongSeed) << 10); }

// Position-based seeds wrap in 32 bits like the base itself.
void SeedAt(int32_t extra) { SeedRnd(int32_t(uint32_t(SeedBase()) + uint32_t(extra))); }

// Whether the upper-cased line ends in a stretch word.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads one line of the song file into the libraries; section is the
// current one (-1 none) and may change.
void ReadSongLine(const std::string& raw, int& section) {
    std::string line = Trim(raw);
    if (line.empty()) return;
    if (line[0] == '[') {
        std::string head;
        for (char c : Upper(line))
            if (c != ']') head += c;
        for (int s = 0; s < 5; s++)
            if (head == Headers[s]) section = s;
        return;
    }
    if (section < 0) return;
    std::string upper = Upper(line);
    if (upper.compare(0, 7, "STRETCH") == 0) {
        if (EndsWith(upper, "FALSE")) QevM_Stretch[section] = 0;
        else if (EndsWith(upper, "RANDOM")) QevM_Stretch[section] = 1;
        else if (EndsWith(upper, "RANDOM+")) QevM_Stretch[section] = 2;
        else if (EndsWith(upper, "DOUBLE")) QevM_Stretch[section] = -2;
        return;
    }
    if (line[0] != '"' || QevM_Many[section] >= MaxEntries) return;
    std::string text;
    for (char c : line)
        if (c != '"') text += c;
    QevM_Many[section]++;
    QevM_Set[section * 1000 + QevM_Many[section]] = text;
}

// Puts a blank after every character: each step then lasts two rows.
std::string Stretched(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c;
        out += ' ';
    }
    return out;
}

// The shared picker: reseeds from the position and k, walks the generator
// on by the song position, takes an entry of section s and maybe stretches it.
std::string PickEntry(int s, int k, bool stretch) {
    SeedAt(QevM_PatternAt + QevM_SongAt + k);
    int64_t skip = int64_t(QevM_SongAt) * 4 + k;
    for (int64_t i = 0; i < skip; i++) Rand(0, 1000);
    std::string text = QevM_Set[s * 1000 + Rand(1, QevM_Many[s])];
    if (!stretch) return text;
    int f = Rand(0, 2);
    int mode = QevM_Stretch[s];
    if (mode < 0 || (mode > 0 && f > 0)) text = Stretched(text);
    if (mode == -2 || (mode == 2 && f == 2)) text = Stretched(text);
    return text;
}

// Value of a drum step: its digit, or 0 for anything else.
float DrumStep(const std::string& text, int r) {
    if (text.empty()) return 0;     // an empty drum text is a silent track
    char c = text[r % text.size()];
    return c >= '0' && c <= '9' ? float(c - '0') : 0.0f;
}

// Rate of a tonal step; tonal texts run on across the patterns of a section.
float TonalStep(const std::string& text, int r) {
    if (text.empty()) return 0;     // an empty text is a silent track
    int64_t at = (int64_t(r) + int64_t(QevM_PatternAt - 1) * 64) % int64_t(text.size());
    return QevM_NoteVal(text.substr(size_t(at), 1));
}

// Draws everything a section keeps for its whole length.
void StartSection() {
    for (int k = 1; k <= 3; k++) QevM_PatternUse[k] = Rand(1, QevM_PatternHave[k]);
    QevM_PatternAt = 1;
    QevM_Chord = QevM_Chords(13);
    for (int i = 0; i < 20; i++) {
        QevM_Mute[i] = QevM_MuteAhead[i];
        QevM_MuteAhead[i] = Rand(0, 1);
        QevM_MuteAheadGo[i] = Rand(1, 2);
    }
    // Keep one drum kit and one of bass and melody sounding.
    if (QevM_Mute[0] == 1 && QevM_Mute[1] == 1) QevM_Mute[Rand(0, 1)] = 0;
    if (QevM_Mute[2] != 0 && QevM_Mute[3] != 0) QevM_Mute[Rand(2, 3)] = 0;
    QevM_DrumloopA = QevM_DrumLoop(3);
    QevM_DrumloopB = QevM_DrumLoop(7);
    QevM_BassBeat = QevM_BassRhythm(13);
    QevM_MelodyBeat = QevM_MelodyTune(19, 1);
    QevM_MelodyBeatB = QevM_AccompanyTune(29);
}

}  // namespace

// Reads the song's libraries and starts it; a missing file leaves a
// playing song and its libraries as they are.
int QevM_NewSong(const std::string& name, int seed, int tempo) {
    std::string path = "music/" + name + ".ini";
    std::string bytes;
    if (FileType(path) != FILETYPE_FILE || !ReadFileBytes(path, bytes)) return 0;
    for (int s = 0; s < 5; s++) {
        QevM_Many[s] = 0;
        QevM_Stretch[s] = -1;
    }
    int section = -1;
    LineReader lines(bytes);
    for (std::string line; lines.Next(line);) ReadSongLine(line, section);
    QevM_SongSeed = seed;
    if (seed == -1) QevM_SongSeed = Millisecs();
    SeedAt(0);
    QevM_StereoSeperation = 0.3f;
    QevM_Chord.clear();
    QevM_SongAt = QevM_PatternAt = QevM_RowAt = -1;
    QevM_Tempo = tempo / 2;     // the tempo is the time of two rows; any int
    for (int i = 0; i < 20; i++) QevM_MuteAhead[i] = Rand(0, 1);
    QevM_NextPattern();
    QevM_BeatAt = int64_t(Millisecs()) + 250;
    QevM_Playing = 1;
    return 0;
}

// Builds the next pattern, starting a new section once the chord text is used up.
int QevM_NextPattern() {
    SeedAt(QevM_PatternAt + QevM_SongAt);
    QevM_SongAt++;
    QevM_PatternAt++;
    if (QevM_Chord.empty() || QevM_PatternAt > int(QevM_Chord.size()) / 4) StartSection();
    for (int r = 0; r < 64; r++) {
        QevM_Pattern[r] = DrumStep(QevM_DrumloopA, r);
        QevM_Pattern[70 + r] = DrumStep(QevM_DrumloopB, r);
        QevM_Pattern[140 + r] = TonalStep(QevM_BassBeat, r);
        QevM_Pattern[210 + r] = TonalStep(QevM_MelodyBeat, r);
        QevM_Pattern[280 + r] = TonalStep(QevM_MelodyBeatB, r);
    }
    return 0;
}

// Drum text for kit A (k 3) or kit B (k 7).
std::string QevM_DrumLoop(int k) { return PickEntry(0, k, true); }

// Chord texts are never stretched: each step already lasts 16 rows.
std::string QevM_Chords(int k) { return PickEntry(1, k, false); }

std::string QevM_BassRhythm(int k) { return PickEntry(2, k, true); }

std::string QevM_MelodyTune(int k, int) { return PickEntry(3, k, true); }

std::string QevM_AccompanyTune(int k) { return PickEntry(4, k, true); }

// Keyboard layout over three octaves around "q", twelve-step equal temperament.
float QevM_NoteVal(const std::string& c) {
    static const float Middle[12] = {1.0f, 1.059f, 1.122f, 1.189f, 1.26f, 1.335f,
                                     1.414f, 1.498f, 1.587f, 1.682f, 1.782f, 1.888f};
    static const std::string Keys = "sxdcvgbhnjmq2w3er5t6y7ui9o0p[=]";   // semitones -11..19
    if (c.size() != 1) return 0;
    char ch = c[0];
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    size_t at = Keys.find(ch);
    if (at == std::string::npos) return 0;
    int semi = int(at) - 11;
    if (semi < 0) return Middle[semi + 12] / 2;
    if (semi < 12) return Middle[semi];
    return Middle[semi - 12] * 2;
}
