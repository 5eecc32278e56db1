#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// One item (a ringtone, a wallpaper) of a merchandise offer.
class MerchandiseItemType : public Data<MerchandiseItemType> {
public:
    static constexpr int TypeId = 64;
    static const detail::Schema& fieldTable();

    std::optional<std::string> title;
    std::optional<int> itemId;
    std::optional<int> price;
    std::optional<std::string> description;
    std::optional<std::string> key; // unique per artist

    bool operator==(const MerchandiseItemType&) const = default;
};

} // namespace KivoTalk
