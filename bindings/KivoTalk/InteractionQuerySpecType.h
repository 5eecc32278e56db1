/*
 * Describes what offers are wanted by channel, user and song, for InteractionRequestType to carry
 * as its query.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/SongInfoType.h"

namespace KivoTalk {

// What merchandise offers are asked for.
class InteractionQuerySpecType : public Data<InteractionQuerySpecType> {
public:
    static constexpr int TypeId = 40;
    static const detail::Schema& fieldTable();

    std::optional<int> channelId;
    std::optional<std::string> userId;
    // A nested protocol object, held through Owned instead of optional.
    Owned<SongInfoType> song;

    bool operator==(const InteractionQuerySpecType&) const = default;
};

} // namespace KivoTalk
