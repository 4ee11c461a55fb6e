// The picture library given a name that is no regular file: a named pipe, a
// device, a socket, a folder, each called like a JPEG. Each gives no picture
// at once; none may wait for data that never comes.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "platform/testsupport/JpegWriter.h"
#include "tests/platform/SpecialFiles.h"

using namespace picturetest;

namespace {

constexpr std::chrono::seconds OpenLimit { 10 };

// Opens `path` as the game does, with a deadline in case the open waits on
// the pipe `pipe`; whether a picture came back.
bool OpensAsPicture(const std::string& path, const std::string& pipe)
{
    specialfiles::PipeDeadline deadline(pipe, OpenLimit);
    const bool opened = Open(path) != nullptr;
    EXPECT_FALSE(deadline.Finish()) << path << " waited for the pipe until the test's deadline";
    return opened;
}

TEST(PicturePluginSpecialFileTest, OnlyARegularFileIsOpened)
{
    TempFolder folder;
    const std::string pipe = folder.File("pipe.jpg");
    ASSERT_TRUE(specialfiles::MakePipe(pipe));
    // A real photo beside them, and names that lead to each through a link.
    const std::string photo = folder.File("photo.jpg");
    ASSERT_TRUE(fw::SavePictureJPEG(*GridPicture(64, 48, 16), photo, {}));
    const std::string socket = folder.File("socket.jpg");
    const int socketFd = specialfiles::MakeSocket(socket);
    ASSERT_GE(socketFd, 0);
    const std::string directory = folder.File("folder.jpg");
    std::filesystem::create_directory(directory);
    std::filesystem::create_symlink(pipe, folder.File("link-to-pipe.jpg"));
    std::filesystem::create_symlink(photo, folder.File("link-to-photo.jpg"));

    EXPECT_FALSE(OpensAsPicture(pipe, pipe));
    EXPECT_FALSE(OpensAsPicture(folder.File("link-to-pipe.jpg"), pipe));
    for (const std::string& path : { std::string("/dev/null"), std::string("/dev/zero"), socket, directory })
        EXPECT_FALSE(OpensAsPicture(path, pipe)) << path;

    EXPECT_TRUE(OpensAsPicture(photo, pipe));
    EXPECT_TRUE(OpensAsPicture(folder.File("link-to-photo.jpg"), pipe));
    ::close(socketFd);
}

} // namespace
