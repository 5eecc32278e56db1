#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace KivoTalk {
class SimpleRequestType;
class SimpleResponseType;
} // namespace KivoTalk

namespace testservice {

class TestService;

// The demo operator's channel guide: a menu of bookmarks, a top lineup of
// folders and 22 channels with programs in 30-minute slots, channel icons,
// a premium package with a preview channel, and the subscriber's packages.
// Stream addresses point at the local stream server.
class DemoGuide {
public:
    struct Settings {
        std::string streamHost = "127.0.0.1";
        int streamPort = 8554;
        int streamChannels = 20;     // the stream server's /ch1 .. /chN
        int streamAudioChannels = 3; // its audio-only /audio1 .. /audioN
    };

    struct Channel {
        int id;
        std::string name;
        int lineup; // the folder holding it
        bool schedule;
        bool audioOnly;
        bool clip;
    };
    struct Folder {
        int id;
        std::string name;
        int parent; // -1: the top lineup
    };

    static constexpr int kTopLineup = 0;
    static constexpr int kWelcomeChannel = 900;
    static constexpr int kIconBase = 500; // a channel's icon id is kIconBase + its id
    static constexpr int kSlotSeconds = 1800;
    static constexpr int kMaxSlots = 48; // one day
    static constexpr const char* kPackage = "moviepack";
    static constexpr int kPreviewChannel = 15;

    DemoGuide();
    explicit DemoGuide(Settings settings);

    // Sets the guide answerers (lineup, lineup detail, icon, subscriptions,
    // subscribe, unsubscribe); they share this guide's state, which lives as
    // long as the longest of them.
    void install(TestService& service) const;

    // One answer element for a request of the guide's kinds.
    KivoTalk::SimpleResponseType lineupAnswer(const KivoTalk::SimpleRequestType& request) const;
    KivoTalk::SimpleResponseType detailAnswer(const KivoTalk::SimpleRequestType& request) const;
    KivoTalk::SimpleResponseType iconAnswer(const KivoTalk::SimpleRequestType& request) const;
    KivoTalk::SimpleResponseType subscriptionsAnswer() const;
    KivoTalk::SimpleResponseType subscribeAnswer(const KivoTalk::SimpleRequestType& request, bool subscribe) const;

    static const std::vector<Folder>& folders();
    static const std::vector<Channel>& channels();
    static const Channel* findChannel(int id);
    static bool inPackage(int channelId);
    // A channel's live address: an audio-only channel plays an audio-only
    // stream, the others a video one; both wrap round the server's counts.
    std::string streamAddress(int channelId) const;

private:
    struct State {
        std::mutex lock; // guards subscribed; answerers run on the server's threads
        std::set<std::string> subscribed;
    };

    bool locked(int channelId) const;

    Settings m_settings;
    std::shared_ptr<State> m_state;
};

} // namespace testservice
