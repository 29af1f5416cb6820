// state.h - the music player's globals, shared by its two halves (the tick
// and the pattern builder) and read by its tests. Not part of its face.
#pragma once

#include <cstdint>
#include <string>

// Samples: kit A n at n, kit B at 10 + n, bass 20 + n, lead 30 + n,
// accompaniment 40 + n (n = 1..8); 0 = not loaded.
extern int QevM_inst[50];
extern int QevM_PatternHave[5];     // 1..3: highest bass, lead, accompaniment n found
extern int QevM_PatternUse[5];      // 1..3: instruments of the current section

extern int QevM_Playing;
// Clock time after which the next row is due; 64 bits, so no tempo can
// run it out of range.
extern int64_t QevM_BeatAt;
extern int QevM_Tempo;              // ms per row, any int (0 or below: a row every tick)
extern int QevM_RowAt;              // 0..63, -1 before the first row
extern int QevM_PatternAt;          // pattern within the section, from 1
extern int QevM_SongAt;             // patterns over the whole song, from 0
extern std::string QevM_Chord;      // one note per 16 rows
extern float QevM_StereoSeperation;

// Track t, row r at t * 70 + r: drum sample numbers, or tonal rate factors.
extern float QevM_Pattern[1300];
extern int QevM_Mute[20];
extern int QevM_MuteAhead[20];
extern int QevM_MuteAheadGo[20];    // 1: early entry in the last 16 rows, 2: last 8

// Libraries: section s (0 drums, 1 chords, 2 bass, 3 melody, 4 accompany),
// entry i (1..998) at s * 1000 + i.
extern std::string QevM_Set[5000];
extern int QevM_Many[5];
extern int QevM_Stretch[5];         // -1 none, 0 FALSE, 1 RANDOM, 2 RANDOM+, -2 DOUBLE
extern int QevM_SongSeed;
extern std::string QevM_DrumloopA, QevM_DrumloopB;
extern std::string QevM_BassBeat, QevM_MelodyBeat, QevM_MelodyBeatB;
