// Spare text and time helpers: shuffling, settings-line halves, the
// self-keyed scrambler, run-length packing, clock texts, calendar sums,
// month names and money.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "shell/spare.h"

TEST(Spare, ShuffleKeepsTheCharactersAndDrawsOncePerCharacter) {
    SeedRnd(1234);
    EXPECT_EQ(ShuffleString(""), "");
    // An empty text makes no draws, so the seed is unchanged.
    EXPECT_EQ(RndSeed(), 1234) << "the empty text draws nothing";

    const std::string text = "Zezoz Quorvane";
    SeedRnd(99);
    std::string shuffled = ShuffleString(text);
    const int32_t after = RndSeed();
    SeedRnd(99);
    // The shuffle is replayed as text.size() draws of Rand(1, size) from the same seed. The seeds
    // match only if the shuffle advanced the generator by that many steps.
    for (size_t i = 0; i < text.size(); i++) Rand(1, int(text.size()));
    EXPECT_EQ(after, RndSeed()) << "one draw per character";

    std::string a = text, b = shuffled;
    // Sorting both texts shows the shuffle only reorders characters.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(Spare, SettingsLineHalves) {
    struct Case { const char* line; const char* key; const char* value; };
    // Keys are trimmed and uppercased; values are trimmed and keep their case. A line without '='
    // gives its whole trimmed text as both halves.
    const Case cases[] = {
        {"  width = 1024  ", "WIDTH", "1024"},
        {"Master=50", "MASTER", "50"},
        {"  plain words ", "PLAIN WORDS", "plain words"},
        {"[Audio]", "[AUDIO]", "[Audio]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniLeft(c.line), c.key) << c.line;
        EXPECT_EQ(IniRight(c.line), c.value) << c.line;
    }
}

TEST(Spare, XorDecryptUndoesXorEncrypt) {
    // The byte text has five bytes, high bytes included, so sizes are checked exactly.
    const std::string texts[] = {"ab", "abc", "Zezoz Quorvane", "aaaaaaa", std::string("\x01\xff\x80 x", 5),
                                 "The quick brown fox jumps over the lazy dog 0123456789"};
    for (const std::string& t : texts) {
        std::string scrambled = XorEncrypt(t);
        EXPECT_EQ(scrambled.size(), t.size());
        EXPECT_EQ(XorDecrypt(scrambled), t);
    }
    // Every text of random bytes, lengths 2..40.
    SeedRnd(7);
    for (int len = 2; len <= 40; len++) {
        std::string t;
        for (int i = 0; i < len; i++) t += char(Rand(0, 255));
        EXPECT_EQ(XorDecrypt(XorEncrypt(t)), t) << "length " << len;
    }
}

TEST(Spare, XorShortTexts) {
    EXPECT_EQ(XorEncrypt(""), "");
    // A single character is XORed with itself, giving a zero byte.
    EXPECT_EQ(XorEncrypt("Q"), std::string(1, '\0'));
    // Two characters: each one is XORed with the other as it stands then.
    const std::string ab = "ab";
    const char first = char('a' ^ 'b');
    // 'a' ^ 'b' is 0x03, and then 'b' ^ 0x03 is 'a', so "ab" becomes 0x03 followed by 'a'.
    EXPECT_EQ(XorEncrypt(ab), std::string({first, char('b' ^ first)}));
}

TEST(Spare, RunLengthPacking) {
    struct Case { std::string text, packed; };
    // Each pair is a count letter, then the character. A to Z count 1 to 26 and a to z count 27 to
    // 52, so a run of 60 splits into z (52) and H (8). A blank follows every tenth pair unless it
    // ends the text.
    const Case cases[] = {
        {"AAABBC", "CABBAC"},
        {"x", "Ax"},
        {std::string(26, 'q'), "Zq"},
        {std::string(27, 'q'), "aq"},
        {std::string(52, 'q'), "zq"},
        {std::string(60, 'q'), "zqHq"},
        // Ten pairs, then a blank, then the last pair with no blank after it.
        {"abcdefghijk", "AaAbAcAdAeAfAgAhAiAj Ak"},
        // Exactly ten pairs: no trailing blank.
        {"abcdefghij", "AaAbAcAdAeAfAgAhAiAj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Qevrunch(c.text), c.packed) << c.text;
        EXPECT_EQ(Quevrunch(c.packed), c.text) << c.packed;
    }
}

TEST(Spare, UnpackingSkipsBlanksAndALoneCountLetter) {
    EXPECT_EQ(Quevrunch("Ca Bb"), "aaabb");
    // A count letter with no character after it is dropped.
    EXPECT_EQ(Quevrunch("CaB"), "aaa");
    EXPECT_EQ(Quevrunch(""), "");
    // Twenty-one pairs: two group blanks on the way.
    std::string text;
    // The letters a to u appear 1, 2 or 3 times each, giving 21 separate runs. Blanks come after
    // pairs 10 and 20.
    for (int i = 0; i < 21; i++) text += std::string(size_t(i % 3 + 1), char('a' + i));
    const std::string packed = Qevrunch(text);
    EXPECT_EQ(std::count(packed.begin(), packed.end(), ' '), 2);
    EXPECT_EQ(Quevrunch(Qevrunch(text)), text);
}

TEST(Spare, ClockTexts) {
    // Milliseconds are dropped, not rounded, so .999 still shows 03 seconds.
    const int32_t t = ((1 * 60 + 2) * 60 + 3) * 1000 + 999;  // 01:02:03.999
    struct Case { int s, m, h; const char* text; };
    // The flags select seconds, minutes and hours, each shown with two digits. Colons appear only
    // beside the minutes, so hours and seconds alone give "0103".
    const Case cases[] = {
        {1, 1, 1, "01:02:03"},
        {0, 1, 0, "02"},
        {1, 0, 1, "0103"},
        {1, 1, 0, "02:03"},
        {0, 1, 1, "01:02"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MillstoTime(t, c.s, c.m, c.h), c.text);
    EXPECT_EQ(MillstoTime(25 * 3600 * 1000, 1, 1, 1), "01:00:00") << "hours wrap at 24";
}

TEST(Spare, CalendarSums) {
    struct Case { const char* date; int weekday; int days; };
    // Weekdays count from Sunday as 0: 13 December 2025 is a Saturday, giving 6. Dates are written
    // as day-month-year.
    const Case cases[] = {
        {"13-12-2025", 6, 31}, {"01-01-2000", 6, 31}, {"01-03-1900", 4, 31},
        {"15-02-1900", 4, 29}, {"15-02-2023", 3, 28}, {"10-04-2024", 3, 30},
        {"29-02-2024", 4, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalenderDay(c.date), c.weekday) << c.date;
        EXPECT_EQ(CalenderDays(c.date), c.days) << c.date;
    }
    EXPECT_EQ(CalenderDays("01-13-2024"), 31);
}

TEST(Spare, MonthNames) {
    // The second argument picks the form: 0 for short, 1 for long. Any other form, or a month
    // outside 1 to 12, gives an empty text.
    EXPECT_EQ(MonthName(1, 0), "Jan");
    EXPECT_EQ(MonthName(12, 1), "December");
    EXPECT_EQ(MonthName(9, 1), "September");
    EXPECT_EQ(MonthName(0, 0), "");
    EXPECT_EQ(MonthName(13, 1), "");
    EXPECT_EQ(MonthName(5, 2), "");
}

TEST(Spare, MoneyDisplay) {
    struct Case { int64_t amount; const char* prefix; const char* text; };
    const Case cases[] = {
        {999, "", "999"}, {1000, "", "1,000"}, {-123456, "", "-,123,456"},
        {1234567, "$", "$1,234,567"}, {0, "", "0"}, {-12, "", "-12"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyDisplay(c.amount, c.prefix), c.text);
}
