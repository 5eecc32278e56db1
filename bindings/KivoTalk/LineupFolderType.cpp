/*
 * Describes a folder for marshalling and gives typed access to its mixed entries. getChoiceType
 * decides an entry's kind from its run-time typeId, and getFolder and getChannel ask it first, so
 * their casts are reached only for the matching type.
 */
#include "bindings/KivoTalk/LineupFolderType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupFolderType::fieldTable()
{
    // entries goes through listOf, which names both concrete kinds, because its declared element
    // type is only their common base.
    static const detail::Schema table = detail::Schema::make<LineupFolderType>("folder",
        detail::field("hidden", &LineupFolderType::hidden),
        detail::field("featured", &LineupFolderType::featured),
        detail::listOf<LineupChannelType, LineupFolderType>("entries", &LineupFolderType::entries),
        detail::field("packageMaps", &LineupFolderType::packageMaps),
        detail::field("bookmarks", &LineupFolderType::bookmarks));
    return table;
}

int LineupFolderType::getChoiceType(int index) const
{
    const LineupEntryType* entry = arrayGetDataObject(entries, index);
    if (!entry)
        return ChoiceNone;
    if (entry->typeId() == LineupFolderType::TypeId)
        return ChoiceFolder;
    if (entry->typeId() == LineupChannelType::TypeId)
        return ChoiceChannel;
    // An entry that is a plain LineupEntryType (TypeId 55) matches neither kind and ends here.
    return ChoiceNone;
}

const LineupFolderType* LineupFolderType::getFolder(int index) const
{
    // static_cast does no run-time check; the kind test before it rules out null, a bad index and
    // a channel. With a channel at index 0, getFolder(0) is null and getChannel(0) returns it.
    return getChoiceType(index) == ChoiceFolder ? static_cast<const LineupFolderType*>(arrayGetDataObject(entries, index)) : nullptr;
}

const LineupChannelType* LineupFolderType::getChannel(int index) const
{
    return getChoiceType(index) == ChoiceChannel ? static_cast<const LineupChannelType*>(arrayGetDataObject(entries, index)) : nullptr;
}

} // namespace KivoTalk
