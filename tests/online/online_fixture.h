// online_fixture.h - the headless shell with the score service's host
// pointed at a FakeService on loopback, the online state fresh, and the
// client's limits shortened so that give-up cases stay quick.
#pragma once

#include <memory>
#include <string>

#include "fake_service.h"
#include "online/online_local.h"
#include "scores/scores.h"
#include "support/shell_fixture.h"

class OnlineTest : public ShellFixture {
public:
    // An HTTP reply with the given body, as a working service sends it.
    static std::string Ok(const std::string& body) {
        return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
    }

protected:
    void SetUp() override {
        ShellFixture::SetUp();
        HttpConnectTimeoutMs = 1000;
        HttpExchangeMs = 1500;
        HttpActionBudgetMs = 5000;
        HttpMaxReplyBytes = 256 * 1024;
        BeginOnlineAction();
        LoggedIn = LoginFailed = LastFocus = RefreshState = UploadsSent = LoginLatch = 0;
        LoginUnreached = ServiceUnreached = 0;
        DownloadWaited = 0;
        UnreachedTables.clear();
        motds = 0;
        intextedit = 0;
        OptionScreen = 0;
        GameMode = GameLevel = GameFlags = 0;
        AltScores.clear();
        Highscores.clear();
        ThisIsHigh.reset();
        RegName = "Player";
        RegPass = "secret";
    }
    // Starts the service and points the score host at it.
    FakeService& Serve(FakeService::Handler handler, int maxConnections = 8) {
        service = std::make_unique<FakeService>(std::move(handler), maxConnections);
        RedirectHost(ScoreServiceHost, "127.0.0.1", service->port());
        return *service;
    }
    // Points the score host at a loopback port where nothing listens.
    void Unreachable() {
        FakeService closed(Always(""), 0);
        RedirectHost(ScoreServiceHost, "127.0.0.1", closed.port());
    }

    std::unique_ptr<FakeService> service;
};
