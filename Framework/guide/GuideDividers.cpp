/*
 * Creates the divider images of the guide grid from a table that runs in step with the caller's
 * Set, so a row's position decides which slot it fills.
 */
#include "Framework/guide/GuideDividers.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"

bool GuideDividers::make(Container* parent, Set& out)
{
    static constexpr struct {
        ImageType type;
        const char* name;
    } parts[] = {{ImageType::dividerDarkBlue, "dividerDB"},   {ImageType::dividerLightBlue, "dividerLB"},
                 {ImageType::dividerDarkGrey, "dividerDG"},   {ImageType::dividerLightGrey, "dividerLG"},
                 {ImageType::dividerDarkPurple, "dividerDP"}, {ImageType::dividerLightPurple, "dividerLP"}};
    bool ok = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = Control::createImage(parts[i].type, Utils::uniqueName(parts[i].name), parent, nullptr);
        // Creation goes on after a failure, so every slot is written either way.
        ok = ok && out[i] != nullptr;
    }
    return ok;
}
