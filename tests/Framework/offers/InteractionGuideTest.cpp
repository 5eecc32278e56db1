/*
 * Tests how InteractionGuide asks for the offers that go with a song and files the answers by
 * artist. A fake queue takes the place of the network and keeps each request's callbacks, so a
 * test decides when, and in which order, requests succeed or fail. Answers are merged into an
 * artist list that has the latest answered artist first. The guide is static, so the fixture
 * initialises it and cleans it up around each test.
 */
#include "tests/Framework/offers/OffersFixture.h"

#include "Framework/offers/InteractionGuide.h"
#include "bindings/KivoTalk/InteractionResponseType.h"

#include <string>
#include <utility>
#include <vector>

using namespace KivoTalk;

namespace {

struct QueuedSong {
    int channel = 0;
    std::string artist;
    ServiceCallback onSuccess = nullptr;
    void* data = nullptr;
    ServiceCallback onException = nullptr;
};
// The guide takes plain function pointers, which cannot capture a fixture, so the fakes keep their
// state in globals that SetUp resets.
std::vector<QueuedSong> g_songs;
bool g_accept = true;
int g_notified = 0;

// Stores the request instead of sending it. With g_accept off it returns false and stores nothing,
// as a queue that refuses would.
bool fakeQueue(int channel, const char* artist, const char*, const char*, const char*, const char*,
               ServiceCallback ok, void* okData, ServiceCallback fail, void*)
{
    if (!g_accept)
        return false;
    g_songs.push_back({channel, artist, ok, okData, fail});
    return true;
}
// Adds its argument, which ask() sets to 1, so the total counts the notifications and also shows
// that the argument came through unchanged.
void notified(void* arg) { g_notified += static_cast<int>(reinterpret_cast<std::intptr_t>(arg)); }

struct Item {
    std::string key, title;
};
struct Offer {
    std::string type, text;
    std::vector<Item> items;
};

// Builds an answer as the service would send it. Each offer carries the id 5 and the price 199,
// which a test later finds as firstNumber and secondNumber.
std::unique_ptr<SimpleResponseType> offers(const std::vector<Offer>& list)
{
    auto response = std::make_unique<SimpleResponseType>();
    auto& answer = response->interaction.emplace();
    answer.offers.emplace();
    for (const Offer& o : list) {
        auto offer = std::make_unique<MerchandiseOfferType>();
        offer->offerType = o.type;
        offer->text = o.text;
        offer->offerId = 5;
        offer->price = 199;
        offer->items.emplace();
        for (const Item& i : o.items) {
            auto item = std::make_unique<MerchandiseItemType>();
            item->key = i.key;
            item->title = i.title;
            Object::arrayAddDataObject(offer->items, std::move(item));
        }
        Object::arrayAddDataObject(answer.offers, std::move(offer));
    }
    return response;
}

class InteractionGuideTest : public OffersFixture {
protected:
    void SetUp() override
    {
        OffersFixture::SetUp();
        g_songs.clear();
        g_accept = true;
        g_notified = 0;
        InteractionGuide::setInteractionQueue(fakeQueue);
        InteractionGuide::setArtistMax(20);
        ASSERT_TRUE(InteractionGuide::init());
    }
    void TearDown() override
    {
        // The guide is cleaned up while the fake queue is still in place, and the queue is taken
        // out afterwards.
        InteractionGuide::cleanup();
        InteractionGuide::setInteractionQueue(nullptr);
        OffersFixture::TearDown();
    }

    bool ask(const std::string& artist, int channel = 1, const std::string& title = "Song")
    {
        return InteractionGuide::requestInteraction(channel, artist, "Album", title, "mp3", "128", notified,
                                                    reinterpret_cast<void*>(1));
    }
    // request is the index in g_songs, in the order the requests were accepted. Refused requests
    // and repeats take no index.
    void succeed(std::size_t request, const std::vector<Offer>& list)
    {
        g_songs[request].onSuccess(answer(g_songs[request].data, offers(list)));
    }
    void fail(std::size_t request)
    {
        auto data = std::make_unique<CallbackData>();
        data->data = g_songs[request].data;
        g_songs[request].onException(data.release());
    }
    std::vector<std::string> artistNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < InteractionGuide::getArtistCount(); ++i)
            names.push_back(InteractionGuide::getArtist(i)->getName());
        return names;
    }
};

TEST_F(InteractionGuideTest, TheSameSongIsAskedForOnceUnlessItsRequestWasRefusedOrFailed)
{
    g_accept = false;
    EXPECT_FALSE(ask("Ana"));
    g_accept = true;
    EXPECT_TRUE(ask("Ana")); // the refused request was not stored
    // Nothing differs from the request just stored, so it is not sent again. Changing the channel
    // or the title alone is enough to make it a new song.
    EXPECT_FALSE(ask("Ana"));
    EXPECT_TRUE(ask("Ana", 2)); // another channel
    EXPECT_TRUE(ask("Ana", 2, "Other song"));
    ASSERT_EQ(g_songs.size(), 3u);
    EXPECT_EQ(InteractionGuide::getCurrentChannelId(), 2);

    // Index 1 is "Song" on channel 2, while the stored request is "Other song", index 2. Only the
    // failure of index 2 clears the stored song, which sets the channel to -1 and allows the same
    // song to be asked for again.
    fail(1); // an earlier request: the last one stays stored
    EXPECT_FALSE(ask("Ana", 2, "Other song"));
    fail(2);
    EXPECT_EQ(InteractionGuide::getCurrentChannelId(), -1);
    EXPECT_TRUE(ask("Ana", 2, "Other song"));
    EXPECT_EQ(InteractionGuide::getArtistCount(), 0);
}

TEST_F(InteractionGuideTest, AnAnswerIsFiledUnderTheArtistItsRequestNamed)
{
    ASSERT_TRUE(ask("Ana"));
    ASSERT_TRUE(ask("Ben")); // asked before Ana's answer arrives
    // Ben is the latest request, yet the answer carries the data of request 0 and so has to land
    // under Ana.
    succeed(0, {{"ringtone", "Tones", {{"k1", "First"}}}});
    EXPECT_EQ(artistNames(), std::vector<std::string>{"Ana"});
    EXPECT_EQ(InteractionGuide::getCurrentArtist()->getName(), "Ana");
    EXPECT_EQ(g_notified, 1);

    const OfferInfo* offer = InteractionGuide::getOffer(0);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->type, OfferTypeID::Ringtone);
    EXPECT_EQ(offer->offerText, "Tones");
    EXPECT_EQ(offer->firstNumber, 5);
    EXPECT_EQ(offer->secondNumber, 199);
    const OfferItem* item = InteractionGuide::getCurrentArtist()->getItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->rowText, "First");
    // An item has no type of its own in the answer and takes that of its offer.
    EXPECT_EQ(item->type, OfferTypeID::Ringtone);

    // A late answer after cleanup is dropped; its data is freed (ASan).
    succeed(1, {{"wallpaper", "Pics", {}}});
    EXPECT_EQ(artistNames(), (std::vector<std::string>{"Ben", "Ana"}));
    InteractionGuide::cleanup();
    ASSERT_TRUE(InteractionGuide::init());
    ASSERT_TRUE(ask("Cleo"));
    InteractionGuide::cleanup();
    succeed(2, {{"ringtone", "Tones", {}}});
    // Still 2, from the answers for Ana and Ben. Cleo's answer came after cleanup and notified
    // nobody.
    EXPECT_EQ(g_notified, 2);
}

TEST_F(InteractionGuideTest, AnswersMergeByTypeTextAndKeyAndMoveTheArtistToTheFront)
{
    ASSERT_TRUE(ask("Ana"));
    succeed(0, {{"ringtone", "Tones", {{"k1", "One"}, {"k2", "Two"}}}, {"wallpaper", "Pics", {{"w1", "Wall"}}}});
    ASSERT_TRUE(ask("Ben"));
    succeed(1, {{"ringtone", "Ben tones", {}}});
    ASSERT_TRUE(ask("Ana", 1, "Again"));
    // An offer of a known type and an item with a known key are updated in place. "Tones" becomes
    // "New tones" and k1 gets a new text, while k2 and the wallpaper offer stay although this
    // answer does not name them.
    succeed(2, {{"ringtone", "New tones", {{"k1", "One again"}}}});

    EXPECT_EQ(artistNames(), (std::vector<std::string>{"Ana", "Ben"}));
    Artist* ana = InteractionGuide::getArtist(0);
    ASSERT_EQ(ana->getOffersCount(), 2);
    EXPECT_EQ(ana->getOffer(0)->offerText, "New tones");
    EXPECT_EQ(ana->getOffer(1)->offerText, "Pics");
    std::vector<std::string> keys;
    for (int i = 0; i < ana->getItemCount(); ++i)
        keys.push_back(ana->getItem(i)->key + "=" + ana->getItem(i)->rowText);
    // The item list spans both offers and is not grouped by type: w1 stands between the two
    // ringtone items.
    EXPECT_EQ(keys, (std::vector<std::string>{"k1=One again", "w1=Wall", "k2=Two"}));

    // The view lands on the current artist and its first item of the offer's type.
    ASSERT_TRUE(InteractionGuide::updateCurrentView(ana->getOffer(1)));
    const InteractionView* view = InteractionGuide::getCurrentView();
    EXPECT_EQ(view->artistTop + view->artistRow, 0);
    // Top plus row gives the index in the list. The offer is the wallpaper one, and its first
    // item, w1, is at index 1.
    EXPECT_EQ(view->itemTop + view->itemRow, 1);
    OfferInfo none;
    none.type = OfferTypeID::Unknown;
    // No item has the type Unknown, so there is nothing to land on and the call returns false.
    EXPECT_FALSE(InteractionGuide::updateCurrentView(&none));
}

TEST_F(InteractionGuideTest, AFullGuideDropsTheLeastRecentlyAnsweredArtist)
{
    InteractionGuide::setArtistMax(3);
    for (const char* name : {"A", "B", "C", "D"}) {
        ASSERT_TRUE(ask(name));
        // The last index is the request just made, so each artist is answered before the next one
        // is asked for.
        succeed(g_songs.size() - 1, {{"ringtone", name, {}}});
    }
    // The fourth artist exceeds the limit of 3, and A, at the end of the list, makes room for D.
    EXPECT_EQ(artistNames(), (std::vector<std::string>{"D", "C", "B"}));
}

TEST(OfferTypeIDTest, TypeComesFromTheTypeText)
{
    // The type is found anywhere inside the text and case matters: "polyringtones" matches but
    // "Ringtone" does not. When both words occur, ringtone wins, even if wallpaper comes first.
    const std::pair<const char*, OfferTypeID> cases[] = {
        {"ringtone", OfferTypeID::Ringtone},
        {"polyringtones", OfferTypeID::Ringtone},
        {"Ringtone", OfferTypeID::Unknown},
        {"wallpaper", OfferTypeID::Wallpaper},
        {"wallpaper ringtone", OfferTypeID::Ringtone},
        {"", OfferTypeID::Unknown},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(offerTypeOf(text), type) << text;
    EXPECT_EQ(offerTypeName(OfferTypeID::Wallpaper), "Wallpaper");
}

} // namespace
