/*
 * Asks the service for offers on a song and files the answer under the artist it was asked for.
 * requestInteraction remembers each accepted request in `pending` under a ticket, and the ticket
 * travels as callback data, so several requests can be open at once. The success handler takes the
 * artist from that record, fileOffers builds the offers and items and moves the artist to the
 * front of the list, and the notifier is then called. All state is static or held by the single
 * guide, which owns the artists; currentArtist only points into its list.
 */
#include "Framework/offers/InteractionGuide.h"

#include "Framework/events/CallbackData.h"
#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/InteractionResponseType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

using namespace KivoTalk;

std::unique_ptr<InteractionGuide> InteractionGuide::guide;
int InteractionGuide::maxArtists = 20;
int InteractionGuide::maxItemsPerArtist = 50;
int InteractionGuide::currentChannelId = -1;
std::string InteractionGuide::currentArtistName;
std::string InteractionGuide::currentAlbumName;
std::string InteractionGuide::currentTitle;
std::string InteractionGuide::currentFileFormat;
std::string InteractionGuide::currentBitRate;
InteractionGuide::Notifier InteractionGuide::successNotifier = nullptr;
void* InteractionGuide::successArg = nullptr;
// While this is null, requests go to KivoService.
InteractionGuide::InteractionQueue InteractionGuide::interactionQueue = nullptr;
std::map<std::uintptr_t, InteractionGuide::Request> InteractionGuide::pending;
// Starts at 1 so that 0 can stand for no ticket. cleanup does not reset it, so an answer from
// before a cleanup cannot match a request made after it.
std::uintptr_t InteractionGuide::nextTicket = 1;
std::uintptr_t InteractionGuide::lastTicket = 0;

namespace {

std::string textOf(const std::optional<std::string>& text) { return text.value_or(std::string()); }
int numberOf(const std::optional<int>& number) { return number.value_or(0); }

} // namespace

// False when a guide already exists, which is then kept.
bool InteractionGuide::init()
{
    if (guide)
        return false;
    guide = std::make_unique<InteractionGuide>();
    return true;
}

void InteractionGuide::cleanup()
{
    guide.reset();
    // Answers still on their way are dropped, and the songs they were for
    // can be asked for again.
    pending.clear();
    storeRequest(Request{});
    successNotifier = nullptr;
    successArg = nullptr;
}

int InteractionGuide::getArtistCount() { return guide ? static_cast<int>(guide->artists.size()) : 0; }

Artist* InteractionGuide::getArtist(int index)
{
    if (!guide || index < 0 || index >= static_cast<int>(guide->artists.size()))
        return nullptr;
    return guide->artists[static_cast<std::size_t>(index)].get();
}

// -1 means there is no current artist; 0 means the artist has no offers.
int InteractionGuide::getOffersCount()
{
    Artist* artist = getCurrentArtist();
    return artist ? artist->getOffersCount() : -1;
}

OfferInfo* InteractionGuide::getOffer(int index)
{
    Artist* artist = getCurrentArtist();
    return artist ? artist->getOffer(index) : nullptr;
}

bool InteractionGuide::updateCurrentView(const OfferInfo* offer)
{
    Artist* artist = getCurrentArtist();
    if (!offer || !artist)
        return false;
    int artistIndex = -1;
    if (!searchArtist(artist->getName(), artistIndex))
        return false;
    // Both lookups come before the first write, so a failed call leaves the view's positions as
    // they were.
    const int itemIndex = artist->getFocusedItemIndex(offer->type);
    if (itemIndex < 0)
        return false;
    // The view highlights top + row: each found entry is put at the top of
    // its list, highlighted.
    guide->artistTop = artistIndex;
    guide->artistRow = 0;
    guide->itemTop = itemIndex;
    guide->itemRow = 0;
    return true;
}

void InteractionGuide::storeRequest(const Request& request)
{
    currentChannelId = request.channelId;
    currentArtistName = request.artist;
    currentAlbumName = request.album;
    currentTitle = request.title;
    currentFileFormat = request.fileFormat;
    currentBitRate = request.bitRate;
}

bool InteractionGuide::requestInteraction(int channelId, const std::string& artist, const std::string& album,
                                          const std::string& title, const std::string& fileFormat,
                                          const std::string& bitRate, Notifier notifier, void* arg)
{
    const Request request{channelId, artist, album, title, fileFormat, bitRate};
    const Request last{currentChannelId, currentArtistName, currentAlbumName,
                       currentTitle,     currentFileFormat, currentBitRate};
    // The song accepted last is not asked for again, so repeated calls for it cost no request. A
    // change in one field, such as the bit rate, is enough to make it a new request.
    if (request == last)
        return false;
    if (notifier)
        successNotifier = notifier;
    successArg = arg;
    const std::uintptr_t ticket = nextTicket++;
    void* data = reinterpret_cast<void*>(ticket);
    InteractionQueue queue = interactionQueue ? interactionQueue : &KivoService::queueInteractionRequest;
    // When the queue refuses, neither `pending` nor the stored song changes, so the same song can
    // be tried again.
    if (!queue(channelId, artist.c_str(), album.c_str(), title.c_str(), fileFormat.c_str(), bitRate.c_str(),
               OnSuccessInteractionRequest, data, OnExceptionInteractionRequest, data))
        return false;
    pending[ticket] = request;
    lastTicket = ticket;
    storeRequest(request);
    return true;
}

void InteractionGuide::OnSuccessInteractionRequest(void* callbackData)
{
    std::unique_ptr<CallbackData> data = CallbackData::adopt(callbackData);
    // A missing record gives ticket 0, which is never in `pending`.
    const auto ticket = data ? reinterpret_cast<std::uintptr_t>(data->data) : 0;
    auto it = pending.find(ticket);
    if (it == pending.end())
        return; // the guide was cleaned up meanwhile
    // Copied because erasing the entry destroys its strings. The song stored as current may
    // already be a later one, so it cannot tell whose answer this is.
    const std::string artist = it->second.artist;
    pending.erase(it);
    auto* response = dynamic_cast<const SimpleResponseType*>(data->response.get());
    const InteractionResponseType* answer = response ? response->interaction.get() : nullptr;
    // An answer without offers also counts as filed and is notified.
    if (answer && fileOffers(answer, artist) && successNotifier)
        successNotifier(successArg);
}

void InteractionGuide::OnExceptionInteractionRequest(void* callbackData)
{
    std::unique_ptr<CallbackData> data = CallbackData::adopt(callbackData);
    const auto ticket = data ? reinterpret_cast<std::uintptr_t>(data->data) : 0;
    // Only a failure of the newest request forgets the stored song. With ticket 1 for song A and
    // ticket 2 for song B, a failure of 1 leaves B stored, while a failure of 2 clears it so that
    // B can be asked for again.
    if (pending.erase(ticket) && ticket == lastTicket)
        storeRequest(Request{});
}

bool InteractionGuide::addMerchandiseOffers(const InteractionResponseType* answer)
{
    // Files under the artist of the song stored last, as no ticket is at hand here.
    return fileOffers(answer, currentArtistName);
}

bool InteractionGuide::fileOffers(const InteractionResponseType* answer, const std::string& artistName)
{
    if (!answer || !guide)
        return false;
    // Every offer of the answer goes to the same artist, who is taken out and put back each time
    // round. The first pass may create the artist; later ones find it again.
    for (int i = 0; i < Object::arrayGetLength(answer->offers); ++i) {
        const MerchandiseOfferType* from = Object::arrayGetDataObject(answer->offers, i);
        if (!from)
            continue;
        auto offer = std::make_unique<OfferInfo>();
        offer->firstNumber = numberOf(from->offerId);
        offer->typeText = textOf(from->offerType);
        offer->secondNumber = numberOf(from->price);
        offer->offerText = textOf(from->text);
        offer->type = offerTypeOf(offer->typeText);

        int index = -1;
        std::unique_ptr<Artist> artist;
        // Taking the artist out first keeps its earlier offers and items and frees its place: at
        // 20 of 20 artists, a known one leaves 19 and nobody is dropped, while a new one pushes
        // out the last.
        if (searchArtist(artistName, index))
            artist = eraseArtist(index);
        else
            artist = std::make_unique<Artist>(artistName);

        for (int j = 0; j < Object::arrayGetLength(from->items); ++j) {
            const MerchandiseItemType* element = Object::arrayGetDataObject(from->items, j);
            if (!element)
                continue;
            auto item = std::make_unique<OfferItem>();
            item->rowText = textOf(element->title);
            item->firstNumber = numberOf(element->itemId);
            item->secondNumber = numberOf(element->price);
            item->descriptionText = textOf(element->description);
            item->key = textOf(element->key);
            item->type = offer->type;
            // Each item goes to the front, so the last item of the answer ends up first.
            artist->addItem(std::move(item));
        }
        // Comes after the item loop, which still reads offer->type; the move leaves `offer` null.
        artist->addOffer(std::move(offer));
        // Taken before the move empties `artist`. The object itself stays where it is, so the
        // pointer remains valid in the list.
        Artist* kept = artist.get();
        addArtist(std::move(artist));
        setCurrentArtist(kept);
    }
    return true;
}

bool InteractionGuide::setCurrentArtist(Artist* artist)
{
    if (!artist || !guide)
        return false;
    // Does not take ownership; eraseArtist and addArtist reset this pointer when they take its
    // artist off the list.
    guide->currentArtist = artist;
    return true;
}

// Unlike Artist::searchItem, this leaves `index` untouched when nothing is found, so callers set
// it beforehand.
Artist* InteractionGuide::searchArtist(const std::string& name, int& index)
{
    if (!guide)
        return nullptr;
    for (std::size_t i = 0; i < guide->artists.size(); ++i)
        if (guide->artists[i]->getName() == name) {
            index = static_cast<int>(i);
            return guide->artists[i].get();
        }
    return nullptr;
}

// Hands ownership to the caller; dropping the result destroys the artist with its offers and
// items.
std::unique_ptr<Artist> InteractionGuide::eraseArtist(int index)
{
    if (!guide || index < 0 || index >= static_cast<int>(guide->artists.size()))
        return nullptr;
    auto it = guide->artists.begin() + index;
    std::unique_ptr<Artist> artist = std::move(*it);
    guide->artists.erase(it);
    if (guide->currentArtist == artist.get())
        guide->currentArtist = nullptr; // until it is put back
    return artist;
}

bool InteractionGuide::addArtist(std::unique_ptr<Artist> artist)
{
    if (!artist || !guide)
        return false;
    // Artists are dropped from the back, where those filed longest ago are. Room is made before
    // the insertion, so the new artist always stays.
    while (!guide->artists.empty() && static_cast<int>(guide->artists.size()) >= maxArtists) {
        if (guide->currentArtist == guide->artists.back().get())
            guide->currentArtist = nullptr;
        guide->artists.pop_back();
    }
    guide->artists.push_front(std::move(artist));
    return true;
}
