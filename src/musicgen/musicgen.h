// musicgen.h - the generated-music player.
#pragma once

int QevM_Load();    // loads the sample sets from "music/"
int QevM_Play();    // one tick, once per frame
int QevM_Stop();
