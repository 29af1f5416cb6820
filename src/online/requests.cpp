// requests.cpp - the three requests of the online score service: login,
// score upload and table download, each one GET with a fresh Thttp.
//
// The service reads the scrambled messages straight from the query, so the
// arguments travel percent-coded: hex digits and decimal numbers come
// through unchanged, anything else cannot add a parameter or a header line.
#include <string>

#include "online/online_local.h"
#include "shell/shell.h"

#ifndef ZEZOZ_SCORE_HOST
#define ZEZOZ_SCORE_HOST "scores.zezoz.invalid"
#endif

const std::string ScoreServiceHost = ZEZOZ_SCORE_HOST;
int ServiceUnreached = 0;

namespace {

// Names and passwords shorter than this are refused without connecting.
constexpr int MinAccountLength = 4;
// Characters that would break the account line of the score service.
constexpr const char* AccountUnsafe = "*\"'-+&?{}[]~#\\/:;";

// Makes both account texts safe; false when either is too short to send.
bool AccountReady() {
    SanitiseAccount(RegName);
    SanitiseAccount(RegPass);
    return RegName.size() >= size_t(MinAccountLength) && RegPass.size() >= size_t(MinAccountLength);
}

// One GET to the service; the body of the reply, "" when unreachable.
std::string Request(const std::string& path) {
    Thttp http;
    std::string raw;
    if (http.Open(ScoreServiceHost, 0) == 1) raw = http.Get(path);
    http.Close();
    ServiceUnreached = 1 - http.replied;
    return ReplyBody(raw);
}

}  // namespace

// Every character that would break the account line of the score service
// becomes "_"; the texts keep their length.
void SanitiseAccount(std::string& text) {
    for (const char* c = AccountUnsafe; *c; c++)
        for (char& ch : text)
            if (ch == *c) ch = '_';
}

// Pairs of line feeds switch between text that counts and text that does
// not; the character after a pair is never the start of another pair.
std::string ReplyBody(const std::string& raw) {
    bool keep = false;
    std::string body;
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] == '\n' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            keep = !keep;
            i += 2;
        }
        if (keep && i < raw.size()) body += raw[i];
    }
    return body;
}

// Logs in, or registers a name the service has not seen.
std::string ServerSend2(const std::string& message) {
    ServiceUnreached = 0;
    if (!AccountReady()) return "WRONG PASSWORD";
    return Request("/tallymoor/login.php?week=" + std::to_string(GameWeek) + "&input=" + Thttp::UrlEncode(message));
}

// Uploads one record; the caller ignores the answer.
std::string ServerSend(const std::string& message) {
    ServiceUnreached = 0;
    if (!AccountReady()) return "WRONG PASSWORD";
    return Request("/tallymoor/scores.php?Week=" + std::to_string(GameWeek) + "&Input=" + Thttp::UrlEncode(message));
}

// The online table of one category, by its number.
std::string ServerGet(const std::string& tableId) {
    AccountReady();
    return Request("/tallymoor/tables/" + std::to_string(GameWeek) + "/" + Thttp::UrlEncode(tableId) + ".txt");
}
