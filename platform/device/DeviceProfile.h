#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Facts about the phone that the system information would give: its OEM name
// and model, and the secret behind the device-unique identifier. (The line's
// serial number, carrier and phone number are the telephony profile's.)
//
// File form: UTF-8 lines "key = value"; blanks around both are dropped; "#"
// starts a comment line; other keys are kept as they are.
//   oem = VOGU100       the OEM information text (the device name)
//   model = VOGU100     defaults to the OEM name
//   secret = 9f...      hexadecimal install secret (tests fix the identifier)
// The file is "device.profile" in the application folder, or the file named
// by $DRAVIKTV_DEVICE_PROFILE. Without one, kDefaultOem is the device.
class DeviceProfile {
public:
    static constexpr std::string_view kFileName = "device.profile";
    static constexpr std::string_view kSecretFileName = "device.secret";
    static constexpr const char* kPathVariable = "DRAVIKTV_DEVICE_PROFILE";
    static constexpr std::string_view kDefaultOem = "DRAVIK-PHONE1";
    static constexpr std::size_t kSecretBytes = 32;

    static constexpr std::string_view kOem = "oem";
    static constexpr std::string_view kModel = "model";
    static constexpr std::string_view kSecret = "secret";

    DeviceProfile() = default;

    // Lines without "=" or with an empty key are skipped.
    static DeviceProfile parse(std::string_view text);
    // None when the file is missing, unreadable, not a regular file or over
    // ProfileText::kMaxFileBytes (the last three reported on stderr).
    static std::optional<DeviceProfile> load(const std::filesystem::path& path);
    bool save(const std::filesystem::path& path) const;
    std::string toText() const;

    // "" for a key that is not set.
    std::string get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string value);

    std::string oemName() const;
    std::string model() const;

    // The profile in force: the installed one, else the file, else the
    // defaults. The file is read at the first call and kept; it is read
    // again only when path() names another file, or after reload(). Any
    // thread.
    static DeviceProfile current();
    // Forgets the file read by current(), so that its next call reads it.
    static void reload();
    static void install(DeviceProfile profile);
    static void uninstall();
    static std::filesystem::path path();

    // The install's secret: the profile's "secret" when it is valid hex, else
    // the secret file in the application folder, made owner-only from the
    // system's random source on first use. None when neither can be had.
    static std::optional<std::vector<std::uint8_t>> installSecret();

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace plat
