#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A stream address of a channel.
class ContentType : public Data<ContentType> {
public:
    static constexpr int TypeId = 16;
    static const detail::Schema& fieldTable();

    std::optional<std::string> url;
    std::optional<int> lifetime; // seconds; 0 never expires

    bool operator==(const ContentType&) const = default;
};

} // namespace KivoTalk
