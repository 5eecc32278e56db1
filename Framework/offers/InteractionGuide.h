#pragma once

#include "Framework/offers/Artist.h"
#include "Framework/offers/InteractionView.h"
#include "Framework/offers/OfferInfo.h"
#include "Framework/service/KivoServiceCallback.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace KivoTalk {
class InteractionResponseType;
}

// The merchandise offers (ringtones, wallpapers) the service proposes for the
// songs played on audio channels, filed by artist, most recently answered
// artist first, with the view position the purchase view draws and moves.
// The guide object is also the current view. Static members only; UI thread.
class InteractionGuide : public InteractionView {
public:
    using Notifier = void (*)(void*);
    // KivoService::queueInteractionRequest's shape.
    using InteractionQueue = bool (*)(int channelId, const char* artist, const char* album, const char* title,
                                      const char* fileFormat, const char* bitRate, ServiceCallback onSuccess,
                                      void* successData, ServiceCallback onException, void* exceptionData);

    static bool init();
    // Also forgets the last request and the notifier.
    static void cleanup();
    static InteractionView* getCurrentView() { return guide.get(); }
    // Null restores the service client's queue.
    static void setInteractionQueue(InteractionQueue queue) { interactionQueue = queue; }

    static void setArtistMax(int n) { maxArtists = n; }
    static void setItemsPerArtistMax(int n) { maxItemsPerArtist = n; }
    static int getArtistMax() { return maxArtists; }
    static int getItemsPerArtistMax() { return maxItemsPerArtist; }

    static int getArtistCount();
    static Artist* getArtist(int index);
    // -1 without guide or current artist.
    static int getOffersCount();
    static OfferInfo* getOffer(int index);
    // Puts the view on the current artist and its first item of the offer's type.
    static bool updateCurrentView(const OfferInfo* offer);

    // Asks for the offers of a song unless it is the song last asked for.
    // The values become the last request only once the request is queued,
    // and are forgotten when that request fails, so it can be asked again.
    static bool requestInteraction(int channelId, const std::string& artist, const std::string& album,
                                   const std::string& title, const std::string& fileFormat,
                                   const std::string& bitRate, Notifier notifier, void* arg);

    // Files the answer under the artist of the last request; false for null.
    static bool addMerchandiseOffers(const KivoTalk::InteractionResponseType* answer);

    static int getCurrentChannelId() { return currentChannelId; }
    static const std::string& getCurrentArtistName() { return currentArtistName; }
    static Artist* getCurrentArtist() { return guide ? guide->currentArtist : nullptr; }

private:
    struct Request {
        int channelId = -1;
        std::string artist, album, title, fileFormat, bitRate;
        bool operator==(const Request&) const = default;
    };

    static void OnSuccessInteractionRequest(void* callbackData);
    static void OnExceptionInteractionRequest(void* callbackData);

    static bool fileOffers(const KivoTalk::InteractionResponseType* answer, const std::string& artistName);
    static bool setCurrentArtist(Artist* artist);
    static Artist* searchArtist(const std::string& name, int& index);
    static std::unique_ptr<Artist> eraseArtist(int index);
    static bool addArtist(std::unique_ptr<Artist> artist);
    static void storeRequest(const Request& request);

    static std::unique_ptr<InteractionGuide> guide;
    static int maxArtists;
    static int maxItemsPerArtist;
    static int currentChannelId;
    static std::string currentArtistName;
    static std::string currentAlbumName;
    static std::string currentTitle;
    static std::string currentFileFormat;
    static std::string currentBitRate;
    static Notifier successNotifier;
    static void* successArg;
    static InteractionQueue interactionQueue;
    // Requests on their way, by ticket (the callbacks' data): each answer is
    // filed under the artist its own request named.
    static std::map<std::uintptr_t, Request> pending;
    static std::uintptr_t nextTicket;
    static std::uintptr_t lastTicket;

    std::deque<std::unique_ptr<Artist>> artists; // most recent first
    Artist* currentArtist = nullptr;            // one of `artists`
};
