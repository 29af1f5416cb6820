// tab.cpp - the Online tab of the title's side panel: the login form, the
// service's message lines, and the refresh that downloads the selected
// category's table and uploads the best local record when it belongs there.
//
// Everything runs inside the title frame; a request blocks that frame
// until the service has answered or the client has given up on it. A login
// and a click on "Refresh Scores" each begin a new budget of blocked time,
// which the refresh after a login goes on spending, unless it had to wait
// for the tab.
#include <set>
#include <string>

#include "online/online_local.h"
#include "scores/scores.h"
#include "shell/shell.h"

int motds = 0;
int LoggedIn = 0, LoginFailed = 0, LastFocus = 0, RefreshState = 0, UploadsSent = 0;
int LoginLatch = 0;
int LoginUnreached = 0;
int DownloadWaited = 0;
std::set<int> UnreachedTables;

namespace {

constexpr int SfxOnline = 99;
constexpr int MaxMotds = 19;
constexpr int TableRecords = 30;
constexpr int FieldW = 200, FieldH = 30;
constexpr int MinAccountLength = 4;
// The account is kept and sent as name + "|" + password, so a "|" in either
// field would move the password; neither field takes one.
constexpr char AccountSeparator = '|';
const std::string NotReachedLine = "SCORE SERVICE NOT REACHED";

// The category's table number as the service files it.
int TableId() { return GameMode + GameLevel * 100 + GameFlags * 1000; }

// The mode an online record of the selected category carries.
int OnlineMode() { return -(GameMode + 1); }

// Sends the best local record of the category; the answer is not used.
void UploadBest() {
    ServerSend(Scramble(RegName + "|" + CredentialText() + "|" + ScoreRecordText(*ThisIsHigh, true)));
    UploadsSent += 1;
}

// One record of the table from its two lines. Counts are taken as their
// absolute value; the mode is stored negated so it never passes for local.
Scores OnlineRecord(const std::string& fields, const std::string& bests) {
    auto count = [](const std::string& text, int n) { return SafeAbs(ReadInt(SplitText(text, "|", n))); };
    Scores record;
    record.Score = ReadLong(SplitText(fields, "|", 1));
    record.Name = Trim(SplitText(fields, "|", 2));
    record.Badges = count(fields, 3);
    record.Timestamp = ReadLong(SplitText(fields, "|", 4));
    record.Level = count(fields, 5);
    record.GameMode = int32_t(-(int64_t(count(fields, 6)) + 1));
    record.GameFlags = count(fields, 7);
    record.Quit = count(fields, 8);
    for (int j = 1; j <= 30; j++) record.Best[j] = count(bests, j);
    return record;
}

// Reads the category's table into AltScores and uploads at most once. A
// download that waited for the tab begins a budget of its own: the time on
// another tab held nothing. A table that could not be fetched is marked, so
// that its empty place is not taken for a service with no scores.
void Download() {
    if (DownloadWaited == 1) BeginOnlineAction();
    DownloadWaited = 0;
    PlaySFX(SfxOnline, 0.5f, 1, 0);
    std::string reply = ServerGet(std::to_string(TableId()));
    if (ServiceUnreached == 1)
        UnreachedTables.insert(TableId());
    else
        UnreachedTables.erase(TableId());
    if (Upper(reply).find("<HEAD>") != std::string::npos) {
        if (ThisIsHigh) UploadBest();
    } else {
        int read = 0;
        for (int k = 1; k <= TableRecords; k++) {
            std::string first = SplitText(reply, "\n", 2 * k - 1);
            if (first.find('|') == std::string::npos) continue;
            Scores record = OnlineRecord(first, SplitText(reply, "\n", 2 * k));
            AltScores.push_back(record);
            read += 1;
            if (UploadsSent == 0 && ThisIsHigh && ThisIsHigh->Score >= record.Score) UploadBest();
        }
        if (read < TableRecords && UploadsSent == 0 && ThisIsHigh) UploadBest();
        SortScores(Highscores);
        SortScores(AltScores);
    }
    PlaySFX(SfxOnline, 1, 1, 0);
    RefreshState = 3;
}

// Takes the message lines of a successful login into MOTD.
void TakeMessages(const std::string& reply) {
    std::string message = SplitText(reply, "|", 2);
    motds = 0;
    for (int k = 1; motds < MaxMotds; k++) {
        std::string line = SplitText(message, "\n", k);
        if (line == "" || line == "-+-") break;
        motds += 1;
        MOTD[motds] = Trim(line);
    }
}

// Sends the login and takes the answer.
void LogIn() {
    SanitiseAccount(RegName);
    SanitiseAccount(RegPass);
    BeginOnlineAction();
    std::string reply = ServerSend2(Scramble(RegName + "|" + CredentialText()));
    LoginUnreached = ServiceUnreached;
    LoginFailed = 1;
    RefreshState = 0;
    if (reply.starts_with("Password Correct") || reply.starts_with("Welcome!")) {
        LoggedIn = 1;
        LoginFailed = 0;
        RefreshState = 1;
        TakeMessages(reply);
    }
}

// "Refresh Scores" and the message lines.
void LoggedInView(int panelX, int panelW) {
    UseFont(1, 4);
    SetCol(255, 255, 255, 1);
    if (Mousein(panelX, 120, panelW, 50)) {
        SetCol(0, 255, 255, 1);
        if (MouseDown(1) && RefreshState == 0) {
            BeginOnlineAction();
            RefreshState = 1;
        }
    }
    Text(panelX + panelW / 2, 120, "Refresh Scores", 1, 0);
    SetCol(180, 180, 180, 1);
    UseFont(1, 2);
    for (int k = 1; k <= motds && k <= MaxMotds; k++)
        if (MOTD[k] != "") Text(panelX + 10, 150 + 20 * k, MOTD[k]);
}

// The red line after a failed login, naming a field that is too short. A
// login that got no reply at all says so, so that a player with the right
// password is not sent off to change it.
std::string FailureLine() {
    if (RegName.size() < size_t(MinAccountLength)) return "USERNAME TOO SHORT";
    if (RegPass.size() < size_t(MinAccountLength)) return "PASSWORD TOO SHORT";
    if (LoginUnreached == 1) return NotReachedLine;
    return "WRONG PASSWORD";
}

// A red line at (x, y) in the hints' size, one size smaller where it would
// run past a panel w wide (the longest lines do in a narrow one).
void RedLine(int x, int y, int w, const std::string& line) {
    UseFont(1, 3);
    if (TextWidth(line) > w - 20) UseFont(1, 2);
    SetCol(255, 0, 0, 1);
    Text(x, y, line);
}

// One login field: a click gives it the focus, typing edits the text, a
// click elsewhere takes the focus away. Draws the text from before typing.
void LoginField(int field, int x, int y, std::string& text, const std::string& shown, const std::string& cursor) {
    SetCol(255, 255, 0, 1);
    if (intextedit == field) SetCol(100, 255, 100, 1);
    bool inside = Mousein(x, y, FieldW, FieldH) == 1;
    if (inside) {
        SetCol(100, 255, 255, 1);
        if (MouseDown(1)) {
            intextedit = field;
            FlushKeys();
        }
    }
    Text(x, y, shown + cursor);
    if (intextedit != field) return;
    text = Inputter(text, AccountSeparator);
    if (MouseDown(1) && !inside) intextedit = 0;
}

// The blinking cursor: faster with the focus, the two fields out of phase.
std::string Cursor(int field, int32_t clock) {
    bool late = intextedit == field ? clock % 500 >= 250 : clock % 750 >= 325;
    return late == (field == 1) ? "_" : "";
}

// Enter leaves the fields; Down, Up and Tab move between them. A key that
// moved the focus is used up, so Tab does not also open the settings.
void FocusKeys() {
    if (intextedit != 0 && KeyHit(KEY_RETURN)) intextedit = 0;
    if (intextedit == 1 && (KeyHit(KEY_DOWN) || KeyHit(KEY_TAB))) intextedit = 2;
    if (intextedit == 2 && (KeyHit(KEY_UP) || KeyHit(KEY_TAB))) intextedit = 1;
}

// The hints, the two fields and the Login button, in a panel w wide.
void LoginForm(int x, int w) {
    const int h = VScrh;
    struct Hint {
        const char* text;
        int dx, dy, r, g, b;
    };
    static const Hint Hints[] = {{"If you're new..", 10, 542, 255, 255, 255},
                                 {"Use a new name,", 30, 512, 255, 255, 255},
                                 {"and you'll be registered.", 30, 482, 255, 255, 255},
                                 {"If you're returning..", 10, 422, 255, 255, 180},
                                 {"Simply log back in.", 30, 392, 255, 255, 180},
                                 {"Use a password that's", 10, 332, 180, 255, 255},
                                 {"easy to remember!!", 30, 302, 180, 255, 255}};
    UseFont(1, 3);
    for (const Hint& hint : Hints) {
        SetCol(float(hint.r), float(hint.g), float(hint.b), 1);
        Text(x + hint.dx, h - hint.dy, hint.text);
    }
    if (LoginFailed == 1) RedLine(x + 10, h - 242, w, FailureLine());
    if (intextedit != LastFocus) {
        LastFocus = intextedit;
        PlaySFX(SfxOnline, 1, 1, 0);
    }
    const int32_t clock = Millisecs();
    UseFont(1, 2);
    SetCol(0, 180, 255, 1);
    Text(x + 10, h - 150, "Username");
    UseFont(1, 3);
    LoginField(1, x + 20, h - 120, RegName, RegName, Cursor(1, clock));
    UseFont(1, 2);
    SetCol(0, 180, 255, 1);
    Text(x + 10, h - 90, "Password");
    UseFont(1, 3);
    LoginField(2, x + 20, h - 60, RegPass, std::string(RegPass.size(), '*'), Cursor(2, clock));

    // One login per press: holding the button does not repeat the request.
    UseFont(1, 2);
    SetCol(255, 180, 0, 1);
    if (Mousein(x + 50, h - 30, FieldW, FieldH)) {
        SetCol(0, 255, 255, 1);
        if (MouseDown(1) && LoginLatch == 0) {
            LoginLatch = 1;
            LogIn();
        }
    }
    Text(x + 70, h - 30, "Login");
    FocusKeys();
}

}  // namespace

// The tab's drawing and requests while it shows, then what runs in any tab:
// the online chart's bookkeeping and the start of a refresh.
void OnlineSection(int panelX, int panelW, int titleTab) {
    if (!MouseDown(1)) LoginLatch = 0;
    if (titleTab == 1) {
        AimGradR = 0, AimGradG = 1, AimGradB = 0.2f;
        Text(panelX + panelW / 2, 50, "Online", 1, 0);
        if (LoggedIn == 1)
            LoggedInView(panelX, panelW);
        else
            LoginForm(panelX, panelW);
        if (RefreshState == 2) Download();
        if (RefreshState == 3 && !MouseDown(1)) {
            RefreshState = 0;
            UploadsSent = 0;
        }
    } else if (RefreshState == 2) {
        DownloadWaited = 1;
    }
    if (LoggedIn == 1) AltGraph(panelX, panelW, OnlineMode(), GameLevel, GameFlags, titleTab == 1 ? 1 : 0);
    // In the place of the table's first row, over the chart's backdrop.
    if (LoggedIn == 1 && titleTab == 1 && UnreachedTables.count(TableId()) == 1)
        RedLine(panelX + 9, VScrh - 10 - 579, panelW, NotReachedLine);
    if (RefreshState == 1) {
        AltScores.remove_if([](const Scores& r) {
            return r.GameMode == OnlineMode() && r.Level == GameLevel && r.GameFlags == GameFlags;
        });
        RefreshState = 2;
    }
}
