// The network and printing libraries are loaded when their feature is first
// used. A copy that cannot be loaded or does not belong to this game costs
// that feature alone: the request fails with its own code, printing says why
// and prints nothing, the game goes on; with the right library back the
// feature works again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/HTTPSocket.h"
#include "platform/Plugins.h"
#include "platform/Printing.h"
#include "platform/Seams.h"
#include "platform/plugins/NetworkFunctions.h"
#include "platform/plugins/PrintingFunctions.h"
#include "tests/platform/HTTPSocketTestServer.h"

namespace {

constexpr int32_t WaitLimit = 15000;

// Libraries that stand in for a broken copy: one of another make, lacking
// the functions, and one whose file is not there.
const std::vector<std::string> WrongLibraries { "tavrine_test_mismatch", "tavrine_no_such_library" };

class LibraryLoadFailureTest : public testing::Test {
protected:
    void SetUp() override
    {
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        fw::Seams::SetMessageBoxAnswer([this](const std::string& text) { messages.push_back(text); });
        socket = std::make_shared<fw::HTTPSocket>();
        socket->OnPageReceived = [this](fw::HTTPSocket&, const std::string&, int32_t,
                                     const std::shared_ptr<fw::InternetHeaders>&,
                                     const std::string& content) { pages.push_back(content); };
        socket->OnError = [this](fw::HTTPSocket&, int32_t code) { errors.push_back(code); };
        server.Serve("/page", testserver::Response::Page("the page"));
    }

    void TearDown() override
    {
        fw::SubstitutePluginLibraryForTests(NetworkFunctions::kLibrary, "");
        fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, "");
        fw::Seams::ResetSeams();
        fw::RuntimeResetForTests();
    }

    bool Answered() const { return pages.size() + errors.size() > 0; }

    // Runs the event loop until everything posted so far has been delivered:
    // a failure on its way to the loop was posted before this marker.
    void DeliverWhatIsPosted()
    {
        bool reached = false;
        QTimer::singleShot(0, QCoreApplication::instance(), [&] { reached = true; });
        ASSERT_TRUE(fw::RunEventLoopUntil([&] { return reached; }, WaitLimit));
    }

    testserver::Server server;
    std::shared_ptr<fw::HTTPSocket> socket;
    std::vector<std::string> pages;
    std::vector<int32_t> errors;
    std::vector<std::string> messages;
};

TEST_F(LibraryLoadFailureTest, AWrongNetworkLibraryFailsTheRequestWithCode105FromTheEventLoop)
{
    for (const std::string& wrong : WrongLibraries) {
        SCOPED_TRACE(wrong);
        fw::SubstitutePluginLibraryForTests(NetworkFunctions::kLibrary, wrong);
        errors.clear();
        socket->Get(server.Url("/page"));
        // Like any answer, the failure comes later, from the event loop.
        EXPECT_FALSE(Answered());
        EXPECT_TRUE(socket->IsConnected());
        ASSERT_TRUE(fw::RunEventLoopUntil([this] { return Answered(); }, WaitLimit));
        EXPECT_EQ(errors, std::vector<int32_t> { fw::HTTPSocket::LibraryError });
        EXPECT_TRUE(pages.empty());
        EXPECT_FALSE(socket->IsConnected());
    }
    EXPECT_EQ(fw::HTTPSocket::LibraryError, 105);
    EXPECT_TRUE(server.Requests().empty());
    // No message box and no end of the game: the socket's owner reports.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fw::FatalExceptionReported());
    EXPECT_FALSE(fw::QuitRequested());

    // With the right library the same socket fetches the page.
    fw::SubstitutePluginLibraryForTests(NetworkFunctions::kLibrary, "");
    errors.clear();
    socket->Get(server.Url("/page"));
    ASSERT_TRUE(fw::RunEventLoopUntil([this] { return Answered(); }, WaitLimit));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(pages, std::vector<std::string> { "the page" });
}

TEST_F(LibraryLoadFailureTest, ANetworkFailureOnItsWayGoesWithItsRequestOrItsSocket)
{
    fw::SubstitutePluginLibraryForTests(NetworkFunctions::kLibrary, WrongLibraries[0]);

    socket->Get(server.Url("/page"));
    socket->Disconnect();
    EXPECT_FALSE(socket->IsConnected());
    DeliverWhatIsPosted();
    EXPECT_FALSE(Answered());

    // A request that replaces a failed one fails once, not twice.
    socket->Get(server.Url("/page"));
    socket->Get(server.Url("/page"));
    DeliverWhatIsPosted();
    EXPECT_EQ(errors, std::vector<int32_t> { fw::HTTPSocket::LibraryError });

    // The handler may let the socket go; a socket let go raises nothing.
    errors.clear();
    socket->OnError = [this](fw::HTTPSocket&, int32_t code) {
        errors.push_back(code);
        socket.reset();
    };
    socket->Get(server.Url("/page"));
    DeliverWhatIsPosted();
    EXPECT_EQ(errors, std::vector<int32_t> { fw::HTTPSocket::LibraryError });
    EXPECT_FALSE(socket);

    auto second = std::make_shared<fw::HTTPSocket>();
    bool raised = false;
    second->OnError = [&](fw::HTTPSocket&, int32_t) { raised = true; };
    second->Get(server.Url("/page"));
    second.reset();
    DeliverWhatIsPosted();
    EXPECT_FALSE(raised);
}

TEST_F(LibraryLoadFailureTest, AWrongPrintingLibrarySaysWhyAndPrintsNothing)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tavrine-print-fail-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "help.pdf").string();
    int asked = 0;
    fw::Seams::SetPrinterDialogAnswer([&] {
        ++asked;
        return pdf;
    });

    fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, WrongLibraries[0]);
    EXPECT_FALSE(fw::OpenPrinterDialog());
    fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, WrongLibraries[1]);
    EXPECT_FALSE(fw::OpenPrinterDialog());
    // The player is not asked for a printer that cannot be driven.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("Nothing can be printed. The plug-in library ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("libtavrine_test_mismatch.so lacks the functions \"Print.Open(pdf as string) as ptr\""),
        std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("libtavrine_no_such_library.so is missing"), std::string::npos) << messages[1];
    EXPECT_FALSE(fw::FatalExceptionReported());
    EXPECT_FALSE(fw::QuitRequested());

    // With the right library the dialog is asked and the job written.
    fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, "");
    auto graphics = fw::OpenPrinterDialog();
    EXPECT_TRUE(graphics);
    graphics.reset();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove_all(folder);
}

} // namespace
