/*
 * Builds a table of GStreamer and GLib function pointers at run time and keeps it for the life of
 * the process. load() runs open() under a once_flag shared by all threads. open() opens the two
 * libraries, looks up each function and initialises GStreamer only when none is missing. The
 * outcome is either a complete table or a stored failure text, and later calls get the same one
 * without another attempt.
 */
#include "platform/media/GstLibrary.h"

#include "platform/core/SharedObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace plat {

namespace {

// The application and video libraries bring in the core, base and GLib
// ones; every function is found through one of the two.
constexpr const char* kNames[] = {"libgstapp-1.0.so.0", "libgstvideo-1.0.so.0"};

// Null means failure. A partly filled table does not get out, since the unique_ptr frees it on the
// early return.
std::unique_ptr<GstLibrary> open(std::string& error)
{
    void* handles[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Never closed: GStreamer cannot be unloaded.
        handles[i] = SharedObject::open(kNames[i], error);
        // Both libraries are required; if the second cannot be opened, the first stays open all
        // the same.
        if (!handles[i])
            return nullptr;
    }
    // Both handles go to each lookup, so the lines below need not say which library has their
    // function.
    const std::initializer_list<void*> found = {handles[0], handles[1]};
    auto lib = std::make_unique<GstLibrary>();
    // Passed to all the lookups and tested once after the last, so that no line needs a check of
    // its own.
    std::string missing;
    // Each line names its function twice, as a string and as a member, and the compiler does not
    // compare the two: a mismatch would store one function's address under another's type. A
    // member added to the struct without a line here would stay null and not be reported as
    // missing.
    SharedObject::find(found, "g_error_free", lib->g_error_free, missing);
    SharedObject::find(found, "g_free", lib->g_free, missing);
    SharedObject::find(found, "g_list_sort", lib->g_list_sort, missing);
    SharedObject::find(found, "g_object_class_find_property", lib->g_object_class_find_property, missing);
    SharedObject::find(found, "g_object_get", lib->g_object_get, missing);
    SharedObject::find(found, "g_object_get_data", lib->g_object_get_data, missing);
    SharedObject::find(found, "g_object_set", lib->g_object_set, missing);
    SharedObject::find(found, "g_object_set_data", lib->g_object_set_data, missing);
    SharedObject::find(found, "g_signal_add_emission_hook", lib->g_signal_add_emission_hook, missing);
    SharedObject::find(found, "g_signal_connect_data", lib->g_signal_connect_data, missing);
    SharedObject::find(found, "g_signal_lookup", lib->g_signal_lookup, missing);
    SharedObject::find(found, "g_type_check_instance_cast", lib->g_type_check_instance_cast, missing);
    SharedObject::find(found, "g_type_check_instance_is_a", lib->g_type_check_instance_is_a, missing);
    SharedObject::find(found, "g_value_get_object", lib->g_value_get_object, missing);
    // The appsink functions are exported by the application library itself, and the gst_video ones
    // at the end of the list by the video library.
    SharedObject::find(found, "gst_app_sink_get_type", lib->gst_app_sink_get_type, missing);
    SharedObject::find(found, "gst_app_sink_pull_preroll", lib->gst_app_sink_pull_preroll, missing);
    SharedObject::find(found, "gst_app_sink_pull_sample", lib->gst_app_sink_pull_sample, missing);
    SharedObject::find(found, "gst_app_sink_set_callbacks", lib->gst_app_sink_set_callbacks, missing);
    SharedObject::find(found, "gst_app_sink_set_caps", lib->gst_app_sink_set_caps, missing);
    SharedObject::find(found, "gst_bus_set_sync_handler", lib->gst_bus_set_sync_handler, missing);
    SharedObject::find(found, "gst_caps_new_simple", lib->gst_caps_new_simple, missing);
    SharedObject::find(found, "gst_caps_set_simple", lib->gst_caps_set_simple, missing);
    SharedObject::find(found, "gst_element_factory_create", lib->gst_element_factory_create, missing);
    SharedObject::find(found, "gst_element_factory_find", lib->gst_element_factory_find, missing);
    SharedObject::find(found, "gst_element_factory_get_metadata", lib->gst_element_factory_get_metadata, missing);
    SharedObject::find(found, "gst_element_factory_get_type", lib->gst_element_factory_get_type, missing);
    SharedObject::find(found, "gst_element_factory_list_get_elements", lib->gst_element_factory_list_get_elements, missing);
    SharedObject::find(found, "gst_element_factory_make", lib->gst_element_factory_make, missing);
    SharedObject::find(found, "gst_element_get_bus", lib->gst_element_get_bus, missing);
    SharedObject::find(found, "gst_element_get_factory", lib->gst_element_get_factory, missing);
    SharedObject::find(found, "gst_element_get_type", lib->gst_element_get_type, missing);
    SharedObject::find(found, "gst_element_get_static_pad", lib->gst_element_get_static_pad, missing);
    SharedObject::find(found, "gst_element_set_state", lib->gst_element_set_state, missing);
    SharedObject::find(found, "gst_event_new_reconfigure", lib->gst_event_new_reconfigure, missing);
    SharedObject::find(found, "gst_ghost_pad_get_target", lib->gst_ghost_pad_get_target, missing);
    SharedObject::find(found, "gst_ghost_pad_get_type", lib->gst_ghost_pad_get_type, missing);
    SharedObject::find(found, "gst_init", lib->gst_init, missing);
    SharedObject::find(found, "gst_message_parse_buffering", lib->gst_message_parse_buffering, missing);
    // The error and debug text this hands out belong to the caller, who releases them with
    // g_error_free and g_free.
    SharedObject::find(found, "gst_message_parse_error", lib->gst_message_parse_error, missing);
    SharedObject::find(found, "gst_message_parse_state_changed", lib->gst_message_parse_state_changed, missing);
    // Buffers, caps, messages and samples are mini objects and are released through this one
    // function; elements, pads and other GstObjects need gst_object_unref.
    SharedObject::find(found, "gst_mini_object_unref", lib->gst_mini_object_unref, missing);
    SharedObject::find(found, "gst_object_get_type", lib->gst_object_get_type, missing);
    SharedObject::find(found, "gst_object_ref_sink", lib->gst_object_ref_sink, missing);
    SharedObject::find(found, "gst_object_unref", lib->gst_object_unref, missing);
    SharedObject::find(found, "gst_pad_add_probe", lib->gst_pad_add_probe, missing);
    SharedObject::find(found, "gst_pad_get_parent_element", lib->gst_pad_get_parent_element, missing);
    SharedObject::find(found, "gst_pad_push_event", lib->gst_pad_push_event, missing);
    SharedObject::find(found, "gst_pad_remove_probe", lib->gst_pad_remove_probe, missing);
    // Frees a list from gst_element_factory_list_get_elements together with the references it
    // holds on the factories.
    SharedObject::find(found, "gst_plugin_feature_list_free", lib->gst_plugin_feature_list_free, missing);
    SharedObject::find(found, "gst_plugin_feature_rank_compare_func", lib->gst_plugin_feature_rank_compare_func, missing);
    SharedObject::find(found, "gst_sample_get_buffer", lib->gst_sample_get_buffer, missing);
    SharedObject::find(found, "gst_sample_get_caps", lib->gst_sample_get_caps, missing);
    SharedObject::find(found, "gst_video_frame_map", lib->gst_video_frame_map, missing);
    SharedObject::find(found, "gst_video_frame_unmap", lib->gst_video_frame_unmap, missing);
    SharedObject::find(found, "gst_video_info_from_caps", lib->gst_video_info_from_caps, missing);
    // One missing function rejects the whole table, so users of a loaded library need not test
    // members for null.
    if (!missing.empty()) {
        error = "GStreamer is too old: " + missing;
        return nullptr;
    }
    // Called through the table, so it must follow the check above, which shows that the pointer
    // was found. It also has to precede other GStreamer calls, and so runs before the table is
    // handed out.
    lib->gst_init(nullptr, nullptr);
    return lib;
}

} // namespace

const GstLibrary* GstLibrary::load(std::string& error)
{
    // Never destroyed (a table of function pointers needs no destructor), so
    // that an engine outliving the other statics at the process's exit still
    // finds it; once loaded, nothing else here is read.
    static_assert(std::is_trivially_destructible_v<GstLibrary>);
    // Stays empty unless loading succeeds, which is how success is told from failure below.
    static std::optional<GstLibrary> library;
    static std::once_flag once;
    static std::string failure;
    // Threads arriving during the first load wait here until it is done and then see its finished
    // result. After that neither the table nor the failure text is written again, so both are read
    // without a lock.
    std::call_once(once, [] {
        // Copying the struct copies only pointers, which stay valid after `opened` is freed
        // because the libraries remain loaded.
        if (std::unique_ptr<GstLibrary> opened = open(failure))
            library = *opened;
    });
    if (library)
        return &*library;
    // open() wrote its message to the static, so it is copied out on each failed call; on success
    // the caller's `error` is left untouched.
    error = failure;
    return nullptr;
}

} // namespace plat
