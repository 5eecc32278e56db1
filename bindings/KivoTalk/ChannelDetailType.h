/*
 * Groups a channel's id and texts with its stream addresses and programs, as one object that Data
 * can clone and compare.
 */
#pragma once

#include "bindings/KivoTalk/ContentType.h"
#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/ProgramType.h"

namespace KivoTalk {

// The details of one channel.
class ChannelDetailType : public Data<ChannelDetailType> {
public:
    static constexpr int TypeId = 12;
    static const detail::Schema& fieldTable();

    // The scalar fields can each be absent, so check them before reading; dereferencing an empty
    // optional is undefined.
    std::optional<int> channelId;
    std::optional<std::string> title;
    std::optional<std::string> description;
    List<ContentType> contents;
    List<ProgramType> programs;

    bool operator==(const ChannelDetailType&) const = default;
};

} // namespace KivoTalk
