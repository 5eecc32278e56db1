#include "testing/streams/StreamServer.h"

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace teststreams {

namespace {

constexpr const char* kElements[] = {"videotestsrc", "audiotestsrc", "videoconvert", "audioconvert",
                                     "audioresample", "avenc_h263",  "avenc_aac",    "rtph263pay",
                                     "rtpmp4gpay",   "3gppmux",      "filesink",     "capsfilter"};

void initGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// Patterns that fill the picture and keep moving everywhere, so that no
// channel looks black or frozen to the player's picture checks.
const char* patternOf(int channel) { return channel % 2 ? "smpte" : "colors"; }

// A channel's media is made for its viewer at DESCRIBE and prerolled there,
// so that PLAY is answered with media at once, as a head-end's running
// channel is: the sources are not live, so the preroll has encoded the first
// key frame and first audio frame within milliseconds instead of waiting for
// a live source's capture (an AAC frame is 64 ms of audio at 16 kHz), and
// the server's sinks hold no live latency back. Once playing, the sinks send
// in real time by the pipeline clock.
std::string channelLaunch(int channel)
{
    char text[1024];
    std::snprintf(text, sizeof text,
                  "( videotestsrc is-live=false pattern=%s horizontal-speed=%d "
                  "! video/x-raw,format=I420,width=352,height=288,framerate=15/1 "
                  "! avenc_h263 gop-size=15 bitrate=400000 ! rtph263pay name=pay0 pt=96 "
                  "audiotestsrc is-live=false freq=%d volume=0.1 ! audioconvert ! audioresample "
                  "! audio/x-raw,rate=16000,channels=1 ! avenc_aac ! rtpmp4gpay name=pay1 pt=97 )",
                  patternOf(channel), 2 + channel % 5, 300 + 20 * channel);
    return text;
}

std::string audioChannelLaunch(int channel)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "( audiotestsrc is-live=false freq=%d volume=0.1 ! audioconvert ! audioresample "
                  "! audio/x-raw,rate=16000,channels=1 ! avenc_aac ! rtpmp4gpay name=pay0 pt=97 )",
                  500 + 40 * channel);
    return text;
}

// Serves `launch` at `name` and its shaped forms.
void mount(GstRTSPMountPoints* mounts, const std::string& name, const std::string& launch)
{
    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, launch.c_str());
    // Each viewer's own media, made at its DESCRIBE (so it starts at a key
    // frame) and gone at its TEARDOWN. A shared one would be found again by
    // the next viewer while the last one's TEARDOWN still takes it down, and
    // that viewer's DESCRIBE would be refused.
    gst_rtsp_media_factory_set_shared(factory, FALSE);
    for (const char* shape : {"", "-240", "-320"}) {
        const std::string path = "/" + name + shape;
        g_object_ref(factory);
        gst_rtsp_mount_points_add_factory(mounts, path.c_str(), factory);
    }
    g_object_unref(factory);
}

// Runs a finite pipeline to its end; false on an error or after 30 s.
bool runToEnd(const std::string& launch, std::string& error)
{
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(launch.c_str(), &parseError);
    if (parseError) {
        error = parseError->message ? parseError->message : "cannot build the clip pipeline";
        g_error_free(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return false;
    }
    if (!pipeline) {
        error = "cannot build the clip pipeline";
        return false;
    }
    bool ok = false;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* msg = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                     static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
            ok = true;
        } else if (msg) {
            GError* e = nullptr;
            gst_message_parse_error(msg, &e, nullptr);
            error = e && e->message ? e->message : "clip pipeline failed";
            if (e)
                g_error_free(e);
        } else {
            error = "clip pipeline timed out";
        }
        if (msg)
            gst_message_unref(msg);
        gst_object_unref(bus);
    } else {
        error = "clip pipeline would not start";
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

// PLAY and TEARDOWN requests by path, without a trailing "/"; counted on the
// RTSP viewers' threads.
struct RequestCounts {
    using ByPath = std::map<std::string, int, std::less<>>;
    std::mutex mutex; // guards the two below
    ByPath plays;
    ByPath teardowns;

    void count(ByPath RequestCounts::*requests, const GstRTSPContext* ctx)
    {
        std::string path = ctx && ctx->uri && ctx->uri->abspath ? ctx->uri->abspath : "";
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        std::lock_guard lock(mutex);
        ++(this->*requests)[path];
    }
    int counted(ByPath RequestCounts::*requests, std::string_view path)
    {
        std::lock_guard lock(mutex);
        const auto it = (this->*requests).find(path);
        return it == (this->*requests).end() ? 0 : it->second;
    }
};

using CountsRef = std::shared_ptr<RequestCounts>;

// Connects `handler` to `signal` of `instance` with its own reference to the counts.
void connectCounting(gpointer instance, const char* signal, GCallback handler, const CountsRef& counts)
{
    g_signal_connect_data(instance, signal, handler, new CountsRef(counts),
                          [](gpointer data, GClosure*) { delete static_cast<CountsRef*>(data); }, GConnectFlags(0));
}

} // namespace

struct StreamServer::Impl {
    StreamServerOptions options;

    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GstRTSPServer* rtsp = nullptr;
    guint source = 0;
    std::thread rtspThread;
    std::uint16_t rtspPort = 0;

    std::unique_ptr<httplib::Server> http;
    std::thread httpThread;
    std::uint16_t httpPort = 0;

    std::string clip; // read by the HTTP threads; written before they start
    std::atomic<int> clipRequests{0};
    bool running = false;

    // Shared with the RTSP server's signal handlers, which may outlive the server.
    std::shared_ptr<RequestCounts> requests = std::make_shared<RequestCounts>();

    bool makeClip(std::string& error);
    bool startRtsp(std::string& error);
    bool startHttp(std::string& error);
};

bool StreamServer::Impl::makeClip(std::string& error)
{
    char folder[] = "/tmp/dravik-streams-XXXXXX";
    if (!mkdtemp(folder)) {
        error = "cannot make a temporary folder";
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / "clip.3gp";
    // Two seconds: 30 frames at 15 per second, 20 audio buffers of 0.1 s.
    const std::string launch =
        "videotestsrc num-buffers=30 pattern=smpte horizontal-speed=4 "
        "! video/x-raw,format=I420,width=352,height=288,framerate=15/1 "
        "! avenc_h263 gop-size=15 bitrate=400000 ! mux. "
        "audiotestsrc num-buffers=20 samplesperbuffer=1600 freq=440 volume=0.1 "
        "! audioconvert ! audioresample ! audio/x-raw,rate=16000,channels=1 ! avenc_aac ! mux. "
        "3gppmux name=mux faststart=true ! filesink location=\"" +
        file.string() + "\"";
    const bool ok = runToEnd(launch, error);
    if (ok) {
        std::ifstream in(file, std::ios::binary);
        clip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ok && clip.empty()) {
        error = "the clip came out empty";
        return false;
    }
    return ok;
}

bool StreamServer::Impl::startRtsp(std::string& error)
{
    context = g_main_context_new();
    loop = g_main_loop_new(context, FALSE);
    rtsp = gst_rtsp_server_new();
    gst_rtsp_server_set_address(rtsp, options.address.c_str());
    const std::string service = std::to_string(options.rtspPort);
    gst_rtsp_server_set_service(rtsp, service.c_str());

    // Viewers are served on threads of their own (up to 8), so a viewer's
    // TEARDOWN, which takes its media down on the thread that answers it,
    // does not hold up the next viewer's requests (a channel change).
    GstRTSPThreadPool* pool = gst_rtsp_server_get_thread_pool(rtsp);
    gst_rtsp_thread_pool_set_max_threads(pool, 8);
    g_object_unref(pool);

    connectCounting(rtsp, "client-connected",
                    G_CALLBACK(+[](GstRTSPServer*, GstRTSPClient* client, gpointer data) {
                        const CountsRef& counts = *static_cast<CountsRef*>(data);
                        connectCounting(client, "play-request",
                                        G_CALLBACK(+[](GstRTSPClient*, GstRTSPContext* ctx, gpointer counts) {
                                            (*static_cast<CountsRef*>(counts))->count(&RequestCounts::plays, ctx);
                                        }),
                                        counts);
                        connectCounting(client, "teardown-request",
                                        G_CALLBACK(+[](GstRTSPClient*, GstRTSPContext* ctx, gpointer counts) {
                                            (*static_cast<CountsRef*>(counts))->count(&RequestCounts::teardowns, ctx);
                                        }),
                                        counts);
                    }),
                    requests);

    GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(rtsp);
    for (int ch = 1; ch <= options.channels; ++ch)
        mount(mounts, "ch" + std::to_string(ch), channelLaunch(ch));
    for (int ch = 1; ch <= options.audioChannels; ++ch)
        mount(mounts, "audio" + std::to_string(ch), audioChannelLaunch(ch));
    g_object_unref(mounts);

    GError* attachError = nullptr;
    GSource* src = gst_rtsp_server_create_source(rtsp, nullptr, &attachError);
    if (!src) {
        error = attachError && attachError->message ? attachError->message : "cannot bind the RTSP port";
        if (attachError)
            g_error_free(attachError);
        return false;
    }
    source = g_source_attach(src, context);
    g_source_unref(src);
    const int bound = gst_rtsp_server_get_bound_port(rtsp);
    if (bound <= 0) {
        error = "the RTSP port is not bound";
        return false;
    }
    rtspPort = static_cast<std::uint16_t>(bound);
    rtspThread = std::thread([this] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    // A quit that comes before the loop runs is lost and the join would hang:
    // return only once the loop is running.
    for (int i = 0; i < 5000 && !g_main_loop_is_running(loop); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!g_main_loop_is_running(loop)) {
        error = "the RTSP loop did not start";
        return false;
    }
    return true;
}

bool StreamServer::Impl::startHttp(std::string& error)
{
    http = std::make_unique<httplib::Server>();
    http->Get(R"(/.*\.3gp)", [this](const httplib::Request&, httplib::Response& res) {
        ++clipRequests;
        res.set_content(clip, "video/3gpp");
    });
    http->Get("/", [this](const httplib::Request&, httplib::Response& res) {
        std::string text = "Channels: rtsp://" + options.address + ":" + std::to_string(rtspPort) + "/ch1 .. /ch" +
                           std::to_string(options.channels) + "\nAudio only: /audio1 .. /audio" +
                           std::to_string(options.audioChannels) + "\nClips: any path ending in .3gp\n";
        res.set_content(text, "text/plain");
    });
    int port = options.httpPort;
    if (port == 0)
        port = http->bind_to_any_port(options.address);
    else if (!http->bind_to_port(options.address, port))
        port = -1;
    if (port <= 0) {
        error = "cannot bind the HTTP port";
        return false;
    }
    httpPort = static_cast<std::uint16_t>(port);
    httpThread = std::thread([this] { http->listen_after_bind(); });
    // The server only takes a stop once it listens.
    for (int i = 0; i < 5000 && !http->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http->is_running()) {
        error = "the HTTP server did not start";
        return false;
    }
    return true;
}

StreamServer::StreamServer(StreamServerOptions options) : m(std::make_unique<Impl>())
{
    m->options = std::move(options);
}

StreamServer::~StreamServer() { stop(); }

bool StreamServer::start(std::string* error)
{
    if (m->running)
        return true;
    std::string why;
    initGstreamer();
    const std::vector<std::string> missing = missingElements();
    if (!missing.empty()) {
        why = "missing GStreamer elements:";
        for (const auto& name : missing)
            why += " " + name;
    } else if (m->makeClip(why) && m->startRtsp(why) && m->startHttp(why)) {
        m->running = true;
        return true;
    }
    stop();
    if (error)
        *error = why;
    return false;
}

void StreamServer::stop()
{
    if (m->http) {
        m->http->stop();
        if (m->httpThread.joinable())
            m->httpThread.join();
        m->http.reset();
    }
    if (m->rtsp) {
        // Drop every client session, and with them their media.
        gst_rtsp_server_client_filter(
            m->rtsp, [](GstRTSPServer*, GstRTSPClient*, gpointer) { return GST_RTSP_FILTER_REMOVE; }, nullptr);
    }
    if (m->loop) {
        g_main_loop_quit(m->loop);
        if (m->rtspThread.joinable())
            m->rtspThread.join();
    }
    if (m->source && m->context) {
        if (GSource* s = g_main_context_find_source_by_id(m->context, m->source))
            g_source_destroy(s);
        m->source = 0;
    }
    if (m->rtsp) {
        g_object_unref(m->rtsp);
        m->rtsp = nullptr;
    }
    if (m->loop) {
        g_main_loop_unref(m->loop);
        m->loop = nullptr;
    }
    if (m->context) {
        g_main_context_unref(m->context);
        m->context = nullptr;
    }
    m->running = false;
}

bool StreamServer::running() const { return m->running; }
std::uint16_t StreamServer::rtspPort() const { return m->rtspPort; }
std::uint16_t StreamServer::httpPort() const { return m->httpPort; }
std::size_t StreamServer::clipSize() const { return m->clip.size(); }
int StreamServer::clipRequests() const { return m->clipRequests.load(); }
int StreamServer::plays(std::string_view path) const { return m->requests->counted(&RequestCounts::plays, path); }
int StreamServer::teardowns(std::string_view path) const
{
    return m->requests->counted(&RequestCounts::teardowns, path);
}

std::string StreamServer::channelUrl(int channel, std::string_view tail) const
{
    return "rtsp://" + m->options.address + ":" + std::to_string(m->rtspPort) + "/ch" + std::to_string(channel) +
           std::string(tail);
}

std::string StreamServer::audioChannelUrl(int channel, std::string_view tail) const
{
    return "rtsp://" + m->options.address + ":" + std::to_string(m->rtspPort) + "/audio" + std::to_string(channel) +
           std::string(tail);
}

std::string StreamServer::clipUrl(std::string_view name) const
{
    return "http://" + m->options.address + ":" + std::to_string(m->httpPort) + "/JBVoD/" + std::string(name) +
           "_encoding-001.3gp";
}

std::vector<std::string> StreamServer::missingElements()
{
    initGstreamer();
    std::vector<std::string> missing;
    for (const char* name : kElements) {
        GstElementFactory* f = gst_element_factory_find(name);
        if (f)
            gst_object_unref(f);
        else
            missing.emplace_back(name);
    }
    return missing;
}

std::unique_ptr<StreamServer> StreamServer::launch(std::vector<std::string> alsoMissing, std::string& why)
{
    for (auto& name : missingElements())
        alsoMissing.push_back(std::move(name));
    if (!alsoMissing.empty()) {
        why = "missing GStreamer elements:";
        for (const auto& name : alsoMissing)
            why += " " + name;
        return nullptr;
    }
    auto server = std::make_unique<StreamServer>();
    std::string error;
    if (!server->start(&error)) {
        why = "the stream server did not start: " + error;
        return nullptr;
    }
    return server;
}

std::uint16_t StreamServer::closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    std::uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

} // namespace teststreams
