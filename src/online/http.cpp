// http.cpp - Thttp, the small HTTP/1.0 client of the score service.
//
// One request per connection, read until the service closes it. The
// platform's stream gives the limits that keep a bad peer from holding the
// game: a connect timeout, one deadline for the whole exchange and a cap on
// the reply; any of them makes the request a failed connection.
//
// The requests of one player action (a login with the refresh it starts, or
// a refresh with its upload) share one budget, so no action freezes the
// window for longer than it. The budget runs out at a fixed end, set when
// the action's first request begins: every moment from there on is spent,
// the pauses between and inside requests as well as the waits, so no time
// slips through uncharged. Each limit is cut to that end, and a request that
// finds it passed is not made. Time here is the platform's real network
// clock, never the game clock that tests fake.
#include <algorithm>
#include <string>

#include "online/online_local.h"
#include "platform/platform.h"

int HttpConnectTimeoutMs = 4000;
int HttpExchangeMs = 10000;
size_t HttpMaxReplyBytes = 256 * 1024;
int HttpActionBudgetMs = 5000;

namespace {

bool g_actionStarted = false;   // the action's first request has begun
int64_t g_actionEnd = 0;        // a NetClock reading: where its budget runs out

// The end of the action's budget, set by its first request: a click that
// begins an action sends its request a frame later, or not at all, and that
// wait holds nothing.
int64_t ActionEnd() {
    if (!g_actionStarted) {
        g_actionEnd = NetClock() + HttpActionBudgetMs;
        g_actionStarted = true;
    }
    return g_actionEnd;
}

const char* const HexDigits = "0123456789ABCDEF";

// "%XY" for one byte.
std::string PercentByte(unsigned char c) {
    return std::string("%") + HexDigits[c >> 4] + HexDigits[c & 15];
}

// Blanks, control bytes and bytes above 126 are escaped so that no path can
// end the request line or add a header line of its own.
std::string SafePath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) out += c <= 32 || c >= 127 ? PercentByte(c) : std::string(1, char(c));
    return out;
}

// Place of an upper-case hex digit, -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lines as the service sent them, ended by bare line feeds: carriage
// returns go, a zero byte ends a line, and the last line's feed is dropped.
std::string ReplyLines(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r') continue;
        out += c == '\0' ? '\n' : c;
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

// The next requests share a fresh budget.
void BeginOnlineAction() { g_actionStarted = false; }

// What is left of the action's budget, in milliseconds.
int OnlineActionLeftMs() {
    if (!g_actionStarted) return std::max(0, HttpActionBudgetMs);
    return int(std::max<int64_t>(0, g_actionEnd - NetClock()));
}

// Leaves no socket behind when a caller forgets Close.
Thttp::~Thttp() { Close(); }

// Connects within the connect timeout and starts the exchange's deadline,
// both cut to the end of the action's budget; with nothing left it does not
// try.
int Thttp::Open(const std::string& toHost, int close) {
    const int64_t end = ActionEnd();
    if (OnlineActionLeftMs() <= 0) return 0;
    int s = TcpOpen(toHost, Port, std::min(NetClock() + HttpConnectTimeoutMs, end));
    if (s == 0) return 0;
    host = toHost;
    stream = s;
    autoClose = close;
    deadline = std::min(NetClock() + HttpExchangeMs, end);
    return 1;
}

// Sends the request and reads to the end; "" on any failure of the stream,
// and also when the service closed without a byte.
std::string Thttp::Exchange(const std::string& request) {
    std::string bytes;
    bool whole = stream != 0 && TcpWrite(stream, request, deadline) &&
                 TcpReadAll(stream, bytes, deadline, HttpMaxReplyBytes);
    if (autoClose != 0) Close();
    replied = whole && !bytes.empty() ? 1 : 0;
    return whole ? ReplyLines(bytes) : "";
}

// The request line and the two header lines every request carries.
std::string Thttp::Head(const std::string& method, const std::string& path) const {
    return method + " /" + SafePath(path) + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: " + agent + "\r\n";
}

// A GET request for the path.
std::string Thttp::Get(const std::string& path) { return Exchange(Head("GET", path) + "\r\n"); }

// A POST request with the pairs as a form.
std::string Thttp::Post(const std::string& path, const std::vector<std::string>& names,
                        const std::vector<std::string>& values) {
    std::string body;
    for (size_t i = 0; i < names.size(); i++) {
        if (i > 0) body += "&";
        body += UrlEncode(names[i]) + "=" + UrlEncode(i < values.size() ? values[i] : "");
    }
    return Exchange(Head("POST", path) + "Content-Length: " + std::to_string(body.size()) +
                    "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body);
}

// Closing twice does nothing more.
int Thttp::Close() {
    if (stream != 0) TcpClose(stream);
    stream = 0;
    return 0;
}

// Letters, digits and "+-._" stay; every other byte becomes "%XY".
std::string Thttp::UrlEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
                     c == '-' || c == '.' || c == '_';
        out += plain ? std::string(1, char(c)) : PercentByte(c);
    }
    return out;
}

// "%XY" back to its byte; a plus sign stays a plus sign.
std::string Thttp::UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
