#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the guide's text cache files. Files are bounded in size
// (they are read back as outside input) and replaced atomically: a crash
// mid-write leaves the old file or none, never half a record. The whole cache
// folder is bounded too: each file counts as its size rounded up to whole
// kBlockBytes blocks (at least one), and a write that would take the cache
// over kMaxCacheBytes is refused. UI thread only.
class GuideCacheFile {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 10;
    static constexpr int kMaxMenuItems = 256;
    static constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{64} << 20;
    static constexpr std::uintmax_t kBlockBytes = 4096;

    enum class Stored { Written, Failed, OverBudget };

    // The folder "cache" of the application folder; false when there is none.
    static bool cacheFolder(std::filesystem::path& out);
    // Creates the folder with every missing level, writes `bytes` to a
    // temporary name beside `file` and renames it over `file`. With `replace`
    // false an existing file is left as it is and the result is false.
    static bool write(const std::filesystem::path& file, std::string_view bytes, bool replace = true)
    {
        return store(file, bytes, replace) == Stored::Written;
    }
    // As write, telling a refusal for the cache's bound from other failures.
    // The first refusal after the cache was measured is logged.
    static Stored store(const std::filesystem::path& file, std::string_view bytes, bool replace = true);
    // Removes a file of the cache; true when it is gone.
    static bool remove(const std::filesystem::path& file);
    // What the cache folder's files count for (see above), measured once per
    // cache folder and then kept up to date by store and remove.
    static std::uintmax_t usage();
    // Forgets the measure, after the cache folder was removed.
    static void forgetUsage();
    // The whole file; none when it is missing, unreadable, not a regular file
    // or larger than kMaxFileBytes.
    static std::optional<std::string> read(const std::filesystem::path& file);
    // Splits at every line break, keeping empty lines in place: n breaks give
    // n + 1 lines.
    static std::vector<std::string> lines(std::string_view text);
    // A leading decimal integer (optional sign); 0 for text that is no number.
    static int number(std::string_view text);
    // The text with its line breaks turned into blanks, so it stays one line.
    static std::string oneLine(std::string_view text);
    // Removes every item inside `folder` (files, links and sub-folders)
    // without following links; true when there was at least one item.
    static bool removeContents(const std::filesystem::path& folder);
};
