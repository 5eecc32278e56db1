#pragma once

#include "bindings/KivoTalk/Owned.h"

#include <optional>
#include <string>
#include <vector>

namespace KivoTalk {

// A list member: absent (nullopt) differs from present and empty. Elements
// of an object list may be null; readers skip them. Reach lists through the
// accessors of Object (arrayGetLength and friends).
template<class T>
using List = std::optional<std::vector<Owned<T>>>;

using StringList = std::optional<std::vector<std::string>>;

} // namespace KivoTalk
