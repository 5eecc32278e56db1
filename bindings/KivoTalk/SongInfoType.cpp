/*
 * Gives the schema code the five text fields of a songInfo, in the order in which the header
 * declares them, through one table shared by all objects.
 */
#include "bindings/KivoTalk/SongInfoType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SongInfoType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SongInfoType>("songInfo",
        detail::field("artist", &SongInfoType::artist),
        detail::field("album", &SongInfoType::album),
        detail::field("title", &SongInfoType::title),
        detail::field("fileFormat", &SongInfoType::fileFormat),
        detail::field("bitRate", &SongInfoType::bitRate));
    return table;
}

} // namespace KivoTalk
