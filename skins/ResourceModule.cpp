/*
 * Finds resources by scanning a borrowed list in order; of two with the same type and id, whatever
 * their languages, the first wins.
 */
#include "skins/ResourceModule.h"

ResourceModule::ResourceModule(std::span<const ModuleResource> resources)
    : m_resources(resources)
{
}

std::span<const std::uint8_t> ResourceModule::find(std::string_view type, std::int32_t id) const
{
    for (const ModuleResource& resource : m_resources) {
        if (resource.id == id && resource.type == type)
            return resource.bytes;
    }
    return {};
}
