/*
 * Checks the debug log byte by byte and the masking of session ids and signatures in logged
 * documents. The fixture gives each test its own temporary folder and a clock read from its `time`
 * member, so file names and stamps are known in advance and a test moves time by assigning to it.
 * Log tests open, write, close and then read the file back, as the closing stamp is written last.
 * The LogRedactor tests need no file and compare strings directly.
 */
#include "Debug/Debug.h"
#include "Debug/LogRedactor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    // Binary mode keeps "\r\n" as written, and a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X characters.
        char pattern[] = "/tmp/dravik-debug-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The lambda reads the member at each call, so changing `time` in a test changes the next
        // stamp.
        Debug::setTimeSource([this] { return time; });
    }
    void TearDown() override
    {
        // The log is closed first, while the clock still works and the folder exists. The time
        // source is then cleared because it points to this fixture.
        Debug::closeLog();
        Debug::setTimeSource({});
        fs::remove_all(folder);
    }

    fs::path folder;
    Debug::LocalTime time{2007, 3, 5, 14, 7, 9};
};

TEST_F(DebugLogTest, WritesExactBytesUnderFixedClock)
{
    ASSERT_TRUE(Debug::opengLog(folder));
    fs::path path = folder / "20070305140709_debug.txt";
    EXPECT_EQ(Debug::logPath(), path);

    Debug::writeLog("InteractionManager::nextEventCheck %d", 42);
    Debug::writeLog("%02d/%02d/%02d %02d:%02d:%02d: WMEventDispatch::Buffering DONE\r\n", 3, 5, 7, 14, 7, 10);
    Debug::writeRawLog("");
    Debug::writeRawLog("<doc a=\"1\"/>");
    Debug::writeRawLog(nullptr);
    time = {2007, 3, 5, 15, 0, 1};
    Debug::closeLog();

    // Opening writes the stamp and a newline, writeLog adds one newline to its text, and
    // writeRawLog adds two, even to an empty string; a null pointer writes nothing. Closing adds a
    // newline and the stamp of that moment, while the file name keeps the opening time.
    EXPECT_EQ(readFile(path), "20070305140709\n"
                              "InteractionManager::nextEventCheck 42\n"
                              "03/05/07 14:07:10: WMEventDispatch::Buffering DONE\r\n\n"
                              "\n\n"
                              "<doc a=\"1\"/>\n\n"
                              "\n20070305150001");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugLogTest, ReplacedFileBecomesOwnerOnly)
{
    fs::path path = folder / "20070305140709_debug.txt";
    // The old text is 45 bytes and the new log 30, so leftovers would show if the file were not
    // emptied.
    std::ofstream(path) << "old contents that are longer than the new log";
    // A mode given when creating a file does not alter one that exists, so this checks that
    // opening narrows it as well.
    fs::permissions(path, fs::perms::all);

    ASSERT_TRUE(Debug::opengLog(folder));
    Debug::closeLog();
    EXPECT_EQ(readFile(path), "20070305140709\n\n20070305140709");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DebugLogTest, NothingWrittenWithoutOpenLog)
{
    Debug::writeLog("lost %s", "line");
    Debug::writeRawLog("<lost/>");
    Debug::closeLog();
    EXPECT_FALSE(Debug::isOpen());
    EXPECT_TRUE(fs::is_empty(folder));

    // The log's folder is not created for it: opening fails and the log stays closed.
    EXPECT_FALSE(Debug::opengLog(folder / "missing"));
    EXPECT_FALSE(Debug::isOpen());
    Debug::writeLog("still nothing");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DebugLogTest, CloseTwiceClosesOnce)
{
    ASSERT_TRUE(Debug::opengLog(folder));
    Debug::closeLog();
    // A second closing line would carry 140730 and so stand out from the first.
    time.second = 30;
    Debug::closeLog();
    EXPECT_FALSE(Debug::isOpen());
    EXPECT_EQ(readFile(folder / "20070305140709_debug.txt"), "20070305140709\n\n20070305140709");
}

TEST_F(DebugLogTest, SecondOpenClosesTheFirstLog)
{
    ASSERT_TRUE(Debug::opengLog(folder));
    Debug::writeLog("first");
    // The new minute gives the second log its own name. It also appears as the closing stamp of
    // the first, showing that the second open closed it.
    time.minute = 8;
    ASSERT_TRUE(Debug::opengLog(folder));
    Debug::writeLog("second");
    Debug::closeLog();
    EXPECT_EQ(readFile(folder / "20070305140709_debug.txt"), "20070305140709\nfirst\n\n20070305140809");
    EXPECT_EQ(readFile(folder / "20070305140809_debug.txt"), "20070305140809\nsecond\n\n20070305140809");
}

TEST_F(DebugLogTest, LongEntryIsCutToBuffer)
{
    ASSERT_TRUE(Debug::opengLog(folder));
    std::string longText(30000, 'x');
    Debug::writeLog("%s", longText.c_str());
    Debug::closeLog();
    // A cut entry keeps kBufferSize - 2 characters and still ends with its newline. The test text
    // must be at least that long, so a buffer over 30002 needs a longer one.
    std::string expected = "20070305140709\n" + std::string(Debug::kBufferSize - 2, 'x') + "\n\n20070305140709";
    EXPECT_EQ(readFile(folder / "20070305140709_debug.txt"), expected);
}

TEST_F(DebugLogTest, RawDocumentsAreRedacted)
{
    ASSERT_TRUE(Debug::opengLog(folder));
    Debug::writeRawLog("<r><sessionId>S3CR3T</sessionId><userId>u1</userId></r>");
    Debug::closeLog();
    std::string log = readFile(folder / "20070305140709_debug.txt");
    // The value must be gone, and the next check shows that tags and the user id around it are
    // kept.
    EXPECT_EQ(log.find("S3CR3T"), std::string::npos);
    EXPECT_NE(log.find("<r><sessionId>[redacted]</sessionId><userId>u1</userId></r>\n\n"), std::string::npos);
}

// Names match whatever their case, hyphens, underscores or prefix, but as whole names:
// startSession is left alone. Only values change, so tags, quotes and other attributes stay as
// written.
TEST(LogRedactor, MasksSessionIdsAndSignatures)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Inside a masked element, nested text is masked piece by piece and the whitespace around it
    // kept. Empty values get no mark, comments pass through, and a value cut off before its
    // closing tag or quote is still masked.
    const Case cases[] = {
        {"<sessionId>abc</sessionId>", "<sessionId>[redacted]</sessionId>"},
        {"<SESSION-ID>abc</SESSION-ID>", "<SESSION-ID>[redacted]</SESSION-ID>"},
        {"<kt:session_id kind=\"x\">abc</kt:session_id>", "<kt:session_id kind=\"x\">[redacted]</kt:session_id>"},
        {"<a sessionId=\"abc\" b='2'/>", "<a sessionId=\"[redacted]\" b='2'/>"},
        {"<a signature='xyz=' user=\"u\">t</a>", "<a signature='[redacted]' user=\"u\">t</a>"},
        {"<vendorUserIdHmac>AAAA=</vendorUserIdHmac>", "<vendorUserIdHmac>[redacted]</vendorUserIdHmac>"},
        {"<signature>\n  <v>1</v> tail\n</signature><n>keep</n>",
         "<signature>\n  <v>[redacted]</v> [redacted]\n</signature><n>keep</n>"},
        {"<sig><![CDATA[raw]]></sig>", "<sig><![CDATA[[redacted]]]></sig>"},
        {"<sessionId></sessionId><sessionId/>", "<sessionId></sessionId><sessionId/>"},
        {"<?xml version=\"1.0\"?><!-- sessionId=abc --><x>sessionId</x>",
         "<?xml version=\"1.0\"?><!-- sessionId=abc --><x>sessionId</x>"},
        {"<startSession></startSession><userId>42</userId>", "<startSession></startSession><userId>42</userId>"},
        {"<sessionId>abc", "<sessionId>[redacted]"},
        {"<a sessionId=\"abc", "<a sessionId=\"[redacted]"},
        {"<sessionId>a<![CDATA[b", "<sessionId>[redacted]<![CDATA[[redacted]"},
        {"plain text < 3 > 2", "plain text < 3 > 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogRedactor::redact(c.in), c.out) << c.in;
}

TEST(LogRedactor, AddedNamesAreMasked)
{
    // Has to run before the name is added, since the addition applies to later calls. "Token" then
    // also matches "token", as element and as attribute.
    EXPECT_EQ(LogRedactor::redact("<token>t</token>"), "<token>t</token>");
    LogRedactor::addSensitiveName("Token");
    EXPECT_EQ(LogRedactor::redact("<token>t</token><x token='v'/>"),
              "<token>[redacted]</token><x token='[redacted]'/>");
}

} // namespace
