/*
 * Carries the name to look up and a flag for how to match it.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Looks a named resource up.
class FindResourceRequestType : public Data<FindResourceRequestType> {
public:
    static constexpr int TypeId = 30;
    static const detail::Schema& fieldTable();

    std::optional<std::string> name;
    // Three states are possible: true, false and absent, and absent does not equal false.
    std::optional<bool> exactMatch;

    bool operator==(const FindResourceRequestType&) const = default;
};

} // namespace KivoTalk
