#include "Framework/guide/GuideCacheFile.h"

#include "Framework/base/Utils.h"

#include <charconv>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

bool GuideCacheFile::cacheFolder(fs::path& out)
{
    fs::path app;
    if (!Utils::getAppPath(app))
        return false;
    out = app / "cache";
    return true;
}

bool GuideCacheFile::write(const fs::path& file, std::string_view bytes, bool replace)
{
    std::error_code error;
    if (!Utils::createPath(file.parent_path()))
        return false;
    if (!replace && fs::exists(fs::symlink_status(file, error)))
        return false;
    fs::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<std::string> GuideCacheFile::read(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() != static_cast<std::streamsize>(text.size()))
        return std::nullopt;
    return text;
}

std::vector<std::string> GuideCacheFile::lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find('\n', from);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(from));
            return out;
        }
        out.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

int GuideCacheFile::number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    int value = 0;
    const char* first = text.data() + i;
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

std::string GuideCacheFile::oneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

bool GuideCacheFile::removeContents(const fs::path& folder)
{
    std::error_code error;
    bool found = false;
    std::vector<fs::path> items;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        items.push_back(it->path());
    for (const fs::path& item : items) {
        found = true;
        const fs::file_status status = fs::symlink_status(item, error);
        // A link is removed itself; what it points at is never touched.
        if (fs::is_directory(status)) {
            removeContents(item);
            fs::remove(item, error);
        } else {
            fs::remove(item, error);
        }
    }
    return found;
}
