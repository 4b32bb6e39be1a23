#include "platform/GstAudioSink.h"

#include <string_view>

namespace mivo::platform {
namespace {

ChosenSink ClockedFakeSink() {
  ChosenSink chosen{AdoptFloating(gst_element_factory_make("fakesink", nullptr)), "fakesink"};
  if (chosen.element) g_object_set(chosen.element.get(), "sync", TRUE, nullptr);
  return chosen;
}

// The factory of the element autoaudiosink settles on when it is brought to READY; empty when it
// cannot be brought up at all.
std::string ProbeAutomaticSink() {
  GstObjectPtr<GstElement> probe = AdoptFloating(gst_element_factory_make("autoaudiosink", nullptr));
  if (!probe) return {};
  std::string name;
  if (gst_element_set_state(probe.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE &&
      gst_child_proxy_get_children_count(GST_CHILD_PROXY(probe.get())) > 0) {
    GstObjectPtr<GObject> child(gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(probe.get()), 0));
    GstElementFactory* factory = child ? gst_element_get_factory(GST_ELEMENT(child.get())) : nullptr;
    if (factory != nullptr) name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
  }
  gst_element_set_state(probe.get(), GST_STATE_NULL);
  return name;
}

bool IsFake(std::string_view factoryName) {
  return factoryName.empty() || factoryName == "fakesink" || factoryName == "fakeaudiosink";
}

}  // namespace

ChosenSink ChooseAudioSink(AudioOutput output) {
  if (output == AudioOutput::Silent) return ClockedFakeSink();
  std::string name = ProbeAutomaticSink();
  if (IsFake(name)) return ClockedFakeSink();
  ChosenSink chosen{AdoptFloating(gst_element_factory_make(name.c_str(), nullptr)), name};
  if (!chosen.element) return ClockedFakeSink();
  return chosen;
}

}  // namespace mivo::platform
