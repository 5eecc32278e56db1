#pragma once

#include "bindings/KivoTalk/BookmarkType.h"
#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/LineupChannelType.h"
#include "bindings/KivoTalk/LineupEntryType.h"
#include "bindings/KivoTalk/PackageMapType.h"

namespace KivoTalk {

// A lineup: the answer to a lineup request, and a folder entry inside one.
// Its entries are channels or folders, in display order.
class LineupFolderType : public Data<LineupFolderType, LineupEntryType> {
public:
    static constexpr int TypeId = 56;
    static const detail::Schema& fieldTable();

    std::optional<bool> hidden; // first folder flag
    std::optional<bool> featured; // second folder flag
    List<LineupEntryType> entries;
    List<PackageMapType> packageMaps;
    List<BookmarkType> bookmarks;

    // Kinds answered by getChoiceType.
    static constexpr int ChoiceNone = 0;
    static constexpr int ChoiceChannel = 1;
    static constexpr int ChoiceFolder = 2;

    int getEntryCount() const { return arrayGetLength(entries); }
    // ChoiceNone for an index out of range or a null entry.
    int getChoiceType(int index) const;
    // The entry at index when it is of that kind, else null.
    const LineupFolderType* getFolder(int index) const;
    const LineupChannelType* getChannel(int index) const;

    bool operator==(const LineupFolderType&) const = default;
};

} // namespace KivoTalk
