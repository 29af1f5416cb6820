// player_test.cpp - the music player's samples, tick timing, mixing and stop.
#include <cmath>

#include "music_fixture.h"

namespace {

// Fixture whose StartByHand skips the song file and writes the player's globals directly, so a
// test can put values in the grid and tick exactly at the times its rows fall due.
class MusicPlayer : public MusicFixture {
protected:
    // A song in progress set up by hand: pattern `pattern` of a section with
    // chord text `chord`, nothing muted, an empty grid, rows due every 10 ms
    // after clock 2000 (row i plays at 2001 + 10 i).
    void StartByHand(const std::string& chord, int pattern = 1) {
        // Samples are written and loaded only once per test object. A test that loads its own
        // deliberately broken set sets loaded first, so this call does not replace that set.
        if (!loaded) {
            WriteSampleSet();
            QevM_Load();
            loaded = true;
        }
        // Picks instrument 1 for each of the three tonal kinds. Non-zero bass, melody and
        // accompaniment values therefore play slots 21, 31 and 41, the only tonal files
        // WriteSampleSet writes.
        QevM_PatternUse[1] = QevM_PatternUse[2] = QevM_PatternUse[3] = 1;
        QevM_Chord = chord;
        QevM_PatternAt = pattern;
        QevM_SongAt = pattern - 1;
        // Row -1 makes the first due tick advance to row 0 of the pattern.
        QevM_RowAt = -1;
        // With tempo 10 and due time 2000, row i falls due at 2000 + 10 i and plays on the first
        // tick past that.
        QevM_Tempo = 10;
        QevM_BeatAt = 2000;
        // Drum kit 1 is panned by +0.3 and kit 2 by -0.3, as TracksMixWithTheirPanRateAndVolume
        // expects.
        QevM_StereoSeperation = 0.3f;
        QevM_Playing = 1;
        for (int i = 0; i < 20; i++) QevM_Mute[i] = QevM_MuteAhead[i] = 0;
        // The grid holds 70 values per track, and track t's row r sits at t * 70 + r.
        for (float& v : QevM_Pattern) v = 0;
    }
    // One millisecond past the due time, because a row never plays on a tick that lands exactly on
    // its due time.
    static int RowTime(int row) { return 2001 + 10 * row; }
    bool loaded = false;
};

// Each clock read advances the clock by 1 ms, so the clock still reading 5000 shows that ten idle
// ticks never read it.
TEST_F(MusicPlayer, IdleTickTouchesNoChannelAndReadsNoClock) {
    headless::SetClockStep(1);
    headless::SetClock(5000);
    headless::ClearAudioOps();
    for (int i = 0; i < 10; i++) QevM_Play();
    EXPECT_TRUE(headless::AudioOps().empty());
    EXPECT_EQ(Millisecs(), 5000);   // each read would have moved it on
}

TEST_F(MusicPlayer, LoadFindsTheHighestInstrumentOfEachKind) {
    for (int n = 1; n <= 8; n++) {
        WriteWav("d1-" + std::to_string(n) + ".wav", 0.1f);
        WriteWav("d2-" + std::to_string(n) + ".wav", 0.1f);
    }
    for (const char* f : {"bass1.wav", "bass2.wav", "lead1.wav", "accompany1.wav", "accompany3.wav"})
        WriteWav(f, 0.1f);
    QevM_Load();
    for (int n = 1; n <= 8; n++) {
        EXPECT_NE(QevM_inst[n], 0) << n;
        EXPECT_NE(QevM_inst[10 + n], 0) << n;
    }
    // Slot numbers are ten times the tonal kind plus the file's number, so bass2 loads into 22 and
    // accompany3 into 43.
    for (int slot : {21, 22, 31, 41, 43}) EXPECT_NE(QevM_inst[slot], 0) << slot;
    for (int slot : {23, 32, 42}) EXPECT_EQ(QevM_inst[slot], 0) << slot;   // 42: a gap is not noticed
    // PatternHave keeps the highest number found per kind: 2 for bass, 1 for lead, 3 for
    // accompaniment.
    EXPECT_EQ(QevM_PatternHave[1], 2);
    EXPECT_EQ(QevM_PatternHave[2], 1);
    EXPECT_EQ(QevM_PatternHave[3], 3);
}

TEST_F(MusicPlayer, MissingSamplesAreLoggedAndPlayAsSilence) {
    QevM_Load();
    EXPECT_NE(LogText().find("music/d1-1.wav"), std::string::npos);
    EXPECT_NE(LogText().find("music/d2-8.wav"), std::string::npos);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(QevM_PatternHave[k], 0);
    // With no tonal samples the chosen instrument is 0 or 1, both empty slots.
    WriteSong("s", "[CHORDS]\n\"qqqq\"\n[BASS]\n\"q\"\n[MELODY]\n\"q\"\n[ACCOMPANY]\n\"q\"\n");
    // Tempo 100 gives 50 ms rows after a 250 ms lead-in from clock 1000, so row n plays at 1251 +
    // 50 n. Seventy rows reach into the second pattern.
    QevM_NewSong("s", 3, 100);
    for (int row = 0; row < 70; row++) {
        for (const auto& op : Cues(TickAt(1251 + 50 * row))) {
            // Channel[t] is the channel of track t, so slots 2 to 4 belong to bass, melody and
            // accompaniment.
            EXPECT_NE(op.channel, Channel[2]);
            EXPECT_NE(op.channel, Channel[3]);
            EXPECT_NE(op.channel, Channel[4]);
        }
    }
    EXPECT_EQ(QevM_SongAt, 1);
}

TEST_F(MusicPlayer, FirstRowComesOnTheFirstTickPast250ms) {
    WriteSampleSet();
    QevM_Load();
    WriteSong("s", "[DRUMS]\nSTRETCH = FALSE\n\"1\"\n[CHORDS]\n\"qqqq\"\n");
    QevM_NewSong("s", 9, 100);
    // The first row is due at 1250 and only a later tick plays it.
    EXPECT_TRUE(TickAt(1250).empty());
    EXPECT_EQ(QevM_RowAt, -1);
    auto ops = TickAt(1251);
    EXPECT_EQ(QevM_RowAt, 0);
    EXPECT_EQ(QevM_PatternAt, 1);
    EXPECT_FALSE(Cues(ops).empty());    // one drum kit always sounds
    EXPECT_TRUE(TickAt(1300).empty());  // the next row is due after 1300
    EXPECT_FALSE(TickAt(1301).empty());
    EXPECT_EQ(QevM_RowAt, 1);
}

TEST_F(MusicPlayer, LateTicksPlayOneRowEachUntilCaughtUp) {
    StartByHand("");
    // At 50 ms rows, rows 1 to 20 fall due at 2050 to 3000, all before 3001. Each tick at 3001
    // plays just one of them and moves the due time on by 50, so exactly 20 ticks play a row.
    QevM_Tempo = 50;
    for (int r = 0; r < 64; r++) QevM_Pattern[r] = 1;
    TickAt(2001);
    ASSERT_EQ(QevM_RowAt, 0);
    // A second without ticks: rows were due at 2050, 2100, ... 3000.
    int rows = 0;
    // The cap of 30 ticks ends the loop even if rows never stop coming.
    for (int tick = 0; tick < 30; tick++) {
        int before = QevM_RowAt;
        auto cues = Cues(TickAt(3001));
        if (QevM_RowAt == before) break;
        EXPECT_EQ(QevM_RowAt, before + 1);
        EXPECT_EQ(cues.size(), 1u);
        rows++;
    }
    EXPECT_EQ(rows, 20);
}

TEST_F(MusicPlayer, AfterRow63ComesRow0OfTheNextPattern) {
    WriteSampleSet();
    QevM_Load();
    // Eight chord characters make a two-pattern section, so after row 63 the song goes to pattern
    // 2 at position 1.
    WriteSong("s", "[DRUMS]\n\"1 2 3\"\n[CHORDS]\n\"qqqqqqqq\"\n");
    QevM_NewSong("s", 4, 100);
    for (int row = 0; row < 64; row++) TickAt(1251 + 50 * row);
    EXPECT_EQ(QevM_RowAt, 63);
    EXPECT_EQ(QevM_PatternAt, 1);
    TickAt(1251 + 64 * 50);
    EXPECT_EQ(QevM_RowAt, 0);
    EXPECT_EQ(QevM_PatternAt, 2);
    EXPECT_EQ(QevM_SongAt, 1);
}

TEST_F(MusicPlayer, OnlyDrumValues1To8AndNonZeroTonesSound) {
    StartByHand("qqqq");
    // Row i of the table goes into row i of its own track, so the tick at RowTime(i) sees only
    // that value. Drum values are truncated, so 8.9 plays slot 8, while 0.5, 9, -1 and 100 stay
    // silent. Kit 2's value 3 plays slot 13. Any non-zero tonal value plays instrument 1 of its
    // kind.
    struct Row { int track; float value; int sample; };   // sample 0: silent
    const Row rows[] = {
        {0, 0, 0}, {0, 9, 0}, {0, -1, 0}, {0, 0.5f, 0}, {0, 100, 0},
        {0, 1, QevM_inst[1]}, {0, 8, QevM_inst[8]}, {0, 8.9f, QevM_inst[8]},
        {1, 0, 0}, {1, 9, 0}, {1, 3, QevM_inst[13]},
        {2, 0, 0}, {2, 1.5f, QevM_inst[21]}, {3, 0, 0}, {3, 0.25f, QevM_inst[31]},
        {4, 0, 0}, {4, 2, QevM_inst[41]},
    };
    for (int i = 0; i < int(sizeof rows / sizeof rows[0]); i++) QevM_Pattern[rows[i].track * 70 + i] = rows[i].value;
    for (int i = 0; i < int(sizeof rows / sizeof rows[0]); i++) {
        auto cues = Cues(TickAt(RowTime(i)));
        if (rows[i].sample == 0) {
            EXPECT_TRUE(cues.empty()) << "row " << i;
            continue;
        }
        ASSERT_EQ(cues.size(), 1u) << "row " << i;
        EXPECT_EQ(cues[0].sound, rows[i].sample) << "row " << i;
        EXPECT_EQ(cues[0].channel, Channel[rows[i].track]) << "row " << i;
    }
}

TEST_F(MusicPlayer, TracksMixWithTheirPanRateAndVolume) {
    // The two volume options multiply: 80 x 50 / (100 x 100) gives 0.4, and the accompaniment's
    // divisor of 100 x 200 gives 0.2.
    StartByHand("2222");                // chord root 1.059
    Options[13] = 80;
    Options[11] = 50;
    const float value[5] = {1, 2, 1.5f, 2, 0.5f};
    for (int t = 0; t < 5; t++) QevM_Pattern[t * 70] = value[t];
    auto ops = TickAt(RowTime(0));
    struct Want { bool pan; float panValue; bool rate; float volume; };
    // Melody gets no pan op, and the drums get no rate op. Each tonal rate is the grid value times
    // the chord root, for example 1.5 x 1.059 for bass.
    const Want want[5] = {
        {true, 0.3f, false, 0.4f}, {true, -0.3f, false, 0.4f}, {true, -0.3f, true, 0.4f},
        {false, 0, true, 0.4f}, {true, 0.3f, true, 0.2f},
    };
    for (int t = 0; t < 5; t++) {
        int ch = Channel[t];
        ASSERT_NE(ch, 0);
        EXPECT_EQ(OpsOn(ops, ch, headless::AU_CUE).size(), 1u) << t;
        EXPECT_EQ(OpsOn(ops, ch, headless::AU_RESUME).size(), 1u) << t;
        auto pans = OpsOn(ops, ch, headless::AU_PAN);
        ASSERT_EQ(pans.size(), want[t].pan ? 1u : 0u) << t;
        if (want[t].pan) {
            EXPECT_FLOAT_EQ(pans[0].value, want[t].panValue) << t;
        }
        auto rates = OpsOn(ops, ch, headless::AU_RATE);
        ASSERT_EQ(rates.size(), want[t].rate ? 1u : 0u) << t;
        if (want[t].rate) {
            EXPECT_FLOAT_EQ(rates[0].value, value[t] * 1.059f) << t;
        }
        auto vols = OpsOn(ops, ch, headless::AU_VOLUME);
        ASSERT_EQ(vols.size(), 1u) << t;
        EXPECT_FLOAT_EQ(vols[0].value, want[t].volume) << t;
    }
    EXPECT_FLOAT_EQ(ChannelVol[4], 0.5f);
}

TEST_F(MusicPlayer, PanReachesThePlatformUnclamped) {
    StartByHand("qqqq");
    QevM_Pattern[0] = 1;
    QevM_Pattern[70] = 1;
    // The separation set here goes straight into the pan ops: +1.5 for kit 1 and -1.5 for kit 2.
    QevM_Pan(1.5f);
    auto ops = TickAt(RowTime(0));
    EXPECT_FLOAT_EQ(OpsOn(ops, Channel[0], headless::AU_PAN).at(0).value, 1.5f);
    EXPECT_FLOAT_EQ(OpsOn(ops, Channel[1], headless::AU_PAN).at(0).value, -1.5f);
}

TEST_F(MusicPlayer, MusicVolumeZeroStillTakesChannels) {
    StartByHand("qqqq");
    Options[13] = 0;
    QevM_Pattern[0] = 1;
    auto ops = TickAt(RowTime(0));
    // Even at volume 0 the note is cued on a channel, with a volume op of 0.
    ASSERT_EQ(Cues(ops).size(), 1u);
    EXPECT_FLOAT_EQ(OpsOn(ops, Channel[0], headless::AU_VOLUME).at(0).value, 0.0f);
}

// The settings file may hold any volume: the tick's gain is the 64-bit
// product of master and music over 100 x 100 (100 x 200 for the
// accompaniment), finite and not negative even at the int limits.
TEST_F(MusicPlayer, VolumesAtTheIntLimitsGiveAFiniteGain) {
    StartByHand("qqqq");
    ReadSetupText("Master = 2147483647\r\nMusic = -2147483648\r\n");
    for (int t = 0; t < 5; t++) QevM_Pattern[t * 70] = 1;
    auto ops = TickAt(RowTime(0));
    // The expected gain uses 2147483647 for both volumes, so the most negative music value has to
    // count as the int maximum. The product is taken in double because it is far beyond int range.
    const double product = 2147483647.0 * 2147483647.0;
    for (int t = 0; t < 5; t++) {
        auto vols = OpsOn(ops, Channel[t], headless::AU_VOLUME);
        ASSERT_EQ(vols.size(), 1u) << t;
        EXPECT_TRUE(std::isfinite(vols[0].value)) << t;
        EXPECT_FLOAT_EQ(vols[0].value, float(product / 100 / (t == 4 ? 200 : 100))) << t;
    }
}

TEST_F(MusicPlayer, ANewNoteCutsTheTracksPreviousOneOnlyWhileItSounds) {
    struct Case { int tempo; bool stops; };
    // Samples are 1 s long. At 10 ms rows the second note comes while the first still sounds, so
    // the first is stopped. At 1500 ms the first has already ended, and no stop is sent.
    for (Case c : {Case{10, true}, Case{1500, false}}) {    // samples last 1 s
        StartByHand("qqqq");
        QevM_Tempo = c.tempo;
        QevM_Pattern[0] = QevM_Pattern[1] = 1;
        TickAt(2001);
        int first = Channel[0];
        ASSERT_TRUE(ChannelPlaying(first));
        auto ops = TickAt(2001 + c.tempo);
        EXPECT_EQ(OpsOn(ops, first, headless::AU_STOP).size(), c.stops ? 1u : 0u) << c.tempo;
        EXPECT_NE(Channel[0], first);
        EXPECT_EQ(OpsOn(ops, Channel[0], headless::AU_CUE).size(), 1u);
    }
}

TEST_F(MusicPlayer, EmptySampleSlotIsARest) {
    StartByHand("qqqq");
    QevM_Pattern[0] = 1;
    QevM_Pattern[1] = 2;
    TickAt(RowTime(0));
    int first = Channel[0];
    // Emptying the slot after row 0 makes row 1's value 2 point at nothing. That row sends no op
    // at all, and the earlier note keeps its channel and plays on.
    QevM_inst[2] = 0;
    EXPECT_TRUE(TickAt(RowTime(1)).empty());
    EXPECT_EQ(Channel[0], first);
    EXPECT_TRUE(ChannelPlaying(first));
}

// A drum file that is missing or does not decode leaves its slot empty:
// its steps are rests and the note before rings on.
TEST_F(MusicPlayer, DrumSampleThatFailedToLoadIsARest) {
    struct Case { const char* what; bool present; };
    for (Case c : {Case{"missing", false}, Case{"not a WAV file", true}}) {
        WriteSampleSet();
        DeleteFile("music/d1-2.wav");
        DeleteFile("music/lead1.wav");
        if (c.present) {
            // The header is too short to decode, so the slot stays empty exactly as when the file
            // is missing.
            WriteFileAtomic("music/d1-2.wav", "RIFF....WAVEjunk");
            WriteFileAtomic("music/lead1.wav", "not a sound");
        }
        QevM_Load();
        EXPECT_EQ(QevM_inst[2], 0) << c.what;
        EXPECT_NE(QevM_inst[1], 0) << c.what;
        EXPECT_EQ(QevM_inst[31], 0) << c.what;
        loaded = true;
        StartByHand("qqqq");
        QevM_Pattern[0] = 1;
        QevM_Pattern[1] = 2;
        // Row 1 of track 3, the melody, whose instrument slot 31 failed too. Row 1 must therefore
        // produce no cue at all.
        QevM_Pattern[210 + 1] = 1;      // the melody's broken instrument too
        TickAt(RowTime(0));
        int first = Channel[0];
        ASSERT_TRUE(ChannelPlaying(first)) << c.what;
        EXPECT_TRUE(Cues(TickAt(RowTime(1))).empty()) << c.what;
        EXPECT_EQ(Channel[0], first) << c.what;
        EXPECT_TRUE(ChannelPlaying(first)) << c.what;
    }
}

TEST_F(MusicPlayer, MutedTrackComesInEarlyBeforeItsNextSection) {
    // With MuteAhead 0, track 0 comes in 16 (go 1) or 8 (go 2) rows before its section ends. A
    // section runs 16 rows per chord character. For "qqq" that is 48 - 16 = row 32. For an empty
    // chord the entry point is negative, so the track sounds from row 0. A nonzero MuteAhead keeps
    // the track silent for the whole pattern.
    struct Case { std::string chord; int pattern; int ahead; int go; int firstRow; };   // -1: never
    const Case cases[] = {
        {"qqqq", 1, 0, 1, 48}, {"qqqq", 1, 0, 2, 56},
        {"qqqqqqqq", 2, 0, 1, 48}, {"qqqqqqqq", 2, 0, 2, 56}, {"qqqqqqqq", 1, 0, 1, -1},
        {"qqq", 1, 0, 1, 32}, {"qqq", 1, 0, 2, 40},
        {"", 1, 0, 1, 0}, {"", 1, 0, 2, 0},
        {"qqqqqq", 1, 0, 1, -1}, {"qqqqqq", 1, 0, 2, -1},
        {"qqqq", 1, 1, 1, -1}, {"", 1, 1, 2, -1},
    };
    for (const Case& c : cases) {
        StartByHand(c.chord, c.pattern);
        QevM_Mute[0] = 1;
        QevM_MuteAhead[0] = c.ahead;
        QevM_MuteAheadGo[0] = c.go;
        for (int r = 0; r < 64; r++) QevM_Pattern[r] = 1;
        int first = -1, sounding = 0;
        for (int r = 0; r < 64; r++) {
            if (!Cues(TickAt(RowTime(r))).empty()) {
                if (first < 0) first = r;
                sounding++;
            }
        }
        EXPECT_EQ(first, c.firstRow) << "chord \"" << c.chord << "\" go " << c.go;
        // Once a muted track comes in, it sounds on every later row, because every row holds a
        // note.
        EXPECT_EQ(sounding, c.firstRow < 0 ? 0 : 64 - c.firstRow) << "chord \"" << c.chord << "\"";
    }
}

TEST_F(MusicPlayer, StopClearsEveryMusicChannelEvenFinishedOnes) {
    StartByHand("qqqq");
    for (int t = 0; t < 5; t++) QevM_Pattern[t * 70] = 1;
    TickAt(RowTime(0));
    int playing[5];
    for (int t = 0; t < 5; t++) playing[t] = Channel[t];
    // Slots 5 to 19 get channels that never started. Slot 20 lies outside the music range, so Stop
    // must neither stop nor clear it.
    for (int i = 5; i < 20; i++) Channel[i] = AllocChannel();    // never started
    Channel[20] = AllocChannel();
    int effect = Channel[20];
    headless::ClearAudioOps();
    QevM_Stop();
    auto ops = headless::AudioOps();
    // Only the five sounding channels produce ops, one stop each. Even so, all twenty music slots
    // are cleared to 0.
    EXPECT_EQ(ops.size(), 5u);
    for (int t = 0; t < 5; t++) EXPECT_EQ(OpsOn(ops, playing[t], headless::AU_STOP).size(), 1u);
    for (int i = 0; i < 20; i++) EXPECT_EQ(Channel[i], 0) << i;
    EXPECT_EQ(Channel[20], effect);
    EXPECT_EQ(QevM_Playing, 0);
    EXPECT_TRUE(TickAt(RowTime(1)).empty());
}

TEST_F(MusicPlayer, ReloadedSamplesPlayInTheSongInProgress) {
    StartByHand("qqqq");
    QevM_Pattern[0] = 1;
    QevM_Pattern[1] = 1;
    TickAt(RowTime(0));
    int before = QevM_inst[1];
    QevM_Load();
    // Loading again hands out new sample handles. The next row cues the new handle because the
    // player reads QevM_inst when the row plays.
    ASSERT_NE(QevM_inst[1], before);
    EXPECT_EQ(Cues(TickAt(RowTime(1))).at(0).sound, QevM_inst[1]);
}

}  // namespace
