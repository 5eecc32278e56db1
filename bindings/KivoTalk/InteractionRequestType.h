#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/InteractionQuerySpecType.h"

namespace KivoTalk {

// Asks for merchandise offers for a song.
class InteractionRequestType : public Data<InteractionRequestType> {
public:
    static constexpr int TypeId = 41;
    static const detail::Schema& fieldTable();

    Owned<InteractionQuerySpecType> query;

    bool operator==(const InteractionRequestType&) const = default;
};

} // namespace KivoTalk
