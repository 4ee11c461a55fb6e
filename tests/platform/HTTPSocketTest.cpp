// The HTTP socket against a server of the test's own on 127.0.0.1: pages of
// any status, the error codes, the body limit, and requests abandoned by
// Disconnect or by closing the owning window.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HTTPSocket.h"
#include "platform/PropertyList.h"
#include "platform/Window.h"
#include "platform/testsupport/InputDriver.h"
#include "tests/platform/HTTPSocketTestServer.h"

namespace {

using testserver::Response;

constexpr int32_t WaitLimit = 15000;

struct Page {
    std::string url;
    int32_t status = 0;
    std::shared_ptr<fw::InternetHeaders> headers;
    std::string content;
};

// A socket whose events are recorded.
class SocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        socket = std::make_shared<fw::HTTPSocket>();
        socket->OnPageReceived = [this](fw::HTTPSocket&, const std::string& url, int32_t status,
                                     const std::shared_ptr<fw::InternetHeaders>& headers, const std::string& content) {
            pages.push_back({ url, status, headers, content });
        };
        socket->OnError = [this](fw::HTTPSocket&, int32_t code) { errors.push_back(code); };
    }

    bool Answered() const { return pages.size() + errors.size() > 0; }
    bool WaitForAnswer() { return fw::RunEventLoopUntil([this] { return Answered(); }, WaitLimit); }

    testserver::Server server;
    std::shared_ptr<fw::HTTPSocket> socket;
    std::vector<Page> pages;
    std::vector<int32_t> errors;
};

TEST_F(SocketTest, DeliversThePageWithItsStatusHeadersAndExactBody)
{
    // NUL bytes, CR LF pairs and non-ASCII text must come through unchanged.
    std::string body = std::string("<CurrentVersion>1.4.0</CurrentVersion>\r\n\0tail \xC3\xA9", 47);
    Response response = Response::Page(body);
    response.headers.emplace_back("X-Tavrine-Test", "one two");
    server.Serve("/Updates/tavrine.xml", response);

    socket->Get(server.Url("/Updates/tavrine.xml"));
    // The answer comes from the event loop, never from inside Get.
    EXPECT_FALSE(Answered());
    EXPECT_TRUE(socket->IsConnected());
    ASSERT_TRUE(WaitForAnswer());

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(pages[0].url, server.Url("/Updates/tavrine.xml"));
    EXPECT_EQ(pages[0].status, 200);
    EXPECT_EQ(pages[0].content, body);
    ASSERT_TRUE(pages[0].headers);
    EXPECT_EQ(pages[0].headers->Value("x-tavrine-test"), "one two");
    EXPECT_EQ(pages[0].headers->Value("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(pages[0].headers->Value("No-Such-Header"), "");
    EXPECT_NE(pages[0].headers->Source().find("X-Tavrine-Test: one two\r\n"), std::string::npos);
    EXPECT_FALSE(socket->IsConnected());

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /Updates/tavrine.xml HTTP/1.1");
}

TEST_F(SocketTest, ErrorStatusesAndEmptyBodiesArePagesNotFailures)
{
    server.Serve("/missing", Response::Page("<html>Not here</html>", 404, "Not Found"));
    socket->Get(server.Url("/missing"));
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].status, 404);
    EXPECT_EQ(pages[0].content, "<html>Not here</html>");

    server.Serve("/broken", Response::Page("oops", 500, "Internal Server Error"));
    socket->Get(server.Url("/broken"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return pages.size() == 2; }, WaitLimit));
    EXPECT_EQ(pages[1].status, 500);
    EXPECT_EQ(pages[1].content, "oops");

    server.Serve("/empty", Response::Page(""));
    socket->Get(server.Url("/empty"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return pages.size() == 3; }, WaitLimit));
    EXPECT_EQ(pages[2].status, 200);
    EXPECT_EQ(pages[2].content, "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketTest, ARefusedConnectionAndOneClosedMidBodyGiveCode102)
{
    testserver::RefusingPort refusing;
    socket->Get(refusing.Url("/Updates/tavrine.xml"));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(errors, std::vector<int32_t> { fw::HTTPSocket::ConnectionError });
    EXPECT_EQ(fw::HTTPSocket::ConnectionError, 102);

    // A body shorter than announced is a lost connection, not a short page.
    Response cut = Response::Page("<CurrentVersion>1.3.0</CurrentVersion>");
    cut.mode = Response::Mode::CloseMidBody;
    server.Serve("/cut", cut);
    socket->Get(server.Url("/cut"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return errors.size() == 2; }, WaitLimit));
    EXPECT_EQ(errors[1], 102);
    EXPECT_TRUE(pages.empty());
}

TEST_F(SocketTest, BodiesOverOneMebibyteFailWithCode100)
{
    // Announced too long: stopped as soon as the headers are in.
    Response announced = Response::Page(std::string(fw::HTTPSocket::MaxContentLength + 1, 'a'));
    server.Serve("/announced", announced);
    socket->Get(server.Url("/announced"));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(errors, std::vector<int32_t> { fw::HTTPSocket::OtherError });

    // No length announced, and far more than the limit streamed: stopped while
    // reading, not after buffering everything.
    Response endless;
    endless.mode = Response::Mode::Stream;
    endless.streamBytes = 64LL * 1024 * 1024;
    server.Serve("/endless", endless);
    socket->Get(server.Url("/endless"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return errors.size() == 2; }, WaitLimit));
    EXPECT_EQ(errors[1], 100);
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(socket->IsConnected());
}

TEST_F(SocketTest, ABodyOfExactlyTheLimitIsKept)
{
    Response exact;
    exact.mode = Response::Mode::Stream;
    exact.streamBytes = fw::HTTPSocket::MaxContentLength; // a multiple of the server's slice
    server.Serve("/exact", exact);
    socket->Get(server.Url("/exact"));
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(int64_t(pages[0].content.size()), fw::HTTPSocket::MaxContentLength);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketTest, OnlyWebAddressesAreFetched)
{
    // Qt could read local files through the same call; the socket must not.
    for (const char* url : { "file:///etc/hostname", "qrc:/x", "http://", "not a url at all" }) {
        SCOPED_TRACE(url);
        pages.clear();
        errors.clear();
        socket->Get(url);
        EXPECT_FALSE(Answered());
        ASSERT_TRUE(WaitForAnswer());
        EXPECT_EQ(errors, std::vector<int32_t> { 100 });
        EXPECT_TRUE(pages.empty());
    }
}

TEST_F(SocketTest, AbandonedRequestsRaiseNothing)
{
    Response silent;
    silent.mode = Response::Mode::NeverAnswer;
    server.Serve("/silent", silent);
    server.Serve("/page", Response::Page("second"));

    // A second Get replaces the first: only the second one answers.
    socket->Get(server.Url("/silent"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldOpen() == 1; }, WaitLimit));
    socket->Get(server.Url("/page"));
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].content, "second");
    EXPECT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldClosedByClient() == 1; }, WaitLimit));

    // Disconnect drops the connection; the server sees it go and the socket
    // reports nothing for it, neither at once nor from what was queued
    // before the server saw the connection go.
    pages.clear();
    socket->Get(server.Url("/silent"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldOpen() == 1; }, WaitLimit));
    EXPECT_TRUE(socket->IsConnected());
    socket->Disconnect();
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(Answered());
    EXPECT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldClosedByClient() == 2; }, WaitLimit));
    fw::Input::DeliverQueuedEvents();
    EXPECT_FALSE(Answered());

    // Even a failure that is already on its way to the event loop is dropped.
    socket->Get("file:///etc/hostname");
    socket->Disconnect();
    fw::Input::DeliverQueuedEvents();
    EXPECT_FALSE(Answered());
    // The same failure not dropped does arrive through the same queue.
    socket->Get("file:///etc/hostname");
    fw::Input::DeliverQueuedEvents();
    EXPECT_EQ(errors, std::vector<int32_t> { 100 });
}

TEST_F(SocketTest, DestroyingTheSocketMidRequestIsSafe)
{
    Response silent;
    silent.mode = Response::Mode::NeverAnswer;
    server.Serve("/silent", silent);
    socket->Get(server.Url("/silent"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldOpen() == 1; }, WaitLimit));
    socket.reset();
    EXPECT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldClosedByClient() == 1; }, WaitLimit));
    EXPECT_FALSE(Answered());
}

TEST_F(SocketTest, AHandlerMayReleaseTheSocketAndStartAnotherRequest)
{
    server.Serve("/a", Response::Page("first"));
    server.Serve("/b", Response::Page("second"));
    std::vector<std::string> seen;
    socket->OnPageReceived = [&](fw::HTTPSocket& sender, const std::string&, int32_t,
                                 const std::shared_ptr<fw::InternetHeaders>&, const std::string& content) {
        seen.push_back(content);
        if (content == "first") {
            sender.Get(server.Url("/b"));
        } else {
            // The last reference goes while the handler runs.
            socket.reset();
        }
    };
    socket->Get(server.Url("/a"));
    ASSERT_TRUE(fw::RunEventLoopUntil([&] { return seen.size() == 2; }, WaitLimit));
    EXPECT_EQ(seen, (std::vector<std::string> { "first", "second" }));
    EXPECT_FALSE(socket);
}

// A socket owned by a window: the window's closing stops the request.
class SocketWindow : public fw::Window {
public:
    std::string ClassName() const override { return "Window"; }
};

TEST_F(SocketTest, ClosingTheOwningWindowAbortsTheRequest)
{
    Response silent;
    silent.mode = Response::Mode::NeverAnswer;
    server.Serve("/silent", silent);
    auto window = std::make_shared<SocketWindow>();
    window->Constructor();
    auto owned = window->New<fw::HTTPSocket>();
    window->AddControl(owned, "hp");
    bool raised = false;
    owned->OnPageReceived = [&](fw::HTTPSocket&, const std::string&, int32_t,
                                const std::shared_ptr<fw::InternetHeaders>&, const std::string&) { raised = true; };
    owned->OnError = [&](fw::HTTPSocket&, int32_t) { raised = true; };
    owned->Get(server.Url("/silent"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldOpen() == 1; }, WaitLimit));

    window->Close();
    EXPECT_FALSE(raised);
    EXPECT_TRUE(fw::RunEventLoopUntil([this] { return server.HeldClosedByClient() == 1; }, WaitLimit));
    fw::Input::DeliverQueuedEvents();
    EXPECT_FALSE(raised);
    EXPECT_FALSE(owned->IsConnected());
}

// The proxy a window's layout names and the one the environment names are
// both passed by: the request goes straight to the server.
TEST_F(SocketTest, NoProxyIsUsedWhateverTheLayoutOrTheEnvironmentSays)
{
    testserver::Server proxy;
    proxy.Serve("/Updates/tavrine.xml", Response::Page("from the proxy"));
    server.Serve("/Updates/tavrine.xml", Response::Page("from the server"));
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.Port());
    struct Variable {
        const char* name;
        std::string old;
        bool had;
    };
    std::vector<Variable> variables;
    for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy", "ALL_PROXY" }) {
        const char* old = std::getenv(name);
        variables.push_back({ name, old ? old : "", old != nullptr });
        setenv(name, proxyAddress.c_str(), 1);
    }
    for (const char* name : { "no_proxy", "NO_PROXY" }) {
        const char* old = std::getenv(name);
        variables.push_back({ name, old ? old : "", old != nullptr });
        unsetenv(name);
    }

    fw::PropertyList list;
    list.Text("httpProxyAddress", "127.0.0.1").Int("httpProxyPort", proxy.Port()).Text("Address", "").Int("Port", 0)
        .Bool("yield", false);
    fw::RuntimeMassPropertySetter(*socket, list);
    socket->Get(server.Url("/Updates/tavrine.xml"));
    const bool answered = WaitForAnswer();
    // A name no resolver knows, which only a proxy could fetch; some
    // desktops pass the proxy by for this machine's own addresses.
    std::vector<int32_t> unknownHost;
    std::vector<std::string> fetched;
    auto other = std::make_shared<fw::HTTPSocket>();
    fw::RuntimeMassPropertySetter(*other, list);
    other->OnError = [&](fw::HTTPSocket&, int32_t code) { unknownHost.push_back(code); };
    other->OnPageReceived = [&](fw::HTTPSocket&, const std::string&, int32_t, const std::shared_ptr<fw::InternetHeaders>&,
                                const std::string& content) { fetched.push_back(content); };
    other->Get("http://update.tavrine.invalid/Updates/tavrine.xml");
    const bool failed = fw::RunEventLoopUntil([&] { return !unknownHost.empty() || !fetched.empty(); }, 60000);
    for (const auto& variable : variables) {
        if (variable.had)
            setenv(variable.name, variable.old.c_str(), 1);
        else
            unsetenv(variable.name);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(fetched, std::vector<std::string> {});
    EXPECT_EQ(unknownHost, std::vector<int32_t> { fw::HTTPSocket::HostNotFoundError });
    ASSERT_TRUE(answered);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].content, "from the server");
    EXPECT_TRUE(proxy.Requests().empty());
    EXPECT_EQ(server.Requests(), std::vector<std::string> { "GET /Updates/tavrine.xml HTTP/1.1" });

    // A property the socket does not have is a layout error, and nothing of
    // that list is applied.
    fw::PropertyList unknown;
    unknown.Text("Address", "changed").Int("TimeOut", 5);
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*socket, unknown), fw::PropertyListException);
    EXPECT_EQ(socket->Address(), "");
}

TEST(InternetHeadersTest, KeepsOrderAndFindsTheFirstValueIgnoringCase)
{
    fw::InternetHeaders headers;
    headers.AppendHeader("Set-Cookie", "a=1");
    headers.AppendHeader("Content-Type", "text/xml");
    headers.AppendHeader("set-cookie", "b=2");
    EXPECT_EQ(headers.Count(), 3);
    EXPECT_EQ(headers.Name(2), "set-cookie");
    EXPECT_EQ(headers.Value(2), "b=2");
    EXPECT_EQ(headers.Value("SET-COOKIE"), "a=1");
    EXPECT_EQ(headers.Name(3), "");
    EXPECT_EQ(headers.Value(-1), "");
    EXPECT_EQ(headers.Source(), "Set-Cookie: a=1\r\nContent-Type: text/xml\r\nset-cookie: b=2\r\n");
}

} // namespace
