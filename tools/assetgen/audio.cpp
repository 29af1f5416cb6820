// audio.cpp - oscillators, filters, reverb and the WAV and Ogg writers.
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace {
// Correction at a waveform step, spread over one sample either side.
float blep(float t, float dt) {
    // t is the phase in cycles and dt the phase step per sample. Just after the step, t is
    // rescaled to 0..1 and the result rises from -1 to 0 (dt 0.01, t 0.005 gives -0.25). Just
    // before the wrap, t maps to -1..0 and the result rises from 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
}  // namespace

// Saw from -1 to 1.
float saw(float p, float hz) { return 2 * p - 1 - blep(p, hz / Rate); }

// Pulse of the given duty cycle, -1..1.
float pulse(float p, float hz, float width) {
    float dt = hz / Rate;
    // The rising edge sits at phase 0 and is smoothed by the first blep. The falling edge at width
    // is smoothed by the second blep on a phase shifted so width lands at 0. For example, width
    // 0.25 and p 0.1 give q 0.85.
    float v = p < width ? 1.0f : -1.0f;
    v += blep(p, dt);
    float q = p - width;
    if (q < 0) q += 1;
    return v - blep(q, dt);
}

// Chamberlin state-variable filter, run twice per sample for stability.
float Svf::run(float x, float hz, float q) {
    // The filter runs twice per sample, so it is tuned for 2 x Rate. The cap at Rate/6 (7350 Hz, f
    // about 0.518) keeps the loop stable.
    float f = 2 * std::sin(Pi * std::min(hz, Rate / 6.0f) / (2 * Rate));
    // q is floored at 0.5, so damping never exceeds 2.
    float damp = 1 / std::max(0.5f, q);
    for (int i = 0; i < 2; ++i) {
        // low takes the previous band before high is formed; this order is the Chamberlin update.
        low += f * band;
        high = x - low - damp * band;
        band += f * high;
    }
    return low;
}

// Mixes b into a at an offset.
void mixInto(Wave& a, const Wave& b, int at, float gain) {
    // a grows with zeros so all of b fits, and it never shrinks.
    if (a.size() < b.size() + at) a.resize(b.size() + at, 0);
    for (size_t i = 0; i < b.size(); ++i) a[i + at] += b[i] * gain;
}

// Schroeder reverb; the tail is appended so it can ring out.
Wave reverb(const Wave& dry, float wet, float roomSeconds) {
    const int combLen[4] = {1557, 1617, 1491, 1422};
    const int apLen[2] = {225, 556};
    // Each 1400-sample loop multiplies by 0.001^(1400 / (Rate x roomSeconds)), reaching -60 dB
    // after roomSeconds. With roomSeconds 1 the feedback is about 0.803.
    float feedback = std::pow(0.001f, 1400.0f / Rate / roomSeconds);
    // The output is roomSeconds longer than the input; past the dry end the input reads as zero.
    Wave out(dry.size() + samples(roomSeconds), 0);
    std::vector<std::vector<float>> combs, aps;
    for (int n : combLen) combs.emplace_back(n, 0);
    for (int n : apLen) aps.emplace_back(n, 0);
    std::vector<size_t> ci(4, 0), ai(2, 0);
    float damp[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < dry.size() ? dry[i] : 0, sum = 0;
        for (int k = 0; k < 4; ++k) {
            float y = combs[k][ci[k]];
            // A one-pole low-pass inside each comb loop dulls the highs on every pass.
            damp[k] = y * 0.7f + damp[k] * 0.3f;
            // Each comb takes a quarter of the input.
            combs[k][ci[k]] = x * 0.25f + damp[k] * feedback;
            ci[k] = (ci[k] + 1) % combs[k].size();
            sum += y;
        }
        for (int k = 0; k < 2; ++k) {
            float b = aps[k][ai[k]];
            // The two all-passes with gain 0.5 run in series on the comb sum.
            aps[k][ai[k]] = sum + b * 0.5f;
            ai[k] = (ai[k] + 1) % aps[k].size();
            sum = b - sum * 0.5f;
        }
        out[i] = x + wet * sum;
    }
    return out;
}

// Normalise and fade.
void finish(Wave& w, float peak, float fadeIn, float fadeOut) {
    float top = 0;
    for (float s : w) top = std::max(top, std::fabs(s));
    // A silent wave is left as is, which also avoids dividing by zero.
    if (top > 0)
        for (float& s : w) s *= peak / top;
    // Fade lengths are clamped to the wave, so a short wave is never indexed out of range.
    int in = std::min<int>(samples(fadeIn), int(w.size())), out = std::min<int>(samples(fadeOut), int(w.size()));
    for (int i = 0; i < in; ++i) w[i] *= float(i) / in;
    // The last sample is scaled by 0, mirroring the fade-in's first.
    for (int i = 0; i < out; ++i) w[w.size() - 1 - i] *= float(i) / out;
}

// 16-bit mono PCM at 44100 Hz.
bool writeWav(const std::string& path, const Wave& w) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Fields are written byte by byte, little-endian on any host.
    auto u32 = [&](uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, f); };
    auto u16 = [&](uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, f); };
    uint32_t bytes = uint32_t(w.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono: the game pans effects itself
    u32(Rate);
    u32(Rate * 2);  // bytes per second
    u16(2);         // bytes per frame
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // A clamp then scale to plus or minus 32767; the int16-to-uint16 cast keeps the bit pattern.
    for (float s : w) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return std::fclose(f) == 0;
}

// Ogg Vorbis, mono, variable bit rate; a fixed stream serial keeps the bytes stable.
bool writeOgg(const std::string& path, const Wave& w, float quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // A nonzero result means the settings were refused; what was set up is released before
    // returning false.
    if (vorbis_encode_init_vbr(&vi, 1, Rate, quality)) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 88);
    ogg_packet head, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto writePage = [&] {
        std::fwrite(page.header, 1, page.header_len, f);
        std::fwrite(page.body, 1, page.body_len, f);
    };
    while (ogg_stream_flush(&os, &page)) writePage();
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // Samples go in as chunks of up to 1024; once all are sent, n is 0 and the zero-length
        // write marks the end.
        size_t n = std::min<size_t>(1024, w.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = w[pos + i];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page)) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // This makes the loop end after the zero-length write even when no page flagged the end of
        // the stream.
        if (n == 0 && !eos) {  // flush whatever the last block left
            while (ogg_stream_flush(&os, &page)) writePage();
            eos = true;
        }
    }
    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}
