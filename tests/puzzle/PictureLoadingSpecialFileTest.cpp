// Choosing a file that is no regular file as the puzzle picture: a named
// pipe, a device. The player hears "No image selected!" at once, the views
// keep what they showed, and nothing waits for the pipe.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/GameFixture.h"
#include "app/ModuleValues.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Seams.h"
#include "platform/testsupport/JpegWriter.h"
#include "puzzle/PictureLoading.h"
#include "tests/platform/SpecialFiles.h"

namespace {

class PictureLoadingSpecialFileTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
        m_folder = std::filesystem::temp_directory_path() / ("tavrine-special-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        if (!ImageJpegFileType)
            InitFileTypes();
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void Choose(const std::string& path)
    {
        fw::Seams::SetOpenDialogAnswer([path](const fw::OpenDialog&) { return std::make_shared<fw::FolderItem>(path); });
    }

    std::filesystem::path m_folder;
};

TEST_F(PictureLoadingSpecialFileTest, APipeOrADeviceIsNoImageAndNothingWaits)
{
    // A photo first, so there is something the failed loads must leave.
    const std::string photo = (m_folder / "photo.jpg").string();
    ASSERT_TRUE(fw::SavePictureJPEG(*fw::NewPicture(600, 500, 32), photo, {}));
    Choose(photo);
    LoadPuzzlePicture();
    ASSERT_TRUE(messages.empty());
    const auto board = W().Canvas1()->Backdrop();
    const auto answer = W().Canvas2()->Backdrop();
    ASSERT_TRUE(board && answer);

    const std::string pipe = (m_folder / "pipe.jpg").string();
    ASSERT_TRUE(specialfiles::MakePipe(pipe));
    for (const std::string& path : { pipe, std::string("/dev/zero") }) {
        SCOPED_TRACE(path);
        messages.clear();
        Choose(path);
        specialfiles::PipeDeadline deadline(pipe, std::chrono::seconds(10));
        LoadPuzzlePicture();
        EXPECT_FALSE(deadline.Finish()) << "the load waited for the pipe until the test's deadline";
        EXPECT_EQ(messages, std::vector<std::string> { "No image selected!" });
        EXPECT_FALSE(SourcePicture);
        EXPECT_EQ(W().Canvas1()->Backdrop(), board);
        EXPECT_EQ(W().Canvas2()->Backdrop(), answer);
    }
}

} // namespace
