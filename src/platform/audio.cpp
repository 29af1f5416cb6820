// audio.cpp - audio drivers, sounds (WAV and Ogg Vorbis decoded to 16-bit
// PCM on load) and pooled channels.
//
// Drivers: "OpenAL" plays through the back-end's OpenAL device once
// EnableOpenAL succeeded; "Silent" plays nothing and is the default, so a
// machine without a sound card runs with it and shows nothing. The names
// are chosen for the game's automatic choice: it prefers the
// first name beginning "OPENAL" unless a later name begins with the mixer
// word or "DIRECT"; "Silent" begins with neither.
//
// A channel's position is kept by the clock as well, so a channel without
// an OpenAL source (silent driver, no source left) still stops by itself
// after length / rate.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/internal.h"

namespace platform {

//----------------------------------------------------------------------------
// Types and globals
//----------------------------------------------------------------------------

namespace {

// The driver names double as the stored value of g_driver, so comparisons elsewhere are against
// these constants' text.
const char* const kDriverOpenAL = "OpenAL";
const char* const kDriverSilent = "Silent";

// One decoded sound. A load that fails still makes a Sound, with no samples, 0 frames, mono at
// 44100 Hz, so every handle from LoadSound is valid until freed.
struct Sound {
    std::string path;
    std::vector<int16_t> pcm;   // interleaved
    int channels = 1;
    int rate = 44100;
    int frames = 0;
    // Created once per sound, on the first cue through OpenAL, and shared by every channel that
    // plays the sound; freed by FreeSound or AudioShutdown.
    uint32_t buffer = 0;        // OpenAL buffer, made on first use
};

enum ChannelState { CH_IDLE, CH_CUED, CH_PLAYING };

// Per-channel bookkeeping kept by the common layer. A channel with voice 0 has no OpenAL source
// and ends only by its clock position.
struct Channel {
    int sound = 0;
    float volume = 1, pan = 0, rate = 1;
    ChannelState state = CH_IDLE;
    // Sample frames, not samples: stereo counts one frame per left/right pair.
    double pos = 0;             // sample frames played, as of markMs
    int64_t markMs = 0;
    uint32_t voice = 0;
};

// GetSound rejects handle 0, so 0 can mean "no sound" and LiveSounds never counts this slot. Freed
// handles leave a null slot and are never handed out again, because LoadSound always appends.
std::vector<std::unique_ptr<Sound>> g_sounds(1);  // handle 0 stays empty
std::vector<Channel> g_channels(1);               // channel 0 stays unused
// Sources that exist but are not held by any channel.
std::vector<uint32_t> g_freeVoices;
// Every source ever created, held or free, so AudioShutdown frees each one exactly once.
std::vector<uint32_t> g_allVoices;
bool g_openALEnabled = false;
std::string g_driver = kDriverSilent;

Sound* GetSound(int h) { return h > 0 && h < int(g_sounds.size()) ? g_sounds[size_t(h)].get() : nullptr; }
Channel* GetChannel(int h) { return h > 0 && h < int(g_channels.size()) ? &g_channels[size_t(h)] : nullptr; }
// All three must hold; choosing the OpenAL driver is only allowed after EnableOpenAL succeeded,
// but shutdown clears the flag.
bool UsingOpenAL() { return g_driver == kDriverOpenAL && g_openALEnabled && g_backend; }

// Only in headless mode. Records the channel's current sound handle and path with the operation,
// so it describes what the channel held at the time of the call.
void Record(headless::AudioOpKind kind, int channel, float value = 0) {
    if (!g_headless) return;
    headless::AudioOp op{};
    op.kind = kind;
    op.channel = channel;
    op.value = value;
    if (Channel* c = GetChannel(channel)) {
        op.sound = c->sound;
        if (Sound* s = GetSound(c->sound)) op.soundPath = s->path;
    }
    RecordAudio(std::move(op));
}

//----------------------------------------------------------------------------
// Decoding
//----------------------------------------------------------------------------

uint32_t Le32(const std::string& b, size_t at) {
    // Little-endian read with each byte cast to uint8_t first, so bytes at 0x80 and above do not
    // sign-extend. The caller keeps at + 3 inside the string.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// RIFF WAVE with 8-bit (unsigned) or 16-bit PCM, mono or stereo.
bool DecodeWAV(const std::string& b, Sound& s, std::string& why) {
    // Both tags are checked at fixed offsets, so a file shorter than 12 bytes is refused before
    // any compare.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a WAV file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataLen = 0;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t len = Le32(b, at + 4);
        size_t body = at + 8;
        // A fmt chunk shorter than 16 bytes, or cut off by the end of the file, is skipped and
        // leaves format 0, which is reported as "no format chunk".
        if (id == "fmt " && len >= 16 && body + 16 <= b.size()) {
            format = Le16(b, body);
            channels = Le16(b, body + 2);
            rate = Le32(b, body + 4);
            bits = Le16(b, body + 14);
            // For the extensible format code 0xFFFE, the real format code is taken from offset 24
            // of the fmt body, so extensible PCM passes the format == 1 test.
            if (format == 0xFFFE && len >= 26 && body + 26 <= b.size()) format = Le16(b, body + 24);
        } else if (id == "data") {
            dataAt = body;
            dataLen = std::min(len, b.size() - body);   // a cut-off file keeps what is there
            haveData = true;
            // Chunks after data are never looked at. A fmt chunk placed after data therefore
            // counts as missing.
            break;
        }
        // A declared length beyond the whole file ends the walk instead of stepping past the end.
        if (len > b.size()) break;
        // Chunk bodies are padded to an even size. With len 5, the next chunk starts at body + 6.
        at = body + len + (len & 1);
    }
    if (format != 1) {
        why = format ? "not PCM (format " + std::to_string(format) + ")" : "no format chunk";
        return false;
    }
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate == 0 || rate > 384000) {
        why = "unsupported PCM: " + std::to_string(bits) + " bits, " + std::to_string(channels) + " channels, " +
              std::to_string(rate) + " Hz";
        return false;
    }
    if (!haveData) {
        why = "no data chunk";
        return false;
    }
    // For example, 16-bit stereo gives 4 bytes per frame; a data length of 10 gives 2 frames, and
    // the trailing 2 bytes are ignored.
    size_t bytesPerFrame = size_t(bits / 8) * channels;
    size_t frames = dataLen / bytesPerFrame;
    s.channels = channels;
    s.rate = int(rate);
    // Caps frames so that frames × channels still fits in an int.
    s.frames = int(std::min<size_t>(frames, 0x7FFFFFFF / size_t(channels)));
    s.pcm.resize(size_t(s.frames) * channels);
    for (size_t i = 0; i < s.pcm.size(); i++) {
        if (bits == 8) {
            // Unsigned 8-bit is centred on 128 and scaled to 16 bits: 0 becomes -32768, 128
            // becomes 0 and 255 becomes 32512.
            s.pcm[i] = int16_t((int(uint8_t(b[dataAt + i])) - 128) * 256);
        } else {
            s.pcm[i] = int16_t(Le16(b, dataAt + i * 2));
        }
    }
    return true;
}

struct MemReader {
    const std::string* bytes;
    size_t at;
};

// vorbisfile's read callback over an in-memory string. It returns whole items of size bytes, and 0
// at the end or when size is 0.
size_t OggRead(void* ptr, size_t size, size_t n, void* src) {
    auto* r = static_cast<MemReader*>(src);
    size_t want = size * n;
    size_t left = r->bytes->size() - r->at;
    size_t take = std::min(want, left);
    std::memcpy(ptr, r->bytes->data() + r->at, take);
    r->at += take;
    return size ? take / size : 0;
}

int OggSeek(void* src, ogg_int64_t off, int whence) {
    auto* r = static_cast<MemReader*>(src);
    // Seeks are relative to the start, the current position or the end, following the stdio whence
    // values.
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r->at) : int64_t(r->bytes->size());
    int64_t to = base + off;
    // A target before the start or past the end fails with -1 and leaves the position unchanged.
    if (to < 0 || to > int64_t(r->bytes->size())) return -1;
    r->at = size_t(to);
    return 0;
}

long OggTell(void* src) { return long(static_cast<MemReader*>(src)->at); }

bool DecodeOgg(const std::string& b, Sound& s, std::string& why) {
    MemReader reader{&b, 0};
    // No close callback is given, because the reader only points at the caller's string and owns
    // nothing to close.
    ov_callbacks cb{OggRead, OggSeek, nullptr, OggTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) {
        why = "not an Ogg Vorbis stream";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        why = "unsupported Ogg Vorbis stream";
        ov_clear(&vf);
        return false;
    }
    s.channels = info->channels;
    s.rate = int(info->rate);
    std::vector<int16_t> pcm;
    // One decode call fills at most this many bytes, and the loop appends each batch to pcm.
    char buf[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian (0), 16-bit words (2), signed (1) output, which matches int16_t
        // samples on a little-endian host.
        long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        // A hole is a gap in the stream; decoding goes on past it.
        if (got == OV_HOLE) continue;
        if (got < 0) {
            if (pcm.empty()) {
                why = "damaged Ogg Vorbis data";
                ov_clear(&vf);
                return false;
            }
            break;      // keep what decoded before the damage
        }
        if (got == 0) break;
        size_t old = pcm.size();
        // got is in bytes, so got / 2 is the number of samples; an odd trailing byte is dropped.
        pcm.resize(old + size_t(got) / 2);
        std::memcpy(pcm.data() + old, buf, size_t(got) / 2 * 2);
    }
    ov_clear(&vf);
    // Trims a half frame. For example, 5 stereo samples give 2 frames and 4 samples kept.
    s.frames = int(pcm.size() / size_t(s.channels));
    pcm.resize(size_t(s.frames) * s.channels);
    s.pcm = std::move(pcm);
    return true;
}

//----------------------------------------------------------------------------
// Channels
//----------------------------------------------------------------------------

double FramesPerMs(const Channel& c) {
    // Worked example: a 22050 Hz sound at channel rate 2 advances 44.1 frames per millisecond.
    Sound* s = GetSound(c.sound);
    return s ? s->rate * double(c.rate) / 1000.0 : 0.0;
}

// Stops the source and returns it to the free pool. The source itself is only destroyed in
// AudioShutdown.
void ReleaseVoice(Channel& c) {
    if (!c.voice) return;
    if (g_backend) g_backend->VoiceStop(c.voice);
    g_freeVoices.push_back(c.voice);
    c.voice = 0;
}

// Brings the clock position up to date and ends a channel that ran out.
void Update(Channel& c) {
    // Only playing channels advance; cued and idle ones keep pos unchanged.
    if (c.state != CH_PLAYING) return;
    int64_t now = NowMs();
    c.pos += double(now - c.markMs) * FramesPerMs(c);
    c.markMs = now;
    Sound* s = GetSound(c.sound);
    // A channel with a voice ends when OpenAL says the source stopped. Without one, the clock
    // decides: 44100 frames at 44.1 frames per millisecond end after 1000 ms.
    bool ended = c.voice ? !(g_backend && g_backend->VoicePlaying(c.voice)) : (!s || c.pos >= s->frames);
    if (ended) {
        c.state = CH_IDLE;
        ReleaseVoice(c);
    }
}

// A source for a channel: a free one, a new one, or one freed by a channel
// that finished; 0 when all are busy (the channel then plays silently).
uint32_t TakeVoice() {
    // Called only through CueSound when UsingOpenAL holds, so g_backend is set here.
    if (g_freeVoices.empty()) {
        uint32_t v = g_backend->CreateVoice();
        if (v) {
            g_allVoices.push_back(v);
            return v;
        }
        // With no source left, updating every voiced channel ends the finished ones, and
        // ReleaseVoice puts their sources back on the free list.
        for (Channel& c : g_channels)
            if (c.voice) Update(c);
    }
    if (g_freeVoices.empty()) return 0;
    uint32_t v = g_freeVoices.back();
    g_freeVoices.pop_back();
    return v;
}

// Channels without a source keep their settings only in the Channel, and the settings are pushed
// to a source when one is cued.
void ApplyVoice(Channel& c) {
    if (c.voice && g_backend) g_backend->VoiceSet(c.voice, c.volume, c.pan, c.rate);
}

}  // namespace

void AudioShutdown() {
    // Returning every held source to the free list first means no channel keeps a source id that
    // is about to be freed.
    for (Channel& c : g_channels) ReleaseVoice(c);
    if (g_backend) {
        for (uint32_t v : g_allVoices) g_backend->FreeVoice(v);
        for (auto& s : g_sounds)
            if (s && s->buffer) g_backend->FreeBuffer(s->buffer);
    }
    g_allVoices.clear();
    g_freeVoices.clear();
    // Shrinking to one element keeps slot 0 reserved. The unique_ptrs dropped here release the
    // decoded samples.
    g_channels.resize(1);
    g_sounds.resize(1);
    g_openALEnabled = false;
    g_driver = kDriverSilent;
}

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Drivers
//----------------------------------------------------------------------------

std::vector<std::string> AudioDriverNames() { return {kDriverOpenAL, kDriverSilent}; }

bool AudioDriverExists(const std::string& name) { return name == kDriverOpenAL || name == kDriverSilent; }

// OpenAL only after EnableOpenAL succeeded; switching stops every source.
bool SetAudioDriver(const std::string& name) {
    if (!AudioDriverExists(name)) return false;
    // OpenAL cannot be chosen before EnableOpenAL succeeded, so UsingOpenAL never sees the driver
    // set without the device.
    if (name == kDriverOpenAL && !g_openALEnabled) return false;
    if (name != g_driver)
        for (Channel& c : g_channels) {
            // The position is brought up to date before the source goes. A playing channel then
            // stays playing on the clock alone under the new driver.
            Update(c);
            ReleaseVoice(c);
        }
    g_driver = name;
    return true;
}

bool EnableOpenAL() {
    // Starts the platform on demand. Once enabled, the result is kept and the device is not asked
    // again.
    if (!g_backend) PlatformInit();
    if (!g_openALEnabled) g_openALEnabled = g_backend->EnableOpenAL();
    return g_openALEnabled;
}

std::string CurrentAudioDriver() { return g_driver; }

//----------------------------------------------------------------------------
// Sounds
//----------------------------------------------------------------------------

int LoadSound(const std::string& path) {
    auto s = std::make_unique<Sound>();
    s->path = path;
    std::string bytes, why;
    bool ok = false;
    if (!ReadFileBytes(path, bytes)) {
        why = "missing or unreadable";
    } else if (bytes.compare(0, 4, "OggS") == 0) {
        ok = DecodeOgg(bytes, *s, why);
    } else {
        ok = DecodeWAV(bytes, *s, why);
    }
    // A failure is logged and the sound is reset to an empty mono sound, so callers get a handle
    // that plays nothing.
    if (!ok) {
        PlatformLog("Platform: sound \"" + path + "\" could not be loaded (" + why + "); using silence");
        s->pcm.clear();
        s->frames = 0;
        s->channels = 1;
        s->rate = 44100;
    }
    g_sounds.push_back(std::move(s));
    return int(g_sounds.size() - 1);
}

// Stops the channels playing the sound (its OpenAL buffer goes with it) and drops its samples.
void FreeSound(int sound) {
    Sound* s = GetSound(sound);
    if (!s) return;
    for (size_t i = 1; i < g_channels.size(); i++) {
        Channel& c = g_channels[i];
        if (c.sound != sound) continue;
        // StopChannel records the stop and releases the source before the sound's buffer is freed
        // below.
        if (c.state != CH_IDLE) StopChannel(int(i));
        c.sound = 0;
    }
    if (s->buffer && g_backend) g_backend->FreeBuffer(s->buffer);
    // Later calls with this handle find a null slot and do nothing.
    g_sounds[size_t(sound)].reset();
}

// Sounds loaded and not freed.
int headless::LiveSounds() {
    return int(std::count_if(g_sounds.begin(), g_sounds.end(), [](const auto& s) { return s != nullptr; }));
}

// Length in sample frames; 0 for a freed, unknown or failed sound.
int SoundLength(int sound) {
    Sound* s = GetSound(sound);
    return s ? s->frames : 0;
}

int SoundRate(int sound) {
    Sound* s = GetSound(sound);
    return s ? s->rate : 0;
}

//----------------------------------------------------------------------------
// Channels
//----------------------------------------------------------------------------

int AllocChannel() {
    // Always appends a new channel; handles are never reused.
    g_channels.emplace_back();
    return int(g_channels.size() - 1);
}

int CueSound(int sound, int channel) {
    // Handle 0 or an unknown handle gets a fresh channel, and the new handle is returned to the
    // caller.
    if (!GetChannel(channel)) channel = AllocChannel();
    Channel& c = g_channels[size_t(channel)];
    // Brings the old playback up to date and frees its source before the channel is reused.
    Update(c);
    ReleaseVoice(c);
    c.sound = GetSound(sound) ? sound : 0;
    c.pos = 0;
    // An unknown sound leaves the channel idle with sound 0.
    c.state = c.sound ? CH_CUED : CH_IDLE;
    Record(headless::AU_CUE, channel);
    Sound* s = GetSound(c.sound);
    if (s && s->frames > 0 && UsingOpenAL()) {
        if (!s->buffer) s->buffer = g_backend->CreateBuffer(s->pcm.data(), s->frames, s->channels, s->rate);
        // If no source is available, the channel stays cued without one and later plays on the
        // clock alone.
        if (s->buffer && (c.voice = TakeVoice()) != 0) {
            g_backend->VoiceCue(c.voice, s->buffer);
            ApplyVoice(c);
        }
    }
    return channel;
}

// Starts a cued channel; nothing plays for a missing sound or at rate <= 0.
void ResumeChannel(int channel) {
    Channel* c = GetChannel(channel);
    if (!c) return;
    // The resume is recorded even when the checks below start nothing.
    Record(headless::AU_RESUME, channel);
    Sound* s = GetSound(c->sound);
    // Only a cued channel starts, so resuming a playing or stopped channel does nothing until it
    // is cued again.
    if (c->state != CH_CUED || !s || s->frames <= 0 || !(c->rate > 0)) return;
    c->state = CH_PLAYING;
    // The clock starts counting from now, with pos still 0 from the cue.
    c->markMs = NowMs();
    if (c->voice) g_backend->VoicePlay(c->voice);
}

void StopChannel(int channel) {
    Channel* c = GetChannel(channel);
    if (!c) return;
    Record(headless::AU_STOP, channel);
    c->state = CH_IDLE;
    ReleaseVoice(*c);
}

bool ChannelPlaying(int channel) {
    Channel* c = GetChannel(channel);
    if (!c) return false;
    // Updating first means a channel whose sound ran out reports false here.
    Update(*c);
    return c->state == CH_PLAYING;
}

void SetChannelVolume(int channel, float volume) {
    Channel* c = GetChannel(channel);
    if (!c) return;
    Record(headless::AU_VOLUME, channel, volume);
    // NaN becomes silence; other values are clamped, for example 1.5 becomes 1.
    c->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVoice(*c);
}

void SetChannelPan(int channel, float pan) {
    Channel* c = GetChannel(channel);
    if (!c) return;
    Record(headless::AU_PAN, channel, pan);
    // NaN becomes centre; other values are clamped to -1..1.
    c->pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    ApplyVoice(*c);
}

// A rate of 0 or below stops a playing channel and keeps a cued one from
// starting.
void SetChannelRate(int channel, float rate) {
    Channel* c = GetChannel(channel);
    if (!c) return;
    Record(headless::AU_RATE, channel, rate);
    // Frames played so far are counted at the old rate before it changes. For example, 500 ms at
    // rate 1 counts before a switch to rate 2.
    Update(*c);
    // NaN is treated as 0, so it stops the channel like any rate that is not above 0.
    c->rate = std::isnan(rate) ? 0.0f : rate;
    if (!(c->rate > 0)) {
        if (c->state == CH_PLAYING) {
            c->state = CH_IDLE;
            // A cued channel keeps its source, and ResumeChannel then refuses to start it while
            // the rate is not above 0.
            ReleaseVoice(*c);
        }
        return;
    }
    ApplyVoice(*c);
}
