#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for the details of channels over a time window; the flags say which parts the answer carries.
class LineupDetailRequestType : public Data<LineupDetailRequestType> {
public:
    static constexpr int TypeId = 53;
    static const detail::Schema& fieldTable();

    std::optional<std::string> lineupKind;
    std::optional<std::string> userId;
    std::optional<std::string> headEndId;
    std::optional<std::string> mso;
    std::optional<int> begin; // epoch seconds
    std::optional<int> end; // epoch seconds
    std::optional<bool> includeTitle;
    std::optional<bool> includeDescription;
    std::optional<bool> includeContent; // stream addresses
    std::optional<bool> includeProgramTitles;
    std::optional<bool> includeProgramDescriptions;
    std::optional<bool> includePrograms;
    std::optional<std::string> channelIds; // decimal ids joined by ","

    bool operator==(const LineupDetailRequestType&) const = default;
};

} // namespace KivoTalk
