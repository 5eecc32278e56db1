/*
 * Fills a key and value store that is reached through static functions, writes it to a text file,
 * reads the file back and compares the values. The content belongs to the process and not to a
 * test, so each test calls cleanup() before it relies on what the store holds.
 */
#include "Framework/events/ObjectStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ObjectStoreTest, ExportAndImportRoundTrip)
{
    const auto path = std::filesystem::temp_directory_path() / "dravik-objectstore-test.txt";
    ObjectStore::cleanup();
    ObjectStore::addValue("b", "x y");
    ObjectStore::addValue(std::string("a"), std::string("1"));
    ObjectStore::exportFile(path.c_str());
    // "b" was added first, yet "a" is expected first: the export is ordered by key, not by
    // insertion.
    EXPECT_EQ(readAll(path), "a = \"1\"\nb = \"x y\"\n");

    ObjectStore::cleanup();
    EXPECT_EQ(ObjectStore::getValue("a"), nullptr);
    // Set before the import to show that reading a file merges into the store and leaves other
    // keys alone.
    ObjectStore::addValue("keep", "me");
    ObjectStore::importFile(path.c_str());
    EXPECT_STREQ(ObjectStore::getValue("a"), "1");
    EXPECT_EQ(ObjectStore::getValue(std::string("b")), "x y");
    EXPECT_EQ(ObjectStore::getValue(std::string("keep")), "me");
    std::filesystem::remove(path);
}

TEST(ObjectStoreTest, ParserQuirks)
{
    const auto path = std::filesystem::temp_directory_path() / "dravik-objectstore-quirks.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "empty = \"\"\n  spaced = \"q\\\"uote\"\nab=\"v\"\n";
    }
    ObjectStore::cleanup();
    ObjectStore::importFile(path.c_str());
    EXPECT_EQ(ObjectStore::getValue("empty"), nullptr);      // empty values are not stored
    EXPECT_STREQ(ObjectStore::getValue("spaced"), "q\"uote"); // backslash takes the next character
    EXPECT_STREQ(ObjectStore::getValue("a"), "v");            // no blank before '=': last character lost
    ObjectStore::importFile("/nonexistent/dravik/file");      // nothing happens
    EXPECT_EQ(ObjectStore::getValue(nullptr), nullptr);
    ObjectStore::cleanup();
    std::filesystem::remove(path);
}

// Values with the characters the reader treats as special come back whole;
// an oversized file or a FIFO is not imported and does not block.
TEST(ObjectStoreTest, SpecialCharactersRoundTripAndOutsideFilesAreBounded)
{
    const auto path = std::filesystem::temp_directory_path() / "dravik-objectstore-escape.txt";
    // A file or FIFO left by an aborted run would disturb the export below.
    std::filesystem::remove(path);
    ObjectStore::cleanup();
    const std::pair<const char*, const char*> entries[] = {
        {"quote", "say \"hi\""}, {"slash", "C:\\dir\\"}, {"both", "\\\""}, {"lone", "\""}, {"newline", "a\nb"},
    };
    for (const auto& [key, value] : entries)
        ObjectStore::addValue(key, value);
    ObjectStore::exportFile(path.c_str());
    ObjectStore::cleanup();
    ObjectStore::importFile(path.c_str());
    for (const auto& [key, value] : entries)
        EXPECT_STREQ(ObjectStore::getValue(key), value) << key;
    // Each backslash of the value is doubled in the file, the one before the closing quote too;
    // otherwise it would escape that quote. The leading line break pins the key to the start of a
    // line.
    EXPECT_NE(readAll(path).find("\nslash = \"C:\\\\dir\\\\\"\n"), std::string::npos) << readAll(path);

    ObjectStore::cleanup();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The valid entry comes first and the file ends 10 bytes over the limit, so a missing
        // "big" proves that the file is refused as a whole and not read up to the limit.
        out << "big = \"v\"\n" << std::string(ObjectStore::kMaxFileBytes, ' ');
    }
    ObjectStore::importFile(path.c_str());
    EXPECT_EQ(ObjectStore::getValue("big"), nullptr);
    std::filesystem::remove(path);
    // mkfifo fails if the path exists, hence the removal just before.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ObjectStore::importFile(path.c_str());
    // With no reader on the other end, a plain open for writing would hang here; the FIFO must
    // also still be there afterwards, not replaced by a regular file.
    ObjectStore::exportFile(path.c_str());
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    std::filesystem::remove(path);
    ObjectStore::cleanup();
}

} // namespace
