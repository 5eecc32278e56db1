/*
 * Tests a registry-like store of keys and typed values. Each root is a tree of its own, saved in
 * its own file in the application folder. A persistent change outside a batch is written at once,
 * so most tests make changes through RegKey and then open a second store on the same folder to see
 * what reached the disk. Others place damaged, oversized or hand-built files there and check how
 * loading reports them. Watches deliver value changes on another thread, so those tests wait for
 * them through Received.
 */
#include "StoreFixture.h"

#include "platform/store/RegName.h"
#include "platform/store/RegNode.h"
#include "platform/store/RegStoreFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;
using namespace storetest;

namespace {

constexpr const char* kSettings = "Software\\DravikTV";

TEST_F(StoreTest, LookupsIgnoreCase)
{
    auto store = open();
    RegKey key;
    // Creates the missing keys along the path as well, so a whole branch takes one call.
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "Software\\DravikTV\\override", key), RegStatus::Ok);
    ASSERT_EQ(key.setValue("Session", RegValue::fromString("1")), RegStatus::Ok);
    RegKey other;
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "Software\\Ärger\\ΣΟΦΙΑ\\Ёлка", other), RegStatus::Ok);
    ASSERT_EQ(other.setValue("Größe", RegValue::fromNumber(7)), RegStatus::Ok);

    struct Case {
        const char* path;
        const char* value;
        RegStatus status;
    };
    // Only case is folded. An extra letter, a trailing space or a missing accent still makes a
    // different name.
    const Case cases[] = {
        {"Software\\DravikTV\\override", "Session", RegStatus::Ok},
        {"SOFTWARE\\draviktv\\OVERRIDE", "session", RegStatus::Ok},
        {"software\\DRAVIKTV\\Override", "SESSION", RegStatus::Ok},
        {"software\\ärger\\σοφια\\ёлка", "GRÖSSE", RegStatus::NotFound}, // ß does not fold to "ss"
        {"SOFTWARE\\ÄRGER\\ΣΟΦΙΑ\\ЁЛКА", "gröSSe", RegStatus::NotFound},
        {"software\\ärger\\σοφια\\ёлка", "GRÖßE", RegStatus::Ok},
        {"Software\\DravikTV\\overrides", "Session", RegStatus::NotFound},
        {"Software\\DravikTV\\override", "Session ", RegStatus::NotFound},
        {"Software\\Arger", "", RegStatus::NotFound},
    };
    for (const Case& c : cases) {
        RegKey found;
        RegStatus status = store->openKey(RegRoot::LocalMachine, c.path, found);
        // The value is looked up only if the key opened, so NotFound may stand for either of them.
        if (status == RegStatus::Ok) {
            RegValue value;
            status = found.getValue(c.value, value);
        }
        EXPECT_EQ(status, c.status) << c.path << " / " << c.value;
    }

    // Names keep the case they were made with; a later write under another
    // case does not rename or duplicate.
    RegKey again;
    // Creating a key that exists opens it, and path() still gives the names in their first
    // spelling.
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "SOFTWARE\\DRAVIKTV\\OVERRIDE", again), RegStatus::Ok);
    EXPECT_EQ(again.path(), "Software\\DravikTV\\override");
    ASSERT_EQ(again.setValue("SESSION", RegValue::fromString("2")), RegStatus::Ok);
    std::size_t count = 0;
    ASSERT_EQ(again.valueCount(count), RegStatus::Ok);
    EXPECT_EQ(count, 1u);
    std::string name;
    RegValue value;
    // The write under "SESSION" replaced the value but left the name as it was.
    ASSERT_EQ(again.enumValue(0, name, value), RegStatus::Ok);
    EXPECT_EQ(name, "Session");
    EXPECT_EQ(value.asString(), "2");

    // The current-user root is a separate tree.
    RegKey user;
    EXPECT_EQ(store->openKey(RegRoot::CurrentUser, kSettings, user), RegStatus::NotFound);
}

TEST(RegName, FoldsLettersOnly)
{
    // Upper and lower case are not a fixed distance apart everywhere: Ÿ is U+0178 and ÿ is U+00FF.
    // The final sigma ς must also match Σ, although the usual small form is σ.
    const std::pair<const char*, const char*> same[] = {
        {"ABCxyz", "abcXYZ"}, {"ÀÉÎÕÜÞ", "àéîõüþ"}, {"ĀĲŁŒŸŽ", "āĳłœÿž"}, {"ΆΈΏΑΣ", "άέώασ"}, {"ς", "Σ"},
        {"ЀЏАЯѠ", "ѐџаяѡ"},
    };
    for (const auto& [a, b] : same)
        EXPECT_TRUE(RegName::equal(a, b)) << a << " " << b;
    // × (U+00D7) and ÷ (U+00F7) are 0x20 apart, just as À and à are, but are no letters, so
    // folding by offset alone would wrongly match them. The lone bytes C3 and E3 also differ by
    // 0x20; they are not valid UTF-8 and must stay distinct.
    const std::pair<const char*, const char*> different[] = {
        {"×", "÷"}, {"ß", "ss"}, {"a\xC3", "a\xE3"}, {"\xC3\xA9", "\xFF\xC3"}, {"1", "!"},
    };
    for (const auto& [a, b] : different)
        EXPECT_FALSE(RegName::equal(a, b)) << a << " " << b;
}

TEST_F(StoreTest, MalformedPathsAreRefused)
{
    auto store = open();
    // A separator at the start, at the end or doubled would leave an empty key name in the path.
    for (const char* path : {"\\Software", "Software\\", "Software\\\\DravikTV", "\\"}) {
        RegKey key;
        EXPECT_EQ(store->createKey(RegRoot::CurrentUser, path, key), RegStatus::InvalidArgument) << path;
        EXPECT_EQ(store->openKey(RegRoot::CurrentUser, path, key), RegStatus::InvalidArgument) << path;
        EXPECT_FALSE(key.isOpen());
    }
    // The empty path names the root itself, which can be opened but not deleted.
    EXPECT_EQ(store->deleteKey(RegRoot::CurrentUser, ""), RegStatus::InvalidArgument);
    RegKey closed;
    EXPECT_EQ(closed.setValue("x", RegValue::fromNumber(1)), RegStatus::InvalidArgument);
    // One "k" plus kMaxDepth more makes a path exactly one level too deep.
    std::string deep = "k";
    for (std::size_t i = 0; i < RegistryStore::kMaxDepth; ++i)
        deep += "\\k";
    RegKey key;
    EXPECT_EQ(store->createKey(RegRoot::CurrentUser, deep, key), RegStatus::InvalidArgument);
    // None of the refused calls may have created a file.
    EXPECT_FALSE(fs::exists(store->filePath(RegRoot::CurrentUser)));
}

TEST_F(StoreTest, TypedValuesSurviveReopen)
{
    // The repeated text takes 16 bytes in UTF-8, so the string comes to 3.2 million bytes.
    std::string longText;
    for (int i = 0; i < 200000; ++i)
        longText += "Ünïcødé ✓ ";
    std::vector<std::uint8_t> bytes(300000);
    // 31 is odd, so the pattern passes through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31);
    bytes[0] = 0;

    struct Entry {
        const char* name;
        RegValue value;
    };
    // Values are expected back in this order, so the position in the table serves as the index
    // later on. The last string is given its length of 10, since the NUL inside would otherwise
    // end it after "nul".
    const Entry entries[] = {
        {"VUID", RegValue::fromString("5551234567")},
        {"Long", RegValue::fromString(longText)},
        {"Empty", RegValue::fromString("")},
        {"", RegValue::fromString("default value")},
        {"Nombre déjà", RegValue::fromNumber(0xFFFFFFFFu)},
        {"Zero", RegValue::fromNumber(0)},
        {"Blob", RegValue::fromBytes(bytes)},
        {"NoBytes", RegValue::fromBytes({})},
        {"Text\nWith\\Breaks", RegValue::fromString(std::string("nul\0inside", 10))},
    };
    {
        // This store goes out of scope before the next one opens, so the checks below see only
        // what was saved.
        auto store = open();
        RegKey key;
        ASSERT_EQ(store->createKey(RegRoot::LocalMachine, kSettings, key), RegStatus::Ok);
        for (const Entry& e : entries)
            ASSERT_EQ(key.setValue(e.name, e.value), RegStatus::Ok) << e.name;
        RegKey user;
        ASSERT_EQ(store->createKey(RegRoot::CurrentUser, "Software\\Другой", user), RegStatus::Ok);
        ASSERT_EQ(user.setValue("n", RegValue::fromNumber(42)), RegStatus::Ok);
    }
    struct stat st {};
    // The temporary store serves only to name the file. Mode 0600 means that nobody but the owner
    // can read or write it.
    ASSERT_EQ(stat(RegistryStore::create(home)->filePath(RegRoot::LocalMachine).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto store = open();
    EXPECT_EQ(store->loadState(RegRoot::LocalMachine), RegLoadState::Loaded);
    RegKey key;
    ASSERT_EQ(store->openKey(RegRoot::LocalMachine, kSettings, key), RegStatus::Ok);
    std::size_t count = 0;
    ASSERT_EQ(key.valueCount(count), RegStatus::Ok);
    // Must stop the test on a mismatch, because the count is used to index the table below.
    ASSERT_EQ(count, std::size(entries));
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        RegValue value;
        ASSERT_EQ(key.enumValue(i, name, value), RegStatus::Ok);
        EXPECT_EQ(name, entries[i].name);
        EXPECT_EQ(value.type(), entries[i].value.type()) << name;
        EXPECT_TRUE(value == entries[i].value) << name;
    }
    std::string name;
    RegValue value;
    // The first index past the end gives NotFound, which a caller can use to end its loop.
    EXPECT_EQ(key.enumValue(count, name, value), RegStatus::NotFound);
    EXPECT_EQ(key.getString("long"), longText);
    EXPECT_EQ(key.getNumber("NOMBRE DÉJÀ"), 0xFFFFFFFFu);
    // The typed getters give nothing when the stored type differs; they do not convert.
    EXPECT_EQ(key.getNumber("VUID"), std::nullopt) << "a string is not a number";
    EXPECT_EQ(key.getString("Blob"), std::nullopt);

    RegKey user;
    ASSERT_EQ(store->openKey(RegRoot::CurrentUser, "software\\другой", user), RegStatus::Ok);
    EXPECT_EQ(user.getNumber("N"), 42u);
}

TEST_F(StoreTest, SubKeysEnumerateAndDeleteWithEverythingBeneath)
{
    auto store = open();
    RegKey providers;
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "Comm\\ConnMgr\\Providers", providers), RegStatus::Ok);
    RegKey entry;
    // Makes two levels in one call; `entry` is the handle of the inner one.
    ASSERT_EQ(providers.createSubKey("HTTP-{B}\\Inner", entry), RegStatus::Ok);
    ASSERT_EQ(entry.setValue("Enable", RegValue::fromNumber(1)), RegStatus::Ok);
    RegKey other;
    bool created = false;
    ASSERT_EQ(providers.createSubKey("http-{a}", other, RegKeyOption::Persistent, &created), RegStatus::Ok);
    EXPECT_TRUE(created);
    // The same name in another case opens the existing key, and `created` is set to false for it.
    ASSERT_EQ(providers.createSubKey("HTTP-{A}", other, RegKeyOption::Persistent, &created), RegStatus::Ok);
    EXPECT_FALSE(created);

    std::size_t count = 0;
    ASSERT_EQ(providers.subKeyCount(count), RegStatus::Ok);
    ASSERT_EQ(count, 2u);
    std::string first;
    std::string second;
    ASSERT_EQ(providers.enumSubKey(0, first), RegStatus::Ok);
    ASSERT_EQ(providers.enumSubKey(1, second), RegStatus::Ok);
    // "http-{a}" was made second but comes first: subkeys are listed by their folded names,
    // whereas values keep the order they were added in.
    EXPECT_EQ(first, "http-{a}");
    EXPECT_EQ(second, "HTTP-{B}");
    EXPECT_EQ(providers.enumSubKey(2, first), RegStatus::NotFound);

    // Takes "Inner" and its value along, although `entry` still refers to it.
    ASSERT_EQ(providers.deleteSubKey("http-{B}"), RegStatus::Ok);
    EXPECT_EQ(providers.deleteSubKey("http-{B}"), RegStatus::NotFound);
    // A handle to a deleted key fails instead of writing into nowhere.
    EXPECT_EQ(entry.setValue("Enable", RegValue::fromNumber(0)), RegStatus::NotFound);
    RegKey gone;
    EXPECT_EQ(store->openKey(RegRoot::LocalMachine, "Comm\\ConnMgr\\Providers\\HTTP-{B}\\Inner", gone),
              RegStatus::NotFound);

    // Opened while the first store is still alive, so the deletion must have been written at once.
    auto reopened = open();
    RegKey check;
    ASSERT_EQ(reopened->openKey(RegRoot::LocalMachine, "Comm\\ConnMgr\\Providers", check), RegStatus::Ok);
    ASSERT_EQ(check.subKeyCount(count), RegStatus::Ok);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(check.deleteValue("missing"), RegStatus::NotFound);
}

TEST_F(StoreTest, VolatileKeysStayInMemory)
{
    {
        auto store = open();
        RegKey state;
        // The option applies to the last key of the path only; "System" is created as a persistent
        // key.
        ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "System\\State", state, RegKeyOption::Volatile),
                  RegStatus::Ok);
        ASSERT_EQ(state.setValue("Phone", RegValue::fromNumber(0x10)), RegStatus::Ok);
        RegKey beneath;
        ASSERT_EQ(state.createSubKey("Inner", beneath), RegStatus::Ok); // volatile like its parent
        ASSERT_EQ(beneath.setValue("x", RegValue::fromString("y")), RegStatus::Ok);
        RegKey kept;
        // A persistent key beside the volatile one makes sure that a file is written, so the
        // checks below do not pass merely because nothing was saved.
        ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "System\\Kept", kept), RegStatus::Ok);
        ASSERT_EQ(kept.setValue("v", RegValue::fromString("stays")), RegStatus::Ok);

        RegKey again;
        ASSERT_EQ(store->openKey(RegRoot::LocalMachine, "SYSTEM\\STATE", again), RegStatus::Ok);
        // A second handle from the same store sees the volatile value.
        EXPECT_EQ(again.getNumber("phone"), 0x10u);
    }
    auto store = open();
    RegKey key;
    EXPECT_EQ(store->openKey(RegRoot::LocalMachine, "System\\State", key), RegStatus::NotFound);
    EXPECT_EQ(store->openKey(RegRoot::LocalMachine, "System", key), RegStatus::Ok) << "made on the way: persistent";
    ASSERT_EQ(store->openKey(RegRoot::LocalMachine, "System\\Kept", key), RegStatus::Ok);
    EXPECT_EQ(key.getString("v"), "stays");
}

TEST_F(StoreTest, SeededWithPlayerSkinValue)
{
    {
        auto store = open();
        RegKey skins;
        // Nothing has created this key: a new store comes with it.
        ASSERT_EQ(store->openKey(RegRoot::LocalMachine, "software\\microsoft\\mediaplayer\\skins", skins),
                  RegStatus::Ok);
        RegValue value;
        ASSERT_EQ(skins.getValue("OCXSkin", value), RegStatus::Ok);
        EXPECT_EQ(value.type(), RegType::String);
        EXPECT_EQ(value.asString(), std::string(RegistryStore::kPlayerSkinDefault));
        // The seeded value does not count as loaded data, so the state still says that there is no
        // file.
        EXPECT_EQ(store->loadState(RegRoot::LocalMachine), RegLoadState::Missing);
        EXPECT_FALSE(fs::exists(home)) << "reading writes nothing";
        // A deletion is a change like any other, so this writes the file that the next store
        // finds.
        ASSERT_EQ(skins.deleteValue("ocxskin"), RegStatus::Ok);
    }
    // Once a store exists, a deleted seed value stays deleted.
    auto store = open();
    RegKey skins;
    ASSERT_EQ(store->openKey(RegRoot::LocalMachine, RegistryStore::kPlayerSkinsKey, skins), RegStatus::Ok);
    EXPECT_EQ(skins.getString("OCXSkin"), std::nullopt);
}

// Builds a valid store file for the corruption cases.
std::vector<std::uint8_t> validStoreFile(const fs::path& folder, RegRoot root)
{
    // Returns the bytes while the store is still open, which works because each change is written
    // at once.
    auto store = RegistryStore::create(folder);
    RegKey key;
    store->createKey(root, kSettings, key);
    key.setValue("HOST", RegValue::fromString("example.invalid:33443"));
    key.setValue("Volume", RegValue::fromNumber(35));
    return readBytes(store->filePath(root));
}

TEST_F(StoreTest, DamagedFileIsReportedOnceTreatedAsEmptyAndKeptUntilAWriteSucceeds)
{
    const fs::path scratch = base / "scratch";
    const std::vector<std::uint8_t> good = validStoreFile(scratch, RegRoot::CurrentUser);
    // The cases below cut at byte 24 and count back from the end, so the file must be comfortably
    // longer than that.
    ASSERT_GT(good.size(), 40u);

    auto flipped = good;
    // Changes a single bit near the end, so neither the length nor the start of the file gives the
    // damage away.
    flipped[good.size() - 3] ^= 0x01;
    auto badMagic = good;
    badMagic[0] = 'X';
    auto trailing = good;
    trailing.push_back(0);
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 24)},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
        {"cut by one byte", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"cut in half", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"flipped bit", flipped},
        {"other magic", badMagic},
        {"trailing byte", trailing},
        {"text file", {'[', 'H', 'K', 'C', 'U', ']', '\n'}},
    };

    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Each case starts with an empty folder, so that a file set aside by the case before
        // cannot satisfy its checks.
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path file = home / "registry-user.dat";
        writeBytes(file, bytes);

        auto store = open();
        testing::internal::CaptureStderr();
        // The first access reads the file and reports the damage. The capture stays on over the
        // calls that follow, so the single line counted below also shows that they do not report
        // it again.
        EXPECT_EQ(store->loadState(RegRoot::CurrentUser), RegLoadState::Corrupt);
        RegKey key;
        EXPECT_EQ(store->openKey(RegRoot::CurrentUser, kSettings, key), RegStatus::NotFound);
        RegKey rootKey;
        ASSERT_EQ(store->openKey(RegRoot::CurrentUser, "", rootKey), RegStatus::Ok);
        // Starts at 1, so a call that left it untouched would not pass for an empty root.
        std::size_t count = 1;
        ASSERT_EQ(rootKey.subKeyCount(count), RegStatus::Ok);
        EXPECT_EQ(count, 0u);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("registry-user.dat"), std::string::npos) << err;
        EXPECT_EQ(readBytes(file), bytes) << "reading never rewrites a damaged file";

        // A write that fails leaves the damaged file as it is.
        fs::create_directory(home / "registry-user.dat.tmp");
        testing::internal::CaptureStderr();
        // The folder just made has the name of the temporary file, so writing cannot succeed. The
        // key is created in memory all the same, and its handle can be used on the next line.
        EXPECT_EQ(store->createKey(RegRoot::CurrentUser, "Software\\New", key), RegStatus::IoError);
        EXPECT_EQ(key.setValue("a", RegValue::fromString("b")), RegStatus::IoError);
        // Ends the capture; what the failed writes print is not checked here.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(readBytes(file), bytes);
        EXPECT_EQ(key.getString("a"), "b") << "the change stays in memory";

        fs::remove(home / "registry-user.dat.tmp");
        // With the way clear, flush() writes the changes that the failed calls left in memory.
        ASSERT_EQ(store->flush(), RegStatus::Ok);
        EXPECT_EQ(readBytes(home / "registry-user.dat.corrupt"), bytes) << "the damaged file is kept aside";
        auto reopened = open();
        EXPECT_EQ(reopened->loadState(RegRoot::CurrentUser), RegLoadState::Loaded);
        RegKey check;
        ASSERT_EQ(reopened->openKey(RegRoot::CurrentUser, "software\\new", check), RegStatus::Ok);
        EXPECT_EQ(check.getString("A"), "b");
    }
}

TEST_F(StoreTest, DamagedMachineFileStillSeedsTheSkinValue)
{
    fs::create_directories(home);
    writeBytes(home / "registry-machine.dat", {'j', 'u', 'n', 'k'});
    testing::internal::CaptureStderr();
    auto store = open();
    RegKey skins;
    // A damaged machine file is treated like a missing one, so the seeded value is there.
    ASSERT_EQ(store->openKey(RegRoot::LocalMachine, RegistryStore::kPlayerSkinsKey, skins), RegStatus::Ok);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(skins.getString(RegistryStore::kPlayerSkinValue), std::string(RegistryStore::kPlayerSkinDefault));
    // Opening and reading leave the damaged bytes in place.
    EXPECT_EQ(readBytes(home / "registry-machine.dat"), (std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}));
}

// Things at the store's path that are not a store file: read without
// blocking or growing, reported once and set aside at the next write, like
// any damaged file.
TEST_F(StoreTest, UnreadableThingsAtTheStorePathAreTreatedAsDamaged)
{
    const fs::path file = home / "registry-user.dat";
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a plain
    // open and read to the end would hang or use up memory.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"FIFO with no writer", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }},
        {"folder", [&] { fs::create_directory(file); }},
        {"well-formed store over the cap", [&] {
             // The value alone is as large as the cap, so with its name and the rest of the
             // encoding the file is over it.
             RegNode root;
             root.addValue({"Big", "big", RegValue::fromBytes(std::vector<std::uint8_t>(RegStoreFile::kMaxFileBytes))});
             writeBytes(file, RegStoreFile::encode(root));
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(home);
        fs::create_directories(home);
        make();
        // symlink_status looks at the link itself; following it would report the device for the
        // link case.
        const auto before = fs::symlink_status(file).type();

        auto store = open();
        testing::internal::CaptureStderr();
        EXPECT_EQ(store->loadState(RegRoot::CurrentUser), RegLoadState::Corrupt);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("registry-user.dat"), std::string::npos) << err;
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "reading leaves it in place";

        RegKey key;
        // The first write finds the thing in the way, sets it aside and puts a proper store file
        // in its place.
        ASSERT_EQ(store->createKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
        ASSERT_EQ(key.setValue("a", RegValue::fromString("b")), RegStatus::Ok);
        // The same type as before shows that the thing itself was moved, not its contents copied.
        EXPECT_EQ(fs::symlink_status(home / "registry-user.dat.corrupt").type(), before) << "kept aside";
        auto reopened = open();
        EXPECT_EQ(reopened->loadState(RegRoot::CurrentUser), RegLoadState::Loaded);
    }
}

// A store that would not be read back is never written: the old file stays.
TEST_F(StoreTest, StoreLargerThanTheCapIsNotWritten)
{
    auto store = open();
    RegKey key;
    ASSERT_EQ(store->createKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
    ASSERT_EQ(key.setValue("small", RegValue::fromString("kept")), RegStatus::Ok);
    // The file as it is with only the small value, to compare after the refused write.
    const std::vector<std::uint8_t> before = readBytes(store->filePath(RegRoot::CurrentUser));

    testing::internal::CaptureStderr();
    // These bytes fill the whole cap by themselves, so the encoded store must exceed it.
    EXPECT_EQ(key.setValue("huge", RegValue::fromBytes(std::vector<std::uint8_t>(RegStoreFile::kMaxFileBytes))),
              RegStatus::IoError);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exceed"), std::string::npos);
    EXPECT_EQ(readBytes(store->filePath(RegRoot::CurrentUser)), before);
    RegValue huge;
    EXPECT_EQ(key.getValue("huge", huge), RegStatus::Ok) << "kept in memory";

    // Without the large value the store fits again, so this deletion can be written.
    ASSERT_EQ(key.deleteValue("huge"), RegStatus::Ok);
    EXPECT_EQ(store->flush(), RegStatus::Ok);
    // The pointer from open() is dropped at the end of this statement, yet the key goes on working
    // on the next line.
    EXPECT_EQ(open()->openKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
    EXPECT_EQ(key.getString("small"), "kept");
}

// Every change is held back while a batch lives, however nested, and the
// batch's end writes them all at once.
TEST_F(StoreTest, ABatchWritesItsChangesOnceWhenTheLastOneEnds)
{
    auto store = open();
    const fs::path file = store->filePath(RegRoot::CurrentUser);
    RegKey key;
    {
        // Batches are tied to scope: changes are held back from here until the closing brace of
        // this block.
        RegistryStore::Batch outer(store);
        {
            RegistryStore::Batch inner(store);
            ASSERT_EQ(store->createKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
            ASSERT_EQ(key.setValue("one", RegValue::fromString("1")), RegStatus::Ok);
        }
        // The inner batch has ended, but the outer one still holds changes back, including those
        // made inside the inner one.
        ASSERT_EQ(key.setValue("two", RegValue::fromNumber(2)), RegStatus::Ok);
        EXPECT_FALSE(fs::exists(file)) << "written before the last batch ended";
        // Reads see the held-back changes, since these are already in memory.
        EXPECT_EQ(key.getString("one"), "1");
    }
    RegKey reread;
    // A second store sees only the file, so both values must have been written when the outer
    // batch ended.
    ASSERT_EQ(open()->openKey(RegRoot::CurrentUser, kSettings, reread), RegStatus::Ok);
    EXPECT_EQ(reread.getString("one"), "1");
    RegValue two;
    ASSERT_EQ(reread.getValue("two", two), RegStatus::Ok);
    EXPECT_EQ(two, RegValue::fromNumber(2));
}

// Opening a store of many values takes time linear in their number: with a
// check per value against all before it, this many would take minutes.
TEST_F(StoreTest, StoreOfManyValuesOpensAndFindsThemByName)
{
    constexpr std::size_t kCount = 400000;
    // Built as a tree and encoded in one go, because adding the values through the store would
    // write the file once for each.
    RegNode root;
    // Children are stored under their folded name, while `name` keeps the spelling to show.
    auto& software = root.children["software"];
    software = std::make_unique<RegNode>();
    software->name = "Software";
    auto& settings = software->children["draviktv"];
    settings = std::make_unique<RegNode>();
    settings->name = "DravikTV";
    for (std::size_t i = 0; i < kCount; ++i) {
        std::string name = "V" + std::to_string(i);
        // A value is given its name, the folded name used for lookup, and its data.
        ASSERT_TRUE(settings->addValue({name, RegName::fold(name), RegValue::fromString("x")}));
    }
    fs::create_directories(home);
    writeBytes(home / "registry-user.dat", RegStoreFile::encode(root));

    auto store = open();
    ASSERT_EQ(store->loadState(RegRoot::CurrentUser), RegLoadState::Loaded);
    RegKey key;
    ASSERT_EQ(store->openKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
    std::size_t count = 0;
    ASSERT_EQ(key.valueCount(count), RegStatus::Ok);
    EXPECT_EQ(count, kCount);

    // Deleting from the middle keeps the order and every later value findable.
    ASSERT_EQ(key.deleteValue("v1"), RegStatus::Ok);
    std::string name;
    RegValue value;
    // V0 stays at index 0, so with V1 gone index 1 holds V2.
    ASSERT_EQ(key.enumValue(1, name, value), RegStatus::Ok);
    EXPECT_EQ(name, "V2");
    // Finds the existing last value despite the other case and replaces it where it stands.
    ASSERT_EQ(key.setValue("v399999", RegValue::fromString("last")), RegStatus::Ok);
    // One deletion leaves kCount - 1 values, so the last index is kCount - 2, that is 399998.
    ASSERT_EQ(key.enumValue(kCount - 2, name, value), RegStatus::Ok);
    EXPECT_EQ(name, "V399999");
    EXPECT_EQ(key.getString("V399999"), "last");
    EXPECT_EQ(key.getString("v1"), std::nullopt);

    // Two values whose names differ only in case make the file damaged. (The
    // second one is given a false folded name so that it can be encoded.)
    ASSERT_TRUE(settings->addValue({"Twin", "twin", RegValue::fromString("1")}));
    ASSERT_TRUE(settings->addValue({"TWIN", "not folded", RegValue::fromString("2")}));
    std::string why;
    // Decoding compares the names themselves once folded, so "Twin" and "TWIN" clash even though
    // they were encoded under different folded names.
    EXPECT_EQ(RegStoreFile::decode(RegStoreFile::encode(root), why), nullptr);
    EXPECT_EQ(why, "duplicate value name");
}

TEST_F(StoreTest, LeftoverTemporaryFileDoesNotCorrupt)
{
    // Called only to leave a valid file in the folder; the bytes it returns are not needed.
    validStoreFile(home, RegRoot::LocalMachine);
    const fs::path temp = home / "registry-machine.dat.tmp";
    writeBytes(temp, {'D', 'R', 'V', 'K', 'R', 'E', 'G', '\n', 1, 0}); // a write cut short

    auto store = open();
    // Loading takes no notice of the temporary file.
    EXPECT_EQ(store->loadState(RegRoot::LocalMachine), RegLoadState::Loaded);
    RegKey key;
    ASSERT_EQ(store->openKey(RegRoot::LocalMachine, kSettings, key), RegStatus::Ok);
    EXPECT_EQ(key.getNumber("Volume"), 35u);
    ASSERT_EQ(key.setValue("Volume", RegValue::fromNumber(60)), RegStatus::Ok);
    // The write went through the temporary name and left nothing there, so the old remains are
    // gone as well.
    EXPECT_FALSE(fs::exists(temp));

    auto reopened = open();
    ASSERT_EQ(reopened->openKey(RegRoot::LocalMachine, kSettings, key), RegStatus::Ok);
    EXPECT_EQ(key.getNumber("Volume"), 60u);
    EXPECT_EQ(key.getString("HOST"), "example.invalid:33443");
}

// A writer killed at an arbitrary moment leaves either the previous or the
// next store, never a damaged one.
TEST_F(StoreTest, KilledWriterLeavesAConsistentStore)
{
    // The child sends one byte through the pipe after each finished round, which tells the parent
    // how far it has got.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const fs::path folder = home;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child gives up its copy of the read end, so if the parent dies its next write fails
        // instead of the loop running on for ever.
        close(pipeFds[0]);
        auto store = RegistryStore::create(folder);
        RegKey key;
        // The child leaves through _exit, so the forked copy does not run the test program's own
        // cleanup or report results.
        if (store->createKey(RegRoot::CurrentUser, kSettings, key) != RegStatus::Ok)
            _exit(1);
        for (std::uint32_t i = 1;; ++i) {
            // All 256 KiB hold the low byte of the round number, so a mixture of two rounds would
            // show up as unequal bytes.
            std::vector<std::uint8_t> blob(256 * 1024, static_cast<std::uint8_t>(i));
            if (key.setValue("Blob", RegValue::fromBytes(std::move(blob))) != RegStatus::Ok ||
                key.setValue("Counter", RegValue::fromNumber(i)) != RegStatus::Ok)
                _exit(2);
            if (write(pipeFds[1], "x", 1) != 1)
                _exit(3);
        }
    }
    // While the parent held the write end open, read() would wait for ever if the child stopped
    // early.
    close(pipeFds[1]);
    char progress[4];
    std::size_t got = 0;
    // Waits for four bytes, one per finished round; a single read may return fewer than asked for.
    while (got < sizeof progress) {
        ssize_t n = read(pipeFds[0], progress + got, sizeof progress - got);
        ASSERT_GT(n, 0) << "writer stopped early";
        got += static_cast<std::size_t>(n);
    }
    // Sent while the child is still looping, so it may strike before, during or after a write.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that nothing is still writing when the store is
    // opened.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Shows that the signal ended the child, not one of its own _exit calls.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = open();
    ASSERT_EQ(store->loadState(RegRoot::CurrentUser), RegLoadState::Loaded);
    RegKey key;
    ASSERT_EQ(store->openKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
    RegValue blob;
    ASSERT_EQ(key.getValue("Blob", blob), RegStatus::Ok);
    ASSERT_EQ(blob.data().size(), 256u * 1024);
    const std::uint8_t fill = blob.data()[0];
    // Every byte equal to the first means that the blob comes from a single round.
    EXPECT_EQ(std::count(blob.data().begin(), blob.data().end(), fill), static_cast<long>(blob.data().size()));
    std::optional<std::uint32_t> counter = key.getNumber("Counter");
    ASSERT_TRUE(counter.has_value());
    // The blob is written first, so the counter equals it or is one behind.
    const auto low = static_cast<std::uint8_t>(*counter);
    // A kill after blob 7 but before counter 7 leaves fill 7 and counter 6. The sum is cut back to
    // a byte, so counter 255 with fill 0 passes as well.
    EXPECT_TRUE(low == fill || static_cast<std::uint8_t>(low + 1) == fill) << *counter << " " << int(fill);
    // Four bytes arrived before the kill, so at least four rounds were saved in full.
    EXPECT_GE(*counter, 4u);
}

// Waits for notifications with a generous budget so a lost one fails instead of hanging.
class Received {
public:
    // Called on the notifying thread while the test reads on its own, so all access goes through
    // the lock.
    void add(std::optional<RegValue> value)
    {
        std::lock_guard lock(m_lock);
        m_values.push_back(std::move(value));
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        // The condition looks at the stored count, so values that arrived before the wait began
        // are not missed. Returns false after 30 seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_values.size() >= count; });
    }
    // Returns a copy, so the caller can compare it without holding the lock.
    std::vector<std::optional<RegValue>> values()
    {
        std::lock_guard lock(m_lock);
        return m_values;
    }
    std::vector<std::thread::id> threads()
    {
        std::lock_guard lock(m_lock);
        return m_threads;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::optional<RegValue>> m_values;
    std::vector<std::thread::id> m_threads;
};

TEST_F(StoreTest, WatchedValueChangesArriveOnAnotherThread)
{
    auto store = open();
    Received phone;
    Received other;
    // Watching a value whose key does not exist yet.
    RegistryStore::WatchId id = store->watchValue(RegRoot::LocalMachine, "System\\State", "Phone",
                                                  [&](const std::optional<RegValue>& v) { phone.add(v); });
    // 0 is not the id of any watch.
    ASSERT_NE(id, 0u);
    RegistryStore::WatchId otherId = store->watchValue(RegRoot::LocalMachine, "system\\state", "OTHER",
                                                       [&](const std::optional<RegValue>& v) { other.add(v); });

    RegKey state;
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "System\\State", state, RegKeyOption::Volatile), RegStatus::Ok);
    // The watch was set on "Phone"; names are matched without regard to case here too.
    ASSERT_EQ(state.setValue("PHONE", RegValue::fromNumber(1)), RegStatus::Ok);
    ASSERT_EQ(state.setValue("phone", RegValue::fromNumber(1)), RegStatus::Ok); // no change: no notification
    ASSERT_EQ(state.setValue("Unwatched", RegValue::fromNumber(9)), RegStatus::Ok);
    ASSERT_EQ(state.setValue("Phone", RegValue::fromString("1")), RegStatus::Ok); // type changed
    ASSERT_EQ(state.deleteValue("Phone"), RegStatus::Ok);
    ASSERT_EQ(state.setValue("Phone", RegValue::fromNumber(2)), RegStatus::Ok);
    // Deletes the parent of the watched key, and the watch still reports the value as gone.
    ASSERT_EQ(store->deleteKey(RegRoot::LocalMachine, "System"), RegStatus::Ok); // value goes with its key
    // The five are number 1, string "1", deletion, number 2 and deletion. The repeated 1 and the
    // unwatched value add nothing.
    ASSERT_TRUE(phone.waitFor(5));

    std::vector<std::optional<RegValue>> expected = {
        RegValue::fromNumber(1), RegValue::fromString("1"), std::nullopt, RegValue::fromNumber(2), std::nullopt,
    };
    EXPECT_EQ(phone.values(), expected);
    for (std::thread::id t : phone.threads())
        EXPECT_NE(t, std::this_thread::get_id());

    // After unwatch nothing more arrives: the other watch, notified later on
    // the same thread, proves the earlier one was not delivered.
    store->unwatch(id);
    // The key went with "System", so the old handle is of no use until the key is made again.
    ASSERT_EQ(store->createKey(RegRoot::LocalMachine, "System\\State", state, RegKeyOption::Volatile), RegStatus::Ok);
    ASSERT_EQ(state.setValue("Phone", RegValue::fromNumber(3)), RegStatus::Ok);
    ASSERT_EQ(state.setValue("Other", RegValue::fromNumber(4)), RegStatus::Ok);
    ASSERT_TRUE(other.waitFor(1));
    EXPECT_EQ(phone.values().size(), 5u);
    // The callback refers to `other`, a local that is destroyed before the store, so the watch
    // must end first.
    store->unwatch(otherId);
}

TEST_F(StoreTest, CallbacksMayUseTheStoreAndUnwatchThemselves)
{
    auto store = open();
    Received seen;
    RegistryStore::WatchId id = 0;
    // Captures `id` by reference, because it is assigned only once watchValue returns. No change
    // is made before that, so the callback cannot run too early.
    id = store->watchValue(RegRoot::CurrentUser, kSettings, "Volume", [&](const std::optional<RegValue>&) {
        RegKey key;
        store->openKey(RegRoot::CurrentUser, kSettings, key);
        // Uses the store from within the callback, which would deadlock if the store held its lock
        // while calling.
        std::optional<std::uint32_t> now = key.getNumber("Volume");
        // Ends the watch from its own callback, so unwatch must not wait for the running callback
        // to finish.
        store->unwatch(id);
        // Comes last, so once waitFor returns the watch is already gone and the change to 41
        // cannot be delivered.
        seen.add(now ? RegValue::fromNumber(*now) : RegValue());
    });
    RegKey key;
    ASSERT_EQ(store->createKey(RegRoot::CurrentUser, kSettings, key), RegStatus::Ok);
    ASSERT_EQ(key.setValue("Volume", RegValue::fromNumber(40)), RegStatus::Ok);
    ASSERT_TRUE(seen.waitFor(1));
    ASSERT_EQ(key.setValue("Volume", RegValue::fromNumber(41)), RegStatus::Ok);
    store.reset(); // joins the notifier: a second delivery would have happened by now
    // The key is closed as well, since a key goes on working without the caller's pointer to the
    // store.
    key.close();
    ASSERT_EQ(seen.values().size(), 1u);
    EXPECT_EQ(seen.values()[0], RegValue::fromNumber(40));
}

TEST_F(StoreTest, ConcurrentWritersLoseNothing)
{
    auto store = open();
    RegKey key;
    // Volatile, so the 800 changes test the locking without writing a file each time.
    ASSERT_EQ(store->createKey(RegRoot::CurrentUser, "Concurrent", key, RegKeyOption::Volatile), RegStatus::Ok);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // All four threads share one key handle. `t` is captured by value, since the loop changes
        // it while they run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                key.setValue("t" + std::to_string(t) + "-" + std::to_string(i), RegValue::fromNumber(i));
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::size_t count = 0;
    ASSERT_EQ(key.valueCount(count), RegStatus::Ok);
    // Four threads with 200 names each; thread and index are part of the name, so none overwrites
    // another.
    EXPECT_EQ(count, 800u);
}

TEST_F(StoreTest, SharedStoreFollowsTheAppFolder)
{
    auto first = RegistryStore::shared();
    EXPECT_EQ(first->folder(), home);
    // The store is made once and then shared, so a second call gives the same one.
    EXPECT_EQ(RegistryStore::shared(), first);
    env.set((base / "elsewhere").string());
    // A change of the environment alone does not move an existing shared store. Clearing it makes
    // the next call create one in the folder that is now current.
    RegistryStore::setShared(nullptr);
    EXPECT_EQ(RegistryStore::shared()->folder(), base / "elsewhere");
}

} // namespace
