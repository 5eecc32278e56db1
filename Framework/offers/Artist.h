#pragma once

#include "Framework/offers/OfferInfo.h"
#include "Framework/offers/OfferItem.h"

#include <deque>
#include <memory>
#include <string>

// The song offers filed under one artist.
class Artist {
public:
    explicit Artist(std::string name) : name(std::move(name)) {}

    const std::string& getName() const { return name; }
    int getOffersCount() const { return static_cast<int>(offers.size()); }
    int getItemCount() const { return static_cast<int>(items.size()); }

    // Null when none.
    OfferInfo* getOffer(int index) const;
    OfferInfo* getOffer(OfferTypeID type) const;
    OfferInfo* searchOffer(const std::string& typeText) const;
    OfferItem* getItem(int index) const;
    // index: the item's position, -1 when none.
    OfferItem* searchItem(const std::string& key, int& index) const;
    // Position of the first item of that type; -1 when none.
    int getFocusedItemIndex(OfferTypeID type) const;

    // An offer with the same type text takes the new one's values; false for null.
    bool addOffer(std::unique_ptr<OfferInfo> offer);
    // Newest first; an item with the same key is replaced, and beyond the
    // guide's items-per-artist limit the oldest are dropped. False for null.
    bool addItem(std::unique_ptr<OfferItem> item);
    bool removeItem(int index);
    void clearOffers() { offers.clear(); }
    void clearItems() { items.clear(); }

private:
    std::string name;
    std::deque<std::unique_ptr<OfferInfo>> offers; // arrival order
    std::deque<std::unique_ptr<OfferItem>> items;  // newest first
};
