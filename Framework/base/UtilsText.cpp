/*
 * Text helpers: UTF-8 and wide strings are converted by way of char32_t code points, names are
 * made unique by a counter, and entities and URL queries are stripped from text.
 */
#include "Framework/base/Utils.h"

#include "platform/gfx/Utf8.h"

std::wstring Utils::Char2WChar(std::string_view utf8)
{
    const std::u32string code = plat::decodeUtf8(utf8);
    std::wstring out;
    out.reserve(code.size());
    for (char32_t c : code)
        out.push_back(static_cast<wchar_t>(c)); // wchar_t holds every code point here
    return out;
}

std::string Utils::WChar2Char(std::wstring_view wide)
{
    std::u32string code;
    code.reserve(wide.size());
    for (wchar_t c : wide)
        code.push_back(static_cast<char32_t>(c));
    return plat::encodeUtf8(code);
}

// Null becomes an empty string here, because building a wstring_view from a null pointer would
// read through it.
std::string Utils::WChar2String(const wchar_t* wide) { return wide ? WChar2Char(wide) : std::string(); }

std::string Utils::uniqueName(const std::string& name) { return name + std::to_string(uniqueId++); }

void Utils::decodeEncodedString(std::string& text)
{
    // Every replacement is shorter than its entity, so the loop below must end. With "&amp;"
    // first, "&amp;lt;" becomes "&lt;" and then "<".
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"},
    };
    for (const auto& [entity, replacement] : kEntities) {
        // From the start again after each replacement, so "&amp;amp;" ends as "&".
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity))
            text.replace(at, entity.size(), replacement);
    }
}

// Without a '?' find gives npos, and substr keeps the whole address.
std::string Utils::truncateUrl(const std::string& url) { return url.substr(0, url.find('?')); }
