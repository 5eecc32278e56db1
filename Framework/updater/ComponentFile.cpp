/*
 * Splits a library's file name into a registry name and three version numbers. parse finds the
 * separators first, cuts the numbers from the front of the version, and checks the joined name
 * last.
 */
#include "Framework/updater/ComponentFile.h"

#include <charconv>
#include <limits>

namespace {

bool alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A whole unsigned decimal number of 32 bits.
std::optional<std::uint32_t> number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    // from_chars takes no sign and reports overflow, so 4294967296 fails; the end check refuses
    // trailing characters, as in 20a.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

bool ComponentFile::isValidComponentName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!alnum(c))
            return false;
    return true;
}

std::optional<ComponentFile> ComponentFile::parse(std::string_view fileName)
{
    const auto marker = fileName.find("_v_");
    const auto firstUnderscore = fileName.find('_');
    const auto dot = fileName.rfind('.');
    // Keeps the length below from wrapping when the last dot comes too early. In
    // Screens_v_1_5_20.dll the marker is at 7 and the dot at 16, which leaves 1_5_20.
    if (marker == std::string_view::npos || dot == std::string_view::npos || dot < marker + 3)
        return std::nullopt;
    std::string_view version = fileName.substr(marker + 3, dot - (marker + 3));
    std::uint32_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The last part takes all that is left, so a fourth number, as in 1_5_20_3, makes number()
        // fail on 20_3.
        const auto cut = i < 2 ? version.find('_') : version.size();
        if (cut == std::string_view::npos)
            return std::nullopt;
        auto value = number(version.substr(0, cut));
        if (!value)
            return std::nullopt;
        parts[i] = *value;
        version.remove_prefix(i < 2 ? cut + 1 : cut);
    }
    ComponentFile file;
    file.component = std::string(fileName.substr(0, firstUnderscore)) + std::string(fileName.substr(dot + 1));
    if (!isValidComponentName(file.component))
        return std::nullopt;
    file.major = parts[0];
    file.minor = parts[1];
    file.build = parts[2];
    return file;
}
