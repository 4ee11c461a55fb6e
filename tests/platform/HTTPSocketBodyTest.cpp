// The HTTP socket's bodies against a server of the test's own: compressed
// bodies are decoded, and a body that will not decode, decodes past the
// limit or stops short of its announced length is a failure with its code,
// whatever the status line said. Only an answer the server really sent (a
// 4xx or 5xx status with its body) is a page.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HTTPSocket.h"
#include "tests/platform/CompressedBodies.h"
#include "tests/platform/HTTPSocketTestServer.h"

namespace {

using testserver::Response;

constexpr int32_t WaitLimit = 15000;
const std::string Document = "<CurrentVersion>1.4.0</CurrentVersion>\n<Description>New pieces.</Description>\n";

// What one request gave: a page or an error code, never both.
struct Answer {
    bool page = false;
    int32_t status = 0;
    std::string content;
    std::shared_ptr<fw::InternetHeaders> headers;
    int32_t error = 0;
};

Response Coded(std::string body, const std::string& coding, int status = 200)
{
    Response response = Response::Page(std::move(body), status, status == 200 ? "OK" : "Whatever");
    response.headers.emplace_back("Content-Encoding", coding);
    return response;
}

class SocketBodyTest : public testing::Test {
protected:
    // Serves `response` and fetches it with a fresh socket.
    Answer Fetch(const Response& response)
    {
        server.Serve("/page", response);
        auto socket = std::make_shared<fw::HTTPSocket>();
        std::vector<Answer> answers;
        socket->OnPageReceived = [&](fw::HTTPSocket&, const std::string&, int32_t status,
                                     const std::shared_ptr<fw::InternetHeaders>& headers, const std::string& content) {
            answers.push_back({ true, status, content, headers, 0 });
        };
        socket->OnError = [&](fw::HTTPSocket&, int32_t code) { answers.push_back({ false, 0, "", nullptr, code }); };
        socket->Get(server.Url("/page"));
        EXPECT_TRUE(fw::RunEventLoopUntil([&] { return !answers.empty(); }, WaitLimit)) << "no answer";
        EXPECT_LE(answers.size(), 1u);
        EXPECT_FALSE(socket->IsConnected());
        return answers.empty() ? Answer { false, 0, "", nullptr, -1 } : answers[0];
    }

    void ExpectError(const Response& response, int32_t code)
    {
        const Answer answer = Fetch(response);
        EXPECT_FALSE(answer.page) << "a page of status " << answer.status << " and " << answer.content.size() << " bytes";
        EXPECT_EQ(answer.error, code);
    }

    testserver::Server server;
};

TEST_F(SocketBodyTest, CompressedBodiesArriveDecoded)
{
    struct Case {
        const char* name;
        Response response;
        std::string expected;
    };
    const std::string raw = compressed::Stored(Document); // deflate data without the zlib frame
    const Case cases[] = {
        { "gzip", Coded(compressed::Gzip(Document), "gzip"), Document },
        { "x-gzip", Coded(compressed::Gzip(Document), "x-gzip"), Document },
        { "zlib deflate", Coded(compressed::Zlib(Document), "Deflate"), Document },
        { "bare deflate", Coded(raw, "deflate"), Document },
        { "two gzip members", Coded(compressed::Gzip("first ") + compressed::Gzip("second"), "gzip"), "first second" },
        { "gzip on a 404 page", Coded(compressed::Gzip("<html>Not here</html>"), "gzip", 404), "<html>Not here</html>" },
        { "identity", Coded(Document, "identity"), Document },
        { "empty and said to be gzip", Coded("", "gzip"), "" },
        { "zeros up to the limit", Coded(compressed::GzipZeros(fw::HTTPSocket::MaxContentLength), "gzip"),
            std::string(fw::HTTPSocket::MaxContentLength, '\0') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Fetch(c.response);
        ASSERT_TRUE(answer.page) << "error " << answer.error;
        EXPECT_EQ(answer.status, c.response.status);
        EXPECT_EQ(answer.content.size(), c.expected.size());
        EXPECT_TRUE(answer.content == c.expected);
        ASSERT_TRUE(answer.headers);
        EXPECT_EQ(answer.headers->Value("Content-Encoding"), c.response.headers.back().second);
    }

    // The announced length counted the coded bytes, so it is not passed on
    // with the decoded page; an uncoded page keeps it.
    EXPECT_EQ(Fetch(Coded(compressed::Gzip(Document), "gzip")).headers->Value("Content-Length"), "");
    EXPECT_EQ(Fetch(Response::Page(Document)).headers->Value("Content-Length"), std::to_string(Document.size()));
}

TEST_F(SocketBodyTest, BodiesThatDoNotDecodeAreCode100WhateverTheStatus)
{
    const std::string gzip = compressed::Gzip(Document);
    std::string wrongCheck = gzip;
    wrongCheck[wrongCheck.size() - 5] ^= 0x55;
    struct Case {
        const char* name;
        Response response;
    };
    const Case cases[] = {
        { "not gzip at all", Coded("this is not gzip at all", "gzip") },
        { "not gzip on a 404 page", Coded("this is not gzip at all", "gzip", 404) },
        { "not gzip on a 500 page", Coded("this is not gzip at all", "gzip", 500) },
        // The server sent all it announced, but the stream stops early.
        { "gzip stream cut", Coded(gzip.substr(0, gzip.size() / 2), "gzip") },
        { "gzip trailer missing", Coded(gzip.substr(0, gzip.size() - 8), "gzip") },
        { "gzip check value wrong", Coded(wrongCheck, "gzip") },
        { "bytes after the gzip stream", Coded(gzip + "trailing", "gzip") },
        { "not deflate", Coded("junk junk junk", "deflate") },
        // Codings the request did not offer cannot be undone.
        { "brotli", Coded("junk junk junk", "br") },
        { "unknown coding", Coded(Document, "x-tavrine") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectError(c.response, fw::HTTPSocket::OtherError);
    }
}

TEST_F(SocketBodyTest, AGzipBombStopsAtTheLimitWithCode100)
{
    // 64 MiB of zeros in about 400 KiB: well inside the limit on the wire.
    const std::string bomb = compressed::GzipZeros(64ull * 1024 * 1024);
    ASSERT_LT(int64_t(bomb.size()), fw::HTTPSocket::MaxContentLength);
    ExpectError(Coded(bomb, "gzip"), fw::HTTPSocket::OtherError);
    ExpectError(Coded(bomb, "gzip", 404), fw::HTTPSocket::OtherError);
    // One byte past the limit is enough.
    ExpectError(Coded(compressed::GzipZeros(fw::HTTPSocket::MaxContentLength + 1), "gzip"), fw::HTTPSocket::OtherError);
}

TEST_F(SocketBodyTest, BodiesCutShortOfTheirLengthAreCode102)
{
    // The server announces twice the body's length, sends the body and
    // closes: the connection was lost before the page was complete.
    auto cut = [](Response response) {
        response.mode = Response::Mode::CloseMidBody;
        return response;
    };
    const Response cases[] = {
        cut(Response::Page(Document)),
        cut(Response::Page("<html>Not here</html>", 404, "Not Found")),
        cut(Response::Page("oops", 503, "Service Unavailable")),
        // A complete gzip stream does not make up for the missing bytes.
        cut(Coded(compressed::Gzip(Document), "gzip")),
    };
    // Whether Qt itself notices the close on a 4xx or 5xx answer depends on
    // how the last bytes and the close arrive; repeating lets both orders
    // come up.
    for (int round = 0; round < 10; ++round) {
        for (const Response& response : cases) {
            SCOPED_TRACE(testing::Message() << "status " << response.status << ", round " << round);
            ExpectError(response, fw::HTTPSocket::ConnectionError);
        }
    }
}

TEST_F(SocketBodyTest, EveryErrorStatusComesWithItsBodyAsAPage)
{
    for (int status : { 400, 401, 402, 403, 404, 405, 409, 410, 418, 429, 500, 501, 502, 503, 504, 599 }) {
        SCOPED_TRACE(status);
        const std::string body = "<html>status " + std::to_string(status) + "</html>";
        const Answer answer = Fetch(Response::Page(body, status, "Whatever"));
        ASSERT_TRUE(answer.page) << "error " << answer.error;
        EXPECT_EQ(answer.status, status);
        EXPECT_EQ(answer.content, body);
    }
}

} // namespace
