#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for one lineup (folder) of the guide, the menu or the welcome lineup.
class LineupRequestType : public Data<LineupRequestType> {
public:
    static constexpr int TypeId = 57;
    static const detail::Schema& fieldTable();

    std::optional<std::string> lineupKind; // "mobile", "menu", "welcome"
    std::optional<std::string> userId;
    std::optional<std::string> headEndId;
    std::optional<std::string> mso;
    std::optional<int> lineupId;
    std::optional<int> value;

    bool operator==(const LineupRequestType&) const = default;
};

} // namespace KivoTalk
