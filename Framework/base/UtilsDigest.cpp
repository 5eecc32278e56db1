/*
 * Computes SHA-1 digests and HMAC-SHA1 signatures and writes them as raw bytes, hexadecimal or
 * Base64. The signing key is fetched and parsed on each call, not kept here. The buffer form of
 * HMAC_SHA1 checks its arguments and passes them to the string_view form, whose empty result means
 * that it could not sign.
 */
#include "Framework/base/Base64.h"
#include "Framework/base/HmacSha1.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Sha1.h"
#include "Framework/base/Utils.h"

#include "platform/device/DeviceProfile.h"

#include <cstring>

namespace {

std::optional<HmacKey> configuredKey() { return parseHmacKeyHex(PropertyManager::getProperty(Utils::kHmacKeySetting)); }

} // namespace

bool Utils::SHA1(const char* text, char* out, bool hex)
{
    if (text == nullptr || out == nullptr || *text == '\0')
        return false;
    const Sha1Digest digest = sha1Digest(text, std::strlen(text));
    if (!hex) {
        std::memcpy(out, digest.data(), digest.size());
        return true;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // High half first: the byte 0xA7 becomes 'A' and then '7'.
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return true;
}

bool Utils::HMAC_SHA1(const char* data, int length, char* out)
{
    if (out == nullptr)
        return false;
    out[0] = '\0';
    // Null data with a length of 0 passes and is signed as an empty message.
    if (length < 0 || (data == nullptr && length > 0))
        return false;
    const std::string text = HMAC_SHA1(std::string_view(data ? data : "", static_cast<std::size_t>(length)));
    if (text.empty())
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

std::string Utils::HMAC_SHA1(std::string_view data)
{
    const std::optional<HmacKey> key = configuredKey();
    if (!key)
        return {};
    const Sha1Digest mac = hmacSha1(key->data(), key->size(), data.data(), data.size());
    // The leading :: selects the free function; without it the name would find the member of the
    // same name.
    return ::base64Encode(mac.data(), mac.size());
}

std::string Utils::base64Encode(const void* bytes, int length)
{
    if (length <= 0 || bytes == nullptr)
        return {};
    return ::base64Encode(bytes, static_cast<std::size_t>(length));
}

std::optional<Sha1Digest> Utils::generateDeviceUniqueID()
{
    const std::optional<HmacKey> key = configuredKey();
    if (!key)
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> secret = plat::DeviceProfile::installSecret();
    if (!secret)
        return std::nullopt;
    // The install's secret is the HMAC key here and the signing key only supplies the message, the
    // reverse of HMAC_SHA1. Exchanging the two would change the identifier.
    return hmacSha1(secret->data(), secret->size(), key->data(), kDeviceIdAppDataBytes);
}
