// music.cpp - the music player's samples and a demonstration song. Kit 1 is
// a warm acoustic-style kit, kit 2 a bright electronic one. Tonal samples
// sound the note "q" at rate 1: the basses on C2, the leads on C4, the
// accompaniments on C4 (pad) and C3 (pluck).
#include <cstdio>

#include "sounds.h"

namespace {
// A pitched drum: a sine falling from `from` to `to` Hz.
Wave drumTone(float from, float to, float fall, float decay, float seconds) {
    Phase p;
    return render(seconds, [&](float t) {
        float hz = to + (from - to) * std::exp(-t / fall);
        return sine(p.step(hz)) * pluck(t, 0.001f, decay);
    });
}

// Filtered noise; mode 0 low-pass, 1 band-pass, 2 high-pass.
Wave noise(uint64_t seed, float hz, float q, int mode, float attack, float decay, float seconds) {
    Rng rng(seed);
    Svf f;
    return render(seconds, [&](float t) {
        float low = f.run(rng.range(-1, 1), hz, q);
        float v = mode == 0 ? low : (mode == 1 ? f.band : f.high);
        return v * pluck(t, attack, decay);
    });
}

// Six detuned square waves: the classic metallic cymbal source.
Wave metal(float base, float decay, float seconds, float hp) {
    const float ratios[6] = {1.0f, 1.342f, 1.2312f, 1.6532f, 1.9523f, 2.1523f};
    Phase ph[6];
    Svf f;
    return render(seconds, [&](float t) {
        float v = 0;
        for (int k = 0; k < 6; ++k) v += ph[k].step(base * ratios[k]) < 0.5f ? 1.0f : -1.0f;
        f.run(v / 6, hp, 0.8f);
        return f.high * pluck(t, 0.001f, decay);
    });
}

// Two sounds played together.
Wave sum(Wave a, const Wave& b, float gain = 1) {
    mixInto(a, b, 0, gain);
    return a;
}

// Kit 1: kick, snare, closed hat, open hat, clap, low tom, high tom, crash.
std::vector<Wave> kitOne() {
    Wave clap;
    for (int k = 0; k < 4; ++k) mixInto(clap, noise(50 + k, 1300, 1.5f, 1, 0.001f, k == 3 ? 0.08f : 0.008f, 0.3f), samples(0.011f * k));
    return {
        sum(drumTone(160, 48, 0.04f, 0.18f, 0.45f), noise(11, 3000, 1, 0, 0.0005f, 0.004f, 0.02f), 0.5f),
        sum(drumTone(230, 180, 0.03f, 0.06f, 0.3f), noise(12, 2200, 0.8f, 1, 0.001f, 0.09f, 0.3f), 1.6f),
        noise(13, 7500, 1, 2, 0.0005f, 0.025f, 0.12f),
        noise(14, 7000, 1, 2, 0.001f, 0.22f, 0.5f),
        clap,
        drumTone(140, 90, 0.06f, 0.2f, 0.5f),
        drumTone(240, 165, 0.05f, 0.15f, 0.4f),
        sum(noise(18, 6000, 0.7f, 2, 0.002f, 0.6f, 1.6f), metal(420, 0.5f, 1.6f, 5000), 0.6f),
    };
}

// Kit 2: deep electronic kick, chip snare, metal hat, rim, cowbell, zap, shaker, riser.
std::vector<Wave> kitTwo() {
    Phase bell1, bell2;
    Svf cb;
    Wave cowbell = render(0.3f, [&](float t) {
        float v = (bell1.step(540) < 0.5f ? 1.0f : -1.0f) + (bell2.step(800) < 0.5f ? 1.0f : -1.0f);
        cb.run(v, 900, 2);
        return cb.band * pluck(t, 0.001f, 0.07f);
    });
    Rng rng(27);
    float held = 0;
    Wave chip = render(0.22f, [&](float t) {  // sample-and-hold noise for a lo-fi grain
        if (int(t * 11025) != int((t - 1.0f / Rate) * 11025)) held = rng.range(-1, 1);
        return held * pluck(t, 0.001f, 0.06f);
    });
    Rng rr(28);
    Svf sweep;
    Wave riser = render(0.7f, [&](float t) {
        sweep.run(rr.range(-1, 1), 500 + 9000 * t * t, 2);
        return sweep.band * smooth(0, 0.6f, t);
    });
    return {
        drumTone(120, 44, 0.05f, 0.35f, 0.7f),
        sum(chip, drumTone(260, 200, 0.02f, 0.04f, 0.2f), 0.8f),
        metal(800, 0.03f, 0.12f, 7000),
        sum(drumTone(1700, 1600, 0.01f, 0.008f, 0.06f), noise(24, 3000, 2, 1, 0.0005f, 0.006f, 0.06f)),
        cowbell,
        drumTone(2200, 90, 0.03f, 0.08f, 0.25f),
        noise(26, 6500, 1.5f, 1, 0.03f, 0.05f, 0.2f),
        riser,
    };
}

const float C2 = 65.406f, C3 = 130.813f, C4 = 261.626f;

// Bass 1: a plucked saw through a closing filter.
Wave bassPluck() {
    Phase a, b;
    Svf f;
    return render(0.7f, [&](float t) {
        float v = saw(a.step(C2), C2) + 0.5f * saw(b.step(C2 * 1.003f), C2);
        return f.run(v, 180 + 2000 * std::exp(-t / 0.07f), 1.5f) * pluck(t, 0.004f, 0.35f);
    });
}

// Bass 2: a round FM bass whose brightness fades.
Wave bassFm() {
    Phase car, mod;
    return render(0.7f, [&](float t) {
        float index = 0.3f + 2.5f * std::exp(-t / 0.08f);
        float m = sine(mod.step(C2)) * index;
        car.step(C2);
        return std::sin(2 * Pi * float(car.p) + m) * pluck(t, 0.003f, 0.4f);
    });
}

// Lead 1: a square lead with delayed vibrato.
Wave leadSquare() {
    Phase p, lfo;
    Svf f;
    return render(0.9f, [&](float t) {
        float hz = C4 * (1 + 0.008f * smooth(0.15f, 0.4f, t) * sine(lfo.step(5.5f)));
        float env = smooth(0, 0.012f, t) * (t < 0.6f ? 1 - 0.3f * t : 0.82f * std::exp(-(t - 0.6f) / 0.08f));
        return f.run(pulse(p.step(hz), hz, 0.3f), 3500, 0.9f) * env;
    });
}

// Lead 2: a glassy FM bell lead; the 4:1 ratio keeps its partials odd
// harmonics of C4, so it is heard on its note.
Wave leadBell() {
    Phase car, mod;
    return render(0.9f, [&](float t) {
        float m = sine(mod.step(C4 * 4)) * 1.6f * std::exp(-t / 0.25f);
        car.step(C4);
        return std::sin(2 * Pi * float(car.p) + m) * pluck(t, 0.003f, 0.35f);
    });
}

// Accompaniment 1: a soft organ-like pad.
Wave accompanyPad() {
    Phase h[4];
    const float amp[4] = {1, 0.5f, 0.3f, 0.15f};
    return render(1.2f, [&](float t) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += amp[k] * sine(h[k].step(C4 * (k + 1)));
        return v * smooth(0, 0.06f, t) * (t < 0.8f ? 1.0f : std::exp(-(t - 0.8f) / 0.12f));
    });
}

// Accompaniment 2: a plucked string (Karplus-Strong) on C3.
Wave accompanyPluck() {
    Rng rng(42);
    // The loop delays by n - frac through the interpolation plus half a sample
    // in the averaging filter; together they make exactly one period of C3.
    const double delay = double(Rate) / C3 - 0.5;
    int n = int(std::ceil(delay));
    float frac = float(n - delay);
    std::vector<float> line(n + 2);
    for (float& s : line) s = rng.range(-1, 1);
    Wave w(samples(1.0f));
    size_t pos = 0;
    float prev = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        size_t a = pos, b = (pos + 1) % line.size();
        float out = line[a] * (1 - frac) + line[b] * frac;
        float filtered = 0.5f * (out + prev) * 0.996f;
        prev = out;
        line[(pos + n) % line.size()] = filtered;
        w[i] = out;
        pos = (pos + 1) % line.size();
    }
    LowPass lp;
    for (float& s : w) s = lp.run(s, 3000);
    return w;
}

// The demonstration song: five pattern libraries, C major, light and bouncy.
const char* const Song =
    "; Zezoz Quorvane - demonstration song\r\n"
    "[DRUMS]\r\n"
    "STRETCH = RANDOM\r\n"
    "\"1 3 2 3 1 3 2 3 \"\r\n"
    "\"1 3 2 31 1 2 3 3\"\r\n"
    "\"1   2   1 1 2   \"\r\n"
    "\"1 3 5 3 1 3 5 37\"\r\n"
    "\"1 4 2 4 1 4 2 6 \"\r\n"
    "[CHORDS]\r\n"
    "\"qnrb\"\r\n"
    "\"qqrrnnbb\"\r\n"
    "\"rbqq\"\r\n"
    "[BASS]\r\n"
    "STRETCH = FALSE\r\n"
    "\"q   q   t   q   \"\r\n"
    "\"q q   q t q   i \"\r\n"
    "\"q  qq  t  tt  q \"\r\n"
    "[MELODY]\r\n"
    "\"q w e t e w q   e t y t e   w   \"\r\n"
    "\"t   y t e   w q w e   q         \"\r\n"
    "\"i y t e t y i   t   e   w   q   \"\r\n"
    "[ACCOMPANY]\r\n"
    "STRETCH = DOUBLE\r\n"
    "\"qet etq \"\r\n"
    "\"q e t e \"\r\n";
}  // namespace

// Writes both kits, six tonal samples and "demo.ini".
bool writeMusic(const std::string& musicDir) {
    bool ok = true;
    auto save = [&](const std::string& name, Wave w, float peak) {
        finish(w, peak, 0.001f, 0.02f);
        ok = writeWav(musicDir + "/" + name, w) && ok;
    };
    std::vector<Wave> kits[2] = {kitOne(), kitTwo()};
    for (int k = 0; k < 2; ++k)
        for (int n = 0; n < 8; ++n) save("d" + std::to_string(k + 1) + "-" + std::to_string(n + 1) + ".wav", kits[k][n], 0.8f);
    save("bass1.wav", bassPluck(), 0.8f);
    save("bass2.wav", bassFm(), 0.8f);
    save("lead1.wav", leadSquare(), 0.6f);
    save("lead2.wav", leadBell(), 0.7f);
    save("accompany1.wav", accompanyPad(), 0.6f);
    save("accompany2.wav", accompanyPluck(), 0.7f);
    FILE* f = std::fopen((musicDir + "/demo.ini").c_str(), "wb");
    if (!f) return false;
    std::fputs(Song, f);
    return std::fclose(f) == 0 && ok;
}
