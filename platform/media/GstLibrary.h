#pragma once

// The type-cast macros check nothing: a checked cast calls the type's
// get_type function by name, which the executable does not link.
#ifndef G_DISABLE_CAST_CHECKS
#define G_DISABLE_CAST_CHECKS
#endif

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <string>

namespace plat {

// GStreamer, loaded and initialised (gst_init) when the first media engine
// is made rather than when the process starts: the process's first picture
// does not wait for its libraries. Members are named as the functions they
// stand for.
//
// Threads: any. The first load() blocks while it loads; the library then
// stays loaded for the life of the process.
struct GstLibrary {
    decltype(&::g_error_free) g_error_free = nullptr;
    decltype(&::g_free) g_free = nullptr;
    decltype(&::g_list_sort) g_list_sort = nullptr;
    decltype(&::g_object_class_find_property) g_object_class_find_property = nullptr;
    decltype(&::g_object_get) g_object_get = nullptr;
    decltype(&::g_object_get_data) g_object_get_data = nullptr;
    decltype(&::g_object_set) g_object_set = nullptr;
    decltype(&::g_object_set_data) g_object_set_data = nullptr;
    decltype(&::g_signal_add_emission_hook) g_signal_add_emission_hook = nullptr;
    decltype(&::g_signal_connect_data) g_signal_connect_data = nullptr;
    decltype(&::g_signal_lookup) g_signal_lookup = nullptr;
    decltype(&::g_type_check_instance_cast) g_type_check_instance_cast = nullptr;
    decltype(&::g_type_check_instance_is_a) g_type_check_instance_is_a = nullptr;
    decltype(&::g_value_get_object) g_value_get_object = nullptr;
    decltype(&::gst_app_sink_get_type) gst_app_sink_get_type = nullptr;
    decltype(&::gst_app_sink_pull_preroll) gst_app_sink_pull_preroll = nullptr;
    decltype(&::gst_app_sink_pull_sample) gst_app_sink_pull_sample = nullptr;
    decltype(&::gst_app_sink_set_callbacks) gst_app_sink_set_callbacks = nullptr;
    decltype(&::gst_app_sink_set_caps) gst_app_sink_set_caps = nullptr;
    decltype(&::gst_bus_set_sync_handler) gst_bus_set_sync_handler = nullptr;
    decltype(&::gst_caps_new_simple) gst_caps_new_simple = nullptr;
    decltype(&::gst_caps_set_simple) gst_caps_set_simple = nullptr;
    decltype(&::gst_element_factory_create) gst_element_factory_create = nullptr;
    decltype(&::gst_element_factory_find) gst_element_factory_find = nullptr;
    decltype(&::gst_element_factory_get_metadata) gst_element_factory_get_metadata = nullptr;
    decltype(&::gst_element_factory_get_type) gst_element_factory_get_type = nullptr;
    decltype(&::gst_element_factory_list_get_elements) gst_element_factory_list_get_elements = nullptr;
    decltype(&::gst_element_factory_make) gst_element_factory_make = nullptr;
    decltype(&::gst_element_get_bus) gst_element_get_bus = nullptr;
    decltype(&::gst_element_get_factory) gst_element_get_factory = nullptr;
    decltype(&::gst_element_get_type) gst_element_get_type = nullptr;
    decltype(&::gst_element_get_static_pad) gst_element_get_static_pad = nullptr;
    decltype(&::gst_element_set_state) gst_element_set_state = nullptr;
    decltype(&::gst_event_new_reconfigure) gst_event_new_reconfigure = nullptr;
    decltype(&::gst_ghost_pad_get_target) gst_ghost_pad_get_target = nullptr;
    decltype(&::gst_ghost_pad_get_type) gst_ghost_pad_get_type = nullptr;
    decltype(&::gst_init) gst_init = nullptr;
    decltype(&::gst_message_parse_buffering) gst_message_parse_buffering = nullptr;
    decltype(&::gst_message_parse_error) gst_message_parse_error = nullptr;
    decltype(&::gst_message_parse_state_changed) gst_message_parse_state_changed = nullptr;
    decltype(&::gst_mini_object_unref) gst_mini_object_unref = nullptr;
    decltype(&::gst_object_get_type) gst_object_get_type = nullptr;
    decltype(&::gst_object_ref_sink) gst_object_ref_sink = nullptr;
    decltype(&::gst_object_unref) gst_object_unref = nullptr;
    decltype(&::gst_pad_add_probe) gst_pad_add_probe = nullptr;
    decltype(&::gst_pad_get_parent_element) gst_pad_get_parent_element = nullptr;
    decltype(&::gst_pad_push_event) gst_pad_push_event = nullptr;
    decltype(&::gst_pad_remove_probe) gst_pad_remove_probe = nullptr;
    decltype(&::gst_plugin_feature_list_free) gst_plugin_feature_list_free = nullptr;
    decltype(&::gst_plugin_feature_rank_compare_func) gst_plugin_feature_rank_compare_func = nullptr;
    decltype(&::gst_sample_get_buffer) gst_sample_get_buffer = nullptr;
    decltype(&::gst_sample_get_caps) gst_sample_get_caps = nullptr;
    decltype(&::gst_video_frame_map) gst_video_frame_map = nullptr;
    decltype(&::gst_video_frame_unmap) gst_video_frame_unmap = nullptr;
    decltype(&::gst_video_info_from_caps) gst_video_info_from_caps = nullptr;

    // The library with every function found and initialised, or null when
    // it cannot be loaded, with `error` saying why. Loaded once; a failure is
    // kept too.
    static const GstLibrary* load(std::string& error);
};

} // namespace plat
