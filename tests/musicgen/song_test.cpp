// song_test.cpp - song file reading, seeded section choices, stretching and
// the pattern grid.
#include <ostream>
#include <vector>

#include "music_fixture.h"

namespace {

// Song tests drive QevM_NewSong and QevM_NextPattern and then read the generated grid and choices.
class MusicSong : public MusicFixture {};

// What the one generator gives for a picker of section s at song position
// songAt (first pattern of a section): reseed, walk on, pick, maybe draw f.
struct Pick { int index; int f; };
Pick ExpectedPick(int seed, int songAt, int k, int many) {
    // The seed is shifted as unsigned, so high bits are dropped instead of overflowing. For
    // example, seed 5 at position 0 for picker 3 reseeds with 5120 + 1 + 0 + 3 = 5124 and discards
    // 3 draws.
    SeedRnd(int32_t(uint32_t(seed) << 10) + 1 + songAt + k);
    for (int i = 0; i < songAt * 4 + k; i++) Rand(0, 1000);
    Pick p;
    p.index = Rand(1, many);
    p.f = Rand(0, 2);
    return p;
}

// Grid value of a note character as the note table gives it, for the few used here.
float Note(char c) { return c == 'q' ? 1.0f : c == 'i' ? 2.0f : c == 'e' ? 1.26f : 0.0f; }

TEST_F(MusicSong, FileLinesFillTheLibraries) {
    WriteSong("s",
              "; a comment\r\n"
              "\"before any section\"\r\n"
              "STRETCH = DOUBLE\r\n"
              "[drums]\r\n"
              "   \"1 2 \"   \r\n"
              "stretch = false\r\n"
              "[Chords]]\r\n"
              "\"qwer\"\r\n"
              "[BASS] extra\r\n"
              "\"q  w\"\r\n"
              "[melody\r\n"
              "\"x\"\"y z\"\r\n"
              "Stretch: random+\r\n"
              "[ACCOMPANY]\r\n"
              "STRETCH = RANDOM\r\n"
              "[NOPE]\r\n"
              "\"a b\"\r\n"
              "STRETCH = SOMETIMES\r\n"
              "\"\"\r\n");
    QevM_NewSong("s", 1, 100);
    // The header "[BASS] extra" is not a section, so "q  w" is chords' second line and bass gets
    // none. "[NOPE]" is not one either, so "a b" and "" stay with the accompaniment. FALSE gives 0
    // even in lower case, and a section with no stretch line gives -1. "random+" after a colon
    // gives 2, RANDOM gives 1, and the unknown SOMETIMES leaves 1 in place.
    const int many[5] = {1, 2, 0, 1, 2};
    const int stretch[5] = {0, -1, -1, 2, 1};
    for (int s = 0; s < 5; s++) {
        EXPECT_EQ(QevM_Many[s], many[s]) << s;
        EXPECT_EQ(QevM_Stretch[s], stretch[s]) << s;
    }
    EXPECT_EQ(QevM_Set[1], "1 2 ");
    EXPECT_EQ(QevM_Set[1001], "qwer");
    EXPECT_EQ(QevM_Set[1002], "q  w");     // "[BASS] extra" named no section
    // Quoted pieces on one line join together, and the text outside the quotes is dropped.
    EXPECT_EQ(QevM_Set[3001], "xy z");
    EXPECT_EQ(QevM_Set[4001], "a b");
    EXPECT_EQ(QevM_Set[4002], "");
}

TEST_F(MusicSong, A999thPatternLineIsIgnored) {
    std::string text = "[DRUMS]\n";
    for (int i = 1; i <= 1000; i++) text += "\"" + std::to_string(i) + "\"\n";
    text += "[CHORDS]\n\"qqqq\"\n";
    WriteSong("s", text);
    QevM_NewSong("s", 1, 100);
    // A section keeps at most 998 lines. Later ones are dropped, but the next section still loads.
    EXPECT_EQ(QevM_Many[0], 998);
    EXPECT_EQ(QevM_Set[998], "998");
    EXPECT_EQ(QevM_Set[999], "");
    EXPECT_EQ(QevM_Set[1001], "qqqq");
}

TEST_F(MusicSong, NoteTableFollowsTheKeyboard) {
    struct Case { const char* c; float rate; };
    // Case does not matter, and the lower row gives half of the row above it: s is half of 2, and
    // b is half of 1.498. Unknown characters, the empty text and texts longer than one character
    // give 0.
    const Case cases[] = {
        {"q", 1}, {"Q", 1}, {"2", 1.059f}, {"w", 1.122f}, {"W", 1.122f}, {"u", 1.888f},
        {"i", 2}, {"9", 2.118f}, {"]", 2.996f}, {"m", 0.944f}, {"s", 0.5295f}, {"S", 0.5295f},
        {"b", 1.498f / 2}, {"z", 0}, {"Z", 0}, {" ", 0}, {"", 0}, {"a", 0}, {"qq", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(QevM_NoteVal(c.c), c.rate) << '"' << c.c << '"';
}

// A song's tempo, the time of a row it gives (half of it, the division
// going toward zero), and how many rows 2000 ticks play: a tick every 10 ms
// from clock 1010 to 21000, the song started at 1000, so row n is due after
// 1250 + n x rowMs and at most one row plays per tick. The 1975 ticks past
// 1250 (1260 ... 21000) play a row each while rows come at least that
// often; a slower row time plays rows n = 0 .. (21000 - 1 - 1250) / rowMs.
struct TempoCase {
    const char* name;
    int tempo;
    int rowMs;
    int rows;
};

// Gives each parameter a readable name in test output.
void PrintTo(const TempoCase& c, std::ostream* os) { *os << "tempo " << c.tempo; }

class Tempos : public MusicSong, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(Tempos, RowTimeIsHalfTheTempoAndTicksPlayOneRowAtMost) {
    const TempoCase& c = GetParam();
    WriteSampleSet();
    QevM_Load();
    WriteSong("s", "[DRUMS]\nSTRETCH = FALSE\n\"1\"\n[CHORDS]\n\"qqqq\"\n");
    QevM_NewSong("s", 1, c.tempo);
    EXPECT_EQ(QevM_Tempo, c.rowMs);
    int rows = 0;
    for (int ms = 1010; ms <= 21000; ms += 10) {
        // Position is counted in rows in 64 bits, so SongAt x 64 cannot overflow.
        int64_t before = QevM_RowAt + int64_t(QevM_SongAt) * 64;
        TickAt(ms);
        int64_t played = QevM_RowAt + int64_t(QevM_SongAt) * 64 - before;
        ASSERT_GE(played, 0);
        ASSERT_LE(played, 1) << "at " << ms;
        rows += int(played);
    }
    EXPECT_EQ(rows, c.rows);
    // Every row moved the due time on by one row time, without wrapping.
    EXPECT_EQ(QevM_BeatAt, 1250 + int64_t(c.rows) * c.rowMs);
}

// Worked row counts: tempo 100 gives (21000 - 1 - 1250) / 50 = 394, plus row 0, for 395 rows. Row
// times of 0 or less let every one of the 1975 ticks play a row, and IntMax plays only row 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Tempos,
    ::testing::Values(TempoCase{"T250", 250, 125, 158}, TempoCase{"T251", 251, 125, 158},
                      TempoCase{"T100", 100, 50, 395}, TempoCase{"T3000", 3000, 1500, 14},
                      TempoCase{"T20", 20, 10, 1975}, TempoCase{"T1", 1, 0, 1975}, TempoCase{"T0", 0, 0, 1975},
                      TempoCase{"Minus5", -5, -2, 1975}, TempoCase{"Minus251", -251, -125, 1975},
                      TempoCase{"IntMin", INT32_MIN, -1073741824, 1975},
                      TempoCase{"IntMax", INT32_MAX, 1073741823, 1}),
    [](const ::testing::TestParamInfo<TempoCase>& info) { return std::string(info.param.name); });

TEST_F(MusicSong, MissingSongFileLeavesAPlayingSongAlone) {
    WriteSampleSet();
    QevM_Load();
    WriteSong("s", "[DRUMS]\n\"1\"\n[CHORDS]\n\"qqqq\"\n[BASS]\nSTRETCH = FALSE\n\"q\"\n");
    QevM_NewSong("s", 1, 100);
    TickAt(1251);
    TickAt(1301);
    int64_t beat = QevM_BeatAt;
    // A song name with no file changes nothing. Row, due time, tempo 50, libraries, stretch and
    // seed all stay those of the song already playing.
    QevM_NewSong("nothere", 2, 500);
    EXPECT_EQ(QevM_Playing, 1);
    EXPECT_EQ(QevM_RowAt, 1);
    EXPECT_EQ(QevM_BeatAt, beat);
    EXPECT_EQ(QevM_Tempo, 50);
    EXPECT_EQ(QevM_Many[0], 1);
    EXPECT_EQ(QevM_Stretch[2], 0);
    EXPECT_EQ(QevM_SongSeed, 1);
}

TEST_F(MusicSong, MissingSongFileStartsNothing) {
    QevM_NewSong("nothere", 2, 500);
    EXPECT_EQ(QevM_Playing, 0);
    headless::ClearAudioOps();
    QevM_Play();
    EXPECT_TRUE(headless::AudioOps().empty());
}

TEST_F(MusicSong, SectionChoicesFollowTheSeedAndPosition) {
    for (int n = 1; n <= 3; n++) WriteWav("bass" + std::to_string(n) + ".wav", 0.1f);
    WriteWav("lead1.wav", 0.1f);
    WriteWav("lead2.wav", 0.1f);
    QevM_Load();
    WriteSong("s", "[DRUMS]\nSTRETCH = FALSE\n\"1\"\n\"12\"\n\"123\"\n\"1234\"\n\"12345\"\n"
                   "[CHORDS]\n\"qqqq\"\n\"wwww\"\n\"eeee\"\n\"rrrr\"\n");
    const int seed = 5, base = 5 << 10;
    QevM_NewSong("s", seed, 100);

    // Twenty draws from the bare seed base form the first mute plan, before any of the rules below
    // change it.
    SeedRnd(base);
    int ahead[20];
    for (int& a : ahead) a = Rand(0, 1);
    // Instrument picks reseed at base - 2. Accompaniment has no files loaded, so its pick is
    // Rand(1, 0).
    SeedRnd(base - 2);
    EXPECT_EQ(QevM_PatternUse[1], Rand(1, 3));
    EXPECT_EQ(QevM_PatternUse[2], Rand(1, 2));
    EXPECT_EQ(QevM_PatternUse[3], Rand(1, 0));

    // The mute plan continues the chord picker's draws.
    SeedRnd(base + 1 + 0 + 13);
    for (int i = 0; i < 13; i++) Rand(0, 1000);
    EXPECT_EQ(QevM_Chord, std::string(4, "qwer"[Rand(1, 4) - 1]));
    int mute[20];
    for (int i = 0; i < 20; i++) {
        mute[i] = ahead[i];
        EXPECT_EQ(QevM_MuteAhead[i], Rand(0, 1)) << i;
        EXPECT_EQ(QevM_MuteAheadGo[i], Rand(1, 2)) << i;
    }
    // If both drum kits are muted, one chosen at random is unmuted. The same rule unmutes bass or
    // melody.
    if (mute[0] == 1 && mute[1] == 1) mute[Rand(0, 1)] = 0;
    if (mute[2] != 0 && mute[3] != 0) mute[Rand(2, 3)] = 0;
    for (int i = 0; i < 20; i++) EXPECT_EQ(QevM_Mute[i], mute[i]) << i;

    // Drum stretch is FALSE and line n of the library is "12345" cut to n digits, so the loop text
    // shows which index was picked.
    EXPECT_EQ(QevM_DrumloopA, std::string("12345").substr(0, ExpectedPick(seed, 0, 3, 5).index));
    EXPECT_EQ(QevM_DrumloopB, std::string("12345").substr(0, ExpectedPick(seed, 0, 7, 5).index));

    // Each section lasts one pattern here; the second one walks on by its position.
    QevM_NextPattern();
    EXPECT_EQ(QevM_SongAt, 1);
    EXPECT_EQ(QevM_PatternAt, 1);
    EXPECT_EQ(QevM_Chord, std::string(4, "qwer"[ExpectedPick(seed, 1, 13, 4).index - 1]));
    EXPECT_EQ(QevM_DrumloopA, std::string("12345").substr(0, ExpectedPick(seed, 1, 3, 5).index));
    SeedRnd(base + 1 + 0);
    EXPECT_EQ(QevM_PatternUse[1], Rand(1, 3));
}

TEST_F(MusicSong, SameSeedGivesTheSameSong) {
    WriteSong("s", "[DRUMS]\n\"1 2\"\n\"3 4 5\"\n\"1 1 6\"\n[CHORDS]\n\"qwer\"\n\"qqwwqqww\"\n\"rty\"\n"
                   "[BASS]\n\"q w e r\"\n\"q  i\"\n[MELODY]\n\"qwerty\"\n\"i u y\"\n[ACCOMPANY]\n\"q q\"\n\"w\"\n");
    auto record = [](int seed) {
        QevM_NewSong("s", seed, 100);
        std::vector<float> all;
        for (int p = 0; p < 12; p++) {
            if (p > 0) QevM_NextPattern();
            // 350 values are the whole grid, five tracks of 70.
            all.insert(all.end(), QevM_Pattern, QevM_Pattern + 350);
            for (int i = 0; i < 5; i++) all.push_back(float(QevM_Mute[i]));
            for (char c : QevM_Chord) all.push_back(c);
        }
        return all;
    };
    auto first = record(42);
    EXPECT_EQ(record(42), first);
    EXPECT_NE(record(43), first);
}

TEST_F(MusicSong, StretchModesLengthenDrumTexts) {
    struct Case { const char* line; int lengths[3]; };     // by f = 0, 1, 2
    const Case cases[] = {
        {"", {8, 8, 8}}, {"STRETCH = FALSE", {4, 4, 4}}, {"STRETCH = DOUBLE", {16, 16, 16}},
        {"STRETCH = RANDOM", {4, 8, 8}}, {"STRETCH = RANDOM+", {4, 8, 16}},
    };
    for (const Case& c : cases) {
        WriteSong("s", std::string("[DRUMS]\n") + c.line + "\n\"1 2 \"\n[CHORDS]\n\"qqqq\"\n");
        for (int seed = 1; seed <= 4; seed++) {
            QevM_NewSong("s", seed, 100);
            // Only one drum line exists, so the index is always 1 and f alone selects the random
            // stretch. With no line the text doubles to 8, FALSE keeps 4, and DOUBLE gives 16.
            int f = ExpectedPick(seed, 0, 3, 1).f;
            int len = c.lengths[f];
            ASSERT_EQ(int(QevM_DrumloopA.size()), len) << c.line << " seed " << seed;
            // The digits sit at the start of each stretched step.
            int step = len / 4;
            for (int r = 0; r < 64; r++) {
                int at = r % len;
                // For length 8 the step is 2, so digit 1 sits at 0 and digit 2 at 4, repeating
                // every 8 rows.
                float want = at == 0 ? 1 : at == 2 * step ? 2 : 0;
                ASSERT_EQ(QevM_Pattern[r], want) << c.line << " row " << r;
            }
        }
    }
}

TEST_F(MusicSong, ChordLengthSetsTheSectionLength) {
    struct Case { const char* chord; int patternAt[4]; };
    // The section lasts the chord length divided by 4 (truncated) patterns, but at least one. Six
    // characters give 1 pattern, nine give 2 and twelve give 3.
    const Case cases[] = {
        {"qqqqqqqq", {1, 2, 1, 2}}, {"qqqqqq", {1, 1, 1, 1}}, {"qqq", {1, 1, 1, 1}},
        {"qqqqqqqqq", {1, 2, 1, 2}}, {"qqqqqqqqqqqq", {1, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        WriteSong("s", std::string("[CHORDS]\n\"") + c.chord + "\"\n");
        QevM_NewSong("s", 3, 100);
        for (int p = 0; p < 4; p++) {
            if (p > 0) QevM_NextPattern();
            EXPECT_EQ(QevM_PatternAt, c.patternAt[p]) << c.chord << " pattern " << p;
            EXPECT_EQ(QevM_SongAt, p);
        }
    }
}

TEST_F(MusicSong, ShortChordLeavesTheLastRowsWithoutRoot) {
    WriteSampleSet();
    QevM_Load();
    WriteSong("s", "[CHORDS]\n\"q2w\"\n[BASS]\nSTRETCH = FALSE\n\"q\"\n");
    QevM_NewSong("s", 1, 100);
    // Bass is unmuted by hand so that the mute plan cannot silence it.
    QevM_Mute[2] = 0;
    for (int row = 0; row < 64; row++) {
        auto ops = TickAt(1251 + 50 * row);
        float rate = -1;
        for (const auto& op : ops)
            if (op.kind == headless::AU_RATE && op.channel == Channel[2]) rate = op.value;
        // Each chord character covers 16 rows. Rows 48 to 63 have no character, so the bass is
        // cued with rate 0.
        float want = row < 16 ? 1.0f : row < 32 ? 1.059f : row < 48 ? 1.122f : 0.0f;
        EXPECT_FLOAT_EQ(rate, want) << row;
    }
}

TEST_F(MusicSong, TonalTextsRunOnAcrossPatternsAndDrumsRestart) {
    std::string bass;
    // 96 bass characters, so the second pattern reads indices 64 to 95 and then wraps to 0.
    for (int i = 0; i < 96; i++) bass += "qi e "[(i * 7 + i / 5) % 5];
    WriteSong("s", "[DRUMS]\nSTRETCH = FALSE\n\"1 2\"\n[CHORDS]\n\"qqqqqqqq\"\n[BASS]\nSTRETCH = FALSE\n\"" + bass + "\"\n");
    QevM_NewSong("s", 8, 100);
    for (int r = 0; r < 64; r++) {
        // Track 2 starts at 140. The drum text restarts from its first character in every pattern,
        // while the bass carries on where it left off.
        EXPECT_FLOAT_EQ(QevM_Pattern[140 + r], Note(bass[r])) << r;
        EXPECT_FLOAT_EQ(QevM_Pattern[r], "1 2"[r % 3] == ' ' ? 0.0f : float("1 2"[r % 3] - '0')) << r;
    }
    QevM_NextPattern();
    ASSERT_EQ(QevM_PatternAt, 2);
    for (int r = 0; r < 64; r++) {
        EXPECT_FLOAT_EQ(QevM_Pattern[140 + r], Note(bass[(64 + r) % 96])) << r;
        EXPECT_FLOAT_EQ(QevM_Pattern[r], "1 2"[r % 3] == ' ' ? 0.0f : float("1 2"[r % 3] - '0')) << r;
    }
}

TEST_F(MusicSong, EmptyTextsGiveSilentTracks) {
    WriteSampleSet();
    QevM_Load();
    // Two empty quoted pieces join into an empty melody text.
    WriteSong("s", "[DRUMS]\n\"\"\n[CHORDS]\n\"qqqq\"\n[MELODY]\n\"\"\"\"\n");
    QevM_NewSong("s", 2, 100);
    for (float v : QevM_Pattern) EXPECT_EQ(v, 0.0f);
    for (int row = 0; row < 70; row++) EXPECT_TRUE(Cues(TickAt(1251 + 50 * row)).empty()) << row;
    // Even a silent song keeps advancing, reaching position 1 after 70 rows.
    EXPECT_EQ(QevM_SongAt, 1);
}

TEST_F(MusicSong, EverySectionKeepsADrumKitAndBassOrMelody) {
    // With no chords, every pattern is a one-pattern section, so all 300 run the mute rules again.
    WriteSong("s", "[DRUMS]\n\"1\"\n");     // no chords: every pattern is a section
    QevM_NewSong("s", 11, 100);
    for (int p = 0; p < 300; p++) {
        if (p > 0) QevM_NextPattern();
        ASSERT_EQ(QevM_PatternAt, 1);
        EXPECT_FALSE(QevM_Mute[0] == 1 && QevM_Mute[1] == 1) << p;
        EXPECT_FALSE(QevM_Mute[2] != 0 && QevM_Mute[3] != 0) << p;
    }
}

// The demonstration song of the data folder, played through the frame routine.
class DemoSong : public ShellFixture {
protected:
    // Copies the data folder so that the demonstration song and its samples are present.
    bool CopyAssets() override { return true; }
};

TEST_F(DemoSong, PlaysUnderTheFrameRoutine) {
    QevM_Load();
    ASSERT_EQ(QevM_PatternHave[1], 2);
    int start = Millisecs();
    QevM_NewSong("demo", 1234, 250);
    ASSERT_EQ(QevM_Playing, 1);
    headless::ClearAudioOps();
    RunFrames(180);     // about three seconds: 250 ms lead-in, then 125 ms rows
    // At 125 ms rows after a 250 ms lead-in, 3000 ms elapsed gives (3000 - 250) / 125 = 22 rows
    // due. The row reached may lag one behind because a row plays only after its due time.
    int rowsDue = (Millisecs() - start - 250) / 125;
    EXPECT_GE(QevM_RowAt, rowsDue - 1);
    EXPECT_LE(QevM_RowAt, rowsDue);
    int cues = 0, tonalRates = 0;
    for (const auto& op : headless::AudioOps()) {
        if (op.kind == headless::AU_CUE) {
            cues++;
            // rfind from position 0 checks that every cued sample path starts with "music/".
            EXPECT_EQ(op.soundPath.rfind("music/", 0), 0u) << op.soundPath;
        }
        if (op.kind == headless::AU_RATE && op.value > 0) tonalRates++;
    }
    EXPECT_GE(cues, 8);      // some rows are rests or muted
    EXPECT_GT(tonalRates, 0);
}

}  // namespace
