// real_audio.h - the OpenAL device, sound buffers and a pool of voices.
//
// A voice is an OpenAL source. Sources are few (the device decides how
// many), so a freed voice goes back to a pool and is handed out again
// instead of being deleted.
#pragma once

#include <cstdint>

namespace realaudio {

// Opens the default device and a context; false on a machine without sound.
bool Enable();
// Deletes every source and buffer and closes the device.
void Disable();

uint32_t CreateBuffer(const int16_t* pcm, int frames, int channels, int rate);
void FreeBuffer(uint32_t buffer);
uint32_t CreateVoice();                 // 0 when the device has no source left
void FreeVoice(uint32_t voice);         // stops it and returns it to the pool
void Cue(uint32_t voice, uint32_t buffer);
void Play(uint32_t voice);
void Pause(uint32_t voice);
void Stop(uint32_t voice);
bool Playing(uint32_t voice);
void Set(uint32_t voice, float volume, float pan, float rate);

}  // namespace realaudio
