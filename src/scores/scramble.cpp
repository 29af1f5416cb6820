// scramble.cpp - the text scrambler that guards the score file and the
// online messages, and the derivation of the per-game key.
//
// A scrambled text is upper-case hex carrying two checksums. Every constant
// below is part of the file format and of what the score service expects:
// changing any of them makes every saved score unreadable.
#include <cstdint>
#include <string>

#include "scores/scores.h"

//----------------------------------------------------------------------------
// Settings and key
//----------------------------------------------------------------------------

// Build settings (see CMakeLists.txt), not written into the source.
const std::string RegKey = ZEZOZ_REG_KEY;
const std::string GameKey = ZEZOZ_GAME_KEY;
std::string GameUniqueKey;

namespace {

constexpr int ChecksumMultiplier = 7;
constexpr int ChecksumModulus = 4093;   // prime, fits 12 bits

// One mixing step of the key derivation: c -> (c + GameWeek + n * multiplier)
// mod modulus + offset. Each keeps the codes within 1..127, so no key byte
// is zero (a zero would leave its positions unscrambled).
struct MixStep {
    int multiplier, modulus, offset;
};
constexpr MixStep TitleMix[2] = {{3, 89, 33}, {5, 94, 32}};     // 33..121, then 32..125
constexpr MixStep PhraseMix[2] = {{7, 83, 40}, {11, 95, 31}};   // 40..122, then 31..125

const std::string Failed = "XXX";

// Applies one mixing step to a character code.
int Mix(int code, int n, const MixStep& step) {
    return (code + GameWeek + n * step.multiplier) % step.modulus + step.offset;
}

// Unsigned code of a byte.
int Code(char c) {
    return static_cast<unsigned char>(c);
}

// Exclusive-or of every byte with the key, character i (1-based) meeting
// key character (i mod k) + 1. An empty key leaves the text as it is.
std::string CombineWithKey(const std::string& text, const std::string& key) {
    std::string out = text;
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); i++)
        out[i] = static_cast<char>(Code(out[i]) ^ Code(key[(i + 1) % key.size()]));
    return out;
}

// Left rotation by r (0 <= r < n): result[i] = source[(i + r) mod n].
std::string RotateLeft(const std::string& text, size_t r) {
    if (text.empty()) return text;
    return text.substr(r) + text.substr(0, r);
}

// Undoes RotateLeft; r may be any integer (a claimed checksum read from a
// damaged text can be negative) and is taken into 0..n-1.
std::string RotateRight(const std::string& text, int64_t r) {
    int64_t n = static_cast<int64_t>(text.size());
    if (n == 0) return text;
    int64_t s = ((r % n) + n) % n;
    return RotateLeft(text, static_cast<size_t>((n - s) % n));
}

// A checksum as exactly six decimal digits.
std::string CheckField(int sum) {
    std::string digits = "000000" + std::to_string(sum);
    return digits.substr(digits.size() - 6);
}

// A check field read back: leading blanks, an optional sign, then decimal
// digits up to the first other character; no digit reads as 0.
int64_t ReadCheckField(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') i++;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    int64_t v = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; i++) v = v * 10 + (field[i] - '0');
    return negative ? -v : v;
}

// Splits off the trailing check field: returns the claim, leaves the rest.
int64_t TakeCheckField(std::string& text) {
    int64_t claim = ReadCheckField(text.substr(text.size() - 6));
    text.resize(text.size() - 6);
    return claim;
}

}  // namespace

//----------------------------------------------------------------------------
// Scrambler
//----------------------------------------------------------------------------

// Running sum of code x position x multiplier, reduced after every step.
int ScrambleChecksum(const std::string& text) {
    int64_t sum = 0;
    for (size_t i = 0; i < text.size(); i++)
        sum = (sum + int64_t(Code(text[i])) * int64_t(i + 1) * ChecksumMultiplier) % ChecksumModulus;
    return static_cast<int>(sum);
}

// Value of a text of hex digits; lower-case letters count as 0.
int32_t Hex2Int(const std::string& text) {
    uint32_t v = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= '0' && c <= '9') digit = c - '0';
        v = v * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(v);
}

// Rotate by the first checksum, append it, mix with the key; rotate by the
// second checksum, append it, mix again and write as hex.
std::string Scramble(const std::string& text, const std::string& key) {
    const std::string& k = key.empty() ? GameUniqueKey : key;
    int c1 = ScrambleChecksum(text);
    std::string a = RotateLeft(text, text.empty() ? 0 : c1 % text.size()) + CheckField(c1);
    std::string x = CombineWithKey(a, k);
    int c2 = ScrambleChecksum(x);
    std::string b = CombineWithKey(RotateLeft(x, c2 % x.size()) + CheckField(c2), k);
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(b.size() * 2);
    for (char c : b) {
        out += hex[Code(c) >> 4];
        out += hex[Code(c) & 15];
    }
    return out;
}

// The reverse of Scramble, refusing any text whose checksums do not match.
std::string Unscramble(const std::string& text, const std::string& key) {
    const std::string& k = key.empty() ? GameUniqueKey : key;
    if (text.size() < 26) return Failed;
    std::string y(text.size() / 2, '\0');
    for (size_t i = 0; i < y.size(); i++) y[i] = static_cast<char>(Hex2Int(text.substr(2 * i, 2)) & 0xFF);
    y = CombineWithKey(y, k);
    int64_t claim2 = TakeCheckField(y);
    std::string x = RotateRight(y, claim2);
    if (ScrambleChecksum(x) != claim2) return Failed;
    std::string a = CombineWithKey(x, k);
    int64_t claim1 = TakeCheckField(a);
    std::string p = RotateRight(a, claim1);
    if (ScrambleChecksum(p) != claim1) return Failed;
    return p;
}

std::string CredentialText() {
    return Scramble(RegName + "|" + RegPass, RegKey);
}

//----------------------------------------------------------------------------
// Key derivation
//----------------------------------------------------------------------------

// Interleaves mixed characters of the title text and the key phrase.
int GetUniqueKey() {
    const std::string title = GameName1 + " " + GameName2;
    const std::string& phrase = GameKey;
    GameUniqueKey.clear();
    int count = static_cast<int>(title.size() + phrase.size());
    for (int n = 1; n <= count; n++) {
        int c = Code(title[n % title.size()]);
        c = Mix(Mix(c, n, TitleMix[0]), n, TitleMix[1]);
        GameUniqueKey += static_cast<char>(c);
        c = Code(phrase[n % phrase.size()]);
        c = Mix(Mix(c, n, PhraseMix[0]), n, PhraseMix[1]);
        GameUniqueKey += static_cast<char>(c);
    }
    return 0;
}
