#pragma once

#include "bindings/KivoTalk/Object.h"

#include <memory>
#include <string_view>

namespace fuzz {

// The unmarshaller as it was before it read while scanning: pugixml parses the
// whole text into a tree, which the field tables then walk. Kept only here, as
// the reference the streaming reader is held to.
bool treeRead(KivoTalk::Object& document, std::string_view text);

template<class T>
std::unique_ptr<T> treeUnmarshall(std::string_view text)
{
    auto document = std::make_unique<T>();
    if (!treeRead(*document, text))
        return nullptr;
    return document;
}

} // namespace fuzz
