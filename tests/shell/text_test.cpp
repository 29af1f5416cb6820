// Field splitting and the saturating integer reading.
#include <climits>

#include <gtest/gtest.h>

#include "shell/shell.h"

namespace {

// One SplitText example: the text, the separator, the field number n, the alsoAtBlank flag, and
// the field expected back. "-+-" is what every case expects once n runs past the last field.
struct SplitCase {
    const char* text;
    const char* separator;
    int n;
    int alsoAtBlank;
    const char* expected;
};

// Going by these cases, the whole text is trimmed at its ends before splitting, so "  a | b  "
// gives "a " then " b". Field 2 of a text with no separator is still the whole text, and n of 0 or
// below reads as field 1. With alsoAtBlank set, a blank also ends a field, so two blanks in a row
// give an empty field between them.
const SplitCase kSplitCases[] = {
    {"a|b|c", "|", 1, 0, "a"},
    {"a|b|c", "|", 2, 0, "b"},
    {"a|b|c", "|", 3, 0, "c"},
    {"a|b|c", "|", 4, 0, "-+-"},
    {"abc", "|", 1, 0, "abc"},
    {"abc", "|", 2, 0, "abc"},
    {"abc", "|", 3, 0, "-+-"},
    {"abc", "|", 7, 0, "-+-"},
    {"a|", "|", 1, 0, "a"},
    {"a|", "|", 2, 0, ""},
    {"a|", "|", 3, 0, "-+-"},
    {"", "|", 1, 0, ""},
    {"", "|", 2, 0, ""},
    {"", "|", 3, 0, "-+-"},
    {"  a | b  ", "|", 1, 0, "a "},
    {"  a | b  ", "|", 2, 0, " b"},
    {"x=>y", "=>", 1, 0, "x"},
    {"x=>y", "=>", 2, 0, ">y"},
    {"a---b", "--", 1, 0, "a"},
    {"a---b", "--", 2, 0, ""},
    {"a---b", "--", 3, 0, "-b"},
    {"a---b", "--", 4, 0, "-+-"},
    {"a|b", "|", 0, 0, "a"},
    {"a|b", "|", -3, 0, "a"},
    {"a b|c", "|", 1, 1, "a"},
    {"a b|c", "|", 2, 1, "b"},
    {"a b|c", "|", 3, 1, "c"},
    {"a b|c", "|", 4, 1, "-+-"},
    {"a b", "|", 1, 1, "a b"},
    {"a b", "|", 2, 1, "a b"},
    {"a b", "|", 3, 1, "-+-"},
    {"a  b|c", "|", 1, 1, "a"},
    {"a  b|c", "|", 2, 1, ""},
    {"a  b|c", "|", 3, 1, "b"},
    {"a  b|c", "|", 4, 1, "c"},
    {"\t key = value \r\n", "=", 2, 0, " value"},
};

TEST(SplitText, FieldsOfEveryExample) {
    for (const SplitCase& c : kSplitCases)
        EXPECT_EQ(SplitText(c.text, c.separator, c.n, c.alsoAtBlank), c.expected)
            << "text '" << c.text << "' separator '" << c.separator << "' field " << c.n << " blank " << c.alsoAtBlank;
}

// Bytes above 127 are characters, not blanks: a signed comparison would trim them.
TEST(SplitText, KeepsTrailingHighBytes) {
    // Byte 0xE9 sits above 127 and must survive trimming at the end of the text and at the end of
    // a field.
    std::string name = "Zo\xE9";
    EXPECT_EQ(SplitText(name, "|", 1), name);
    EXPECT_EQ(SplitText("Player|" + name + " ", "|", 2), name);
    EXPECT_EQ(SplitText("\xA0|x", "|", 1), "\xA0");
}

// Expected results for one text: expected32 from ReadInt, which saturates at the int32 limits, and
// expected64 from ReadLong, which saturates at the int64 limits.
struct IntCase {
    const char* text;
    int64_t expected32;
    int64_t expected64;
};

// Leading blanks are skipped and reading stops at the first invalid digit, so "42abc" gives 42.
// "%102" reads only "10" in binary, which is 2. A "$" or "%" prefix may follow the sign, but a
// blank after the sign gives 0.
const IntCase kIntCases[] = {
    {"123", 123, 123},
    {"  42abc", 42, 42},
    {"-17", -17, -17},
    {"+9", 9, 9},
    {"$ff", 255, 255},
    {"-$10", -16, -16},
    {"%101", 5, 5},
    {"%102", 2, 2},
    {"$fg", 15, 15},
    {"abc", 0, 0},
    {"", 0, 0},
    {"-+-", 0, 0},
    {"- 5", 0, 0},
    {"2147483647", INT32_MAX, 2147483647LL},
    {"2147483648", INT32_MAX, 2147483648LL},
    {"-2147483648", INT32_MIN, -2147483648LL},
    {"-2147483649", INT32_MIN, -2147483649LL},
    {"99999999999999999999999999", INT32_MAX, INT64_MAX},
    {"-99999999999999999999999999", INT32_MIN, INT64_MIN},
    {"$FFFFFFFFFFFFFFFFFFFF", INT32_MAX, INT64_MAX},
    {"9223372036854775807", INT32_MAX, INT64_MAX},
    {"-9223372036854775808", INT32_MIN, INT64_MIN},
};

TEST(ReadInt, ReadsAndSaturates) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(ReadInt(c.text), c.expected32) << c.text;
        EXPECT_EQ(ReadLong(c.text), c.expected64) << c.text;
    }
}

// The negation of INT32_MIN has no int32 value, so SafeAbs clamps it to INT32_MAX.
TEST(ReadInt, AbsoluteValueCannotOverflow) {
    EXPECT_EQ(SafeAbs(INT32_MIN), INT32_MAX);
    EXPECT_EQ(SafeAbs(-1024), 1024);
    EXPECT_EQ(SafeAbs(7), 7);
}

TEST(TextHelpers, TrimAndUpper) {
    // Trim also drops the control byte 0x01, yet Upper and Trim leave bytes above 127 as they are.
    EXPECT_EQ(Trim(" \t\r\nab c\x01 "), "ab c");
    EXPECT_EQ(Trim("\xE9 "), "\xE9");
    EXPECT_EQ(Upper("On \xE9z"), "ON \xE9Z");
}

}  // namespace
