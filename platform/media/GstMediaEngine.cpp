#include "platform/media/GstMediaEngine.h"

#include "platform/core/EventLoop.h"
#include "platform/gfx/Surface.h"
#include "platform/media/BufferingTracker.h"
#include "platform/media/CallbackGate.h"
#include "platform/media/GenerationProgress.h"
#include "platform/media/GstLibrary.h"
#include "platform/media/MediaUrl.h"
#include "platform/window/WindowSystem.h"


#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace plat {

namespace {

// The engine's own window gets this message: wParam = generation << 8 | kind,
// lParam = the value.
constexpr MsgId kMediaEvent = 0xBF20;

enum EventKind : unsigned {
    kOpenState = 1,
    kPlayState = 2,
    kBufferingStart = 3,
    kBufferingEnd = 4,
    kEndOfStream = 5,
    kError = 6,
};

// playbin's flags: video, audio, software volume.
constexpr guint kPlayFlags = 0x1 | 0x2 | 0x10;

// Loads GStreamer on first use; false when it cannot be, with the reason
// in `error` and, once, on stderr.
bool loadGstreamer(std::string& error)
{
    if (GstLibrary::load(error))
        return true;
    static std::once_flag reported;
    std::call_once(reported, [&error] { std::fprintf(stderr, "DravikTV: no stream can be played: %s\n", error.c_str()); });
    return false;
}

bool loadGstreamer()
{
    std::string error;
    return loadGstreamer(error);
}

// The loaded library: only once loadGstreamer() answered true.
const GstLibrary& gstLib()
{
    std::string unused;
    return *GstLibrary::load(unused);
}

bool headlessWindows()
{
    WindowSystem* ws = WindowSystem::current();
    return !ws || ws->backend().isHeadless();
}

// Sinks that open the sound card through a library which writes its
// errors to stderr; where the machine has no sound card they are not tried.
bool needsSoundCard(std::string_view factory) { return factory == "openalsink"; }

bool hasSoundCard()
{
    std::error_code ec;
    return std::filesystem::exists("/dev/snd", ec);
}

// GStreamer hands each callback its user data, and the bus its handler,
// under locks of its own, which are not C++ synchronisation (and which the
// thread sanitizer cannot see). So the worker publishes, with a release on
// this counter, everything it wrote for the callbacks before it installs
// them, and every callback acquires the counter before it first touches its
// data. One counter serves every engine: its increments form one release
// sequence, so an acquire sees every publication made before it.
std::atomic<std::uint64_t> handOvers{0};

void publishToCallbacks() { handOvers.fetch_add(1, std::memory_order_release); }

void receiveFromWorker() { static_cast<void>(handOvers.load(std::memory_order_acquire)); }

Surface blackFrame()
{
    Surface s(1, 1);
    s.fill(0xFF000000);
    return s;
}

} // namespace

struct GstMediaEngine::Impl {
    enum class Cmd { Open, Stop, Pause, Resume, Close, Volume, Mute, BufferHold, BufferRelease, Quit };
    struct Command {
        Cmd cmd;
        std::string url;
        std::uint64_t generation = 0;
        int volume = 0;
        bool flag = false;
    };
    static Command command(Cmd cmd, std::string url = {}, std::uint64_t generation = 0, int volume = 0,
                           bool flag = false)
    {
        return Command{cmd, std::move(url), generation, volume, flag};
    }

    // One playback of one address: made and driven by the worker, taken
    // down by the worker (stop, close) or by the reaper (a change).
    // Streaming threads reach it through the callbacks' user data; they are
    // over once the pipeline is in NULL, and the session lives until then.
    // The bus handler may run on any thread that posts, even after it was
    // replaced, so it holds the session by shared ownership and passes the
    // gate, which is closed before anything the handler touches goes. A
    // pipeline outlives its session when it is kept as the spare.
    struct Session {
        Impl* impl = nullptr;
        std::uint64_t generation = 0;
        bool live = false;
        GstElement* pipeline = nullptr;  // owned; null once taken down
        GstElement* videoSink = nullptr; // the pipeline's
        GstPad* audioPad = nullptr;      // owned reference to the audio sink's pad
        gulong audioProbe = 0;
        std::atomic<bool> audioSeen{false}; // the probe has fired and removed itself
        std::unique_ptr<BufferingTracker> tracker;
        CallbackGate gate;
        bool userPaused = false; // worker only
        bool held = false;       // worker only: paused for buffering
        Size pictureSize;        // the sink's caps ask for it; worker, then the video streaming thread
    };

    explicit Impl(Options o) : options(o) {}

    // ---- UI thread
    void postFromUi(unsigned kind, long value) { post(generation.load(), kind, value); }
    void blackAndAdvance(); // starts a new generation with a black window
    void onEvent(WParam w, LParam l);

    // ---- any thread
    void post(std::uint64_t gen, unsigned kind, long value)
    {
        EventLoop::instance().post(eventWindow, kMediaEvent, static_cast<WParam>((gen << 8) | kind),
                                   static_cast<LParam>(value));
    }
    void push(Command c)
    {
        {
            std::lock_guard lock(queueMutex);
            queue.push_back(std::move(c));
        }
        queueCv.notify_one();
    }
    void deliverFrame(Session& s, GstSample* sample);
    void askForPictureSize(Session& s, Size size);
    static GstCaps* sinkCaps(Size size);
    void handleBus(Session& s, GstMessage* message);

    // ---- worker
    void run();
    void open(const Command& c);
    std::shared_ptr<Session> newSession(const Command& c);
    bool makePipeline(Session& s);
    bool takeSpare(Session& s);
    void attach(const std::shared_ptr<Session>& s);
    static void detach(Session& s);
    void retire();
    void start(const Command& c);
    void teardown();
    void applyVolume();

    // ---- worker or reaper
    static GstElement* takeDown(Session& s);

    // ---- reaper
    void reap();
    using SessionRef = std::shared_ptr<Session>;
    static GstBusSyncReply onBus(GstBus*, GstMessage* message, gpointer data);
    static void releaseBusRef(gpointer data)
    {
        receiveFromWorker();
        std::unique_ptr<SessionRef> gone(static_cast<SessionRef*>(data));
    }
    static GstFlowReturn onSample(GstAppSink* sink, gpointer data);
    static GstFlowReturn onPreroll(GstAppSink* sink, gpointer data);
    // Shows a pulled sample (or nothing) on session data's window and frees it.
    static GstFlowReturn deliverPulled(GstSample* sample, gpointer data);
    static GstPadProbeReturn onAudioBuffer(GstPad*, GstPadProbeInfo*, gpointer data);
    static void onSourceSetup(GstElement*, GstElement* source, gpointer data);
    static void onNewManager(GstElement*, GstElement* manager, gpointer);
    static gboolean beforePadAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer);
    static void afterPadAdded(GstElement*, GstPad*, gpointer);
    static void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer);
    static gint onAutoplugSelect(GstElement*, GstPad* pad, GstCaps*, GstElementFactory* factory, gpointer);

    Options options;
    bool audioOutput = false;
    bool loaded = false;   // GStreamer could be loaded (set once, before the worker starts)
    std::string loadError; // why not

    // UI thread
    MediaEngineListener* listener = nullptr;
    std::string url;
    enum class State { Closed, Playing, Paused, Stopped } state = State::Closed;
    int volume = 100;
    bool muted = false;
    WindowId eventWindow = 0;

    // Written by the UI thread, read by streaming threads when posting.
    std::atomic<std::uint64_t> generation{1};

    std::mutex frameMutex; // guards the three below: the frame target and the generation frames must carry
    WindowSystem* windows = nullptr;
    WindowId videoWindow = 0;
    std::uint64_t acceptGeneration = 1;

    GenerationProgress progress{1}; // the UI thread resets it with each generation

    mutable std::mutex errorMutex; // guards lastError
    std::string lastError;

    std::mutex queueMutex; // guards queue
    std::condition_variable queueCv;
    std::deque<Command> queue;
    std::thread worker;

    // Worker only.
    std::shared_ptr<Session> session;
    int workerVolume = 100;
    bool workerMuted = false;
    // Takes replaced playbacks down, so that a change does not wait for the
    // old one's teardown (its RTSP exchanges, its streaming threads joined).
    // Started by the worker at the first change; joined by the destructor
    // once the worker is over.
    std::thread reaper;

    std::mutex reapMutex; // guards the five below
    std::condition_variable reapWork; // a session to take down, or quit
    std::condition_variable reapIdle; // nothing left to take down
    std::deque<std::shared_ptr<Session>> reapQueue;
    int reapBusy = 0;     // sessions the reaper is taking down now
    bool reapQuit = false;
    // A pipeline that played before, in NULL, with its sinks, kept while a
    // playback runs: the next change starts on it, and the decoders and
    // converters its last playback made are found again. Owned.
    GstElement* spare = nullptr;
};

void GstMediaEngine::Impl::blackAndAdvance()
{
    const std::uint64_t next = generation.load() + 1;
    generation.store(next);
    progress.reset(next);
    std::lock_guard lock(frameMutex);
    acceptGeneration = next;
    if (windows && videoWindow != 0 && windows == WindowSystem::current())
        windows->submitFrame(videoWindow, blackFrame());
}

void GstMediaEngine::Impl::onEvent(WParam w, LParam l)
{
    const std::uint64_t gen = static_cast<std::uint64_t>(w) >> 8;
    const unsigned kind = static_cast<unsigned>(w & 0xFF);
    if (gen != generation.load() || !listener)
        return;
    switch (kind) {
    case kOpenState:
        listener->openStateChange(static_cast<MediaOpenState>(l));
        break;
    case kPlayState:
        listener->playStateChange(static_cast<MediaPlayState>(l));
        break;
    case kBufferingStart:
        listener->buffering(true);
        break;
    case kBufferingEnd:
        listener->buffering(false);
        break;
    case kEndOfStream:
        listener->endOfStream();
        break;
    case kError: {
        std::string text;
        {
            std::lock_guard lock(errorMutex);
            text = lastError;
        }
        listener->mediaError(text);
        break;
    }
    default:
        break;
    }
}

void GstMediaEngine::Impl::deliverFrame(Session& s, GstSample* sample)
{
    GstCaps* caps = gstLib().gst_sample_get_caps(sample);
    GstBuffer* buffer = gstLib().gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gstLib().gst_video_info_from_caps(&info, caps))
        return;
    GstVideoFrame frame;
    if (!gstLib().gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return;
    const int w = GST_VIDEO_FRAME_WIDTH(&frame);
    const int h = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    Surface surface(w, h);
    // BGRx in memory is x8r8g8b8 on a little-endian machine, the surface's
    // layout; the x byte is not defined, but the compositor shows every
    // window pixel opaque.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    for (int y = 0; y < h; ++y)
        std::memcpy(surface.row(y), pixels + static_cast<std::size_t>(y) * stride, rowBytes);
    gstLib().gst_video_frame_unmap(&frame);
    Size wanted;
    {
        std::lock_guard lock(frameMutex);
        if (s.generation != acceptGeneration || !windows || videoWindow == 0)
            return;
        wanted = windows->pictureSize(videoWindow);
        windows->submitFrame(videoWindow, std::move(surface));
    }
    // The window was resized: the pipeline scales to its new size from the
    // next frames on; until then the window system scales.
    if (wanted.width > 0 && wanted.height > 0 && wanted != s.pictureSize)
        askForPictureSize(s, wanted);
    s.tracker->firstBuffer();
}

void GstMediaEngine::Impl::askForPictureSize(Session& s, Size size)
{
    s.pictureSize = size;
    GstCaps* caps = sinkCaps(size);
    gstLib().gst_app_sink_set_caps(GST_APP_SINK(s.videoSink), caps);
    gstLib().gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    if (GstPad* pad = gstLib().gst_element_get_static_pad(s.videoSink, "sink")) {
        gstLib().gst_pad_push_event(pad, gstLib().gst_event_new_reconfigure());
        gstLib().gst_object_unref(pad);
    }
}

// 32-bit frames, converted and scaled by the pipeline to the video window's
// size when it is known (the pixel aspect is left free, so the picture fills
// the window as it is stretched to it).
GstCaps* GstMediaEngine::Impl::sinkCaps(Size size)
{
    GstCaps* caps = gstLib().gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    if (size.width > 0 && size.height > 0)
        gstLib().gst_caps_set_simple(caps, "width", G_TYPE_INT, size.width, "height", G_TYPE_INT, size.height, nullptr);
    return caps;
}

GstFlowReturn GstMediaEngine::Impl::deliverPulled(GstSample* sample, gpointer data)
{
    auto* s = static_cast<Session*>(data);
    if (!sample)
        return GST_FLOW_OK;
    if (CallbackGate::Pass pass(s->gate); pass)
        s->impl->deliverFrame(*s, sample);
    gstLib().gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
    return GST_FLOW_OK;
}

GstFlowReturn GstMediaEngine::Impl::onSample(GstAppSink* sink, gpointer data)
{
    receiveFromWorker();
    return deliverPulled(gstLib().gst_app_sink_pull_sample(sink), data);
}

// The first frame after a tune reaches the sink as its preroll, before the
// clock lets it render (live sources: after the jitter-buffer latency); it
// is shown at once, and shown again, unchanged, when it renders.
GstFlowReturn GstMediaEngine::Impl::onPreroll(GstAppSink* sink, gpointer data)
{
    receiveFromWorker();
    return deliverPulled(gstLib().gst_app_sink_pull_preroll(sink), data);
}

GstPadProbeReturn GstMediaEngine::Impl::onAudioBuffer(GstPad*, GstPadProbeInfo*, gpointer data)
{
    receiveFromWorker();
    auto* s = static_cast<Session*>(data);
    if (CallbackGate::Pass pass(s->gate); pass)
        s->tracker->firstBuffer();
    // Even with the gate shut (the playback was replaced and streams on
    // until it is taken down), so that detach does not remove the probe a
    // second time; the session outlives its streaming threads.
    s->audioSeen.store(true);
    return GST_PAD_PROBE_REMOVE;
}

void GstMediaEngine::Impl::onSourceSetup(GstElement*, GstElement* source, gpointer data)
{
    receiveFromWorker();
    const auto* impl = static_cast<const Impl*>(data);
    if (gstLib().g_object_class_find_property(G_OBJECT_GET_CLASS(source), "latency"))
        gstLib().g_object_set(source, "latency", static_cast<guint>(impl->options.rtspLatencyMs), nullptr);
    // A stream's source is taken at its first packet rather than after two
    // in sequence: the session's ports and streams were set up over RTSP, and
    // an audio stream sends a packet only every few tens of milliseconds,
    // which the first picture would wait for (the streams are exposed
    // together).
    if (gstLib().g_object_class_find_property(G_OBJECT_GET_CLASS(source), "probation")) {
        gstLib().g_object_set(source, "probation", 0u, nullptr);
        gstLib().g_signal_connect_data(source, "new-manager", G_CALLBACK(&Impl::onNewManager), nullptr, nullptr,
                                       GConnectFlags(0));
    }
}

namespace {
// Marks a session manager whose "pad-added" handlers run one pad at a time.
constexpr const char* kSerialPads = "dravik-serial-pads";
// Held from before the first handler of a marked manager's "pad-added" to
// after the last, on the streaming thread that adds the pad.
std::recursive_mutex managerPadMutex;
} // namespace

// With sources taken at their first packet, the first packets of a
// channel's video and audio (sent together at PLAY) make the session manager
// add both streams' pads at the same moment, on two streaming threads. The
// RTSP source's handler is not safe against itself there: it can announce
// that all its pads are added before the other thread has added its own,
// and that stream is then never linked (the channel plays its sound over a
// black picture). So a marked manager's pads are added one at a time: an
// emission hook, which runs before every handler, takes the lock, and a
// handler connected after all others lets it go. The manager is marked when
// it is announced, before any pad of it carries data.
void GstMediaEngine::Impl::onNewManager(GstElement*, GstElement* manager, gpointer)
{
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        const guint signal = gstLib().g_signal_lookup("pad-added", gstLib().gst_element_get_type());
        gstLib().g_signal_add_emission_hook(signal, 0, &Impl::beforePadAdded, nullptr, nullptr);
    });
    gstLib().g_signal_connect_data(manager, "pad-added", G_CALLBACK(&Impl::afterPadAdded), nullptr, nullptr,
                                   G_CONNECT_AFTER);
    gstLib().g_object_set_data(G_OBJECT(manager), kSerialPads, manager);
}

gboolean GstMediaEngine::Impl::beforePadAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 0) {
        gpointer element = gstLib().g_value_get_object(&values[0]);
        if (element && gstLib().g_object_get_data(G_OBJECT(element), kSerialPads))
            managerPadMutex.lock();
    }
    return TRUE; // stays installed
}

void GstMediaEngine::Impl::afterPadAdded(GstElement* manager, GstPad*, gpointer)
{
    if (gstLib().g_object_get_data(G_OBJECT(manager), kSerialPads))
        managerPadMutex.unlock();
}

// Every decodebin the pipeline makes (one per stream of a tune) gets the
// parser choice below.
void GstMediaEngine::Impl::onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gstLib().gst_element_get_factory(element);
    if (factory && std::strcmp(GST_OBJECT_NAME(factory), "decodebin") == 0)
        gstLib().g_signal_connect_data(element, "autoplug-select", G_CALLBACK(&Impl::onAutoplugSelect), nullptr,
                                       nullptr, GConnectFlags(0));
}

// An H.263 parser finds where a frame ends only at the next frame's start,
// so behind it each picture waits a frame interval (67 ms at 15 frames a
// second), the first one too. What an RTP depayloader hands on is whole
// frames already (it cuts at the marker bit), so there the parser is skipped
// and the decoder takes the depayloader's frames. Answers decodebin's
// autoplug-select values: 0 try the factory, 2 skip it. Streaming threads.
gint GstMediaEngine::Impl::onAutoplugSelect(GstElement*, GstPad* pad, GstCaps*, GstElementFactory* factory, gpointer)
{
    constexpr gint kTry = 0;
    constexpr gint kSkip = 2;
    if (!factory || std::strcmp(GST_OBJECT_NAME(factory), "h263parse") != 0)
        return kTry;
    // The pad asked about is decodebin's own, not yet exposed, standing for
    // the pad of the element before.
    const bool ghost = gstLib().g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(pad),
                                                            gstLib().gst_ghost_pad_get_type());
    GstPad* target = ghost ? gstLib().gst_ghost_pad_get_target(GST_GHOST_PAD(pad)) : nullptr;
    GstElement* upstream = gstLib().gst_pad_get_parent_element(target ? target : pad);
    if (target)
        gstLib().gst_object_unref(target);
    if (!upstream)
        return kTry;
    GstElementFactory* from = gstLib().gst_element_get_factory(upstream);
    const char* klass = from ? gstLib().gst_element_factory_get_metadata(from, GST_ELEMENT_METADATA_KLASS) : nullptr;
    const bool depayloaded = klass && std::strstr(klass, "Depayloader");
    gstLib().gst_object_unref(upstream);
    return depayloaded ? kSkip : kTry;
}

GstBusSyncReply GstMediaEngine::Impl::onBus(GstBus*, GstMessage* message, gpointer data)
{
    receiveFromWorker();
    Session& s = **static_cast<SessionRef*>(data);
    if (CallbackGate::Pass pass(s.gate); pass)
        s.impl->handleBus(s, message);
    // A dropped message is the handler's to free; each one holds its source
    // element, so one kept keeps the whole pipeline.
    gstLib().gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
    return GST_BUS_DROP;
}

void GstMediaEngine::Impl::handleBus(Session& session, GstMessage* message)
{
    Session* s = &session;
    Impl* impl = this;
    const std::uint64_t gen = s->generation;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STREAM_START:
        impl->post(gen, kOpenState, static_cast<long>(MediaOpenState::MediaOpen));
        if (s->live)
            s->tracker->sourceConnected();
        break;
    case GST_MESSAGE_BUFFERING:
        if (!s->live) {
            gint percent = 0;
            gstLib().gst_message_parse_buffering(message, &percent);
            s->tracker->level(percent);
            impl->progress.set(gen, s->tracker->progress());
            impl->push(command(percent < 100 ? Cmd::BufferHold : Cmd::BufferRelease, {}, gen));
        }
        break;
    case GST_MESSAGE_EOS:
        impl->post(gen, kEndOfStream, 0);
        impl->post(gen, kPlayState, static_cast<long>(MediaPlayState::MediaEnded));
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gstLib().gst_message_parse_error(message, &error, &debug);
        {
            std::lock_guard lock(impl->errorMutex);
            impl->lastError = error && error->message ? error->message : "error";
        }
        if (error)
            gstLib().g_error_free(error);
        gstLib().g_free(debug);
        impl->post(gen, kError, 0);
        break;
    }
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(s->pipeline)) {
            GstState oldState, newState, pending;
            gstLib().gst_message_parse_state_changed(message, &oldState, &newState, &pending);
            if (newState == GST_STATE_PLAYING)
                impl->post(gen, kPlayState, static_cast<long>(MediaPlayState::Playing));
            else if (newState == GST_STATE_PAUSED && oldState == GST_STATE_PLAYING)
                impl->post(gen, kPlayState, static_cast<long>(MediaPlayState::Paused));
        }
        break;
    default:
        break;
    }
}

void GstMediaEngine::Impl::applyVolume()
{
    if (!session)
        return;
    // Cubic, so that equal steps of the 0-100 scale sound like equal steps.
    const double v = workerVolume / 100.0;
    gstLib().g_object_set(session->pipeline, "volume", v * v * v, "mute", workerMuted ? TRUE : FALSE, nullptr);
}

// The session's callbacks on its pipeline: frames, the first audio and the bus.
void GstMediaEngine::Impl::attach(const std::shared_ptr<Session>& s)
{
    auto busRef = std::make_unique<SessionRef>(s);
    publishToCallbacks();
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &Impl::onSample;
    callbacks.new_preroll = &Impl::onPreroll;
    gstLib().gst_app_sink_set_callbacks(GST_APP_SINK(s->videoSink), &callbacks, s.get(), nullptr);
    // A channel without video ends its buffering at its first audio.
    if (s->audioPad)
        s->audioProbe = gstLib().gst_pad_add_probe(
            s->audioPad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
            &Impl::onAudioBuffer, s.get(), nullptr);
    GstBus* bus = gstLib().gst_element_get_bus(s->pipeline);
    // The bus owns the handler's reference until it lets the handler go
    // (after any call still running), and then frees it through the notify.
    // Setting a handler replaces the one before.
    gstLib().gst_bus_set_sync_handler(bus, &Impl::onBus, busRef.release(), &Impl::releaseBusRef);
    gstLib().gst_object_unref(bus);
}

// Undoes attach; the pipeline is in READY or NULL, so no streaming thread is
// inside a callback, but a bus handler may be, on a thread that posted.
void GstMediaEngine::Impl::detach(Session& s)
{
    if (s.audioPad) {
        if (!s.audioSeen.load())
            gstLib().gst_pad_remove_probe(s.audioPad, s.audioProbe);
        gstLib().gst_object_unref(s.audioPad);
        s.audioPad = nullptr;
    }
    // A message already inside the handler finishes first; later ones find the gate shut.
    s.gate.close();
}

// The session's pipeline to NULL and its callbacks undone; answers the
// pipeline, still owned, and leaves the session without it.
GstElement* GstMediaEngine::Impl::takeDown(Session& s)
{
    gstLib().gst_element_set_state(s.pipeline, GST_STATE_NULL);
    GstBus* bus = gstLib().gst_element_get_bus(s.pipeline);
    gstLib().gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gstLib().gst_object_unref(bus);
    GstAppSinkCallbacks none{};
    gstLib().gst_app_sink_set_callbacks(GST_APP_SINK(s.videoSink), &none, nullptr, nullptr);
    detach(s);
    GstElement* pipeline = s.pipeline;
    s.pipeline = nullptr;
    return pipeline;
}

// Stop, close and quit: the playback taken down here, and nothing left
// running on the reaper or kept.
void GstMediaEngine::Impl::teardown()
{
    if (session) {
        gstLib().gst_object_unref(takeDown(*session));
        session.reset();
    }
    GstElement* kept = nullptr;
    {
        std::unique_lock lock(reapMutex);
        reapIdle.wait(lock, [this] { return reapQueue.empty() && reapBusy == 0; });
        std::swap(kept, spare);
    }
    if (kept)
        gstLib().gst_object_unref(kept);
}

// A change: the playing session goes to the reaper, silent and with its
// gate shut, so nothing of it reaches the window, the listener or the
// speaker while it streams on until it is down. Its RTSP session still
// ends with its TEARDOWN, on the reaper.
void GstMediaEngine::Impl::retire()
{
    gstLib().g_object_set(session->pipeline, "mute", TRUE, nullptr);
    session->gate.close();
    {
        std::lock_guard lock(reapMutex);
        reapQueue.push_back(std::move(session));
    }
    reapWork.notify_one();
    if (!reaper.joinable())
        reaper = std::thread([this] { reap(); });
}

void GstMediaEngine::Impl::reap()
{
    for (;;) {
        std::shared_ptr<Session> s;
        {
            std::unique_lock lock(reapMutex);
            reapWork.wait(lock, [this] { return reapQuit || !reapQueue.empty(); });
            if (reapQueue.empty())
                return;
            s = std::move(reapQueue.front());
            reapQueue.pop_front();
            ++reapBusy;
        }
        GstElement* pipeline = takeDown(*s);
        s.reset();
        {
            std::lock_guard lock(reapMutex);
            if (!spare)
                std::swap(spare, pipeline);
            --reapBusy;
        }
        if (pipeline)
            gstLib().gst_object_unref(pipeline);
        reapIdle.notify_all();
    }
}

std::shared_ptr<GstMediaEngine::Impl::Session> GstMediaEngine::Impl::newSession(const Command& c)
{
    auto s = std::make_shared<Session>();
    s->impl = this;
    s->generation = c.generation;
    s->live = MediaUrl::isRtsp(c.url);
    Session* raw = s.get();
    s->tracker = std::make_unique<BufferingTracker>([raw](bool start) {
        Impl* impl = raw->impl;
        if (start) {
            impl->post(raw->generation, kPlayState, static_cast<long>(MediaPlayState::Buffering));
            impl->post(raw->generation, kBufferingStart, 0);
        } else {
            impl->progress.set(raw->generation, 100);
            impl->post(raw->generation, kBufferingEnd, 0);
        }
    });
    return s;
}

void GstMediaEngine::Impl::start(const Command& c)
{
    post(c.generation, kOpenState, static_cast<long>(MediaOpenState::MediaConnecting));
    post(c.generation, kPlayState, static_cast<long>(MediaPlayState::Transitioning));
    if (gstLib().gst_element_set_state(session->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        {
            std::lock_guard lock(errorMutex);
            lastError = "the address could not be opened";
        }
        post(c.generation, kError, 0);
    }
}

// The spare pipeline, when there is one, for session s; its sinks ask for
// the window's picture size of now.
bool GstMediaEngine::Impl::takeSpare(Session& s)
{
    {
        std::lock_guard lock(reapMutex);
        std::swap(s.pipeline, spare);
    }
    if (!s.pipeline)
        return false;
    GstElement* sink = nullptr;
    GstElement* audio = nullptr;
    gstLib().g_object_get(s.pipeline, "video-sink", &sink, "audio-sink", &audio, nullptr);
    s.videoSink = sink; // the pipeline holds it
    gstLib().gst_object_unref(sink);
    if (audio) {
        s.audioPad = gstLib().gst_element_get_static_pad(audio, "sink");
        gstLib().gst_object_unref(audio);
    }
    GstCaps* caps = sinkCaps(s.pictureSize);
    gstLib().gst_app_sink_set_caps(GST_APP_SINK(s.videoSink), caps);
    gstLib().gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    return true;
}

// A new playbin with its sinks for session s; false when an element is missing.
bool GstMediaEngine::Impl::makePipeline(Session& s)
{
    GstElement* pipeline = gstLib().gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gstLib().gst_element_factory_make("appsink", nullptr);
    const std::string sinkName = audioOutput ? GstMediaEngine::audioSink() : std::string();
    GstElement* audio = gstLib().gst_element_factory_make(sinkName.empty() ? "fakesink" : sinkName.c_str(), nullptr);
    if (!pipeline || !sink || !audio) {
        for (GstElement* e : {pipeline, sink, audio}) {
            if (e)
                gstLib().gst_object_unref(gstLib().gst_object_ref_sink(e));
        }
        return false;
    }
    if (sinkName.empty())
        gstLib().g_object_set(audio, "sync", TRUE, nullptr); // so that audio-only playback keeps real time

    GstCaps* caps = sinkCaps(s.pictureSize);
    gstLib().g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, "emit-signals", FALSE,
                 "enable-last-sample", FALSE, nullptr);
    gstLib().gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    s.pipeline = pipeline;
    s.videoSink = sink;
    s.audioPad = gstLib().gst_element_get_static_pad(audio, "sink");
    gstLib().g_object_set(pipeline, "flags", kPlayFlags, "video-sink", sink, "audio-sink", audio, nullptr);
    gstLib().g_signal_connect_data(pipeline, "source-setup", G_CALLBACK(&Impl::onSourceSetup), this, nullptr,
                                   GConnectFlags(0));
    gstLib().g_signal_connect_data(pipeline, "deep-element-added", G_CALLBACK(&Impl::onElementAdded), nullptr,
                                   nullptr, GConnectFlags(0));
    return true;
}

// A new address while one plays starts at once on another pipeline (the
// spare, or a new one) while the old one is taken down beside it.
void GstMediaEngine::Impl::open(const Command& c)
{
    if (session)
        retire();
    auto s = newSession(c);
    {
        std::lock_guard lock(frameMutex);
        if (windows && videoWindow != 0)
            s->pictureSize = windows->pictureSize(videoWindow);
    }
    if (!takeSpare(*s) && !makePipeline(*s)) {
        {
            std::lock_guard lock(errorMutex);
            lastError = "a media element is missing";
        }
        post(c.generation, kError, 0);
        return;
    }
    gstLib().g_object_set(s->pipeline, "uri", c.url.c_str(), nullptr);
    attach(s);
    session = std::move(s);
    applyVolume();
    start(c);
}

void GstMediaEngine::Impl::run()
{
    for (;;) {
        Command c;
        {
            std::unique_lock lock(queueMutex);
            queueCv.wait(lock, [this] { return !queue.empty(); });
            c = std::move(queue.front());
            queue.pop_front();
        }
        switch (c.cmd) {
        case Cmd::Open:
            open(c);
            break;
        case Cmd::Stop:
        case Cmd::Close:
            teardown();
            break;
        case Cmd::Pause:
            if (session) {
                session->userPaused = true;
                gstLib().gst_element_set_state(session->pipeline, GST_STATE_PAUSED);
            }
            break;
        case Cmd::Resume:
            if (session) {
                session->userPaused = false;
                if (!session->held)
                    gstLib().gst_element_set_state(session->pipeline, GST_STATE_PLAYING);
            }
            break;
        case Cmd::Volume:
            workerVolume = c.volume;
            applyVolume();
            break;
        case Cmd::Mute:
            workerMuted = c.flag;
            applyVolume();
            break;
        case Cmd::BufferHold:
            if (session && session->generation == c.generation && !session->held) {
                session->held = true;
                gstLib().gst_element_set_state(session->pipeline, GST_STATE_PAUSED);
            }
            break;
        case Cmd::BufferRelease:
            if (session && session->generation == c.generation && session->held) {
                session->held = false;
                if (!session->userPaused)
                    gstLib().gst_element_set_state(session->pipeline, GST_STATE_PLAYING);
            }
            break;
        case Cmd::Quit:
            teardown();
            return;
        }
    }
}

GstMediaEngine::GstMediaEngine() : GstMediaEngine(Options{}) {}

GstMediaEngine::GstMediaEngine(Options options) : m(std::make_unique<Impl>(options))
{
    // Without the library the worker still runs, but no address reaches it.
    m->loaded = loadGstreamer(m->loadError);
    m->audioOutput = options.audioOutput.value_or(!headlessWindows());
    Impl* impl = m.get();
    m->eventWindow = EventLoop::instance().createWindow([impl](WindowId, MsgId id, WParam w, LParam l) -> LResult {
        if (id == kMediaEvent)
            impl->onEvent(w, l);
        return 0;
    });
    m->worker = std::thread([impl] { impl->run(); });
}

GstMediaEngine::~GstMediaEngine()
{
    m->push(Impl::command(Impl::Cmd::Quit));
    if (m->worker.joinable())
        m->worker.join();
    {
        std::lock_guard lock(m->reapMutex);
        m->reapQuit = true;
    }
    m->reapWork.notify_one();
    if (m->reaper.joinable())
        m->reaper.join();
    EventLoop::instance().destroyWindow(m->eventWindow);
}

void GstMediaEngine::setListener(MediaEngineListener* listener) { m->listener = listener; }

void GstMediaEngine::setVideoWindow(WindowId window)
{
    std::lock_guard lock(m->frameMutex);
    m->windows = WindowSystem::current();
    m->videoWindow = window;
}

bool GstMediaEngine::setUrl(const std::string& url)
{
    m->blackAndAdvance();
    if (url.empty() || !MediaUrl::isPlayable(url)) {
        const bool wasOpen = m->state != Impl::State::Closed;
        m->url.clear();
        m->state = Impl::State::Closed;
        if (wasOpen)
            m->push(Impl::command(Impl::Cmd::Close));
        if (url.empty())
            return true;
        {
            std::lock_guard lock(m->errorMutex);
            m->lastError = "an address of a scheme that is not played";
        }
        m->postFromUi(kError, 0);
        return false;
    }
    if (!m->loaded) {
        {
            std::lock_guard lock(m->errorMutex);
            m->lastError = m->loadError;
        }
        m->postFromUi(kError, 0);
        return false;
    }
    m->url = url;
    m->state = Impl::State::Playing;
    m->push(Impl::command(Impl::Cmd::Open, url, m->generation.load()));
    return true;
}

std::string GstMediaEngine::url() const { return m->url; }

bool GstMediaEngine::stop()
{
    if (m->state == Impl::State::Closed)
        return true;
    m->blackAndAdvance();
    m->state = Impl::State::Stopped;
    m->push(Impl::command(Impl::Cmd::Stop));
    m->postFromUi(kPlayState, static_cast<long>(MediaPlayState::Stopped));
    return true;
}

bool GstMediaEngine::pause()
{
    if (m->state != Impl::State::Playing)
        return false;
    m->state = Impl::State::Paused;
    m->push(Impl::command(Impl::Cmd::Pause));
    return true;
}

bool GstMediaEngine::resume()
{
    switch (m->state) {
    case Impl::State::Paused:
        m->state = Impl::State::Playing;
        m->push(Impl::command(Impl::Cmd::Resume));
        return true;
    case Impl::State::Stopped:
        m->blackAndAdvance();
        m->state = Impl::State::Playing;
        m->push(Impl::command(Impl::Cmd::Open, m->url, m->generation.load()));
        return true;
    case Impl::State::Playing:
        return true;
    case Impl::State::Closed:
        return false;
    }
    return false;
}

bool GstMediaEngine::canPause() const { return m->state == Impl::State::Playing; }

void GstMediaEngine::close()
{
    m->blackAndAdvance();
    m->url.clear();
    if (m->state != Impl::State::Closed)
        m->push(Impl::command(Impl::Cmd::Close));
    m->state = Impl::State::Closed;
}

void GstMediaEngine::setVolume(int volume)
{
    m->volume = std::clamp(volume, 0, 100);
    m->push(Impl::command(Impl::Cmd::Volume, {}, 0, m->volume));
}

int GstMediaEngine::volume() const { return m->volume; }

void GstMediaEngine::setMute(bool mute)
{
    m->muted = mute;
    m->push(Impl::command(Impl::Cmd::Mute, {}, 0, 0, mute));
}

bool GstMediaEngine::muted() const { return m->muted; }

int GstMediaEngine::bufferingProgress() const { return m->progress.percent(); }

std::string GstMediaEngine::lastError() const
{
    std::lock_guard lock(m->errorMutex);
    return m->lastError;
}

std::string GstMediaEngine::probeAudioSink()
{
    if (!loadGstreamer())
        return {};
    // The same candidates, in the same order, as the automatic audio sink,
    // but without its chatter and decided once rather than at every tune.
    GList* factories = gstLib().gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    factories = gstLib().g_list_sort(factories, gstLib().gst_plugin_feature_rank_compare_func);
    const bool card = hasSoundCard();
    std::string chosen;
    for (GList* f = factories; f && chosen.empty(); f = f->next) {
        auto* factory = GST_ELEMENT_FACTORY(f->data);
        const std::string name = GST_OBJECT_NAME(factory);
        const char* klass = gstLib().gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (!klass || !std::strstr(klass, "Sink") || !std::strstr(klass, "Audio") || (!card && needsSoundCard(name)))
            continue;
        GstElement* sink = gstLib().gst_element_factory_create(factory, nullptr);
        if (!sink)
            continue;
        gstLib().gst_object_ref_sink(sink);
        // READY opens the device (or connects to the sound server).
        if (gstLib().gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS)
            chosen = name;
        gstLib().gst_element_set_state(sink, GST_STATE_NULL);
        gstLib().gst_object_unref(sink);
    }
    gstLib().gst_plugin_feature_list_free(factories);
    return chosen;
}

std::string GstMediaEngine::audioSink()
{
    static std::once_flag once;
    static std::string chosen;
    std::call_once(once, [] {
        chosen = probeAudioSink();
        if (chosen.empty())
            std::fprintf(stderr, "DravikTV: no sound output could be opened; playing without sound\n");
    });
    return chosen;
}

std::vector<std::string> GstMediaEngine::missingElements(std::initializer_list<const char*> names)
{
    const bool loaded = loadGstreamer();
    static constexpr const char* kOwn[] = {"playbin", "appsink", "fakesink", "videoconvert", "videoscale"};
    std::vector<std::string> missing;
    const auto check = [&missing, loaded](const char* name) {
        GstElementFactory* f = loaded ? gstLib().gst_element_factory_find(name) : nullptr;
        if (f)
            gstLib().gst_object_unref(f);
        else
            missing.emplace_back(name);
    };
    if (names.size() == 0) {
        for (const char* name : kOwn)
            check(name);
    }
    for (const char* name : names)
        check(name);
    return missing;
}

} // namespace plat
