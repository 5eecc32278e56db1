/*
 * Saves lineups and menu bookmarks as small text files below the cache folder and rebuilds them
 * from there. Dirty flags on the lineups drive the writing: a pass goes through the lineups,
 * clears the flags of what it dealt with, and leaves the pending flag set while anything is still
 * dirty. Lineup files hold only the ids of their entries, whose own records are written and read
 * through GuideLineup. Reading tolerates damage by rejecting an incomplete lineup file and
 * skipping single entries or menu items that cannot be used.
 */
#include "Framework/guide/Guide.h"

#include "Framework/guide/GuideCacheFile.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {
// Only joins the parts into a path; it creates no folder and does not check that the file exists.
bool cachePath(fs::path& out, std::initializer_list<std::string> parts)
{
    if (!GuideCacheFile::cacheFolder(out))
        return false;
    for (const std::string& p : parts)
        out /= p;
    return true;
}
// Name, id, parent id and the schedules flag, one line each, in the order cacheLineup() writes
// them.
constexpr std::size_t kLineupHeaderLines = 4;
} // namespace

void Guide::setCache(bool pending)
{
    if (instance)
        instance->cachePending = pending;
}

bool Guide::cacheGuide(bool ignoreIdle)
{
    if (!instance || !instance->cachePending)
        return false;
    return instance->cacheLineups(ignoreIdle);
}

bool Guide::anyDirty() const
{
    for (const auto& [id, l] : lineups) {
        if (l->dirty || l->channelsDirty)
            return true;
    }
    return false;
}

bool Guide::cacheLineups(bool ignoreIdle)
{
    bool ok = true;
    for (auto& [id, lineup] : lineups) {
        // Tested before each lineup, so a key press stops the pass between two of them. The result
        // stays true, because an interruption is not a failure.
        if (!ignoreIdle && !guideIsIdle())
            break;
        if (!lineup->loaded)
            continue; // a placeholder has nothing to keep
        if (lineup->dirty && !cacheLineup(lineup.get())) {
            ok = false;
            break;
        }
        // At shut-down a failing entry does not keep its siblings from being tried, but it does
        // stop the pass before the next lineup. The lineup's flag is cleared only when all its
        // dirty entries were taken.
        if (ignoreIdle) {
            for (const auto& entry : lineup->channels)
                if (entry->dirty && !lineup->cacheChannel(entry.get(), true))
                    ok = false;
            if (!ok)
                break;
            lineup->channelsDirty = false;
        } else if (!lineup->cacheChans()) {
            ok = false;
            break;
        }
    }
    // What is still dirty decides, so an interrupted or failed pass is resumed.
    cachePending = anyDirty();
    return ok;
}

bool Guide::cacheLineup(GuideLineup* lineup)
{
    if (!lineup)
        return false;
    fs::path file;
    if (!cachePath(file, {"lineups", "l" + std::to_string(lineup->id)}))
        return false;
    // A lineup "News" with id 7, parent 0, schedules and the entries 101 and 102 becomes the lines
    // News, 7, 0, 1, 101, 102. A line break inside the name would shift every later field, hence
    // oneLine().
    std::string text = GuideCacheFile::oneLine(lineup->name) + "\n" + std::to_string(lineup->id) + "\n" +
                       std::to_string(lineup->parentId) + "\n" + (lineup->hasSchedules ? "1" : "0") + "\n";
    for (const auto& entry : lineup->channels)
        text += std::to_string(entry->id) + "\n";
    // A lineup the full cache cannot take is not kept: it is asked for anew.
    if (GuideCacheFile::store(file, text) == GuideCacheFile::Stored::Failed)
        return false;
    lineup->dirty = false;
    return true;
}

std::unique_ptr<GuideLineup> Guide::checkLineupCache(int lineupId)
{
    fs::path file;
    if (!cachePath(file, {"lineups", "l" + std::to_string(lineupId)}))
        return nullptr;
    const std::optional<std::string> text = GuideCacheFile::read(file);
    if (!text)
        return nullptr;
    const std::vector<std::string> l = GuideCacheFile::lines(*text);
    // A complete record ends with a line break, so its last line is empty.
    if (l.size() < kLineupHeaderLines + 1 || !l.back().empty())
        return nullptr;
    if (GuideCacheFile::number(l[1]) != lineupId)
        return nullptr;
    auto lineup = std::make_unique<GuideLineup>();
    lineup->name = l[0] == "none" ? " " : l[0];
    lineup->id = lineupId;
    lineup->parentId = GuideCacheFile::number(l[2]);
    lineup->hasSchedules = GuideCacheFile::number(l[3]) != 0;
    // Held to the bounds of a lineup answer: unique ids, at most the entries
    // of an answer and its two back entries.
    std::unordered_set<int> ids;
    // The condition i + 1 < l.size() leaves out the empty last piece, which number() would
    // otherwise turn into an entry id of 0.
    for (std::size_t i = kLineupHeaderLines; i + 1 < l.size(); ++i) {
        if (lineup->getChannelCount() >= kMaxLineupEntries + 2)
            break;
        // The index is the place in the file, not in the rebuilt list. If the second of three
        // entries has no usable record, the other two keep the indexes 0 and 2.
        const int position = static_cast<int>(i - kLineupHeaderLines);
        const int entryId = GuideCacheFile::number(l[i]);
        if (!ids.insert(entryId).second)
            continue;
        if (auto entry = GuideLineup::checkChannelCache(entryId, lineup.get())) {
            entry->index = position;
            lineup->addChannel(std::move(entry));
        }
    }
    lineup->loaded = true;
    lineup->fresh = true;
    return lineup;
}

bool Guide::cacheMenuItem(int item, const Bookmark* bookmark, const char* path)
{
    fs::path file;
    if (!bookmark || !path || !cachePath(file, {"menu", "mi" + std::to_string(item)}))
        return false;
    // The path comes first and the name second, with no closing line break, so the file splits
    // into exactly the two pieces that checkMenuItemsCache() insists on.
    return GuideCacheFile::write(file, GuideCacheFile::oneLine(path) + "\n" + GuideCacheFile::oneLine(bookmark->name));
}

bool Guide::cacheMenuItemCount(int count)
{
    fs::path file;
    if (!cachePath(file, {"menu", "mc"}))
        return false;
    return GuideCacheFile::write(file, std::to_string(count));
}

void Guide::removeMenuItemsFrom(int count)
{
    fs::path menu;
    if (!cachePath(menu, {"menu"}))
        return;
    // Paths are collected first and removed afterwards, so the folder does not change while the
    // iterator walks it.
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::directory_iterator it(menu, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // With a count of 3, mi2 stays while mi3 and mi10 go; names with anything but digits after
        // "mi" are ignored. More than ten digits counts as stale without being converted, which
        // keeps std::stoll from throwing on a number out of range.
        if (name.size() > 2 && name.compare(0, 2, "mi") == 0 &&
            name.find_first_not_of("0123456789", 2) == std::string::npos &&
            (name.size() > 12 || std::stoll(name.substr(2)) >= count))
            stale.push_back(it->path());
    }
    for (const fs::path& file : stale)
        GuideCacheFile::remove(file);
}

bool Guide::checkMenuItemsCache()
{
    if (!instance)
        return false;
    fs::path file;
    if (!cachePath(file, {"menu", "mc"}))
        return false;
    const std::optional<std::string> text = GuideCacheFile::read(file);
    if (!text)
        return false;
    // An unreadable or negative count becomes 0, which leaves an empty menu and still answers
    // true. The bookmarks in memory are dropped only now, so a missing count file leaves them
    // alone.
    const int count = std::clamp(GuideCacheFile::number(*text), 0, GuideCacheFile::kMaxMenuItems);
    instance->clearBookmarks();
    bool alerted = false;
    for (int i = 0; i < count; ++i) {
        fs::path itemFile = file.parent_path() / ("mi" + std::to_string(i));
        const std::optional<std::string> itemText = GuideCacheFile::read(itemFile);
        // A missing or malformed item is passed over and the rest move up, so the menu can end up
        // shorter than the stored count.
        if (!itemText)
            continue;
        const std::vector<std::string> l = GuideCacheFile::lines(*itemText);
        if (l.size() != 2)
            continue;
        auto bookmark = std::make_unique<Bookmark>();
        bookmark->name = l[1];
        // A damaged file alerts once, not once per item.
        if (readBookmarkPath(bookmark->lineupId, bookmark->channelId, l[0]) == PathParse::Hardcoded && !alerted) {
            alertHardcodedBookmark();
            alerted = true;
        }
        instance->menuItems.push_back(std::move(bookmark));
    }
    return true;
}

bool Guide::deleteFolderContents(const fs::path& folder) { return GuideCacheFile::removeContents(folder); }

bool Guide::deleteFolder(const fs::path& folder)
{
    // The deletions below bypass the running byte count, so it is discarded here and measured
    // afresh on next use.
    GuideCacheFile::forgetUsage();
    std::error_code error;
    // A link in place of the folder is removed itself, never followed.
    if (fs::is_symlink(fs::symlink_status(folder, error)))
        return fs::remove(folder, error);
    // The contents have to go first, because fs::remove takes a directory only when it is empty.
    if (!deleteFolderContents(folder))
        return false;
    return fs::remove(folder, error);
}

bool Guide::deleteCache()
{
    fs::path cache;
    if (!GuideCacheFile::cacheFolder(cache))
        return false;
    return deleteFolder(cache);
}
