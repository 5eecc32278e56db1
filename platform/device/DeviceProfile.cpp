/*
 * Keeps the device facts as a map from key to value and decides which profile is in force for the
 * process. current prefers an installed profile over the cached file, and installSecret builds on
 * it: the profile's secret first, then the stored file, then a newly made one. g_mutex guards the
 * shared state and is not recursive, so code that holds it must not call current, reload, install
 * or uninstall.
 */
#include "platform/device/DeviceProfile.h"

#include "platform/device/ProfileText.h"

#include "platform/core/AsciiText.h"
#include "platform/store/AppFolder.h"
#include "platform/store/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

namespace plat {

namespace {

// Largest install-secret file read; the secret is 64 hex digits.
constexpr std::size_t kMaxSecretFileBytes = 4096;

// The path is kept beside the profile so that current can tell when path() has come to name
// another file.
struct FileProfile {
    std::filesystem::path path;
    DeviceProfile profile; // the defaults when the file was missing or unreadable
};

std::mutex g_mutex; // guards g_installed, g_file and the creation of the secret file
// While set, this hides the profile file completely; uninstall brings the file back into force.
std::optional<DeviceProfile> g_installed;
std::optional<FileProfile> g_file; // the profile file as read at its first use

// Unlike ProfileText::trim this also drops "\n". The secret file ends with one, and the extra
// character would make the length odd and fromHex fail.
std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view hex)
{
    // Two digits make a byte, so an odd count such as "9f0" is refused, and an empty text does not
    // count as a secret.
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = AsciiText::hexValue(hex[i]);
        const int lo = AsciiText::hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The first digit is the high half: "9f" gives 9 * 16 + 15 = 159.
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string toHex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        // High half first, the order fromHex expects: 159 gives "9", then "f".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::string> readSecretFile(const std::filesystem::path& path)
{
    std::string text;
    std::string why;
    // Every failure looks the same to installSecret, which then goes on to make a new secret.
    if (BoundedFile::read(path, kMaxSecretFileBytes, text, why) != BoundedFile::Result::Ok)
        return std::nullopt;
    return text;
}

} // namespace

DeviceProfile DeviceProfile::parse(std::string_view text)
{
    DeviceProfile profile;
    // Lenient: lines without '=' or without a key are passed over.
    for (const auto& entry : ProfileText::entries(text)) {
        // set overwrites, so the last line wins when a key is repeated.
        if (!entry.malformed && !entry.key.empty())
            profile.set(entry.key, std::string(entry.value));
    }
    return profile;
}

std::optional<DeviceProfile> DeviceProfile::load(const std::filesystem::path& path)
{
    bool ok = false;
    std::string why;
    std::optional<std::string> text = ProfileText::read(path, ok, why);
    if (!text) {
        // A missing file leaves ok true and is passed over silently; only a file that is there but
        // cannot be used is reported.
        if (!ok)
            std::fprintf(stderr, "device: %s ignored: %s\n", path.c_str(), why.c_str());
        return std::nullopt;
    }
    return parse(*text);
}

std::string DeviceProfile::toText() const
{
    // Lines come out sorted by key, as the map holds them; comment lines and the order of a parsed
    // file are not kept.
    std::string out;
    for (const auto& [key, value] : m_values)
        out += key + " = " + value + "\n";
    return out;
}

bool DeviceProfile::save(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toText();
    // Flushing before the test makes buffered text reach the file first, so a failed write shows
    // in the result, as does a failed open.
    return static_cast<bool>(out.flush());
}

std::string DeviceProfile::get(std::string_view key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

bool DeviceProfile::has(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void DeviceProfile::set(std::string_view key, std::string value)
{
    // The map's transparent comparison searches with the view itself; a key string is built only
    // for a new entry.
    auto it = m_values.find(key);
    if (it != m_values.end())
        it->second = std::move(value);
    else
        m_values.emplace(std::string(key), std::move(value));
}

// The test is for presence, not content: a line "oem =" gives an empty name, not the default.
std::string DeviceProfile::oemName() const { return has(kOem) ? get(kOem) : std::string(kDefaultOem); }

std::string DeviceProfile::model() const { return has(kModel) ? get(kModel) : oemName(); }

std::filesystem::path DeviceProfile::path()
{
    // A variable that is set but empty counts as not set.
    if (const char* named = std::getenv(kPathVariable); named && *named)
        return named;
    std::filesystem::path folder = AppFolder::path();
    // Without an application folder the path stays empty, which current takes as having no file.
    return folder.empty() ? folder : folder / kFileName;
}

DeviceProfile DeviceProfile::current()
{
    const std::filesystem::path file = path();
    std::lock_guard lock(g_mutex);
    if (g_installed)
        return *g_installed;
    // One file is remembered at a time. A failed load is remembered too, as the defaults, so its
    // message is not repeated at each call.
    if (!g_file || g_file->path != file) {
        std::optional<DeviceProfile> loaded = file.empty() ? std::nullopt : load(file);
        g_file = FileProfile{file, loaded ? std::move(*loaded) : DeviceProfile{}};
    }
    return g_file->profile;
}

void DeviceProfile::reload()
{
    std::lock_guard lock(g_mutex);
    // An installed profile is untouched and still takes precedence.
    g_file.reset();
}

void DeviceProfile::install(DeviceProfile profile)
{
    std::lock_guard lock(g_mutex);
    g_installed = std::move(profile);
}

void DeviceProfile::uninstall()
{
    std::lock_guard lock(g_mutex);
    g_installed.reset();
}

std::optional<std::vector<std::uint8_t>> DeviceProfile::installSecret()
{
    // current locks g_mutex itself, so this must finish before the lock below is taken. A secret
    // from the profile may have any length of whole bytes; only the stored one must be
    // kSecretBytes long.
    if (auto fixed = fromHex(current().get(kSecret)))
        return fixed;

    // Held from the read to the write, so that two threads cannot each make a secret: the second
    // finds the file of the first.
    std::lock_guard lock(g_mutex);
    std::error_code error;
    if (!AppFolder::ensure(error))
        return std::nullopt;
    const std::filesystem::path file = AppFolder::path() / kSecretFileName;
    if (auto text = readSecretFile(file)) {
        // The file must decode to exactly 32 bytes, that is 64 digits; any other content is
        // replaced below.
        if (auto stored = fromHex(trim(*text)); stored && stored->size() == kSecretBytes)
            return stored;
    }

    std::vector<std::uint8_t> secret(kSecretBytes);
    std::random_device source;
    for (auto& b : secret)
        b = static_cast<std::uint8_t>(source());
    const std::string text = toHex(secret) + "\n";
    // Owner-only, and never written through a link planted at its name, nor
    // into a FIFO or device put there (non-blocking open, then checked).
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    // The file is emptied here and not by an open flag, so that nothing is truncated before it is
    // known to be a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    ::fchmod(fd, 0600);
    // A short write counts as a failure, so the new secret is returned only when its whole text
    // was accepted.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written)
        return std::nullopt;
    return secret;
}

} // namespace plat
