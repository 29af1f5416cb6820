// play.h - what the gameplay offers the shell: loading its assets and
// running one whole game (course, end, name entry, record).
#pragma once

extern int gamelogo;

int LoadGame();     // engine test, music samples, then the game's images
int PlayGame();     // one game from the first frame to the record
