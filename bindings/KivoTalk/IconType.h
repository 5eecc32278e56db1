#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// One channel icon: its image bytes exactly as the service sends them.
class IconType : public Data<IconType> {
public:
    static constexpr int TypeId = 38;
    static const detail::Schema& fieldTable();

    std::optional<int> iconId;
    std::optional<int> version;
    std::optional<ByteArray> content;

    // The image bytes, or null when absent.
    const ByteArray* getContent() const { return content ? &*content : nullptr; }

    bool operator==(const IconType&) const = default;
};

} // namespace KivoTalk
