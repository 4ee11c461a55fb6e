// The code the player reads when the update check cannot reach the server:
// a name that no resolver knows and a secure address whose port refuses
// the connection each report their own code, never the catch-all 100.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HTTPSocket.h"
#include "tests/platform/HTTPSocketTestServer.h"
#include "tests/support/GameFixture.h"
#include "windows/Links.h"
#include "windows/selfTest.h"
#include "windows/updateWindow.h"

namespace {

// A lookup that has to wait for a slow resolver to give up still ends well
// within this; a test that goes wrong fails after it instead of hanging.
constexpr int32_t WaitLimit = 60000;

class UpdateErrorCodesTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        OpenMainWindow();
        messages.clear();
    }

    void TearDown() override
    {
        Links::SetUpdateURL("");
        GameFixture::TearDown();
    }

    static bool UpdateWindowOpen() { return fw::RuntimeGetImplicitWindow(updateWindow::FullClassName) != nullptr; }

    // Starts a check against `url` from the version window's button, as the
    // player does, and gives the one message it ended with.
    std::string MessageOfACheckAgainst(const std::string& url)
    {
        Links::SetUpdateURL(url);
        auto versionWindow = selfTestInstance();
        versionWindow->Show();
        versionWindow->PushButton1()->Push();
        EXPECT_TRUE(UpdateWindowOpen()) << url;
        EXPECT_TRUE(fw::RunEventLoopUntil([this] { return !messages.empty() && !UpdateWindowOpen(); }, WaitLimit))
            << url;
        EXPECT_EQ(messages.size(), 1u) << url;
        EXPECT_EQ(beeps, 1) << url;
        return messages.empty() ? std::string() : messages.back();
    }

    static std::string Reported(int code)
    {
        return "There was a communication error with the website. Please try again later. (Code: "
            + std::to_string(code) + ")";
    }
};

TEST_F(UpdateErrorCodesTest, AHostNoResolverKnowsGives103)
{
    // Names under .invalid are never given an address.
    EXPECT_EQ(MessageOfACheckAgainst("http://update.tavrine.invalid/Updates/tavrine.xml"), Reported(103));
}

TEST_F(UpdateErrorCodesTest, ASecureAddressWhosePortRefusesGives102)
{
    // A secure address is a web address like any other: the connection is
    // tried, and it is the port that refuses it.
    testserver::RefusingPort refusing;
    const std::string plain = refusing.Url("/Updates/tavrine.xml");
    ASSERT_EQ(plain.rfind("http://", 0), 0u);
    EXPECT_EQ(MessageOfACheckAgainst("https://" + plain.substr(7)), Reported(102));
}

} // namespace
