// Placeholder until the music player lands.
#include "musicgen/musicgen.h"
int QevM_Load() { return 0; }
int QevM_Play() { return 0; }
int QevM_Stop() { return 0; }
