// Sounds loaded from files, and the seams of sounds, links and the beep.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/Files.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/HTTPSocket.h"
#include "platform/Plugins.h"
#include "platform/Seams.h"
#include "platform/System.h"
#include "platform/qt/RuntimeInternal.h"
#include "tests/support/SilentSoundServer.h"

namespace {

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Put32(out, uint32_t(body.size()));
    out += body;
    if (body.size() % 2)
        out.push_back('\0');
    return out;
}

std::string FormatChunk(uint16_t tag = 1, uint16_t channels = 1, uint32_t rate = 8000, uint16_t bits = 16)
{
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * channels * bits / 8);
    Put16(body, uint16_t(channels * bits / 8));
    Put16(body, bits);
    return Chunk("fmt ", body);
}

// A short rising tone in 16-bit mono PCM.
std::string Samples(int count)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        Put16(body, uint16_t(int16_t((i % 40 - 20) * 800)));
    return body;
}

std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    Put32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

class SoundDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        fw::Seams::ResetSeams();
        ASSERT_TRUE(m_folder.isValid());
    }
    void TearDown() override { fw::Seams::ResetSeams(); }

    fw::FolderItem Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return fw::FolderItem(path);
    }

    QTemporaryDir m_folder;
};

TEST_F(SoundDesktopTest, OnlyPlayableWaveFilesOpenAsSounds)
{
    auto good = Write("Ping.wav", Riff(FormatChunk() + Chunk("data", Samples(400))));
    auto sound = good.OpenAsSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Path(), good.NativePath());

    // Other chunks before the format, with odd lengths, are stepped over.
    auto listed = Write("Listed.wav", Riff(Chunk("LIST", "abc") + FormatChunk(1, 2, 44100, 8) + Chunk("data", Samples(10))));
    EXPECT_NE(listed.OpenAsSound(), nullptr);

    EXPECT_EQ(fw::FolderItem(m_folder.path().toStdString() + "/Missing.wav").OpenAsSound(), nullptr);
    EXPECT_EQ(fw::FolderItem(m_folder.path().toStdString()).OpenAsSound(), nullptr);
    const std::pair<const char*, std::string> bad[] = {
        { "empty", "" },
        { "text", "this is not a sound at all, just some words in a file" },
        { "not wave", "RIFF\x10\0\0\0AVI LIST\0\0\0\0" + std::string(8, '\0') },
        { "no data", Riff(FormatChunk()) },
        { "data before format", Riff(Chunk("data", Samples(10)) + FormatChunk()) },
        { "empty data", Riff(FormatChunk() + Chunk("data", "")) },
        { "cut in the header", Riff(FormatChunk()).substr(0, 20) },
        { "no channels", Riff(FormatChunk(1, 0) + Chunk("data", Samples(10))) },
        { "compressed", Riff(FormatChunk(2) + Chunk("data", Samples(10))) },
        { "odd bits", Riff(FormatChunk(1, 1, 8000, 12) + Chunk("data", Samples(10))) },
        // A chunk that claims to be huge ends the file.
        { "huge chunk", Riff(std::string("JUNK\xff\xff\xff\x7f", 8) + FormatChunk() + Chunk("data", Samples(10))) },
    };
    for (const auto& [name, bytes] : bad)
        EXPECT_EQ(Write(std::string(name) + ".wav", bytes).OpenAsSound(), nullptr) << name;
}

TEST_F(SoundDesktopTest, WithARecorderPlayingIsOnlyRecorded)
{
    auto ping = Write("Ping.wav", Riff(FormatChunk() + Chunk("data", Samples(400)))).OpenAsSound();
    auto applause = Write("Applause.wav", Riff(FormatChunk() + Chunk("data", Samples(800)))).OpenAsSound();
    ASSERT_TRUE(ping && applause);
    std::vector<std::string> played;
    fw::Seams::SetSoundRecorder([&](const std::string& path) { played.push_back(path); });
    ping->Play();
    applause->Play();
    ping->Play();
    EXPECT_EQ(played, (std::vector<std::string> { ping->Path(), applause->Path(), ping->Path() }));
}

// What the player library receives. The player runs in a process of its
// own, so the test library writes the requests to a file; playing hands the
// work over later, so the list is awaited against a deadline.
class ReceivedByThePlayer {
public:
    ReceivedByThePlayer()
        : m_log(std::filesystem::temp_directory_path() / ("tavrine-player-" + std::to_string(getpid()) + ".txt"))
    {
        std::filesystem::remove(m_log);
        setenv("TAVRINE_TEST_SOUND_LOG", m_log.c_str(), 1);
        // The next sound starts a player with this library and that file.
        fw::UseSoundLibraryForTests("tavrine_test_sound");
    }
    ~ReceivedByThePlayer()
    {
        fw::UseSoundLibraryForTests("tavrine_sound");
        unsetenv("TAVRINE_TEST_SOUND_LOG");
        std::error_code ignored;
        std::filesystem::remove(m_log, ignored);
    }

    // The lines received, once `count` of them have arrived or the deadline
    // has passed.
    std::vector<std::string> Await(size_t count) const
    {
        fw::RunEventLoopUntil([&] { return Lines().size() >= count; }, 10000);
        return Lines();
    }

private:
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path m_log;
};

// Of what the player received, the lines about one sound file, in order.
std::vector<std::string> About(const std::vector<std::string>& lines, const std::string& path)
{
    std::vector<std::string> about;
    for (const auto& line : lines)
        if (line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            about.push_back(line.substr(0, line.size() - path.size() - 1));
    return about;
}

TEST_F(SoundDesktopTest, WithoutARecorderEveryPlayReachesThePlayer)
{
    auto ping = Write("Ping.wav", Riff(FormatChunk() + Chunk("data", Samples(400)))).OpenAsSound();
    auto applause = Write("Applause.wav", Riff(FormatChunk() + Chunk("data", Samples(800)))).OpenAsSound();
    auto gone = Write("Gone.wav", Riff(FormatChunk() + Chunk("data", Samples(400)))).OpenAsSound();
    ASSERT_TRUE(ping && applause && gone);
    // A file that went after it was opened is still handed over: the player
    // finds it gone and stays silent, and the game goes on.
    std::remove(gone->Path().c_str());

    ReceivedByThePlayer player;
    ping->Play();
    applause->Play();
    ping->Play();
    gone->Play();
    ping->Play();
    // Each sound is made once and then played as often as the game asked;
    // the two sounds are the player's two separate effects.
    const auto lines = player.Await(8);
    EXPECT_EQ(About(lines, ping->Path()), (std::vector<std::string> { "create", "play", "play", "play" }));
    EXPECT_EQ(About(lines, applause->Path()), (std::vector<std::string> { "create", "play" }));
    EXPECT_EQ(About(lines, gone->Path()), (std::vector<std::string> { "create", "play" }));
    EXPECT_EQ(lines.size(), 8u);
}

// The player library is loaded by the player program on the first sound.
// One that does not match the game, or is missing, costs the sounds only:
// the player says why and ends, and the game plays on in silence, with no
// message box, no fault and no second try.
TEST_F(SoundDesktopTest, APlayerLibraryThatCannotBeUsedCostsOnlyTheSound)
{
    auto ping = Write("Ping.wav", Riff(FormatChunk() + Chunk("data", Samples(400)))).OpenAsSound();
    ASSERT_TRUE(ping);
    std::vector<std::string> messages;
    fw::Seams::SetMessageBoxAnswer([&](const std::string& text) { messages.push_back(text); });
    // The player writes to the standard error it is given at its start.
    const std::string log = m_folder.path().toStdString() + "/player.txt";
    const int savedError = ::dup(STDERR_FILENO);
    const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(logFile, 0);
    ::dup2(logFile, STDERR_FILENO);
    ::close(logFile);
    std::vector<std::string> endings;
    for (const char* library : { "tavrine_test_mismatch", "tavrine_no_such_player" }) {
        fw::UseSoundLibraryForTests(library);
        for (int i = 0; i < 3; ++i)
            fw::DispatchEvent("Window1.CountEm_Action", [&] { ping->Play(); });
        // It ends by itself; the grace is only a deadline.
        endings.push_back(fw::StopSoundPlayerForTests(20000));
    }
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    fw::UseSoundLibraryForTests("tavrine_sound");

    EXPECT_EQ(endings, (std::vector<std::string> { "exit 3", "exit 3" }));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(fw::QuitCode(), 0);
    EXPECT_FALSE(fw::QuitRequested());
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("libtavrine_test_mismatch.so does not belong to this version of the game: it lacks "
                        "\"Sound.Play(effect as ptr)\""),
        std::string::npos)
        << said;
    EXPECT_NE(said.find("libtavrine_no_such_player.so could not be loaded"), std::string::npos) << said;
    // One player per library, however many sounds asked for it.
    size_t lines = 0;
    for (size_t at = said.find("Sounds are off"); at != std::string::npos; at = said.find("Sounds are off", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << said;
}

// The server answers nothing: the player waits on it for good, the game
// never does. Every Play returns at once, also once the player's requests
// pile up, and the game's end kills the stuck player within its bound.
TEST_F(SoundDesktopTest, AStuckSoundServerHoldsUpThePlayerNeverTheGame)
{
    using namespace std::chrono;
    SilentSoundServer server(m_folder.path().toStdString() + "/pulse");
    ASSERT_TRUE(server.Listening());
    ::setenv("PULSE_SERVER", ("unix:" + m_folder.path().toStdString() + "/pulse").c_str(), 1);
    fw::UseSoundLibraryForTests("tavrine_sound");
    auto ping = Write("Ping.wav", Riff(FormatChunk() + Chunk("data", Samples(400)))).OpenAsSound();
    auto applause = Write("Applause.wav", Riff(FormatChunk() + Chunk("data", Samples(800)))).OpenAsSound();
    ASSERT_TRUE(ping && applause);

    auto started = steady_clock::now();
    ping->Play();
    applause->Play();
    EXPECT_LT(steady_clock::now() - started, seconds(5));
    const bool asked = server.WaitForMoreThan(0, seconds(20));
    // Far more requests than the player's input holds while it is stuck.
    started = steady_clock::now();
    for (int i = 0; i < 500; ++i) {
        ping->Play();
        applause->Play();
    }
    EXPECT_LT(steady_clock::now() - started, seconds(5));
    started = steady_clock::now();
    const std::string ending = fw::StopSoundPlayerForTests();
    EXPECT_LT(steady_clock::now() - started, seconds(5));
    const bool gone = server.WaitUntilClientsGone(seconds(20));
    ::unsetenv("PULSE_SERVER");
    fw::UseSoundLibraryForTests("tavrine_sound");

    ASSERT_TRUE(asked) << "the player never reached the sound server";
    EXPECT_EQ(ending, "killed");
    EXPECT_TRUE(gone) << "the stuck player was left running";
}

TEST_F(SoundDesktopTest, LinksAndBeepsAreRecorded)
{
    std::vector<std::string> links;
    int beeps = 0;
    fw::Seams::SetURLRecorder([&](const std::string& url) { links.push_back(url); });
    fw::Seams::SetBeepRecorder([&] { ++beeps; });
    fw::ShowURL("http://www.example.com");
    fw::ShowURL("");
    fw::Beep();
    fw::Beep();
    // The recorder sees what the program asked for, empty addresses too.
    EXPECT_EQ(links, (std::vector<std::string> { "http://www.example.com", "" }));
    EXPECT_EQ(beeps, 2);
}

TEST_F(SoundDesktopTest, OnlyWebAndMailLinksReachTheDesktop)
{
    for (const char* url : { "http://www.example.com", "https://example.org/download/tavrine-1.4.dmg",
             "HTTP://EXAMPLE.COM/", "mailto:author@example.com" })
        EXPECT_TRUE(fw::IsOpenableURL(url)) << url;
    for (const char* url : { "", "file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http://",
             "smb://server/share", "mailto:", "tavrine.xml", "ftp://example.com/file" })
        EXPECT_FALSE(fw::IsOpenableURL(url)) << url;
}

// One test of a web address serves ShowURL and the program (the update
// window's download address), so whatever passes it is really opened.
TEST_F(SoundDesktopTest, OnlyAbsoluteWebAddressesPassAndAllOfThemAreOpened)
{
    for (const char* url : { "http://www.halvory.example/tavrine.dmg", "https://www.halvory.example",
             "HTTPS://WWW.HALVORY.EXAMPLE/a?b=c#d", "Http://host:8080/x", "http://user@host/",
             "http://[::1]:8080/x", "http://127.0.0.1/x", "http://host_name/",
             // Hosts written in Unicode: browsers open them, under the same
             // ASCII names the desktop is given.
             "http://\u00E9xample.com/", "https://\u4F8B\u5B50.\u6D4B\u8BD5/download",
             "http://\uFF45\uFF58\uFF41\uFF4D\uFF50\uFF4C\uFF45.com/" }) {
        EXPECT_TRUE(fw::IsWebURL(url)) << url;
        EXPECT_TRUE(fw::IsOpenableURL(url)) << url;
    }
    for (const char* url : { "", "file:///etc/passwd", "FILE:///Applications/Calculator.app",
             "javascript:alert(1)", "mailto:someone@example.com", "ftp://host/file", "tavrine.dmg",
             "/Updates/tavrine.dmg", "//host/path", "http:/host/path", "http://", "http:///path",
             "http://@/path", "http://:80/", "http://[]/", " http://host/", "http://host/ x",
             "http://host/\n", "http\t://host/", "http://ho\\st/", "http://a%40b/", "httpx://host/",
             "https:host", "http://evil\\@host/", "http://a:b:c/", "http://host:80x/", "http://host]:80/" }) {
        EXPECT_FALSE(fw::IsWebURL(url)) << url;
    }
}

TEST_F(SoundDesktopTest, DatesGiveTheirTimeAndDateInShortForms)
{
    fw::Date before;
    fw::Date after;
    EXPECT_LE(before.MillisecondsSinceEpoch(), after.MillisecondsSinceEpoch());
    EXPECT_FALSE(after.ShortTime().empty());
    EXPECT_FALSE(after.ShortDate().empty());
    EXPECT_NE(after.ShortTime(), after.ShortDate());
}

} // namespace
