#pragma once

#include "skins/ModuleResource.h"

#include <cstdint>
#include <span>
#include <string_view>

// The resources of one loaded library; a pointer to it is that library's
// module handle. It does not own the resource bytes.
class ResourceModule {
public:
    explicit ResourceModule(std::span<const ModuleResource> resources);

    // The bytes of resource `id` of `type` (type names compare exactly); empty
    // when the library holds no such resource.
    std::span<const std::uint8_t> find(std::string_view type, std::int32_t id) const;

    std::span<const ModuleResource> resources() const { return m_resources; }

private:
    std::span<const ModuleResource> m_resources;
};
