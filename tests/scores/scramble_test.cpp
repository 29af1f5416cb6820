// The scrambler, its checksum and the per-game key. Known answers were worked
// out by a separate calculation from the chosen constants (checksum x7 mod
// 4093; key steps (3, 89, 33), (5, 94, 32) for the title and (7, 83, 40),
// (11, 95, 31) for the key phrase).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "scores/scores.h"

namespace {

// Every byte value 1..255, 0 and 0xA3 among them, cycled to the length.
std::string AllBytes(size_t length) {
    // Since 37 is odd, any 256 consecutive positions give each byte value once, starting at 0xA3.
    // The 255- and 256-byte cases therefore hold a NUL.
    std::string t;
    for (size_t i = 0; i < length; i++) t += static_cast<char>((i * 37 + 0xA3) % 256);
    return t;
}

// Only '0'-'9' and 'A'-'F' pass, so lower-case hex fails. An empty string passes.
bool IsUpperHex(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

class Scrambler : public ::testing::Test {
protected:
    // GetUniqueKey fills GameUniqueKey, RegKey and GameKey, which the key tests read.
    void SetUp() override { GetUniqueKey(); }
};

}  // namespace

TEST_F(Scrambler, KeyDerivationMatchesAnIndependentCalculation) {
    const std::string title = "Zezoz Quorvane";
    const std::string phrase = "Follow the quiet stream until the lanterns fade.";
    std::string expected;
    // Each n adds one character from the title (14 bytes) and one from the phrase (48 bytes), so
    // 62 steps give 124. Indexing by n % size starts at the second character and wraps to the
    // first at n = size.
    for (int n = 1; n <= int(title.size() + phrase.size()); n++) {
        int c = (unsigned char)title[n % title.size()];
        // Adding 88 keeps the sum positive before the modulus. The two title steps land in 33..121
        // then 32..125, and the phrase steps in 40..122 then 31..125, all within 1..127.
        c = (c + 88 + n * 3) % 89 + 33;
        c = (c + 88 + n * 5) % 94 + 32;
        expected += char(c);
        c = (unsigned char)phrase[n % phrase.size()];
        c = (c + 88 + n * 7) % 83 + 40;
        c = (c + 88 + n * 11) % 95 + 31;
        expected += char(c);
    }
    ASSERT_EQ(GameUniqueKey.size(), 124u);
    EXPECT_EQ(GameUniqueKey, expected);
    EXPECT_EQ(GameUniqueKey.substr(0, 16), "Nsk#h5{J$dbr022,");
    for (char c : GameUniqueKey) {
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 127);
    }
    EXPECT_EQ(RegKey, "W7PL2QJ8");
    EXPECT_EQ(GameKey.size(), 48u);
}

TEST_F(Scrambler, ChecksumByHand) {
    EXPECT_EQ(ScrambleChecksum(""), 0);
    EXPECT_EQ(ScrambleChecksum("A"), 65 * 7);                       // 455
    EXPECT_EQ(ScrambleChecksum("AB"), (65 * 7 + 66 * 2 * 7) % 4093);  // 1379
    // Bytes count unsigned, so 0xFF adds 255 times its position times 7, not a negative value.
    EXPECT_EQ(ScrambleChecksum(std::string(1, char(0xFF))), 255 * 7);
    std::string longText(3000, char(0xFF));
    // 3000 bytes of 0xFF sum far past 4093, so this checks that the result is reduced.
    EXPECT_LT(ScrambleChecksum(longText), 4093);
}

TEST_F(Scrambler, KnownAnswers) {
    EXPECT_EQ(Scramble("A|B", RegKey), "4E2294EF550B1E638E5C3B1C0E2FA9");
    EXPECT_EQ(Scramble("x", RegKey), "3F1F2C4E5323466707617A0166");
    EXPECT_EQ(Scramble("|", RegKey), "371B2C4E5323446707617D0162");
    // An empty key still scrambles, and the NUL and 0xA3 inside the 7-byte string are kept.
    EXPECT_EQ(Scramble(std::string("Zed|\xA3\0!", 7), ""), "273B676D3E297B62682BAA7A26021C0D767C56");
    EXPECT_EQ(Unscramble("4E2294EF550B1E638E5C3B1C0E2FA9", RegKey), "A|B");
    RegName = "A";
    RegPass = "B";
    // CredentialText is RegName and RegPass joined by "|" and scrambled under RegKey, matching the
    // first known answer.
    EXPECT_EQ(CredentialText(), "4E2294EF550B1E638E5C3B1C0E2FA9");
}

TEST_F(Scrambler, OutputIsUpperHexOfTwiceLengthPlusTwelve) {
    for (size_t length : {1u, 2u, 7u, 118u, 300u}) {
        std::string s = Scramble(AllBytes(length), RegKey);
        // Each byte becomes two hex digits and 12 bytes are added. "x" gives 2 * 13 = 26 digits.
        EXPECT_EQ(s.size(), 2 * (length + 12)) << length;
        EXPECT_TRUE(IsUpperHex(s)) << length;
    }
}

TEST_F(Scrambler, RoundTripsUnderBothKeys) {
    // 1 and 2, and lengths where length + 6 is a multiple of the key length
    // (8 for RegKey, 124 for the game key), where the two rotations and the
    // key positions line up.
    struct Case {
        std::string key;
        size_t length;
    } cases[] = {{RegKey, 1}, {RegKey, 2}, {RegKey, 10}, {RegKey, 18}, {RegKey, 255},
                 {"", 1},     {"", 2},     {"", 118},    {"", 242},    {"", 256}};
    for (const Case& c : cases) {
        std::string text = AllBytes(c.length);
        EXPECT_EQ(Unscramble(Scramble(text, c.key), c.key), text) << c.length;
    }
    std::string zeros(5, '\0');
    EXPECT_EQ(Unscramble(Scramble(zeros, RegKey), RegKey), zeros);
    EXPECT_EQ(Unscramble(Scramble(BestsSeparator)), BestsSeparator);
}

TEST_F(Scrambler, RefusesWhatItDidNotMake) {
    std::string good = Scramble("Player|secret", RegKey);
    ASSERT_EQ(Unscramble(good, RegKey), "Player|secret");
    // "XXX" is what Unscramble returns for anything it rejects: empty, short or all-zero input.
    EXPECT_EQ(Unscramble("", RegKey), "XXX");
    EXPECT_EQ(Unscramble(good.substr(0, 25), RegKey), "XXX");
    EXPECT_EQ(Unscramble(std::string(25, '0'), RegKey), "XXX");
    // A wrong key, either way round.
    EXPECT_EQ(Unscramble(good, ""), "XXX");
    EXPECT_EQ(Unscramble(good, "W7PL2QJ9"), "XXX");
    EXPECT_EQ(Unscramble(Scramble("Player|secret"), RegKey), "XXX");
    // Lower-case hex digits read as 0.
    std::string lower = good;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(lower, good);
    EXPECT_EQ(Unscramble(lower, RegKey), "XXX");
    // A trailing odd digit is ignored.
    EXPECT_EQ(Unscramble(good + "7", RegKey), "Player|secret");
}

TEST_F(Scrambler, AnyOneChangedDigitIsRefused) {
    std::string good = Scramble("1234|Someone|0|62345678901|0|2|0|0", "");
    for (size_t i = 0; i < good.size(); i++) {
        std::string bad = good;
        // Each position is changed once, to '0', or to '8' where it already holds '0', so every
        // change differs from the original.
        bad[i] = bad[i] == '0' ? '8' : '0';
        EXPECT_EQ(Unscramble(bad), "XXX") << "digit " << i;
    }
}

TEST(Hex2Int, UpperCaseOnly) {
    EXPECT_EQ(Hex2Int("1F"), 31);
    // A digit outside '0'-'9' and 'A'-'F' counts as 0: "1f" is 1 * 16 + 0 = 16 and "G1" is 0 * 16
    // + 1 = 1.
    EXPECT_EQ(Hex2Int("1f"), 16);
    EXPECT_EQ(Hex2Int("FF"), 255);
    EXPECT_EQ(Hex2Int("00"), 0);
    EXPECT_EQ(Hex2Int(""), 0);
    EXPECT_EQ(Hex2Int("G1"), 1);
    EXPECT_EQ(Hex2Int("7FFFFFFF"), 0x7FFFFFFF);
}
