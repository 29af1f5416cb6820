// The generated sounds: 16-bit mono WAV effects and samples that are heard
// (not silent), never clip and start and end quietly, tonal samples tuned so
// the note "q" is their own pitch, the Ogg jingle, the song file and the fonts.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <fstream>
#include <map>

#include "media.h"

namespace {
// Every WAV the game loads: the effects and the music samples.
std::vector<std::string> wavFiles() {
    // Lists 33 paths relative to the data folder: 11 effects, 16 drum samples and 6 tonal samples.
    std::vector<std::string> files;
    for (const char* e : {"002", "003", "004", "005", "006", "007", "008", "009", "010", "098", "099"})
        files.push_back(std::string("088/") + e + ".wav");
    // Two kits of eight drums each give d1-1 through d2-8.
    for (int kit = 1; kit <= 2; ++kit)
        for (int n = 1; n <= 8; ++n) files.push_back("088/music/d" + std::to_string(kit) + "-" + std::to_string(n) + ".wav");
    // Each tonal name gets a 1 and a 2 variant, such as bass1 and bass2.
    for (const char* t : {"bass", "lead", "accompany"})
        for (int n = 1; n <= 2; ++n) files.push_back(std::string("088/music/") + t + std::to_string(n) + ".wav");
    return files;
}

// Fundamental by autocorrelation: the first lag whose correlation comes near the best.
double pitch(const std::vector<float>& s, size_t from, size_t len) {
    // Sums products over len samples starting at from, reading up to s[from+len+lag], so the
    // caller needs at least from+len+hi+1 samples.
    auto corr = [&](int lag) {
        double c = 0;
        for (size_t i = from; i < from + len; ++i) c += double(s[i]) * s[i + lag];
        return c;
    };
    // At 44100 Hz, lag 44 is about 1002 Hz and lag 882 is 50 Hz, which bounds the pitches it can
    // find.
    int lo = 44100 / 1000, hi = 44100 / 50;
    double best = 0;
    // Sized hi+2 so that c[hi+1] exists as the right neighbour when lag hi is checked.
    std::vector<double> c(hi + 2);
    // best starts at 0, so if no correlation is positive, no lag passes the test below and the
    // result is 0.
    for (int lag = lo; lag <= hi + 1; ++lag) best = std::max(best, c[lag] = corr(lag));
    // The first local peak above 90% of the best is taken instead of the global one, so a peak at
    // twice the period cannot win when the true period is nearly as strong.
    for (int lag = lo + 1; lag <= hi; ++lag)
        if (c[lag] > 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) {
            // Parabolic refinement of the peak.
            double a = c[lag - 1], b = c[lag], d = c[lag + 1];
            // Vertex of the parabola through the three points: with a=0.8, b=1.0, d=0.9 the shift
            // is 0.1667, so lag 100 gives 44100/100.1667 ≈ 440.3 Hz.
            double shift = 0.5 * (a - d) / (a - 2 * b + d);
            return 44100 / (lag + shift);
        }
    return 0;
}
}  // namespace

TEST(AssetSounds, EveryWavIsHeardSixteenBitMonoWithoutClippingOrClicks) {
    for (const std::string& f : wavFiles()) {
        Wav w;
        ASSERT_TRUE(readWav(dataDir() + "/" + f, w)) << f;
        EXPECT_EQ(w.format, 1) << f;
        EXPECT_EQ(w.channels, 1) << f << ": panning needs mono";
        EXPECT_EQ(w.bits, 16) << f;
        EXPECT_EQ(w.rate, 44100) << f;
        // More than 1000 samples must exist before the level and edge checks mean anything.
        ASSERT_GT(w.samples.size(), 1000u) << f;
        double sq = 0, peak = 0;
        for (float v : w.samples) sq += v * v, peak = std::max(peak, double(std::fabs(v)));
        // The RMS over the whole file must exceed 0.02 and the peak must stay below 0.98, on the
        // scale readWav gives the samples.
        EXPECT_GT(std::sqrt(sq / w.samples.size()), 0.02) << f << " is (nearly) silent";
        EXPECT_LT(peak, 0.98) << f << " clips";
        EXPECT_LT(std::fabs(w.samples.front()), 0.01) << f << " starts with a click";
        EXPECT_LT(std::fabs(w.samples.back()), 0.01) << f << " ends with a click";
    }
}

TEST(AssetSounds, TonalSamplesSoundTheirNoteAtRateOne) {
    // Equal temperament from A4 = 440 Hz: C2 is 33 semitones below, C3 21, C4 9.
    auto c = [](int below) { return 440.0 * std::pow(2.0, -below / 12.0); };
    // c(33) ≈ 65.41 Hz (C2), c(21) ≈ 130.81 Hz (C3), and c(9) ≈ 261.63 Hz (C4).
    const std::map<std::string, double> notes = {{"bass1", c(33)}, {"bass2", c(33)},     {"lead1", c(9)},
                                                 {"lead2", c(9)},  {"accompany1", c(9)}, {"accompany2", c(21)}};
    for (const auto& [name, hz] : notes) {
        Wav w;
        ASSERT_TRUE(readWav(dataDir() + "/088/music/" + name + ".wav", w)) << name;
        // Skips the first 2000 samples of the onset; a 4096-sample window plus lags up to 883
        // needs about 6980 samples.
        double found = pitch(w.samples, 2000, 4096);
        // A 1.5% tolerance is about a quarter of a semitone, which is roughly 5.9%.
        EXPECT_NEAR(found / hz, 1.0, 0.015) << name << ": " << found << " Hz, wanted " << hz;
    }
}

TEST(AssetSounds, StartJingleIsAShortVorbisStream) {
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen((dataDir() + "/Common/open.ogg").c_str(), &vf), 0);
    vorbis_info* vi = ov_info(&vf, -1);
    EXPECT_EQ(vi->rate, 44100);
    double seconds = ov_time_total(&vf, -1);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 5.0);
    float peak = 0;
    int section = 0;
    for (;;) {
        float** pcm;
        // Returns samples per channel, 0 at the end of the stream or a negative value on error,
        // and the loop stops on either; only channel 0 is checked.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(pcm[0][i]));
    }
    ov_clear(&vf);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 1.0f);
}

TEST(AssetSounds, DemoSongHasEverySectionInThePlayersFormat) {
    std::ifstream in(dataDir() + "/088/music/demo.ini");
    ASSERT_TRUE(in.good());
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, current;
    while (std::getline(in, line)) {
        // Drops a trailing CR so files with CRLF line endings parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Quoted lines lose their first and last character, which are taken to be the quotes.
        if (line[0] == '[') current = line;
        else if (line[0] == '"' && !current.empty()) sections[current].push_back(line.substr(1, line.size() - 2));
    }
    // operator[] creates an empty entry for a missing header, so the check fails instead of
    // throwing.
    for (const char* h : {"[DRUMS]", "[CHORDS]", "[BASS]", "[MELODY]", "[ACCOMPANY]"})
        EXPECT_FALSE(sections[h].empty()) << h;
    const std::string notes = "sxdcvgbhnjmq2w3er5t6y7ui9o0p[=]";
    // Drum lines allow only spaces and digits 1 to 8, one digit per drum sample in a kit.
    for (const std::string& d : sections["[DRUMS]"])
        for (char ch : d) EXPECT_TRUE(ch == ' ' || (ch >= '1' && ch <= '8')) << d;
    for (const std::string& c : sections["[CHORDS]"]) {
        // Chord lines allow no spaces, only note characters, in groups of four.
        EXPECT_EQ(c.size() % 4, 0u) << c << ": a whole number of patterns";
        for (char ch : c) EXPECT_NE(notes.find(ch), std::string::npos) << c;
    }
    for (const char* h : {"[BASS]", "[MELODY]", "[ACCOMPANY]"})
        for (const std::string& t : sections[h])
            for (char ch : t) EXPECT_TRUE(ch == ' ' || notes.find(ch) != std::string::npos) << t;
}

TEST(AssetSounds, FourTrueTypeFacesUnderTheFontTablesNames) {
    for (const char* f : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT ZMT.ttf"}) {
        std::vector<char> b = readBytes(dataDir() + "/Common/" + f);
        ASSERT_GT(b.size(), 10000u) << f;
        // The first four bytes must be 00 01 00 00, the TrueType sfnt version.
        EXPECT_EQ(std::string(b.data(), 4), std::string("\0\1\0\0", 4)) << f << " is not a TrueType file";
    }
}
