// real_audio.cpp - OpenAL output: the device, 16-bit buffers and a pool of
// sources (see real_audio.h).
//
// Mono sounds pan by sitting on a unit circle around the listener, left to
// right along x, with distance attenuation switched off so panning never
// changes loudness by itself. Stereo sounds play as they are.
#include "platform/real_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace realaudio {

namespace {

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
std::vector<ALuint> g_buffers;      // every live buffer
std::vector<ALuint> g_voices;       // sources handed out
std::vector<ALuint> g_pool;         // sources waiting to be handed out again

// True when v is in the list.
bool Holds(const std::vector<ALuint>& list, ALuint v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Removes v from the list if it is there.
void Remove(std::vector<ALuint>& list, ALuint v) {
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

// A voice id that is ours and handed out; 0 otherwise.
ALuint LiveVoice(uint32_t voice) {
    return g_context && voice && Holds(g_voices, voice) ? voice : 0;
}

// Stops a source, detaches its buffer and rewinds it to a known state.
void Reset(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
}

}  // namespace

// Opens the default device and a context; false on a machine without sound.
bool Enable() {
    if (g_context) return true;
    g_device = alcOpenDevice(nullptr);
    if (!g_device) return false;
    g_context = alcCreateContext(g_device, nullptr);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        if (g_context) alcDestroyContext(g_context);
        alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
        return false;
    }
    alGetError();
    return true;
}

// Deletes every source and buffer and closes the device.
void Disable() {
    if (!g_context) return;
    for (ALuint s : g_voices) alSourceStop(s);
    g_pool.insert(g_pool.end(), g_voices.begin(), g_voices.end());
    if (!g_pool.empty()) alDeleteSources(static_cast<ALsizei>(g_pool.size()), g_pool.data());
    if (!g_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(g_buffers.size()), g_buffers.data());
    g_voices.clear();
    g_pool.clear();
    g_buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_context);
    alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
}

// Uploads 16-bit PCM (mono or interleaved stereo); 0 on failure.
uint32_t CreateBuffer(const int16_t* pcm, int frames, int channels, int rate) {
    if (!g_context || !pcm || frames <= 0 || rate <= 0 || (channels != 1 && channels != 2)) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(size_t(frames) * channels * sizeof(int16_t)),
                 rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    g_buffers.push_back(buffer);
    return buffer;
}

// Deletes a buffer, first taking it off any voice that still holds it
// (OpenAL refuses to delete a buffer in use).
void FreeBuffer(uint32_t buffer) {
    if (!g_context || !Holds(g_buffers, buffer)) return;
    for (ALuint s : g_voices) {
        ALint attached = 0;
        alGetSourcei(s, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == buffer) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
    }
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
    Remove(g_buffers, buffer);
}

// Hands out a pooled source, or a new one; 0 when the device has none left.
uint32_t CreateVoice() {
    if (!g_context) return 0;
    ALuint source = 0;
    if (!g_pool.empty()) {
        source = g_pool.back();
        g_pool.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    Reset(source);
    g_voices.push_back(source);
    return source;
}

// Stops a voice and returns its source to the pool.
void FreeVoice(uint32_t voice) {
    const ALuint s = LiveVoice(voice);
    if (!s) return;
    Reset(s);
    Remove(g_voices, s);
    g_pool.push_back(s);
}

// Attaches a buffer to a voice, rewound and not playing.
void Cue(uint32_t voice, uint32_t buffer) {
    const ALuint s = LiveVoice(voice);
    if (!s) return;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, Holds(g_buffers, buffer) ? static_cast<ALint>(buffer) : 0);
    alSourceRewind(s);
}

// Starts or resumes a voice.
void Play(uint32_t voice) {
    if (const ALuint s = LiveVoice(voice)) alSourcePlay(s);
}

// Holds a voice where it is.
void Pause(uint32_t voice) {
    if (const ALuint s = LiveVoice(voice)) alSourcePause(s);
}

// Stops a voice and detaches its buffer.
void Stop(uint32_t voice) {
    if (const ALuint s = LiveVoice(voice)) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
}

// True while the voice is sounding (not cued, paused or run out).
bool Playing(uint32_t voice) {
    const ALuint s = LiveVoice(voice);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Sets gain, position on the left-right axis and pitch.
void Set(uint32_t voice, float volume, float pan, float rate) {
    const ALuint s = LiveVoice(voice);
    if (!s) return;
    alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    const float x = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    alSource3f(s, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    // OpenAL rejects a pitch of zero or less; the caller never plays those.
    if (rate > 0.0f && std::isfinite(rate)) alSourcef(s, AL_PITCH, rate);
}

}  // namespace realaudio
