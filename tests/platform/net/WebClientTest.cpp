// Web requests against a local server: what is reported for each outcome,
// and that results only arrive through DeliverCompleted on the caller's thread.
#include <gtest/gtest.h>

#include "LocalServer.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/net/Address.h"
#include "platform/net/WebClient.h"

namespace {

using namespace std::chrono_literals;

class WebClientTest : public ::testing::Test {
protected:
    // Pumps deliveries as a frame loop would, until the request is done. The
    // deadline only guards against a hang; nothing here measures time.
    net::Response Await(net::RequestHandle& handle) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!handle.IsDone() && std::chrono::steady_clock::now() < deadline) {
            client_.DeliverCompleted();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(handle.IsDone());
        return handle.Result();
    }
    void WaitUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(condition());
    }

    net::LocalHttpForTests localHttp_;  // the local server speaks plain http
    test::LocalServer server_;
    net::WebClient client_;
};

TEST_F(WebClientTest, SuccessArrivesOnlyThroughDeliverCompletedOnThisThread) {
    int calls = 0;
    std::thread::id callbackThread;
    net::Response seen;
    net::RequestHandle handle = client_.Get(server_.Url("/ok"), [&](const net::Response& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        seen = r;
    });
    WaitUntil([&] { return client_.ReadyToDeliver() == 1; });
    EXPECT_EQ(calls, 0) << "finished on the worker, not yet delivered";
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(client_.InFlight(), 1u);

    EXPECT_EQ(client_.DeliverCompleted(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(seen.Succeeded());
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "hello");
    EXPECT_TRUE(seen.error.empty());
    EXPECT_EQ(client_.DeliverCompleted(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(WebClientTest, ErrorStatusesAreFailuresWithTheirBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    for (const Case& c : {Case{"/missing", 404, "not here"}, Case{"/broken", 500, "oops"}, Case{"/nope", 404, ""}}) {
        net::RequestHandle h = client_.Get(server_.Url(c.path));
        net::Response r = Await(h);
        EXPECT_FALSE(r.Succeeded()) << c.path;
        EXPECT_EQ(r.failure, net::Failure::HttpStatus) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
        if (*c.body) {
            EXPECT_EQ(r.body, c.body);
        }
    }
    EXPECT_TRUE(client_.IsReachable()) << "a server that answers is reachable";
}

TEST_F(WebClientTest, QueryWithAnEmptyValueIsSentAsWritten) {
    net::RequestHandle h = client_.Get(server_.Url("/query?appid=12&country="));
    EXPECT_EQ(Await(h).body, "country=[]");
    net::RequestHandle h2 = client_.Get(server_.Url("/query?country=" + net::UrlEncode("U S&x")));
    EXPECT_EQ(Await(h2).body, "country=[U S&x]");
}

TEST_F(WebClientTest, FormPostSendsFieldsEscapedInOrder) {
    net::FormFields fields = {{"device_id", "123456789"},
                              {"day_count", "0"},
                              {"parameters", "0_a|0_b|12_,1_c|3_"},
                              {"odd name&=", "a b+c%d/é\n"},
                              {"empty", ""}};
    net::RequestHandle h = client_.PostForm(server_.Url("/form"), fields);
    net::Response r = Await(h);
    ASSERT_TRUE(r.Succeeded()) << r.error;
    EXPECT_EQ(r.body, "posted");
    EXPECT_EQ(server_.LastBody(),
              "device_id=123456789&day_count=0&parameters=0_a%7C0_b%7C12_%2C1_c%7C3_"
              "&odd+name%26%3D=a+b%2Bc%25d%2F%C3%A9%0A&empty=");
    EXPECT_EQ(server_.LastContentType(), "application/x-www-form-urlencoded");
    std::vector<std::pair<std::string, std::string>> params = server_.LastParams();
    std::sort(params.begin(), params.end());
    net::FormFields sorted = fields;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(params, sorted) << "the server decodes exactly what was given";
}

TEST_F(WebClientTest, RefusedConnectionMakesTheNetworkUnreachableForAWhile) {
    client_.SetConnectionFailureHold(1h);
    net::RequestHandle h = client_.Get("http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/");
    net::Response r = Await(h);
    EXPECT_EQ(r.failure, net::Failure::Connect);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(client_.IsReachable());

    // The hold runs out by itself, so a caller waiting for the network retries.
    client_.SetConnectionFailureHold(0ms);
    EXPECT_TRUE(client_.IsReachable());

    // And any answer from a server clears it at once.
    client_.SetConnectionFailureHold(1h);
    EXPECT_FALSE(client_.IsReachable());
    net::RequestHandle ok = client_.Get(server_.Url("/ok"));
    Await(ok);
    EXPECT_TRUE(client_.IsReachable());
}

TEST_F(WebClientTest, AddressesThatMayNotBeUsedAreRefusedWithoutSending) {
    const std::string here = server_.Url("/ok").substr(std::string("http://").size());  // 127.0.0.1:port/ok
    const std::string urls[] = {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://",
                                "http://exa mple.com/", "gopher://127.0.0.1:70/",
                                "http://example.invalid/",  // plain http away from this machine
                                // A user part: the host is what follows the '@'.
                                "http://" + here.substr(0, here.find('/')) + "@example.invalid/ok",
                                "http://user@" + here, "http://user:secret@" + here};
    for (const std::string& url : urls) {
        int calls = 0;
        net::RequestHandle h = client_.Get(url, [&](const net::Response&) { ++calls; });
        EXPECT_FALSE(h.IsDone()) << "even a refusal arrives in a later delivery";
        EXPECT_EQ(calls, 0);
        net::Response r = Await(h);
        EXPECT_EQ(r.failure, net::Failure::MalformedUrl) << url << ": " << r.error;
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(server_.Hits(), 0);
}

TEST_F(WebClientTest, RedirectsToPlainHttpAreNotFollowed) {
    // This machine's plain http is allowed for the first request only.
    net::RequestHandle get = client_.Get(server_.Url("/to-http"));
    net::RequestHandle post = client_.PostForm(server_.Url("/form-to-http"), {{"device", "d-1"}});
    for (net::RequestHandle* h : {&get, &post}) {
        net::Response r = Await(*h);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.failure, net::Failure::Transport);
        EXPECT_TRUE(r.body.empty()) << r.body;
        EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    }
    EXPECT_EQ(server_.LastBody(), "") << "the form must not reach the redirect's target";
}

TEST(AddressTest, PlainHttpToThisMachineOnlyWhileATestAllowsIt) {
    test::LocalServer server;
    net::WebClient client;
    net::RequestHandle h = client.Get(server.Url("/ok"));
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!h.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.DeliverCompleted();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Result().failure, net::Failure::MalformedUrl) << h.Result().error;
    EXPECT_EQ(server.Hits(), 0);
}

TEST(AddressTest, HttpsOnlyPlainHttpToThisMachineInTests) {
    struct Case {
        const char* url;
        bool inProgram;  ///< allowed with no test allowance
        bool inTests;    ///< allowed while a test allows plain http here
    };
    const Case cases[] = {
        {"https://ads.example.com/advertise/advlist?appid=1&country=", true, true},
        {"HTTPS://ads.example.com/", true, true},
        {"http://127.0.0.1:8080/advertise/advlist", false, true},
        {"http://localhost/x", false, true},
        {"http://[::1]:8080/x", false, true},
        {"http://ads.example.com/advertise/advlist", false, false},
        {"http://127.0.0.1.example.com/x", false, false},
        {"http://127.0.0.1:8080@ads.example.com/x", false, false},
        {"http://localhost@ads.example.com/x", false, false},
        {"http://user@127.0.0.1/x", false, false},
        {"https://user:secret@ads.example.com/", false, false},
        {"https://", false, false},
        {"ftp://ads.example.com/", false, false},
        {"ads.example.com/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(net::IsAllowedAddress(c.url), c.inProgram) << c.url;
    net::LocalHttpForTests allow;
    for (const Case& c : cases) EXPECT_EQ(net::IsAllowedAddress(c.url), c.inTests) << c.url << " (in tests)";
}

TEST_F(WebClientTest, SlowServerHitsTheTimeout) {
    net::Request req;
    req.url = server_.Url("/slow");
    req.totalTimeout = 300ms;
    net::RequestHandle h = client_.Send(req);
    net::Response r = Await(h);
    EXPECT_EQ(r.failure, net::Failure::Timeout) << r.error;
    EXPECT_FALSE(r.Succeeded());
}

TEST_F(WebClientTest, OversizedRepliesAreRefused) {
    for (const char* path : {"/big", "/endless"}) {
        net::Request req;
        req.url = server_.Url(path);
        req.maxReplyBytes = 1 << 20;
        net::RequestHandle h = client_.Send(req);
        net::Response r = Await(h);
        EXPECT_EQ(r.failure, net::Failure::TooLarge) << path << ": " << r.error;
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(WebClientTest, ReplyThatIsNotHttpIsAFailure) {
    for (std::string reply : {"garbage that is not http\r\n\r\n", "HTTP/1.1 abc\r\n\r\n", ""}) {
        test::RawServer raw(reply);
        net::RequestHandle h = client_.Get(raw.Url());
        net::Response r = Await(h);
        EXPECT_FALSE(r.Succeeded()) << reply;
        EXPECT_EQ(r.failure, net::Failure::Transport) << reply << ": " << r.error;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(WebClientTest, CancelledRequestNeverCallsBack) {
    int calls = 0;
    net::RequestHandle h = client_.Get(server_.Url("/slow"), [&](const net::Response&) { ++calls; });
    WaitUntil([&] { return server_.SlowStarted() == 1; });
    h.Cancel();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.Result().failure, net::Failure::Cancelled);
    server_.Release();
    WaitUntil([&] {
        client_.DeliverCompleted();
        return client_.InFlight() == 0;
    });
    EXPECT_EQ(calls, 0);
}

TEST_F(WebClientTest, ShutdownCancelsWhatIsInFlight) {
    int calls = 0;
    net::RequestHandle h = client_.Get(server_.Url("/slow"), [&](const net::Response&) { ++calls; });
    WaitUntil([&] { return server_.SlowStarted() == 1; });
    client_.Shutdown();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.Result().failure, net::Failure::Cancelled);
    net::RequestHandle late = client_.Get(server_.Url("/ok"), [&](const net::Response&) { ++calls; });
    EXPECT_TRUE(late.IsDone());
    EXPECT_EQ(late.Result().failure, net::Failure::Cancelled);
    client_.DeliverCompleted();
    EXPECT_EQ(calls, 0);
}

TEST_F(WebClientTest, OfflineSendsNothing) {
    client_.SetOffline(true);
    EXPECT_FALSE(client_.IsReachable());
    net::RequestHandle h = client_.Get(server_.Url("/ok"));
    EXPECT_EQ(Await(h).failure, net::Failure::Offline);
    EXPECT_EQ(server_.Hits(), 0);
    client_.SetOffline(false);
    EXPECT_TRUE(client_.IsReachable());
}

TEST_F(WebClientTest, ThrowingCallbackEndsOnlyItself) {
    std::vector<std::string> errors;
    core::ErrorChannel::SetSink([&](std::string_view t) { errors.emplace_back(t); });
    bool secondRan = false;
    net::RequestHandle a =
        client_.Get(server_.Url("/ok"), [](const net::Response&) { throw std::runtime_error("bad"); });
    net::RequestHandle b = client_.Get(server_.Url("/ok"), [&](const net::Response&) { secondRan = true; });
    Await(a);
    Await(b);
    core::ErrorChannel::ResetSink();
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad"), std::string::npos);
}

TEST_F(WebClientTest, ManyRequestsAtOnceEachDeliveredOnce) {
    std::vector<int> calls(20, 0);
    std::vector<net::RequestHandle> handles;
    for (int i = 0; i < 20; ++i)
        handles.push_back(
            client_.Get(server_.Url(i % 2 ? "/ok" : "/missing"), [&calls, i](const net::Response&) { ++calls[i]; }));
    for (auto& h : handles) Await(h);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(calls[i], 1) << i;
}

TEST(UrlEncodeTest, FormEncodingOfEveryKindOfByte) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},        {"abcXYZ019", "abcXYZ019"}, {"*-._", "*-._"}, {" ", "+"},
                          {"+", "%2B"},    {"&=?#", "%26%3D%3F%23"},   {"~", "%7E"},     {"|,", "%7C%2C"},
                          {"é", "%C3%A9"}, {"\n\r", "%0A%0D"},         {"%", "%25"}};
    for (const Case& c : cases) EXPECT_EQ(net::UrlEncode(c.text), c.encoded) << c.text;
    EXPECT_EQ(net::UrlEncode(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(net::EncodeForm({{"a", "1"}, {"b c", "2&3"}}), "a=1&b+c=2%263");
}

}  // namespace

namespace {

TEST(NetFlagsTest, OfflineFlagSetsTheSharedClientOffline) {
    core::FlagRegistry registry;
    net::RegisterFlags(registry);
    EXPECT_TRUE(registry.Has("--offline"));
    net::ShutdownShared();
    EXPECT_TRUE(net::Shared().IsReachable());
    core::ParseResult parsed = registry.Parse(std::vector<std::string>{"--offline"});
    ASSERT_FALSE(parsed.ShouldExit()) << parsed.error;
    EXPECT_TRUE(net::Shared().Offline());
    EXPECT_FALSE(net::Shared().IsReachable());
    net::ShutdownShared();
}

}  // namespace
