// player.cpp - the music player's samples, its per-frame tick and its stop.
// The tick plays at most one row per frame, so a slow machine slows the
// music down instead of bunching rows together.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "musicgen/musicgen.h"
#include "musicgen/state.h"
#include "platform/platform.h"
#include "shell/shell.h"

int QevM_inst[50];
int QevM_PatternHave[5];
int QevM_PatternUse[5];
int QevM_Playing;
int64_t QevM_BeatAt;
int QevM_Tempo;
int QevM_RowAt;
int QevM_PatternAt;
int QevM_SongAt;
std::string QevM_Chord;
float QevM_StereoSeperation;
float QevM_Pattern[1300];
int QevM_Mute[20];
int QevM_MuteAhead[20];
int QevM_MuteAheadGo[20];

namespace {

// Loads a sample into its slot in place of the one held before. A file
// that could not be loaded leaves the slot empty, so its notes are rests
// and do not cut the track's previous note with silence.
void LoadSample(int slot, const std::string& path) {
    ReloadSound(QevM_inst[slot], path);
    if (SoundLength(QevM_inst[slot]) > 0) return;
    FreeSound(QevM_inst[slot]);
    QevM_inst[slot] = 0;
}

// Loads a tonal sample n of kind k (1 bass, 2 lead, 3 accompaniment) when
// its file is there, so QevM_PatternHave ends at the highest one present.
void LoadTonal(int k, const std::string& stem, int n) {
    std::string path = "music/" + stem + std::to_string(n) + ".wav";
    if (FileType(path) != FILETYPE_FILE) return;
    QevM_PatternHave[k] = n;
    LoadSample(10 + k * 10 + n, path);
}

// How near the end of the chord text the current row lies: 2 in its last
// 8 rows, 1 in the 8 before those, else 0.
int SectionEndStage() {
    int len = int(QevM_Chord.size());
    if (QevM_RowAt / 8 + (QevM_PatternAt - 1) * 8 >= 2 * len - 1) return 2;
    if (QevM_RowAt / 16 + (QevM_PatternAt - 1) * 4 >= len - 1) return 1;
    return 0;
}

// A muted track still comes in early when it sounds next section.
bool TrackSilent(int t, int stage) {
    if (QevM_Mute[t] != 1) return false;
    if (QevM_MuteAhead[t] != 0) return true;
    bool early = (stage == 1 && QevM_MuteAheadGo[t] == 1) || (stage == 2 && QevM_MuteAheadGo[t] > 0);
    return !early;
}

// The time the row after this one is due. A tempo of 0 or below leaves it
// behind the clock, so every tick plays a row; in 64 bits that takes
// billions of rows to reach the bottom of the range, where it then stays.
int64_t NextBeat(int64_t beat, int tempo) {
    int64_t next;
    if (__builtin_add_overflow(beat, int64_t(tempo), &next)) return tempo < 0 ? INT64_MIN : INT64_MAX;
    return next;
}

// Starts one note of track t on a fresh channel; the track is monophonic.
void PlayNote(int t, int sample, float pan, bool setPan, float rate, bool setRate, float volume) {
    // A sample that never loaded is a rest, so the previous note rings on.
    if (sample == 0) return;
    if (Channel[t] != 0 && ChannelPlaying(Channel[t])) StopChannel(Channel[t]);
    Channel[t] = AllocChannel();
    CueSound(sample, Channel[t]);
    if (setPan) SetChannelPan(Channel[t], pan);
    if (setRate) SetChannelRate(Channel[t], rate);
    SetChannelVolume(Channel[t], volume);
    ResumeChannel(Channel[t]);
}

}  // namespace

// Empties every table of the player and its pattern builder and forgets the
// song, as start-up creates them.
void QevM_CreateTables() {
    std::fill(std::begin(QevM_inst), std::end(QevM_inst), 0);
    std::fill(std::begin(QevM_PatternHave), std::end(QevM_PatternHave), 0);
    std::fill(std::begin(QevM_PatternUse), std::end(QevM_PatternUse), 0);
    QevM_Playing = QevM_Tempo = QevM_RowAt = QevM_PatternAt = QevM_SongAt = 0;
    QevM_BeatAt = 0;
    QevM_Chord.clear();
    QevM_StereoSeperation = 0;
    std::fill(std::begin(QevM_Pattern), std::end(QevM_Pattern), 0.0f);
    for (int* table : {QevM_Mute, QevM_MuteAhead, QevM_MuteAheadGo}) std::fill(table, table + 20, 0);
    std::fill(std::begin(QevM_Set), std::end(QevM_Set), std::string());
    for (int* table : {QevM_Many, QevM_Stretch}) std::fill(table, table + 5, 0);
    QevM_SongSeed = 0;
    for (std::string* text : {&QevM_DrumloopA, &QevM_DrumloopB, &QevM_BassBeat, &QevM_MelodyBeat, &QevM_MelodyBeatB})
        text->clear();
}

// Loads both drum kits and whichever tonal samples exist, n = 1..8.
int QevM_Load() {
    for (int n = 1; n <= 8; n++) {
        LoadSample(n, "music/d1-" + std::to_string(n) + ".wav");
        LoadSample(10 + n, "music/d2-" + std::to_string(n) + ".wav");
        LoadTonal(1, "bass", n);
        LoadTonal(2, "lead", n);
        LoadTonal(3, "accompany", n);
    }
    return 0;
}

// Plays the next row once it is due; idle costs one flag test.
int QevM_Play() {
    if (QevM_Playing == 0) return 0;
    if (int64_t(Millisecs()) <= QevM_BeatAt) return 0;
    QevM_BeatAt = NextBeat(QevM_BeatAt, QevM_Tempo);
    QevM_RowAt++;
    if (QevM_RowAt >= 64) {
        QevM_RowAt = 0;
        QevM_NextPattern();
    }
    int stage = SectionEndStage();
    int pos = QevM_RowAt / 16 + (QevM_PatternAt - 1) * 4;     // 0-based chord step
    float root = pos >= 0 && pos < int(QevM_Chord.size()) ? QevM_NoteVal(QevM_Chord.substr(pos, 1)) : 0.0f;
    // 64-bit product: the settings file may hold any number.
    float product = float(int64_t(Options[13]) * Options[11]);
    float m = product / 100 / 100;
    float sep = QevM_StereoSeperation;
    for (int t = 0; t <= 4; t++) {
        float v = QevM_Pattern[t * 70 + QevM_RowAt];
        if (TrackSilent(t, stage)) continue;
        if (t <= 1) {
            if (!(v >= 1 && v < 9)) continue;     // checked before the cast: no wild conversions
            int d = int(v);
            PlayNote(t, QevM_inst[t * 10 + d], t == 0 ? sep : -sep, true, 1, false, m);
            continue;
        }
        if (v == 0) continue;
        float rate = v * root;
        int use = QevM_PatternUse[t - 1];
        int sample = use >= 0 && use <= 9 ? QevM_inst[t * 10 + use] : 0;
        if (t == 2) PlayNote(t, sample, -sep, true, rate, true, m);
        if (t == 3) PlayNote(t, sample, 0, false, rate, true, m);
        if (t == 4) {
            ChannelVol[4] = 0.5f;
            PlayNote(t, sample, sep, true, rate, true, product / 100 / 200);
        }
    }
    return 0;
}

// Sets how far left and right the side tracks sit.
int QevM_Pan(float separation) {
    QevM_StereoSeperation = separation;
    return 0;
}

// Ends the song and lets go of every music channel, finished or not.
int QevM_Stop() {
    QevM_Playing = 0;
    for (int i = 0; i <= 19; i++) {
        if (Channel[i] != 0 && ChannelPlaying(Channel[i])) StopChannel(Channel[i]);
        Channel[i] = 0;
    }
    return 0;
}
