#pragma once

#include "skins/ModuleResource.h"

#include <span>

// The skin's pictures, drawn and embedded at build time (the definition is
// generated). Sorted by id; every one has the type "PNG" and language 1033.
std::span<const ModuleResource> skinResources();
