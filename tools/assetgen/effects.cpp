// effects.cpp - the game's sound effects and the start jingle. Each effect
// is built for the rate the game plays it at: the bounce and the pass sound
// are heard at half speed (an octave down), the dry-fire click at double.
#include <cstdio>

#include "sounds.h"

namespace {
// 002: a bright two-partial ding; played at rate 0.5 up to 2.5 as the combo grows.
Wave passDing() {
    Phase a, b, c;
    return render(0.45f, [&](float t) {
        return sine(a.step(1046.5f)) * pluck(t, 0.002f, 0.16f) + 0.3f * sine(b.step(2093)) * pluck(t, 0.002f, 0.07f) +
               0.12f * sine(c.step(2889)) * pluck(t, 0.001f, 0.03f);
    });
}

// 003: a rubbery bounce; a falling tone with a soft thump, heard an octave down.
Wave bounce() {
    Phase a;
    Rng rng(3);
    LowPass lp;
    return render(0.26f, [&](float t) {
        float hz = 170 + 300 * std::exp(-t / 0.05f);
        float body = sine(a.step(hz)) + 0.25f * sine(float(std::fmod(a.p * 2, 1.0)));
        float thump = lp.run(rng.range(-1, 1), 400) * std::exp(-t / 0.01f) * 1.2f;
        return (body * pluck(t, 0.003f, 0.07f) + thump) * 0.8f;
    });
}

// 004: the SUPER chime: a quick rising arpeggio of bells with a sparkle.
Wave superChime() {
    Wave w;
    const int notes[4] = {3, 7, 10, 15};  // C6 E6 G6 C7 relative to A5
    for (int i = 0; i < 4; ++i) mixInto(w, bell(noteHz(12 + notes[i]), 0.4f, 0.12f), samples(0.045f * i), 0.8f);
    Rng rng(4);
    Svf hp;
    Wave air = render(0.3f, [&](float t) {
        hp.run(rng.range(-1, 1), 9000, 1);
        return hp.high * 0.12f * pluck(t, 0.05f, 0.08f);
    });
    mixInto(w, air, 0);
    return w;
}

// 005: the crash impact: a noise burst closing down, over a deep thud.
Wave crashImpact() {
    Rng rng(5);
    Svf f;
    Phase thud;
    return render(0.9f, [&](float t) {
        float cutoff = 300 + 6000 * std::exp(-t / 0.12f);
        float noise = f.run(rng.range(-1, 1), cutoff, 0.8f) * pluck(t, 0.002f, 0.22f);
        float low = sine(thud.step(40 + 70 * std::exp(-t / 0.08f))) * pluck(t, 0.002f, 0.18f);
        return noise * 1.2f + low;
    });
}

// 006: the crash's second voice: a sinking, wobbling tone.
Wave crashFall() {
    Phase p, lfo;
    Svf f;
    return render(0.85f, [&](float t) {
        float hz = 110 + 480 * std::exp(-t / 0.25f);
        hz *= 1 + 0.04f * sine(lfo.step(9));
        float v = f.run(saw(p.step(hz), hz), 1800 - 1200 * t, 1.2f);
        return v * pluck(t, 0.01f, 0.3f);
    });
}

// 007: a burst fired: a zappy falling pulse with a short echo for the three shots.
Wave burstFired() {
    Wave w;
    for (int k = 0; k < 3; ++k) {
        Phase p;
        Wave zap = render(0.16f, [&](float t) {
            float hz = 240 + 1500 * std::exp(-t / 0.035f);
            return pulse(p.step(hz), hz, 0.3f) * pluck(t, 0.002f, 0.045f);
        });
        mixInto(w, zap, samples(0.035f * k), k == 0 ? 1.0f : 0.55f);
    }
    return w;
}

// 008: a spike shot to pieces: glassy pings over a bright crackle.
Wave spikeShatter() {
    Rng rng(8);
    Svf bp;
    Wave w = render(0.45f, [&](float t) {
        bp.run(rng.range(-1, 1), 5200, 3);
        return bp.band * pluck(t, 0.001f, 0.08f) * 1.4f;
    });
    for (int i = 0; i < 9; ++i) {
        Phase p;
        float hz = rng.range(2400, 6200), at = rng.range(0, 0.12f);
        Wave ping = render(0.3f, [&](float t) { return sine(p.step(hz)) * pluck(t, 0.001f, 0.05f); });
        mixInto(w, ping, samples(at), 0.35f);
    }
    return w;
}

// 009: dry fire: an empty double click, heard at double speed.
Wave dryClick() {
    Rng rng(9);
    Wave w;
    for (int k = 0; k < 2; ++k) {
        Phase p;
        Svf hp;
        Wave click = render(0.07f, [&](float t) {
            hp.run(rng.range(-1, 1), 2500, 1);
            return (hp.high * 0.6f + sine(p.step(320 - 120 * k))) * pluck(t, 0.0015f, 0.012f);
        });
        mixInto(w, click, samples(0.06f * k), k ? 0.7f : 1.0f);
    }
    return w;
}

// 010: a shot gained: a quick rising square-wave arpeggio.
Wave shotGained() {
    Wave w;
    const int steps[5] = {3, 7, 10, 15, 19};  // C5 E5 G5 C6 E6 relative to A4
    for (int i = 0; i < 5; ++i) {
        Phase p;
        float hz = noteHz(steps[i]);
        Wave n = render(0.12f, [&](float t) { return pulse(p.step(hz), hz, 0.25f) * pluck(t, 0.003f, 0.04f); });
        mixInto(w, n, samples(0.045f * i), 0.5f);
    }
    return w;
}

// 098: an interface click: a short wooden tock.
Wave uiClick() {
    Phase a, b;
    return render(0.09f, [&](float t) {
        return (sine(a.step(1320)) + 0.4f * sine(b.step(2640))) * pluck(t, 0.001f, 0.014f);
    });
}

// 099: a text field takes focus: a soft rising two-note blip.
Wave focusBlip() {
    Phase a;
    return render(0.16f, [&](float t) {
        float hz = t < 0.06f ? 660 : 990;
        // The first note closes over its last 8 ms so the step to the second is smooth.
        float env = t < 0.06f ? pluck(t, 0.004f, 0.03f) * (1 - smooth(0.052f, 0.06f, t))
                              : pluck(t - 0.06f, 0.004f, 0.035f);
        return (sine(a.step(hz)) + 0.15f * sine(float(std::fmod(a.p * 3, 1.0)))) * env;
    });
}
}  // namespace

// A struck bell: inharmonic partials with shorter decays above the root.
Wave bell(float hz, float seconds, float decay) {
    Phase a, b, c, d;
    return render(seconds, [&](float t) {
        return sine(a.step(hz)) * pluck(t, 0.002f, decay) + 0.45f * sine(b.step(hz * 2.0f)) * pluck(t, 0.002f, decay * 0.5f) +
               0.25f * sine(c.step(hz * 3.01f)) * pluck(t, 0.001f, decay * 0.3f) +
               0.12f * sine(d.step(hz * 4.16f)) * pluck(t, 0.001f, decay * 0.2f);
    });
}

// Writes every effect; peaks stay below full scale.
bool writeEffects(const std::string& gameDir) {
    struct Effect {
        const char* name;
        Wave (*make)();
        float peak;
    };
    const Effect effects[] = {
        {"002.wav", passDing, 0.7f},    {"003.wav", bounce, 0.8f},      {"004.wav", superChime, 0.75f},
        {"005.wav", crashImpact, 0.85f}, {"006.wav", crashFall, 0.6f},  {"007.wav", burstFired, 0.7f},
        {"008.wav", spikeShatter, 0.75f}, {"009.wav", dryClick, 0.7f},  {"010.wav", shotGained, 0.6f},
        {"098.wav", uiClick, 0.6f},     {"099.wav", focusBlip, 0.55f},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        Wave w = e.make();
        finish(w, e.peak);
        ok = writeWav(gameDir + "/" + e.name, w) && ok;
    }
    return ok;
}

// The start jingle: a rising major-ninth arpeggio of bells settling on a warm chord.
bool writeJingle(const std::string& commonDir) {
    Wave w;
    const int notes[6] = {-9, -5, -2, 2, 3, 7};  // C4 E4 G4 B4 C5 E5 from A4
    for (int i = 0; i < 6; ++i) mixInto(w, bell(noteHz(notes[i] + 12), 1.6f, 0.5f), samples(0.11f * i), 0.6f);
    Wave pad(samples(2.2f));
    const int chord[4] = {-21, -9, -5, -2};  // C3 C4 E4 G4
    for (int k = 0; k < 4; ++k) {
        Phase p, q;
        float hz = noteHz(chord[k]);
        LowPass lp;
        for (size_t i = 0; i < pad.size(); ++i) {
            float t = float(i) / Rate;
            float env = smooth(0.45f, 0.9f, t) * std::exp(-std::max(0.0f, t - 0.9f) / 0.45f) * (1 - smooth(1.8f, 2.2f, t));
            float v = saw(p.step(hz), hz) * 0.5f + saw(q.step(hz * 1.004f), hz) * 0.5f;
            pad[i] += lp.run(v, 1400) * env * 0.22f;
        }
    }
    mixInto(w, pad, 0);
    Wave out = reverb(w, 0.35f, 1.2f);
    finish(out, 0.8f, 0.002f, 0.3f);
    return writeOgg(commonDir + "/open.ogg", out, 0.5f);
}
