// A printout that does not come out whole is reported, never taken for one
// that did: a printer that does not start, refuses a page or cannot finish
// the document gets a message box. The failures come from a printing library
// that fails on demand (tests/plugins/FailingPrinterPlugin.cpp), and a
// printer that cannot start from the real library writing where no file can
// be made.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Plugins.h"
#include "platform/Printing.h"
#include "platform/Seams.h"
#include "platform/plugins/PrintingFunctions.h"

namespace {

const std::string Failed = "The printout failed: the printer reported an error before the document was finished, "
                           "so pages may be missing.";
const std::string NotStarted = "Nothing can be printed. The printer could not be started.";

class PrintFailureTest : public testing::Test {
protected:
    // Every message box is recorded, and the printer dialog answers with
    // m_pdf (the failing printer ignores it).
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("tavrine-print-failure-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_pdf = (m_dir / "out.pdf").string();
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        fw::Seams::SetPrinterDialogAnswer([this] { return m_pdf; });
        fw::Seams::SetMessageBoxAnswer([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        ::unsetenv("TAVRINE_FAILING_PRINTER");
        fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, "");
        fw::Seams::ResetSeams();
        fw::RuntimeResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    void UseFailingPrinter(const char* fails)
    {
        ::setenv("TAVRINE_FAILING_PRINTER", fails, 1);
        fw::SubstitutePluginLibraryForTests(PrintingFunctions::kLibrary, "tavrine_test_failing_printer");
    }

    // Three pages, as the help prints them: text, then a new page.
    static void PrintThreePages(fw::Graphics& g)
    {
        for (int page = 1; page <= 3; ++page) {
            g.DrawString("page " + std::to_string(page), 40, 700, 0, false);
            if (page < 3)
                g.NextPage();
        }
    }

    std::filesystem::path m_dir;
    std::string m_pdf;
    std::vector<std::string> messages;
};

// A refused page and a document the printer cannot finish are each reported
// once, when the job ends (the program has released the printer by then, so
// the box holds up nothing); a job that goes well says nothing.
TEST_F(PrintFailureTest, AJobThatFailsPartWayIsReportedOnceWhenItEnds)
{
    for (const char* fails : { "page", "end", "" }) {
        SCOPED_TRACE(std::string("fails: ") + fails);
        messages.clear();
        UseFailingPrinter(fails);
        auto printer = fw::OpenPrinterDialog();
        ASSERT_TRUE(printer);
        PrintThreePages(*printer);
        EXPECT_TRUE(messages.empty()) << "reported while the job still runs";
        printer.reset();
        if (*fails)
            EXPECT_EQ(messages, std::vector<std::string> { Failed });
        else
            EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_FALSE(fw::FatalExceptionReported());
    }
}

// A printer that does not start gives no drawing context, like a cancelled
// dialog, but says so: the player must not wait for a printout that never
// comes. The real library cannot start a PDF in a folder that is not there.
// A cancelled dialog stays silent.
TEST_F(PrintFailureTest, APrinterThatDoesNotStartSaysSoWhereACancelSaysNothing)
{
    m_pdf = (m_dir / "no such folder" / "out.pdf").string();
    EXPECT_FALSE(fw::OpenPrinterDialog());
    EXPECT_EQ(messages, std::vector<std::string> { NotStarted });
    EXPECT_FALSE(std::filesystem::exists(m_pdf));

    messages.clear();
    UseFailingPrinter("start");
    EXPECT_FALSE(fw::OpenPrinterDialog());
    EXPECT_EQ(messages, std::vector<std::string> { NotStarted });

    messages.clear();
    fw::Seams::SetPrinterDialogAnswer([] { return std::string(); });
    EXPECT_FALSE(fw::OpenPrinterDialog());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fw::FatalExceptionReported());
}

} // namespace
