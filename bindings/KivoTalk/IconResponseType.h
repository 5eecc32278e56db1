/*
 * Wraps a list of icons, each carrying its own id, version and bytes.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/IconType.h"

namespace KivoTalk {

// The icons asked for.
class IconResponseType : public Data<IconResponseType> {
public:
    static constexpr int TypeId = 37;
    static const detail::Schema& fieldTable();

    List<IconType> icons;

    bool operator==(const IconResponseType&) const = default;
};

} // namespace KivoTalk
