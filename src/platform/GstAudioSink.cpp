#include "platform/GstAudioSink.h"

#include <array>
#include <string_view>

namespace mivo::platform {
namespace {

constexpr const char* kApplicationName = "Mivo";
constexpr const char* kIconName = "mivo";

struct Candidate {
  const char* factory;
  const char* role;  // the server's spelling of the "music" role; null: the sink takes no properties
};

// PipeWire names its roles capitalised; PulseAudio (and PipeWire's PulseAudio service) in lower case.
constexpr std::array kCandidates = {
    Candidate{"pipewiresink", "Music"},
    Candidate{"pulsesink", "music"},
    Candidate{"alsasink", nullptr},
};

bool HasProperty(GstElement* element, const char* name) {
  return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// Who plays, and what: set before the sink connects, so the server sees it from the first moment.
void DescribeStream(GstElement* sink, const char* role) {
  if (HasProperty(sink, "client-name")) g_object_set(sink, "client-name", kApplicationName, nullptr);
  if (!HasProperty(sink, "stream-properties")) return;
  GstStructure* properties = gst_structure_new("props", "media.role", G_TYPE_STRING, role, "application.name",
                                               G_TYPE_STRING, kApplicationName, "application.icon_name",
                                               G_TYPE_STRING, kIconName, nullptr);
  g_object_set(sink, "stream-properties", properties, nullptr);
  gst_structure_free(properties);
}

// The sink when it opens (its server or device answers), closed again until the player needs it.
GstObjectPtr<GstElement> OpenedSink(const Candidate& candidate) {
  GstObjectPtr<GstElement> sink = AdoptFloating(gst_element_factory_make(candidate.factory, nullptr));
  if (!sink) return nullptr;
  if (candidate.role != nullptr) DescribeStream(sink.get(), candidate.role);
  const bool opened = gst_element_set_state(sink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
  gst_element_set_state(sink.get(), GST_STATE_NULL);
  if (!opened) return nullptr;
  return sink;
}

ChosenSink ClockedFakeSink() {
  ChosenSink chosen{AdoptFloating(gst_element_factory_make("fakesink", nullptr)), "fakesink"};
  if (chosen.element) g_object_set(chosen.element.get(), "sync", TRUE, nullptr);
  return chosen;
}

ChosenSink DescribedSink(const std::string& description) {
  GError* failure = nullptr;
  GstElement* made = gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_NONE, &failure);
  GErrorPtr owned(failure);
  ChosenSink chosen{AdoptFloating(made), {}};
  if (owned && chosen.element) chosen.element.reset();  // a sink with parts it did not understand
  GstElementFactory* factory = chosen.element ? gst_element_get_factory(chosen.element.get()) : nullptr;
  if (factory != nullptr) chosen.factoryName = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
  return chosen;
}

}  // namespace

ChosenSink ChooseAudioSink(const AudioOutput& output) {
  if (!output.description.empty()) return DescribedSink(output.description);
  if (output.silent) return ClockedFakeSink();
  for (const Candidate& candidate : kCandidates) {
    if (GstObjectPtr<GstElement> sink = OpenedSink(candidate)) return ChosenSink{std::move(sink), candidate.factory};
  }
  return ClockedFakeSink();
}

}  // namespace mivo::platform
