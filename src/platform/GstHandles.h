// Owning handles for GStreamer and GLib objects, so that every reference taken is given back.
#pragma once

#include <gst/gst.h>

#include <memory>

#include "platform/GLibHandles.h"

namespace mivo::platform {

struct GstObjectUnref {
  void operator()(void* object) const { gst_object_unref(object); }
};
// Holds one reference of a GstObject (element, bus, pad...).
template <typename T>
using GstObjectPtr = std::unique_ptr<T, GstObjectUnref>;

struct GstMessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using GstMessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;

// Takes ownership of a newly made element, whose reference is floating until someone sinks it.
template <typename T>
GstObjectPtr<T> AdoptFloating(T* object) {
  if (object != nullptr) gst_object_ref_sink(object);
  return GstObjectPtr<T>(object);
}

}  // namespace mivo::platform
