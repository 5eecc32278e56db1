#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for the packages the subscriber holds.
class EnumSubscriptionsRequestType : public Data<EnumSubscriptionsRequestType> {
public:
    static constexpr int TypeId = 22;
    static const detail::Schema& fieldTable();

    std::optional<std::string> userId;

    bool operator==(const EnumSubscriptionsRequestType&) const = default;
};

} // namespace KivoTalk
