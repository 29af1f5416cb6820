// online_local.h - the online subsystem's insides: the HTTP client, the
// three score service requests and the Online tab's state.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "online/online.h"

//----------------------------------------------------------------------------
// HTTP client
//----------------------------------------------------------------------------

// One HTTP/1.0 exchange per object: Open, Get (or Post), Close. A silent,
// slow or oversized reply ends as a failed connection: Get returns "".
class Thttp {
public:
    std::string host;                   // sent in the Host line
    std::string agent = "ZephryThttp/1.0";
    int autoClose = 0;                  // 1: Get and Post close after the reply

    Thttp() = default;
    Thttp(const Thttp&) = delete;
    Thttp& operator=(const Thttp&) = delete;
    ~Thttp();                           // closes a connection left open

    // Connects to port 80; 1 on success, 0 on failure.
    int Open(const std::string& host, int autoClose);
    // The whole reply (status line, headers, body) with bare line feeds.
    std::string Get(const std::string& path);
    // The pairs form-encoded; a name without a value sends an empty one.
    std::string Post(const std::string& path, const std::vector<std::string>& names,
                     const std::vector<std::string>& values);
    int Close();                        // always 0; safe to call again
    int replied = 0;                    // 1 once Get or Post read a whole, non-empty reply

    static std::string UrlEncode(const std::string& text);
    // A "%" not followed by two upper-case hex digits stays as it is.
    static std::string UrlDecode(const std::string& text);

    static constexpr int Port = 80;

private:
    int stream = 0;
    int64_t deadline = 0;               // a NetClock reading
    std::string Head(const std::string& method, const std::string& path) const;
    std::string Exchange(const std::string& request);
};

// The client's limits; tests shorten them.
extern int HttpConnectTimeoutMs;        // name lookup and connect (4 s)
extern int HttpExchangeMs;              // from Open to the reply's last byte (10 s)
extern size_t HttpMaxReplyBytes;        // a longer reply is refused (256 KB)
// Time one player action may take in all: a login with the refresh that
// follows it, or a refresh with its upload (5 s). It runs from the first
// request's Open on, pauses between requests included, and every Open and
// exchange counts against the action begun last.
extern int HttpActionBudgetMs;
void BeginOnlineAction();               // the next requests share a fresh budget
int OnlineActionLeftMs();

//----------------------------------------------------------------------------
// Score service requests
//----------------------------------------------------------------------------

extern const std::string ScoreServiceHost;     // the build setting

// Each returns the reply's body, or "" when the service cannot be reached.
// The first two answer "WRONG PASSWORD" without a request while the name or
// the password has fewer than 4 characters. ServiceUnreached tells a reply
// that the service sent from none at all: 1 when the last request could not
// connect or read a whole reply (time-out, reset, over the cap, out of
// budget), 0 when it read one or made no request.
extern int ServiceUnreached;
std::string ServerSend2(const std::string& message);   // login
std::string ServerSend(const std::string& message);    // score upload
std::string ServerGet(const std::string& tableId);     // table download
// The body of a raw reply: the text between the first and second empty
// line, then between the third and fourth, and so on.
std::string ReplyBody(const std::string& raw);

//----------------------------------------------------------------------------
// Online tab state (all 0 at start)
//----------------------------------------------------------------------------

extern int LoggedIn, LoginFailed, LastFocus, RefreshState, UploadsSent;
extern int LoginLatch;                  // a login was sent; waits for the button to go up
extern int LoginUnreached;              // the failed login got no reply from the service
extern int DownloadWaited;              // the due download waited for the tab: its budget is its own
extern std::set<int> UnreachedTables;   // categories (TableId) whose last download got no reply
