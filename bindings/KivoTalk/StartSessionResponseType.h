/*
 * Carries the id of a session just started; SimpleResponseType holds it in its startSession slot.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// The new session.
class StartSessionResponseType : public Data<StartSessionResponseType> {
public:
    static constexpr int TypeId = 97;
    static const detail::Schema& fieldTable();

    std::optional<std::string> sessionId;

    bool operator==(const StartSessionResponseType&) const = default;
};

} // namespace KivoTalk
