/*
 * Collects the parameters of a graphics request as independent optionals, with no check here that
 * they agree with one another.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for a graphics stream.
class GraphicsStreamRequestType : public Data<GraphicsStreamRequestType> {
public:
    static constexpr int TypeId = 32;
    static const detail::Schema& fieldTable();

    std::optional<int> graphicsId;
    std::optional<std::string> userId;
    std::optional<int> width;
    // Kept as a separate flag; nothing here derives it from width and height.
    std::optional<bool> landscape;
    std::optional<int> height;
    std::optional<int> colorDepth;

    bool operator==(const GraphicsStreamRequestType&) const = default;
};

} // namespace KivoTalk
