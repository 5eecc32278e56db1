/*
 * Keeps one artist's offers and items in two owning deques and searches them from the front.
 * Offers are merged by type text and keep their place, while items are replaced by key and move to
 * the front. The pointers handed out stay owned by the deques and end with their entry.
 */
#include "Framework/offers/Artist.h"

#include "Framework/offers/InteractionGuide.h"

namespace {

template <typename T>
T* at(const std::deque<std::unique_ptr<T>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

} // namespace

OfferInfo* Artist::getOffer(int index) const { return at(offers, index); }

OfferInfo* Artist::getOffer(OfferTypeID type) const
{
    // Several offers may share a type; the one that arrived first is found.
    for (const auto& offer : offers)
        if (offer->type == type)
            return offer.get();
    return nullptr;
}

OfferInfo* Artist::searchOffer(const std::string& typeText) const
{
    for (const auto& offer : offers)
        if (offer->typeText == typeText)
            return offer.get();
    return nullptr;
}

OfferItem* Artist::getItem(int index) const { return at(items, index); }

OfferItem* Artist::searchItem(const std::string& key, int& index) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->key == key) {
            index = static_cast<int>(i);
            return items[i].get();
        }
    index = -1;
    return nullptr;
}

int Artist::getFocusedItemIndex(OfferTypeID type) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->type == type)
            return static_cast<int>(i);
    return -1;
}

bool Artist::addOffer(std::unique_ptr<OfferInfo> offer)
{
    if (!offer)
        return false;
    if (OfferInfo* same = searchOffer(offer->typeText)) {
        // The values are copied into the existing object, so its position and pointers to it stay
        // valid.
        same->offerText = std::move(offer->offerText);
        same->firstNumber = offer->firstNumber;
        same->secondNumber = offer->secondNumber;
        same->type = offer->type;
        return true;
    }
    offers.push_back(std::move(offer));
    return true;
}

bool Artist::addItem(std::unique_ptr<OfferItem> item)
{
    const int maxItems = InteractionGuide::getItemsPerArtistMax();
    if (!item)
        return false;
    int index = -1;
    // The old item goes before the limit is applied, so a replacement pushes out no other item:
    // with 50 items and a limit of 50, 49 remain and the loop below does nothing.
    if (searchItem(item->key, index))
        removeItem(index);
    // Makes room before the insertion, so the new item is kept even when the limit is 0.
    while (!items.empty() && static_cast<int>(items.size()) >= maxItems)
        items.pop_back();
    items.push_front(std::move(item));
    return true;
}

bool Artist::removeItem(int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return false;
    items.erase(items.begin() + index);
    return true;
}
