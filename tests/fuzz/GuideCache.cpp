// The guide's cache folder as a later run finds it: the input is an archive
// of its files (lineups, entries, menu, icons) written into a fresh
// application folder, which the guide then reads. An entry that reads is
// written again and must read back the same.
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideCacheFile.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/ImageManager.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "tests/fuzz/FuzzArchive.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzHome.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path home;

// The id of a name "<folder>/<letter><id>", or none.
std::optional<int> idOf(const std::string& name, std::string_view prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9)
        return std::nullopt;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
    return std::stoi(name.substr(prefix.size()));
}

void checkEntryRoundTrip(GuideLineup& lineup)
{
    for (const auto& entry : lineup.channels) {
        const std::string record = GuideLineup::channelRecord(*entry);
        fuzz::check(lineup.cacheChannel(entry.get(), true), "an entry that was read cannot be written");
        const std::unique_ptr<GuideChannel> again = GuideLineup::checkChannelCache(entry->id, &lineup);
        fuzz::check(again != nullptr, "a written entry does not read");
        fuzz::check(GuideLineup::channelRecord(*again) == record, "a written entry reads as another");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = fuzz::makeScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path cache = home / "cache";
    std::error_code error;
    fs::remove_all(cache, error);
    GuideCacheFile::forgetUsage(); // the folder was removed behind the cache's back
    std::vector<int> lineups;
    std::vector<int> icons;
    for (const fuzz::ArchiveFile& file : fuzz::splitArchive({reinterpret_cast<const char*>(data), size})) {
        if (!fuzz::safeArchiveName(file.name))
            continue;
        const fs::path path = cache / file.name;
        fs::create_directories(path.parent_path(), error);
        std::ofstream(path, std::ios::binary).write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
        if (auto id = idOf(file.name, "lineups/l"))
            lineups.push_back(*id);
        if (auto id = idOf(file.name, "icons/i"))
            icons.push_back(*id);
    }

    plat::ScriptedMessageBoxAnswerer answerer; // a bookmark alert is answered at once
    plat::Surface surface(4, 4);
    plat::DrawContext dc(surface);
    ImageManager::init();
    ImageManager::setDC(&dc);
    Guide::init();
    IconManager::init();
    for (int id : lineups)
        if (std::unique_ptr<GuideLineup> lineup = Guide::checkLineupCache(id))
            checkEntryRoundTrip(*lineup);
    Guide::checkMenuItemsCache();
    for (int id : icons)
        (void)IconManager::getIcon(id, false);
    IconManager::cleanup();
    Guide::cleanup();
    ImageManager::cleanup();
    return 0;
}
