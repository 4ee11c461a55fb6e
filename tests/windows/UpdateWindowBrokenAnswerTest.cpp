// The update check against answers that break on the way: a compressed body
// that will not decode, one that inflates past the limit, a body cut short.
// Each is a communication error (the beep, then the message with its code),
// never an empty page that would close the window without a word.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/HTTPSocket.h"
#include "tests/platform/CompressedBodies.h"
#include "tests/platform/HTTPSocketTestServer.h"
#include "tests/support/GameFixture.h"
#include "windows/Links.h"
#include "windows/selfTest.h"
#include "windows/updateWindow.h"

namespace {

using testserver::Response;

constexpr int32_t WaitLimit = 15000;
const std::string UpdatePath = "/Updates/tavrine.xml";
const std::string NewerDocument = "<CurrentVersion>1.4.0</CurrentVersion><Description>New pieces.</Description>"
                                  "<Free>Yes</Free><DownloadURLOSX>http://www.halvory.example/t.dmg</DownloadURLOSX>";

std::string ErrorMessage(int32_t code)
{
    return "There was a communication error with the website. Please try again later. (Code: " + std::to_string(code) + ")";
}

Response Gzipped(std::string body, int status = 200)
{
    Response response = Response::Page(std::move(body), status, status == 200 ? "OK" : "Not Found");
    response.headers.emplace_back("Content-Encoding", "gzip");
    return response;
}

Response Cut(Response response)
{
    response.mode = Response::Mode::CloseMidBody;
    return response;
}

class UpdateWindowBrokenAnswerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Links::SetUpdateURL(server.Url(UpdatePath));
        OpenMainWindow();
        fw::Seams::SetBeepRecorder([this] { events.push_back("beep"); });
        fw::Seams::SetMessageBoxAnswer([this](const std::string& text) { events.push_back(text); });
        fw::Seams::SetMessageDialogAnswer([this](const fw::MessageDialog& dialog) {
            events.push_back("offer " + dialog.Message.substr(0, dialog.Message.find(" is now")));
            return dialog.CancelButton;
        });
    }

    void TearDown() override
    {
        Links::SetUpdateURL("");
        GameFixture::TearDown();
    }

    static bool UpdateWindowOpen() { return fw::RuntimeGetImplicitWindow(updateWindow::FullClassName) != nullptr; }

    // "Check for Updates" against `response`, until the update window has
    // closed; gives what the player heard and saw, in order.
    std::vector<std::string> CheckAgainst(const Response& response)
    {
        events.clear();
        server.Serve(UpdatePath, response);
        auto versionWindow = selfTestInstance();
        versionWindow->Show();
        versionWindow->PushButton1()->Push();
        EXPECT_TRUE(UpdateWindowOpen());
        EXPECT_TRUE(fw::RunEventLoopUntil([] { return !UpdateWindowOpen(); }, WaitLimit)) << "the check never ended";
        return events;
    }

    testserver::Server server;
    std::vector<std::string> events;
};

TEST_F(UpdateWindowBrokenAnswerTest, BrokenBodiesBeepAndReportTheirCode)
{
    const std::string gzip = compressed::Gzip(NewerDocument);
    struct Case {
        const char* name;
        Response response;
        int32_t code;
    };
    const Case cases[] = {
        { "not gzip", Gzipped("this is not gzip at all"), 100 },
        { "gzip stream cut", Gzipped(gzip.substr(0, gzip.size() / 2)), 100 },
        { "gzip bomb", Gzipped(compressed::GzipZeros(64ull * 1024 * 1024)), 100 },
        { "gzip bomb on a 404 answer", Gzipped(compressed::GzipZeros(64ull * 1024 * 1024), 404), 100 },
        { "cut short of its length", Cut(Response::Page(NewerDocument)), 102 },
        { "404 page cut short of its length", Cut(Response::Page("<html>Not here</html>", 404, "Not Found")), 102 },
        { "gzip cut short of its length", Cut(Gzipped(gzip)), 102 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckAgainst(c.response), (std::vector<std::string> { "beep", ErrorMessage(c.code) }));
        EXPECT_FALSE(fw::RuntimeGetImplicitWindow(selfTest::FullClassName));
    }
}

TEST_F(UpdateWindowBrokenAnswerTest, ACompressedDocumentIsReadLikeAPlainOne)
{
    EXPECT_EQ(CheckAgainst(Gzipped(compressed::Gzip(NewerDocument))), std::vector<std::string> { "offer Version 1.4.0" });
    // An empty answer still closes the window without a word, compressed or not.
    EXPECT_TRUE(CheckAgainst(Gzipped("")).empty());
    EXPECT_TRUE(CheckAgainst(Response::Page("")).empty());
}

} // namespace
