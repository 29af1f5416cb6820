// graph.cpp - the history chart, the top-25 table and the detail panel of
// the title's side panel, plus the time stamp texts and the badge bits.
//
// Graph runs every title frame (also when its tab is hidden) because it keeps
// ThisIsHigh up to date; drawn, it also trims old records from its list.
#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "scores/scores.h"

std::optional<Scores> ThisIsHigh;
int fscroll = 0, HoldMe = 0;
std::string BadgeT[17];

namespace {

constexpr int TableRows = 25;
constexpr int KeptNewest = 50;      // a category keeps its 50 newest records plus its top 25
constexpr int ChartHeight = 150;
constexpr int ScrollStep = 8, ScrollMax = 1000;

// What one call selected: a copy for the detail panel (the record itself may
// be trimmed in the same walk) and its address to recognise it while walking.
struct Selection {
    std::optional<Scores> record;
    const Scores* at = nullptr;
    void Pick(const Scores& r) {
        record = r;
        at = &r;
    }
    bool Is(const Scores& r) const { return at == &r; }
    bool None() const { return !record; }
};

bool InCategory(const Scores& r, int mode, int level, int flags) {
    return r.GameMode == mode && r.Level == level && r.GameFlags == flags;
}

// The last n characters of text (all of it when shorter).
std::string Right(const std::string& text, size_t n) {
    return text.size() <= n ? text : text.substr(text.size() - n);
}

// The category's highest scores, highest first; of equal scores the newer
// stands higher. Slots 1..25 of table; returns the best score (1 when none
// is above 0, so the chart never divides by zero).
int64_t BuildTable(const std::list<Scores>& list, int mode, int level, int flags, const Scores* table[TableRows + 1]) {
    for (int i = 0; i <= TableRows; i++) table[i] = nullptr;
    int64_t best = 0;
    for (const Scores& r : list) {
        if (!InCategory(r, mode, level, flags)) continue;
        if (r.Score > best) best = r.Score;
        int slot = 0;
        for (int i = 1; i <= TableRows && !slot; i++)
            if (!table[i] || table[i]->Score < r.Score) slot = i;
        if (!slot) continue;
        for (int i = TableRows; i > slot; i--) table[i] = table[i - 1];
        table[slot] = &r;
    }
    return best == 0 ? 1 : best;
}

bool InTable(const Scores& r, const Scores* const table[TableRows + 1]) {
    for (int i = 1; i <= TableRows; i++)
        if (table[i] == &r) return true;
    return false;
}

// The chart: one column per record of the category, newest at the right.
// Hover and hold select; records neither among the 50 newest nor in the
// table are removed while drawing.
void DrawChart(std::list<Scores>& list, int x, int w, int mode, int level, int flags, int64_t best,
               const Scores* const table[TableRows + 1], Selection& sel) {
    const int B = VScrh - 10;
    SetSize(1);
    SetCol(255, 255, 255, 1);
    SetCol(0, 0, 0, 0.6f);
    DrawRect(x + 7, B - 575, w + 2, 575);
    SetCol(0, 0, 80, 1);
    DrawLine(x + 7, B - ChartHeight, VScrw - 8, B - ChartHeight);
    bool havePoint = false;
    float prevX = 0, prevY = 0;
    int k = 0;
    for (auto it = list.begin(); it != list.end();) {
        Scores& r = *it;
        if (!InCategory(r, mode, level, flags)) {
            ++it;
            continue;
        }
        k++;
        if (k == HoldMe && sel.None()) sel.Pick(r);
        bool trim = k > KeptNewest && !InTable(r, table);
        int X = VScrw - 24 + fscroll - 18 * (k - 1);
        if (X > x + 1) {
            // 128-bit product: a score read from a damaged file can be huge.
            float h = static_cast<float>(static_cast<int64_t>(static_cast<__int128>(r.Score) * ChartHeight / best));
            float y = B - h;
            SetCol(255 - h, 255, 80);
            drawimg(CommonIconsF, X - 8, static_cast<int>(y - 8), 7, 1);
            if (havePoint) {
                SetCol(255, 80 + h, 80);
                DrawLine(X, y, prevX, prevY);
            }
            havePoint = true;
            prevX = X;
            prevY = y;
            SetCol(0, 0, 0, 0.3f);
            DrawLine(X - 9, B - ChartHeight, X - 9, B - 1);
            if (Mousein(X - 9, B - ChartHeight, 19, ChartHeight)) {
                sel.Pick(r);
                if (MouseDown(1)) HoldMe = k;
            }
            if (sel.Is(r)) {
                SetCol(255, 255, 255, 0.3f);
                DrawRect(X - 9, B - ChartHeight, 19, ChartHeight);
            }
        }
        if (sel.Is(r) && MouseDown(1)) HoldMe = k;
        if (trim) {
            if (sel.Is(r)) sel.at = nullptr;    // the copy still feeds the detail panel
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // The scroll zones sit at the screen's right edge, whatever the panel's x.
    if (Mousein(VScrw - w - 32, B - ChartHeight, 64, ChartHeight) && fscroll < ScrollMax)
        fscroll = std::min(fscroll + ScrollStep, ScrollMax);
    if (Mousein(VScrw - 32, B - ChartHeight, 62, ChartHeight) && fscroll > 0)
        fscroll = std::max(fscroll - ScrollStep, 0);
}

// The statistics, date and badges of the selected record.
void DrawDetail(const Scores& r, int x, int w, int mode) {
    const int B = VScrh - 10;
    if (mode >= 0) SetCol(255, 255, 255, 0.6f);
    else SetCol(125, 180, 125, 1);
    DrawRect(x + 3, B - 719, w, 140);
    SetFont(Font[1]);
    SetCol(80, 80, 0);
    Text(x + 9, B - 715, r.Name);
    SetCol(0, 0, 80);
    Text(x + w + 1, B - 701, std::to_string(r.Score), 2);
    SetFont(Font[3]);
    SetCol(0, 80, 0);
    struct Line {
        const char* label;
        int slot, y;
    };
    static const Line lines[] = {
        {"Passed ", 6, 667}, {"Highest Combo ", 2, 649}, {"Highest Zezoz ", 3, 631}, {"Most Shot ", 4, 613}};
    for (const Line& l : lines) {
        Text(x + 9, B - l.y, l.label, 0, 1);
        Text(x + w + 1, B - l.y, std::to_string(r.Best[l.slot]), 2, 1);
    }
    SetCol(0, 0, 0);
    Text(x + 9, B - 583, StampDate(r.Timestamp) + ", " + StampTime(r.Timestamp), 0, 2);
    SetSize(0.28f);
    SetCol(255, 255, 255, 1);
    for (int n = 1; n <= GameBadges && n <= 16; n++)
        if (GetFlag(r.Badges, n)) drawimg(BadgeIcons, x + 11 + 20 * (n - 1), B - 629, n - 1, 1);
    SetSize(1);
}

// Graph and AltGraph: the same chart over a given list; the online table
// shows names only.
int DrawHistory(std::list<Scores>& list, bool withScores, int x, int w, int mode, int level, int flags, int draw) {
    const Scores* table[TableRows + 1];
    int64_t best = BuildTable(list, mode, level, flags, table);
    // The global table keeps copies: the list may be trimmed or re-read.
    for (int i = 1; i <= TableRows; i++) HighTable[i] = table[i] ? *table[i] : Scores{};
    Selection sel;
    if (draw) DrawChart(list, x, w, mode, level, flags, best, table, sel);
    SetFont(Font[3]);
    int result = 0;
    bool first = true;
    const int B = VScrh - 10;
    for (int i = 1; i <= TableRows; i++) {
        const Scores* r = table[i];
        if (!r) continue;
        if (first) {
            result = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r->Score)));
            if (mode >= 0) ThisIsHigh = *r;
            first = false;
        }
        if (!draw) continue;
        int top = B - 579 + 17 * (i - 1);
        if (HoldMe == 1000 + i && sel.None()) sel.Pick(*r);
        SetCol(255, 255, 255, 1);
        if (Mousein(x + 9, top, w, 18)) {
            sel.Pick(*r);
            if (MouseDown(1)) HoldMe = 1000 + i;
        }
        Text(x + 9, top, r->Name.substr(0, 24));
        if (withScores) Text(x + w + 1, top, Right("000000000000" + std::to_string(r->Score), 12), 2);
        if (sel.Is(*r)) {
            SetCol(255, 255, 255, 0.3f);
            DrawRect(x + 9, top, w, 17);
        }
    }
    if (draw && sel.record) DrawDetail(*sel.record, x, w, mode);
    SetFont(Font[3]);
    return result;
}

// Two digits of a number, with a leading zero.
std::string Two(int64_t v) {
    return Right("00" + std::to_string(v), 2);
}

}  // namespace

int Graph(int x, int w, int mode, int level, int flags, int draw) {
    return DrawHistory(Highscores, true, x, w, mode, level, flags, draw);
}

int AltGraph(int x, int w, int mode, int level, int flags, int draw) {
    return DrawHistory(AltScores, false, x, w, mode, level, flags, draw);
}

// Hours, minutes and seconds of a time stamp.
std::string StampTime(int64_t t) {
    return Two((t / 3600) % 24) + ":" + Two((t / 60) % 60) + ":" + Two(t % 60);
}

// Day, month and year of a time stamp (31-day months, 12-month years).
std::string StampDate(int64_t t) {
    int64_t d = t / 86400;
    int64_t day = ((d - 1) % 31) + 1;
    int64_t k = (d - day) / 31;
    int64_t month = ((k - 1) % 12) + 1;
    int64_t year = (k - month) / 12;
    return Two(day) + "-" + Two(month) + "-" + Right("0000" + std::to_string(year), 4);
}

int GetFlag(int32_t value, int n) {
    if (n < 1 || n > 32) return 0;
    return (static_cast<uint32_t>(value) >> (n - 1)) & 1u;
}

// Bit n-1 replaced by flag; bits 30 and 31 always cleared.
int32_t SetFlag(int32_t value, int n, int flag) {
    uint32_t v = static_cast<uint32_t>(value) & ~(3u << 30);
    if (n < 1 || n > 30) return static_cast<int32_t>(v);
    v &= ~(1u << (n - 1));
    v |= static_cast<uint32_t>(flag & 1) << (n - 1);
    return static_cast<int32_t>(v);
}

// Awards a badge in the running game: the bit, a message line and the
// badge sound on the next effect channel.
int GiveBadge(int n) {
    Mybadges = SetFlag(Mybadges, n, 1);
    AddComment(BadgeT[n >= 1 && n <= 16 ? n : 0] + " : " + std::to_string(n), 0);
    LChan++;
    if (LChan >= 256) LChan = 20;
    if (Channel[LChan] && ChannelPlaying(Channel[LChan])) {
        StopChannel(Channel[LChan]);
        Channel[LChan] = 0;
    }
    if (!Channel[LChan]) Channel[LChan] = AllocChannel();
    CueSound(BadgeGet, Channel[LChan]);
    SetChannelVolume(Channel[LChan], VolumeFraction(Options[12]));
    SetChannelPan(Channel[LChan], 0);
    SetChannelRate(Channel[LChan], 1);
    ResumeChannel(Channel[LChan]);
    return 0;
}
