// audio.h - the generator's sound kit: mono sample buffers at 44100 Hz,
// oscillators, envelopes, filters, a small reverb, and writers for 16-bit
// mono WAV and Ogg Vorbis. Everything is seeded, never clocked.
#pragma once
#include <string>
#include <vector>

#include "common.h"

constexpr int Rate = 44100;
using Wave = std::vector<float>;

// Seconds to a sample count.
inline int samples(float seconds) { return int(seconds * Rate); }

// Frequency of a note: semitones from A4 (440 Hz).
inline float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// Running phase of an oscillator, in cycles (0..1).
struct Phase {
    double p = 0;
    float step(float hz) {
        p += double(hz) / Rate;
        p -= std::floor(p);
        return float(p);
    }
};

// Oscillators of a phase in cycles.
inline float sine(float p) { return std::sin(2 * Pi * p); }
// Band-limited saw and pulse (polyBLEP keeps high notes from aliasing).
float saw(float p, float hz);
float pulse(float p, float hz, float width);

// Renders `seconds` of sound from a per-sample function of time. The last
// 5 ms fade out, so a layer cut short never clicks where it ends.
template <class F>
Wave render(float seconds, F f) {
    Wave w(samples(seconds));
    const size_t tail = std::min<size_t>(samples(0.005f), w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] = f(float(i) / Rate);
        if (i + tail >= w.size()) w[i] *= float(w.size() - 1 - i) / tail;
    }
    return w;
}

// Linear attack, exponential decay (time constant `decay` seconds).
inline float pluck(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// One-pole low-pass, and a resonant two-pole (state-variable) filter.
struct LowPass {
    float y = 0;
    float run(float x, float hz) {
        float a = 1 - std::exp(-2 * Pi * hz / Rate);
        return y += a * (x - y);
    }
};
struct Svf {
    float low = 0, band = 0;
    // Returns the low-pass output; band() and high() after a run.
    float run(float x, float hz, float q);
    float high = 0;
};

// Adds b into a starting at sample `at` (a grows as needed), scaled by gain.
void mixInto(Wave& a, const Wave& b, int at, float gain = 1);
// A small room: four combs and two all-passes, wet mixed over the dry sound.
Wave reverb(const Wave& dry, float wet, float roomSeconds);

// Scales to the given peak and fades the ends so nothing clicks.
void finish(Wave& w, float peak, float fadeIn = 0.002f, float fadeOut = 0.02f);

bool writeWav(const std::string& path, const Wave& w);
bool writeOgg(const std::string& path, const Wave& w, float quality);
