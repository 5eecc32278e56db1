/*
 * Carries the icon specification as text, beside the user it is for.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for channel icons.
class IconRequestType : public Data<IconRequestType> {
public:
    static constexpr int TypeId = 36;
    static const detail::Schema& fieldTable();

    // Icon 12 at version 3 would be written "12.3", so this is not a decimal number.
    std::optional<std::string> iconSpec; // "id.version"
    std::optional<std::string> userId;

    bool operator==(const IconRequestType&) const = default;
};

} // namespace KivoTalk
