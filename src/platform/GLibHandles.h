// Owning handles for GLib's own objects (errors, strings, variants, GObjects), so that every
// reference taken is given back.
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>

namespace mivo::platform {

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
// One reference of a variant; a floating one is sunk when it is adopted with AdoptVariant.
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
inline VariantPtr AdoptVariant(GVariant* variant) {
  return VariantPtr(variant != nullptr ? g_variant_ref_sink(variant) : nullptr);
}

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace mivo::platform
