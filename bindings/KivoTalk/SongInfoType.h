/*
 * Describes a song by five texts, each of which may be missing on its own.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// The song playing on an audio channel.
class SongInfoType : public Data<SongInfoType> {
public:
    static constexpr int TypeId = 95;
    static const detail::Schema& fieldTable();

    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> title;
    std::optional<std::string> fileFormat;
    // Kept as text, so it is not parsed as a number here.
    std::optional<std::string> bitRate;

    bool operator==(const SongInfoType&) const = default;
};

} // namespace KivoTalk
