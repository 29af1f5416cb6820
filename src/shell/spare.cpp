// spare.cpp - the spare text and time helpers of spare.h. This game calls
// none of them; they stay pure functions of their arguments, apart from the
// shuffle, which draws from the shared random generator.
#include "shell/spare.h"

#include <utility>

#include "shell/shell.h"

namespace {

// Character code at 1-based position pos of text.
int CodeAt(const std::string& text, int pos) {
    return static_cast<unsigned char>(text[size_t(pos - 1)]);
}

// One step of the self-keyed scrambler at position n: XOR with a partner
// chosen by the character two places on, never position n itself.
void XorStep(std::string& text, int n) {
    const int len = int(text.size());
    int a = CodeAt(text, n);
    int b = CodeAt(text, ((n + 1) % len) + 1);
    if (((n + b) % len) + 1 == n) b += 1;
    int c = CodeAt(text, ((n + b) % len) + 1);
    text[size_t(n - 1)] = char(a ^ c);
}

// Appends one packed run; a blank follows every tenth pair.
void WriteRun(std::string& out, int& pairs, int count, char ch) {
    out += char(count <= 26 ? 'A' + count - 1 : 'a' + count - 27);
    out += ch;
    if (++pairs == 10) {
        out += ' ';
        pairs = 0;
    }
}

// The number read from the part of a date text at 1-based start, len long.
int DatePart(const std::string& date, size_t start, size_t len) {
    if (date.size() < start) return 0;
    return ReadInt(date.substr(start - 1, len));
}

// Two digits with a leading zero below ten.
std::string TwoDigits(int64_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

const char* const MonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MonthLong[12] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};

}  // namespace

// Swaps every position with a random one, i itself included.
std::string ShuffleString(const std::string& text) {
    std::string out = text;
    const int len = int(out.size());
    for (int i = 1; i <= len; i++) {
        int j = Rand(1, len);
        std::swap(out[size_t(i - 1)], out[size_t(j - 1)]);
    }
    return out;
}

// Key of a settings line.
std::string IniLeft(const std::string& line) {
    return Upper(Trim(SplitText(line, "=", 1)));
}

// Value of a settings line.
std::string IniRight(const std::string& line) {
    return Trim(SplitText(line, "=", 2));
}

// Scrambles front to back, each step seeing the earlier steps' changes.
std::string XorEncrypt(const std::string& text) {
    std::string out = text;
    for (int n = 1; n <= int(out.size()); n++) XorStep(out, n);
    return out;
}

// Walking back to front meets every position with the neighbours that the
// forward walk saw, so the same step undoes it.
std::string XorDecrypt(const std::string& text) {
    std::string out = text;
    for (int n = int(out.size()); n >= 1; n--) XorStep(out, n);
    return out;
}

// Packs runs of equal characters, at most 52 to a pair.
std::string Qevrunch(const std::string& text) {
    if (text.empty()) return "";
    std::string out;
    int pairs = 0;
    char run = text[0];
    int count = 1;
    for (size_t i = 1; i < text.size(); i++) {
        if (text[i] == run) {
            if (++count > 52) {
                WriteRun(out, pairs, 52, run);
                count = 1;
            }
        } else {
            WriteRun(out, pairs, count, run);
            run = text[i];
            count = 1;
        }
    }
    out += char(count <= 26 ? 'A' + count - 1 : 'a' + count - 27);
    out += run;
    return out;
}

// Unpacks count-letter pairs, passing over the group blanks. A count letter
// with nothing after it is ignored.
std::string Quevrunch(const std::string& packed) {
    std::string out;
    size_t pos = 0;
    while (pos + 1 < packed.size()) {
        int x = static_cast<unsigned char>(packed[pos]);
        if (x >= 65 && x <= 122) {
            int count = x <= 90 ? x - 64 : x - 70;
            out.append(size_t(count), packed[pos + 1]);
            pos += 2;
        } else {
            pos += 1;
        }
    }
    return out;
}

// Clock text; a colon only stands between two neighbouring parts shown.
std::string MillstoTime(int32_t milliseconds, int showSeconds, int showMinutes, int showHours) {
    std::string t;
    int64_t v = milliseconds / 1000;
    if (showSeconds == 1) t = TwoDigits(v % 60);
    v /= 60;
    if (showSeconds == 1 && showMinutes == 1) t = ":" + t;
    if (showMinutes == 1) t = TwoDigits(v % 60) + t;
    v /= 60;
    if (showMinutes == 1 && showHours == 1) t = ":" + t;
    if (showHours == 1) t = TwoDigits(v % 24) + t;
    return t;
}

// Gauss's weekday rule on a year that starts in March.
int CalenderDay(const std::string& date) {
    int d = DatePart(date, 1, 2);
    int m = DatePart(date, 4, 2) - 2;
    int y = DatePart(date, 7, 4);
    if (m < 1) {
        m += 12;
        y -= 1;
    }
    int yy = y % 100;
    int century = (y - yy) / 100;
    int sum = (13 * m - 1) / 5 + d + yy + yy / 4 + century / 4 - 2 * century;
    int day = sum % 7;
    return day < 0 ? day + 7 : day;
}

// Days in the date's month; every fourth year is a leap year here.
int CalenderDays(const std::string& date) {
    int m = DatePart(date, 4, 2);
    int y = DatePart(date, 7, 4);
    if (m == 4 || m == 6 || m == 9 || m == 11) return 30;
    if (m == 2) return y % 4 == 0 ? 29 : 28;
    return 31;
}

// English month name, short or long.
std::string MonthName(int month, int style) {
    if (month < 1 || month > 12) return "";
    if (style == 0) return MonthShort[month - 1];
    if (style == 1) return MonthLong[month - 1];
    return "";
}

// Groups the digits in threes from the right; a minus sign counts as one of
// the characters.
std::string MoneyDisplay(int64_t amount, const std::string& prefix) {
    const std::string digits = std::to_string(amount);
    std::string out;
    int taken = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++taken % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return prefix + out;
}
