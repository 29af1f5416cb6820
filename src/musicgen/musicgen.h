// musicgen.h - the generated-music player: five tracks (two drum kits, bass,
// melody, accompaniment) assembled row by row from the pattern libraries of
// a song file and played on the music channels Channel[0..4].
#pragma once

#include <string>

void QevM_CreateTables();   // start-up: every table of the player empty, no song
int QevM_Load();    // loads the sample sets from "music/"; again on every display change
int QevM_Play();    // one tick, once per frame; returns at once while no song plays
int QevM_Stop();    // ends the song and clears Channel[0..19]
// Pan magnitude of the side tracks; a song start resets it to 0.3.
int QevM_Pan(float separation);

// Reads "music/<name>.ini" and starts the song; seed -1 takes the clock,
// tempo is the time of two rows in ms (below 2: a row on every tick).
// A missing file changes nothing.
int QevM_NewSong(const std::string& name, int seed, int tempo);
int QevM_NextPattern();     // builds the next 64-row pattern into the grid

// The pattern pickers, called when a section starts.
std::string QevM_DrumLoop(int k);
std::string QevM_Chords(int k);
std::string QevM_BassRhythm(int k);
std::string QevM_MelodyTune(int k, int second);     // second is unused
std::string QevM_AccompanyTune(int k);

// Rate factor of a note character (1 for "q"); 0 for a rest or no note.
float QevM_NoteVal(const std::string& c);
