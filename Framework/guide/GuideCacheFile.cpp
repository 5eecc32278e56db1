/*
 * Reads, writes and removes the files of the cache folder while keeping a running total of what
 * they occupy, so that a write that would pass the bound is refused. The total is measured by
 * walking the folder on first use, then adjusted by each store and removal; anything that changes
 * the folder another way must call forgetUsage(). New content goes to a temporary file that is
 * renamed over the old one. The text helpers split, parse and flatten the line-based records kept
 * in these files.
 */
#include "Framework/guide/GuideCacheFile.h"

#include "Debug/Debug.h"
#include "Framework/base/Utils.h"

#include <algorithm>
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

namespace {

// The measured cache folder and what its files count for. UI thread only.
struct Usage {
    fs::path folder;
    // Empty means not measured yet, or forgotten; the next usageOf() fills it.
    std::optional<std::uintmax_t> bytes;
    bool refusalLogged = false;
};

Usage& usageState()
{
    static Usage usage;
    return usage;
}

// Rounds up to whole blocks and charges at least one, so that many tiny files cannot slip under
// the bound: 0 bytes and 1 byte cost one block, and one byte more than a block costs two.
std::uintmax_t counted(std::uintmax_t size)
{
    const std::uintmax_t blocks = std::max<std::uintmax_t>(1, (size + GuideCacheFile::kBlockBytes - 1) /
                                                                  GuideCacheFile::kBlockBytes);
    return blocks * GuideCacheFile::kBlockBytes;
}

// What an existing regular file counts for; 0 for none.
std::uintmax_t countedFile(const fs::path& file)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link is not a regular file here and counts for
    // nothing.
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::is_regular_file(status))
        return 0;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : counted(size);
}

// Links are not followed; the walk stops once the bound is passed, so a
// huge folder left by an earlier run costs no more than a full cache.
std::uintmax_t measure(const fs::path& folder)
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        total += countedFile(it->path());
        if (total > GuideCacheFile::kMaxCacheBytes)
            break;
    }
    return total;
}

bool isUnder(const fs::path& file, const fs::path& folder)
{
    // Compares path components rather than characters, so a folder "cache2" is not taken to lie
    // under "cache". The folder itself counts as under itself.
    return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
}

// The usage of the cache folder holding `file`, measured on first use; none
// for a file outside the cache.
Usage* usageOf(const fs::path& file)
{
    fs::path cache;
    if (!GuideCacheFile::cacheFolder(cache) || !isUnder(file, cache))
        return nullptr;
    Usage& u = usageState();
    std::error_code error;
    // Measured again when the folder went away under us (removed by hand).
    if (!u.bytes || u.folder != cache || !fs::exists(cache, error)) {
        u.folder = cache;
        u.bytes = measure(cache);
        u.refusalLogged = false;
    }
    return &u;
}

} // namespace

std::uintmax_t GuideCacheFile::usage()
{
    fs::path cache;
    if (!cacheFolder(cache))
        return 0;
    // The name is arbitrary and the file need not exist; it only has to lie inside the cache for
    // usageOf() to accept it.
    const Usage* u = usageOf(cache / "x");
    return u ? *u->bytes : 0;
}

void GuideCacheFile::forgetUsage() { usageState().bytes.reset(); }

bool GuideCacheFile::remove(const fs::path& file)
{
    Usage* u = usageOf(file);
    // The size has to be taken before the removal, as it cannot be read afterwards.
    const std::uintmax_t old = u ? countedFile(file) : 0;
    std::error_code error;
    fs::remove(file, error);
    // A file that was not there is no error for fs::remove, so removing it again answers true.
    if (error)
        return false;
    // The minimum keeps the unsigned total from wrapping round when the file has grown since it
    // was counted.
    if (u)
        *u->bytes -= std::min(*u->bytes, old);
    return true;
}

GuideCacheFile::Stored GuideCacheFile::store(const fs::path& file, std::string_view bytes, bool replace)
{
    std::error_code error;
    Usage* u = usageOf(file);
    const std::uintmax_t old = u ? countedFile(file) : 0;
    const std::uintmax_t next = counted(bytes.size());
    // The file being replaced is credited first. With room for 100 blocks and 99 in use, replacing
    // a 2-block file by a 3-block one gives exactly 100 and passes, while a new 2-block file would
    // make 101 and is refused. Files outside the cache have no bound.
    if (u && *u->bytes - std::min(*u->bytes, old) + next > kMaxCacheBytes) {
        if (!u->refusalLogged)
            Debug::writeLog("GuideCacheFile: the cache holds %ju of %ju bytes; %s and what follows is not kept",
                            *u->bytes, kMaxCacheBytes, file.filename().string().c_str());
        u->refusalLogged = true;
        return Stored::OverBudget;
    }
    if (!Utils::createPath(file.parent_path()))
        return Stored::Failed;
    // The link itself is examined, so even a link that points nowhere counts as existing and
    // blocks the write.
    if (!replace && fs::exists(fs::symlink_status(file, error)))
        return Stored::Failed;
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // swaps the content in one step. The process id keeps two running processes from writing to
    // the same temporary file.
    fs::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Stored::Failed;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a write error, such as a full disk, to light while the old file is still
        // untouched. The end of this block closes the stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return Stored::Failed;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return Stored::Failed;
    }
    // The total moves only once the rename has succeeded; the failure paths above leave it as it
    // was.
    if (u)
        *u->bytes = *u->bytes - std::min(*u->bytes, old) + next;
    return Stored::Written;
}

std::optional<std::string> GuideCacheFile::read(const fs::path& file)
{
    std::error_code error;
    // Unlike the counting, this follows links, so a link to a regular file is readable.
    // Directories and devices are turned away before they are opened.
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
    // A file that shrank after its size was taken yields nothing instead of a text padded with
    // zero bytes.
    if (in.gcount() != static_cast<std::streamsize>(text.size()))
        return std::nullopt;
    return text;
}

std::vector<std::string> GuideCacheFile::lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // Gives one piece more than there are line breaks: "a\nb\n" becomes "a", "b" and an empty
    // piece, and an empty text gives one empty piece. The completeness check of lineup files
    // depends on that last piece.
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
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    // " +42x" gives 42 and "-5" gives -5; an empty text, one without digits or a value too large
    // for int gives 0, which callers cannot tell from a real 0.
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
    // Each break becomes one blank, so the length stays the same and "\r\n" turns into two blanks.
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
            // The subfolder has to be emptied before it can be removed; its own answer is not
            // needed.
            removeContents(item);
            fs::remove(item, error);
        } else {
            fs::remove(item, error);
        }
    }
    // Tells whether the folder held anything, not whether all of it could be removed.
    return found;
}
