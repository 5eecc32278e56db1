/*
 * Checks the SHA-1, keyed HMAC and device identifier functions of Utils against a temporary home
 * folder. The HMAC and identifier tests first write a key to the settings and then start the
 * services that read it, since both functions fail without a usable key. Those services and the
 * device profile are process-wide, so the fixture shuts them down after each test. The plain SHA-1
 * test needs no key and runs without the fixture.
 */
#include "tests/Framework/service/TempHomeFixture.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "platform/device/DeviceProfile.h"

#include <cstring>

namespace {

const std::string kKey(128, 'a'); // 64 bytes of 0xAA

class UtilsDigestTest : public TempHomeFixture {
protected:
    // Services go down in the reverse of the order startSettings brings them up, and the base
    // fixture's own part runs last.
    void TearDown() override
    {
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        Logging::cleanup();
        plat::DeviceProfile::uninstall();
        TempHomeFixture::TearDown();
    }
    void startSettings(const char* key)
    {
        // The key has to be in the settings before init() loads them. A null key writes nothing,
        // which gives the case of a missing setting.
        if (key)
            setString(PropertyManager::kSettingsKey, Utils::kHmacKeySetting, key);
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
    }
};

TEST(UtilsSha1Test, HexIsUpperCaseWithoutTerminator)
{
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    };
    for (const auto& c : cases) {
        char out[48];
        // The filler shows where writing stops: 40 digits, then out[40] must still hold '#'.
        // Callers that want a C string have to add the terminator themselves.
        std::memset(out, '#', sizeof out);
        ASSERT_TRUE(Utils::SHA1(c.text, out, true));
        EXPECT_EQ(std::string(out, 40), c.hex);
        EXPECT_EQ(out[40], '#'); // nothing written after the digits
    }

    char raw[21];
    raw[20] = '#';
    ASSERT_TRUE(Utils::SHA1("abc", raw, false));
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0xA9);
    EXPECT_EQ(static_cast<unsigned char>(raw[19]), 0x9D);
    EXPECT_EQ(raw[20], '#');

    char untouched[41] = "unchanged";
    // Empty text, null text and a null output are all refused, and on refusal the buffer keeps its
    // old content.
    EXPECT_FALSE(Utils::SHA1("", untouched, true));
    EXPECT_STREQ(untouched, "unchanged");
    EXPECT_FALSE(Utils::SHA1(nullptr, untouched, true));
    EXPECT_FALSE(Utils::SHA1("abc", nullptr, true));
}

TEST_F(UtilsDigestTest, HmacWithTheConfiguredKeyIsBase64OfTwentyBytes)
{
    startSettings(kKey.c_str());
    const std::string data = "phone=15555550100&device=VOGU100";
    // 20 bytes make six groups of three plus two left over, so Base64 needs 6 * 4 + 4 = 28
    // characters, the last one '='. The 29th place is for the terminator.
    char out[29];
    ASSERT_TRUE(Utils::HMAC_SHA1(data.data(), static_cast<int>(data.size()), out));
    const std::string text = out;
    EXPECT_EQ(text.size(), 28u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_NE(text[26], '=');
    EXPECT_EQ(Utils::HMAC_SHA1(data), text);
    // Keyed: the same data under another key signs differently.
    PropertyManager::setProperty(Utils::kHmacKeySetting, std::string(128, 'b'));
    EXPECT_NE(Utils::HMAC_SHA1(data), text);
}

TEST_F(UtilsDigestTest, HmacFailsWithoutAValidKey)
{
    const char* keys[] = {nullptr, "", "abc", "zz" /* padded below */};
    for (const char* key : keys) {
        SCOPED_TRACE(key ? key : "(none)");
        std::string value = key ? key : "";
        if (value == "zz")
            value = std::string(128, 'z'); // right length, not hex
        // TearDown runs once per test, not once per key, so the loop has to drop the loaded
        // settings itself before starting again with the next key.
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        startSettings(key ? value.c_str() : nullptr);
        // Unlike SHA1, a failed HMAC_SHA1 empties the buffer, so the old text must be gone.
        char out[29] = "previous";
        EXPECT_FALSE(Utils::HMAC_SHA1("data", 4, out));
        EXPECT_STREQ(out, "");
        EXPECT_EQ(Utils::HMAC_SHA1("data"), "");
        EXPECT_FALSE(Utils::generateDeviceUniqueID().has_value());
    }
}

TEST_F(UtilsDigestTest, DeviceIdIsStablePerInstallAndDiffersBetweenInstalls)
{
    startSettings(kKey.c_str());
    const auto first = Utils::generateDeviceUniqueID();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Utils::generateDeviceUniqueID(), first); // the secret was kept
    const auto secretFile = home / plat::DeviceProfile::kSecretFileName;
    ASSERT_TRUE(std::filesystem::exists(secretFile));
    // Masking with perms::all leaves the permission bits alone; they must be exactly read and
    // write for the owner.
    EXPECT_EQ(std::filesystem::status(secretFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::remove(secretFile); // another install
    EXPECT_NE(Utils::generateDeviceUniqueID(), first);

    // A profile can fix the secret, and with it the identifier.
    plat::DeviceProfile fixed;
    fixed.set(plat::DeviceProfile::kSecret, "00112233445566778899aabbccddeeff");
    plat::DeviceProfile::install(fixed);
    const auto a = Utils::generateDeviceUniqueID();
    EXPECT_EQ(Utils::generateDeviceUniqueID(), a);
    EXPECT_NE(a, first);
}

} // namespace
