// sounds.h - the sound files: effects, start jingle and music samples.
#pragma once
#include <string>

#include "audio.h"

// Effects 002..010, 098 and 099 into the game folder.
bool writeEffects(const std::string& gameDir);
// "open.ogg", the start jingle, into Common/.
bool writeJingle(const std::string& commonDir);
// Drum kits, tonal samples and the demonstration song into music/.
bool writeMusic(const std::string& musicDir);

// Shared instrument voices (also used by the jingle).
Wave bell(float hz, float seconds, float decay);
