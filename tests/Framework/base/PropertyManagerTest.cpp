/*
 * Tests the settings table against a registry store kept in a temporary home folder. A typical
 * test writes values under the settings or override key, runs the start-up sequence, then reads
 * the table back through PropertyManager. Later tests simulate a new run by cleaning up and
 * calling restart(), or alter the store's file on disk in between. PropertyManager, PhoneManager
 * and Logging hold state outside the fixture, so they are cleaned up around each test.
 */
#include "tests/Framework/service/TempHomeFixture.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegStoreFile.h"

#include <fstream>
#include <iterator>

namespace {

constexpr const char* kSettings = "Software\\DravikTV";
constexpr const char* kOverride = "Software\\DravikTV\\override";
constexpr const char* kPhone = "15555550100";
// The flag on an entry that comes from the built-in defaults. Elsewhere in these tests 2 marks an
// override, 1 a stored or newly set value, and 0 the phone number.
constexpr std::int32_t kDefault = PropertyEntry::kDefault;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// vector, so callers that need content must check for it.
std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// caller reopens the store.
void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PropertyManagerTest : public TempHomeFixture {
protected:
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        // Start from nothing, since a table or phone number left by an earlier test would change
        // what init() returns and finds.
        PropertyManager::cleanup();
        PhoneManager::cleanup();
    }
    void TearDown() override
    {
        // The managers go first, while the base fixture's surroundings still exist.
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        Logging::cleanup();
        TempHomeFixture::TearDown();
    }
    // One start-up: the phone, then the settings.
    bool start()
    {
        // Has to come first: PropertyManager::init() takes VUID from the phone number, and raises
        // an alert when there is none.
        PhoneManager::init();
        return PropertyManager::init();
    }
};

struct Combination {
    const char* label;
    const char* name;
    std::optional<std::string> stored;   // under the settings key
    std::optional<std::string> override; // under the override key
    // Value and flags together; nullopt means that the name must have no entry at all.
    std::optional<PropertyEntry> expected;
    const char* overrideName = nullptr; // the name the override is stored under, when not `name`
};

TEST_F(PropertyManagerTest, DefaultsStoredValuesAndOverridesCombine)
{
    const std::string host(PropertyManager::kDefaultHost);
    // The rows show the order of precedence. HOST has a default, so a stored "a.example:80" is
    // passed over and only an override changes it. FTR has none, so its stored "1" counts and its
    // override "0" does not. VUID comes from the phone whatever the store says.
    const std::vector<Combination> cases = {
        {"default host", "HOST", {}, {}, PropertyEntry{host, kDefault}},
        {"stored host is ignored", "HOST", "a.example:80", {}, PropertyEntry{host, kDefault}},
        {"override replaces the default", "HOST", {}, "b.example:8080", PropertyEntry{"b.example:8080", 2}},
        {"override wins over stored", "HOST", "a.example:80", "b.example:8080", PropertyEntry{"b.example:8080", 2}},
        {"override of an empty default", "DEBUG", {}, "kivotalk", PropertyEntry{"kivotalk", 2}},
        {"other defaults", "RELEASEID", {}, {}, PropertyEntry{"winmo-dt1.5-01005", kDefault}},
        {"stored value without default", "FTR", "1", {}, PropertyEntry{"1", 1}},
        {"override without default is ignored", "FTR", {}, "1", std::nullopt},
        {"override never replaces a stored value", "FTR", "1", "0", PropertyEntry{"1", 1}},
        {"phone number", "VUID", {}, {}, PropertyEntry{kPhone, 0}},
        {"phone number beats stored and override", "VUID", "999", "888", PropertyEntry{kPhone, 0}},
        {"signing key has no default", "HMACKEY", {}, {}, std::nullopt},
        {"customer care default", "CustomerCarePhone", {}, {}, PropertyEntry{"1-800-555-0199", kDefault}},
        {"override names are case-sensitive", "HOST", {}, "lower.example:1", PropertyEntry{host, kDefault}, "host"},
    };
    int n = 0;
    for (const Combination& c : cases) {
        SCOPED_TRACE(c.label);
        // A store in its own subfolder for each row, "0", "1" and so on, so values written for one
        // row cannot reach the next.
        plat::RegistryStore::setShared(plat::RegistryStore::create(home / std::to_string(n++)));
        // Both keys must be filled before start(), which is when they are read.
        if (c.stored)
            setString(kSettings, c.name, *c.stored);
        if (c.override)
            setString(kOverride, c.overrideName ? c.overrideName : c.name, *c.override);
        ASSERT_TRUE(start());
        EXPECT_EQ(PropertyManager::getEntry(c.name), c.expected);
        // getProperty() cannot tell a missing entry from an empty one, as both give "", which is
        // why the entry is compared as well.
        EXPECT_EQ(PropertyManager::getProperty(c.name), c.expected ? c.expected->value : "");
        if (c.overrideName) {
            // An override under an unknown spelling must not create an entry of its own either.
            EXPECT_FALSE(PropertyManager::getEntry(c.overrideName));
        }
        // Needed in each round, because init() returns false while a table already exists.
        PropertyManager::cleanup();
        PhoneManager::cleanup();
    }
}

TEST_F(PropertyManagerTest, OnlyStringValuesAreTakenAndCutAtATerminator)
{
    // The length 6 keeps the zero and "junk" in the stored string. Reading it back must stop at
    // the zero and give "1".
    setString(kSettings, "Session", std::string("1\0junk", 6));
    plat::RegKey key;
    ASSERT_EQ(store()->openKey(plat::RegRoot::LocalMachine, kSettings, key), plat::RegStatus::Ok);
    // A numeric value is skipped, not turned into the text "50".
    ASSERT_EQ(key.setValue("Volume", plat::RegValue::fromNumber(50)), plat::RegStatus::Ok);
    ASSERT_TRUE(start());
    EXPECT_EQ(PropertyManager::getProperty("Session"), "1");
    EXPECT_FALSE(PropertyManager::getEntry("Volume"));
}

TEST_F(PropertyManagerTest, SetPropertyWritesAStringAndKeepsFlags)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(PropertyManager::setProperty("Session", "1"));
    // A name that was not in the table gets flag 1, the same as one read from the store.
    EXPECT_EQ(PropertyManager::getEntry("Session"), (PropertyEntry{"1", 1}));
    EXPECT_EQ(storedValue(kSettings, "Session"), plat::RegValue::fromString("1"));

    EXPECT_TRUE(PropertyManager::setProperty("HOST", "c.example:1"));
    // The value changes but the default flag stays, and it is this kind of entry whose stored
    // value is passed over at the next start.
    EXPECT_EQ(PropertyManager::getEntry("HOST"), (PropertyEntry{"c.example:1", kDefault}));

    // Next run: the stored HOST is ignored, Session is read back.
    PropertyManager::cleanup();
    restart();
    ASSERT_TRUE(PropertyManager::init());
    EXPECT_EQ(PropertyManager::getProperty("HOST"), PropertyManager::kDefaultHost);
    EXPECT_EQ(PropertyManager::getProperty("Session"), "1");
}

TEST_F(PropertyManagerTest, LongAndNonAsciiValuesSurviveARestart)
{
    // Long enough to show that a value is not cut to a small fixed buffer on its way to the file
    // and back.
    const std::string longValue(5000, 'x');
    const std::string hexKey(128, 'a');
    // Mixes multi-byte characters with quotes and markup signs, which a text format would have to
    // escape. The name used below has accented letters too.
    const std::string text = "Grüße, ĳ — 日本語 🎬 \"quoted\" & <b>";
    ASSERT_TRUE(start());
    ASSERT_TRUE(PropertyManager::setProperty("LineupId", longValue));
    ASSERT_TRUE(PropertyManager::setProperty("HMACKEY", hexKey));
    ASSERT_TRUE(PropertyManager::setProperty("Título ñ", text));
    PropertyManager::cleanup();

    restart();
    ASSERT_TRUE(PropertyManager::init());
    EXPECT_EQ(PropertyManager::getProperty("LineupId"), longValue);
    EXPECT_EQ(PropertyManager::getProperty("HMACKEY"), hexKey);
    EXPECT_EQ(PropertyManager::getProperty("Título ñ"), text);
}

TEST_F(PropertyManagerTest, UnknownNamesGiveEmptyAndCreateNothing)
{
    EXPECT_EQ(PropertyManager::getProperty("HOST"), ""); // no table yet
    // Without a table the call fails before anything is written, as the lookup in the store
    // confirms.
    EXPECT_FALSE(PropertyManager::setProperty("Session", "1"));
    EXPECT_FALSE(storedValue(kSettings, "Session"));

    ASSERT_TRUE(start());
    // A second init() without a cleanup is refused, and the existing table goes on working.
    EXPECT_FALSE(PropertyManager::init());
    EXPECT_EQ(PropertyManager::getProperty("NoSuchSetting"), "");
    EXPECT_FALSE(PropertyManager::getEntry("NoSuchSetting"));
    EXPECT_FALSE(storedValue(kSettings, "NoSuchSetting"));

    PropertyManager::cleanup();
    // Even the phone number is gone after cleanup, although PhoneManager is still up.
    EXPECT_EQ(PropertyManager::getProperty("VUID"), "");
}

TEST_F(PropertyManagerTest, MissingPhoneNumberAlertsAndQueuesExit)
{
    // Three ways to have no number: it is empty, reading the address fails, or PhoneManager was
    // never started. All must end in the same alert.
    struct Case {
        const char* label;
        bool phoneManager;
        std::string number;
        bool addressFails;
    };
    const std::vector<Case> cases = {
        {"empty address", true, "", false},
        {"address cannot be read", true, kPhone, true},
        {"no phone manager", false, kPhone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Messages recorded in the previous round would spoil the count of Destroy below.
        received.clear();
        // The alert leaves a usage record, which this test reads back, so logging has to be
        // running first.
        ASSERT_TRUE(Logging::init());
        plat::TelephonyProfile profile;
        profile.phoneNumber = c.number;
        if (c.addressFails)
            profile.failing.insert(plat::TelephonyStep::AddressCaps);
        // Set before PhoneManager::init(), so that start-up meets the faulty profile.
        plat::Telephony::instance().configure(profile);
        if (c.phoneManager) {
            ASSERT_TRUE(PhoneManager::init());
        }

        plat::ScriptedMessageBoxAnswerer answerer;
        // Still succeeds: the missing number costs only VUID, and the defaults are loaded as
        // usual.
        ASSERT_TRUE(PropertyManager::init());
        ASSERT_EQ(answerer.records().size(), 1u);
        const auto& box = answerer.records()[0];
        EXPECT_EQ(box.text,
                  "Authentication failed because your phone number could not be determined.  Select OK to exit.");
        EXPECT_EQ(box.title, "");
        EXPECT_EQ(box.icon, plat::MessageBoxIcon::Error);
        EXPECT_FALSE(PropertyManager::getEntry("VUID"));
        EXPECT_EQ(PropertyManager::getProperty("HOST"), PropertyManager::kDefaultHost);

        // The exit is a queued message and shows up only once the pump has run.
        pump->runUntilIdle();
        EXPECT_EQ(countOf(plat::msg::Destroy), 1);
        auto alert = Logging::getLogInfo(0);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->name, "app.alert");

        PropertyManager::cleanup();
        PhoneManager::cleanup();
        Logging::cleanup();
    }
}

// The counterpart to the previous test: with a number there is neither a box nor a queued exit.
TEST_F(PropertyManagerTest, PhoneNumberGivesNoAlert)
{
    plat::ScriptedMessageBoxAnswerer answerer;
    ASSERT_TRUE(start());
    pump->runUntilIdle();
    EXPECT_TRUE(answerer.records().empty());
    EXPECT_EQ(countOf(plat::msg::Destroy), 0);
}

TEST_F(PropertyManagerTest, DamagedSettingsFileIsTreatedAsEmptyAndKeptUntilAWriteSucceeds)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(PropertyManager::setProperty("Session", "1"));
    PropertyManager::cleanup();
    const auto file = store()->filePath(plat::RegRoot::LocalMachine);
    // Taken while the file is intact; the truncated sample below is the first half of these bytes.
    const std::vector<char> good = fileBytes(file);
    ASSERT_FALSE(good.empty());

    // The second sample is readable text naming real settings, and none of it may be picked up.
    // The third has no bytes, and counts as corrupt rather than as a new store.
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"truncated", std::string(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"not ours", "Session=1\nHOST=evil.example:1\n"},
        {"empty", ""},
    };
    for (const auto& [label, bytes] : damages) {
        SCOPED_TRACE(label);
        writeFile(file, bytes);
        // Makes the store read the file again; otherwise the damage on disk would go unnoticed.
        restart();
        ASSERT_TRUE(PropertyManager::init());
        EXPECT_EQ(PropertyManager::getProperty("Session"), "");
        EXPECT_EQ(PropertyManager::getProperty("HOST"), PropertyManager::kDefaultHost);
        EXPECT_EQ(store()->loadState(plat::RegRoot::LocalMachine), plat::RegLoadState::Corrupt);
        PropertyManager::cleanup();
        // Reading, and a second start, leave the damaged file as it was.
        restart();
        ASSERT_TRUE(PropertyManager::init());
        const std::vector<char> after = fileBytes(file);
        // Merely starting and reading must not write, so the damaged bytes can still be examined
        // or rescued.
        EXPECT_EQ(std::string(after.begin(), after.end()), bytes);
        PropertyManager::cleanup();
    }

    // A successful write replaces it with a good store.
    ASSERT_TRUE(PropertyManager::init());
    ASSERT_TRUE(PropertyManager::setProperty("FTR", "0"));
    PropertyManager::cleanup();
    restart();
    ASSERT_TRUE(PropertyManager::init());
    EXPECT_EQ(PropertyManager::getProperty("FTR"), "0");
}

TEST_F(PropertyManagerTest, KilledWriteNeverCorruptsTheStore)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(PropertyManager::setProperty("Session", "1"));
    ASSERT_TRUE(PropertyManager::setProperty("Volume", "40"));
    PropertyManager::cleanup();
    const auto file = store()->filePath(plat::RegRoot::LocalMachine);
    const std::vector<char> good = fileBytes(file);

    // A write cut short leaves its temporary file: half a store, or garbage.
    auto tmp = file;
    // Appended to the full file name, extension included, to match the name of the store's
    // temporary file.
    tmp += ".tmp";
    // The first needs a good file of at least ten bytes. The second is given its length because it
    // contains a zero.
    for (const std::string& partial : {std::string(good.begin(), good.begin() + 10), std::string("\xff\x00\x13", 3)}) {
        writeFile(tmp, partial);
        restart();
        ASSERT_TRUE(PropertyManager::init());
        // Loading reads the real file and pays no attention to the leftover beside it.
        EXPECT_EQ(PropertyManager::getProperty("Session"), "1");
        EXPECT_EQ(PropertyManager::getProperty("Volume"), "40");
        // The leftover must not block the next save either, which needs the same temporary name.
        EXPECT_TRUE(PropertyManager::setProperty("Volume", "41"));
        PropertyManager::cleanup();
        restart();
        ASSERT_TRUE(PropertyManager::init());
        EXPECT_EQ(PropertyManager::getProperty("Volume"), "41");
        // Puts 40 back, so the second round starts from the values the checks expect.
        ASSERT_TRUE(PropertyManager::setProperty("Volume", "40"));
        PropertyManager::cleanup();
    }
}

TEST_F(PropertyManagerTest, FailedWriteKeepsTheValueForTheRun)
{
    // An empty path gives a store with no file behind it, so every save fails.
    plat::RegistryStore::setShared(plat::RegistryStore::create({})); // cannot save
    ASSERT_TRUE(start());
    // False reports the failed save only. The table has taken the value, and it lasts until
    // cleanup.
    EXPECT_FALSE(PropertyManager::setProperty("Session", "1"));
    EXPECT_EQ(PropertyManager::getProperty("Session"), "1");
}

} // namespace
