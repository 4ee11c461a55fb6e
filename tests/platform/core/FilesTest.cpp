/*
 * Tests of the platform's file layer: naming and climbing FolderItem paths, deleting and moving
 * items, splitting text into lines, writing text back, and locating the preferences, executable
 * and resources folders. Each test gets a fresh folder under /tmp from SetUp, which TearDown
 * removes with everything in it. Lines is the central helper: it reads the same bytes through
 * TextInputStream from memory and then from a file, and requires both readers to give the same
 * lines. ScopedEnv changes one environment variable for a block and restores it when the block
 * ends.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Files.h"

using namespace fw;
using namespace std::string_literals;
namespace stdfs = std::filesystem;

namespace {

class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array; the
        // ASSERT stops the test before it uses an empty m_dir.
        char pattern[] = "/tmp/tavrine-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // The error_code overload reports a failure instead of throwing, so a folder that cannot
        // be fully removed does not fail a test that already ran.
        std::error_code ignored;
        stdfs::remove_all(m_dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Checks Eof before each read, so empty input gives no lines; after the last line, one more
    // ReadLine must return "" without setting Failed.
    static std::vector<std::string> AllLines(TextInputStream& stream)
    {
        std::vector<std::string> lines;
        while (!stream.Eof())
            lines.push_back(stream.ReadLine());
        EXPECT_EQ(stream.ReadLine(), "") << "reading past the end gives nothing";
        EXPECT_FALSE(stream.Failed());
        return lines;
    }

    // The lines of `bytes`, read from memory and from a file, which must
    // agree.
    std::vector<std::string> Lines(const std::string& bytes) const
    {
        TextInputStream stream(bytes);
        std::vector<std::string> lines = AllLines(stream);
        // Each call overwrites the same "lines" file, so consecutive calls in one test do not
        // interfere.
        Write("lines", bytes);
        auto file = FolderItem(PathOf("lines")).OpenAsTextFile();
        EXPECT_NE(file, nullptr);
        // A missing file is already reported above; the lines from memory are still returned so
        // the caller's comparison runs.
        if (file) {
            EXPECT_EQ(AllLines(*file), lines) << "read from a file";
        }
        return lines;
    }

    std::string m_dir;
};

using Lines_ = std::vector<std::string>;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied into a string because the setenv or unsetenv that follows may
        // invalidate getenv's pointer.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is unset again, not left set to an empty value.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(FilesTest, ItemsNameClimbAndDescend)
{
    FolderItem folder(m_dir + "/");
    EXPECT_EQ(folder.NativePath(), m_dir) << "a trailing slash names the same item";
    EXPECT_TRUE(folder.Directory());
    auto child = folder.Child("tavrine2.txt");
    EXPECT_EQ(child->NativePath(), m_dir + "/tavrine2.txt");
    EXPECT_EQ(child->Name(), "tavrine2.txt");
    EXPECT_FALSE(child->Exists()) << "a child may name an item that is not there";
    EXPECT_EQ(child->Parent()->NativePath(), m_dir);
    // The root's child gets a single slash, not "//tmp".
    EXPECT_EQ(FolderItem("/").Child("tmp")->NativePath(), "/tmp");

    auto item = child;
    int steps = 0;
    // Parent returns null once the root is reached; the bound of 50 steps turns a Parent that
    // never ends into a failure instead of an endless loop.
    while (auto parent = item->Parent()) {
        item = parent;
        ASSERT_LT(++steps, 50);
    }
    EXPECT_EQ(item->NativePath(), "/");

    // A relative path is taken from the current folder.
    FolderItem relative("relative-name");
    EXPECT_EQ(relative.NativePath(), stdfs::current_path().string() + "/relative-name");
    EXPECT_NE(relative.Parent(), nullptr);
}

TEST_F(FilesTest, DeleteReportsWhetherTheItemIsGone)
{
    Write("file", "x");
    FolderItem file(PathOf("file"));
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.Directory());
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Exists());
    // Deleting an item that no longer exists still reports success.
    EXPECT_TRUE(file.Delete()) << "an item that is not there is gone";

    stdfs::create_directory(PathOf("full"));
    Write("full/inside", "x");
    // Delete does not recurse: the folder and its contents stay.
    EXPECT_FALSE(FolderItem(PathOf("full")).Delete()) << "a folder with contents stays";
    EXPECT_TRUE(stdfs::exists(PathOf("full/inside")));
    stdfs::create_directory(PathOf("empty"));
    EXPECT_TRUE(FolderItem(PathOf("empty")).Delete());
}

TEST_F(FilesTest, MoveToReplacesTheDestinationOrChangesNothing)
{
    Write("new", "new settings\n");
    Write("old", "old settings\n");
    ASSERT_TRUE(FolderItem(PathOf("new")).MoveTo(FolderItem(PathOf("old"))));
    EXPECT_EQ(Read("old"), "new settings\n");
    EXPECT_FALSE(stdfs::exists(PathOf("new")));

    // Neither a destination in a missing folder nor a missing source changes the destination's
    // contents.
    EXPECT_FALSE(FolderItem(PathOf("old")).MoveTo(FolderItem(PathOf("missing/dest"))));
    EXPECT_EQ(Read("old"), "new settings\n");
    EXPECT_FALSE(FolderItem(PathOf("absent")).MoveTo(FolderItem(PathOf("old"))));
    EXPECT_EQ(Read("old"), "new settings\n");
}

TEST_F(FilesTest, TextLinesEndAtLfCrlfOrCr)
{
    EXPECT_EQ(Lines("a\nb\nc"), (Lines_ { "a", "b", "c" }));
    EXPECT_EQ(Lines("a\r\nb\r\n"), (Lines_ { "a", "b" }));
    EXPECT_EQ(Lines("a\rb\r"), (Lines_ { "a", "b" }));
    EXPECT_EQ(Lines("#a 1\n#b 2\r\n'c\r#d 4"), (Lines_ { "#a 1", "#b 2", "'c", "#d 4" }));
    EXPECT_EQ(Lines("x\n"), (Lines_ { "x" })) << "a final line end adds no empty line";
    EXPECT_EQ(Lines("a\n\nb"), (Lines_ { "a", "", "b" }));
    EXPECT_EQ(Lines("a\r\n\r\nb"), (Lines_ { "a", "", "b" }));
    // Each CR alone ends a line, so two CRs give two empty lines.
    EXPECT_EQ(Lines("\r\r"), (Lines_ { "", "" }));
    EXPECT_EQ(Lines("\n\r"), (Lines_ { "", "" })) << "LF then CR is two line ends";
    EXPECT_EQ(Lines("\n"), (Lines_ { "" }));
    EXPECT_EQ(Lines(""), (Lines_ {}));
    // The bytes are the text: a byte-order mark, NULs and damaged UTF-8 stay.
    EXPECT_EQ(Lines("\xEF\xBB\xBF#x\0y\xFF\n"s), (Lines_ { "\xEF\xBB\xBF#x\0y\xFF"s }));

    // After Close, Eof holds and further reads give "" even though "b" was never read.
    TextInputStream stream("a\nb\n");
    stream.ReadLine();
    stream.Close();
    EXPECT_TRUE(stream.Eof());
    EXPECT_EQ(stream.ReadLine(), "");
}

TEST_F(FilesTest, OpenAsTextFileReadsRegularFilesOnly)
{
    Write("settings", "#Window1Position 120,-40\r\n#UseRotation True");
    auto stream = FolderItem(PathOf("settings")).OpenAsTextFile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->ReadLine(), "#Window1Position 120,-40");
    EXPECT_EQ(stream->ReadLine(), "#UseRotation True");
    EXPECT_TRUE(stream->Eof());

    Write("empty", "");
    auto empty = FolderItem(PathOf("empty")).OpenAsTextFile();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Eof());

    EXPECT_EQ(FolderItem(PathOf("absent")).OpenAsTextFile(), nullptr);
    EXPECT_EQ(FolderItem(m_dir).OpenAsTextFile(), nullptr);
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    EXPECT_EQ(FolderItem(PathOf("fifo")).OpenAsTextFile(), nullptr) << "a pipe would block start-up";
    // Root ignores permission bits and could open the file anyway, so this case runs only for
    // other users.
    if (geteuid() != 0) {
        Write("locked", "x");
        chmod(PathOf("locked").c_str(), 0);
        EXPECT_EQ(FolderItem(PathOf("locked")).OpenAsTextFile(), nullptr);
    }
}

TEST_F(FilesTest, ATenMegabyteLineComesBackWhole)
{
    std::string line(10 * 1024 * 1024, 'q');
    // A 0xFF byte in the middle checks that non-UTF-8 bytes survive the buffered read.
    line[12345] = '\xFF';
    Write("big", line + "\r\nend");
    auto stream = FolderItem(PathOf("big")).OpenAsTextFile();
    ASSERT_NE(stream, nullptr);
    std::string first = stream->ReadLine();
    EXPECT_EQ(first.size(), line.size());
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print ten megabytes of text.
    EXPECT_TRUE(first == line);
    EXPECT_EQ(stream->ReadLine(), "end");
    EXPECT_TRUE(stream->Eof());
}

TEST_F(FilesTest, AFileIsReadAsTheLinesAreAskedFor)
{
    // Line ends on both sides of the reader's buffer edges, whatever its
    // size: a CR and its LF split between two reads is still one line end.
    for (size_t edge : { size_t(4096), size_t(65536), size_t(1) << 20 }) {
        for (const char* end : { "\r\n", "\r", "\n" }) {
            for (size_t shift : { 0, 1, 2 }) {
                // For edge 4096 and "\r\n": with shift 1 the 4095 a's put the CR at offset 4095
                // and the LF at 4096, splitting the pair across the edge; with shift 0 the whole
                // end starts at the edge; with shift 2 it ends just before it.
                std::string first(edge - shift, 'a');
                // The doubled end after "#b" produces the empty third line.
                std::string bytes = first + end + "#b" + end + end + "c";
                EXPECT_EQ(Lines(bytes), (Lines_ { first, "#b", "", "c" })) << edge << " " << shift;
            }
        }
    }

    // A line over the caller's bound ends reading without being held.
    Write("long", "#short\n" + std::string(300000, 'x') + "\n#after\n");
    auto stream = FolderItem(PathOf("long")).OpenAsTextFile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->ReadLine(100), std::optional<std::string>("#short"));
    EXPECT_FALSE(stream->Failed());
    // The 300000-byte line exceeds the bound of 200000: nullopt, Failed set, and the stream counts
    // as ended, so the "#after" line is never returned.
    EXPECT_EQ(stream->ReadLine(200000), std::nullopt);
    EXPECT_TRUE(stream->Failed());
    EXPECT_TRUE(stream->Eof());
    EXPECT_EQ(stream->ReadLine(), "");
    // Lines longer than the buffer but within the bound come whole, up to
    // the bound exactly, whether a line end or the file's end ends them.
    const std::string wide(200000, 'y');
    Write("wide", wide + "\r\n#next\n" + wide + "z");
    auto wideStream = FolderItem(PathOf("wide")).OpenAsTextFile();
    ASSERT_NE(wideStream, nullptr);
    // A bound equal to the line's length is allowed: 200000 bytes with a bound of 200000.
    EXPECT_EQ(wideStream->ReadLine(wide.size()), std::optional<std::string>(wide));
    EXPECT_EQ(wideStream->ReadLine(5), std::optional<std::string>("#next"));
    // The last line has no end and is 200001 bytes long, exactly the bound.
    EXPECT_EQ(wideStream->ReadLine(wide.size() + 1), std::optional<std::string>(wide + "z"));
    EXPECT_TRUE(wideStream->Eof());
    EXPECT_FALSE(wideStream->Failed());
    TextInputStream exact("abc\nabcd");
    EXPECT_EQ(exact.ReadLine(3), std::optional<std::string>("abc"));
    // "abcd" is four bytes against a bound of three, so it is refused even though the file ends
    // there.
    EXPECT_EQ(exact.ReadLine(3), std::nullopt) << "a last line without its end counts too";
}

TEST_F(FilesTest, WrittenLinesReadBackExactly)
{
    Write("out", "older and much longer contents\n");
    FolderItem file(PathOf("out"));
    // The existing file is longer than the new contents, which checks that Create truncates it.
    auto out = TextOutputStream::Create(file);
    ASSERT_NE(out, nullptr);
    out->WriteLine("#Window1Position -12,300");
    out->WriteLine("");
    out->WriteLine("#\xC3\x84 \xFF");
    EXPECT_TRUE(out->Close());
    EXPECT_TRUE(out->Close()) << "closing again keeps the answer";
    EXPECT_EQ(Read("out"), "#Window1Position -12,300\n\n#\xC3\x84 \xFF\n") << "Create truncates";

    // More than one buffer's worth, and a stream closed by its destructor.
    {
        // 20000 lines of roughly ten bytes each exceed one write buffer; leaving the block
        // destroys the stream, which must flush and close the file before it is read back.
        auto many = TextOutputStream::Create(file);
        ASSERT_NE(many, nullptr);
        for (int i = 0; i < 20000; ++i)
            many->WriteLine("line " + std::to_string(i));
    }
    auto in = file.OpenAsTextFile();
    ASSERT_NE(in, nullptr);
    int count = 0;
    while (!in->Eof())
        ASSERT_EQ(in->ReadLine(), "line " + std::to_string(count++));
    EXPECT_EQ(count, 20000);
}

TEST_F(FilesTest, WriteFailuresAreReported)
{
    // Create returns null both when the parent folder is missing and when the path is a folder.
    EXPECT_EQ(TextOutputStream::Create(FolderItem(PathOf("missing/out.txt"))), nullptr);
    EXPECT_EQ(TextOutputStream::Create(FolderItem(m_dir)), nullptr);

    // /dev/full takes the open but refuses every byte.
    auto small = TextOutputStream::Create(FolderItem("/dev/full"));
    ASSERT_NE(small, nullptr);
    small->WriteLine("#UseRotation True");
    EXPECT_FALSE(small->Close());
    EXPECT_FALSE(small->Close());

    auto large = TextOutputStream::Create(FolderItem("/dev/full"));
    ASSERT_NE(large, nullptr);
    for (int i = 0; i < 10000; ++i)
        large->WriteLine(std::string(100, 'x'));
    EXPECT_FALSE(large->Close());

    // A device that takes data but cannot be synchronised is not a failure.
    auto null = TextOutputStream::Create(FolderItem("/dev/null"));
    ASSERT_NE(null, nullptr);
    null->WriteLine("x");
    EXPECT_TRUE(null->Close());
}

TEST_F(FilesTest, PreferencesFollowXdgAndAreCreated)
{
    {
        // The absolute XDG path is used as given and created, including its missing parent
        // "config".
        ScopedEnv xdg("XDG_CONFIG_HOME", PathOf("config/deeper").c_str());
        auto prefs = SpecialFolder::Preferences();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->NativePath(), PathOf("config/deeper"));
        EXPECT_TRUE(prefs->Directory());
    }
    {
        // A relative XDG_CONFIG_HOME is ignored, and HOME/.config is used instead.
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", m_dir.c_str());
        auto prefs = SpecialFolder::Preferences();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->NativePath(), PathOf(".config"));
        EXPECT_TRUE(prefs->Directory());
    }
    {
        Write("blocker", "x");
        // XDG_CONFIG_HOME names a regular file, so the folder cannot be created and Preferences
        // returns null.
        ScopedEnv xdg("XDG_CONFIG_HOME", PathOf("blocker").c_str());
        EXPECT_EQ(SpecialFolder::Preferences(), nullptr);
    }
}

TEST_F(FilesTest, TheApplicationFindsItsOwnFolders)
{
    auto exe = ApplicationExecutable();
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(exe->Name(), "core_tests");
    EXPECT_TRUE(exe->Exists());
    // The build lays the tests out like the application: bin/ beside Resources/.
    auto resources = ResourcesFolder();
    ASSERT_NE(resources, nullptr);
    // Resources is looked up beside the folder that holds bin/, two levels above the executable.
    EXPECT_EQ(resources->NativePath(), exe->Parent()->Parent()->NativePath() + "/Resources");
}
