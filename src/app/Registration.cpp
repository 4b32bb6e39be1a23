/*
 * Writes and removes the registry entries for the automation object and the MPRIS plug-in.
 * RegisterServer creates five keys under the classes root, each holding only a default string, and
 * stops at the first write that fails. The plug-in functions work on one key under the
 * local-machine root that holds two named values. Every function ends by flushing the root it
 * touched, and the removals count a key that is already gone as success.
 */
#include "app/Registration.h"

#include "platform/Format.h"
#include "playback/PluginHost.h"

namespace mivo {

namespace {

using platform::RegistryRoot;

constexpr std::u16string_view kClassName = u"DummyWMPCore Class";

// Registration and removal both take the class key from here, so they always use the same path.
std::u16string ClassKey() { return platform::FormatString(260, u"CLSID\\%s", kAutomationClassId); }

// Sets the default value of a key, creating the key.
long SetDefault(platform::Registry& registry, std::u16string_view path, std::u16string_view text) {
  platform::RegistryKey key = registry.CreateKey(RegistryRoot::ClassesRoot, path);
  // If the key cannot be created, its error is returned and no write is attempted.
  if (!key) return key.Error();
  return key.SetString(u"", text);
}

long DeleteIfPresent(platform::Registry& registry, std::u16string_view path) {
  long error = registry.DeleteKey(RegistryRoot::ClassesRoot, path);
  // A missing key counts as success, so removing something that was never registered, or removing
  // it twice, does not fail.
  return error == platform::ERROR_FILE_NOT_FOUND ? platform::ERROR_SUCCESS : error;
}

}  // namespace

long RegisterServer(platform::Registry& registry, std::u16string_view serverPath) {
  std::u16string classKey = ClassKey();
  std::u16string progIdClassKey = platform::FormatString(260, u"%s\\CLSID", kAutomationProgId);
  // Each key comes before its subkeys. The first write that fails returns its error, and the keys
  // written before it stay in place.
  const std::pair<std::u16string, std::u16string_view> entries[] = {
      {std::u16string(kAutomationProgId), kClassName},
      {progIdClassKey, kAutomationClassId},
      {classKey, kClassName},
      {classKey + u"\\ProgID", kAutomationProgId},
      {classKey + u"\\LocalServer32", serverPath},
  };
  for (const auto& [path, text] : entries)
    if (long error = SetDefault(registry, path, text)) return error;
  return registry.Flush(RegistryRoot::ClassesRoot);
}

long RegisterMprisPlugin(platform::Registry& registry, std::u16string_view libraryPath) {
  std::u16string path = platform::FormatString(520, u"%s\\%s", kPluginsKey, kMprisPluginId);
  platform::RegistryKey key = registry.CreateKey(RegistryRoot::LocalMachine, path);
  if (!key) return key.Error();
  if (long error = key.SetString(u"FriendlyName", kMprisPluginName)) return error;
  if (long error = key.SetString(kPluginLibraryValue, libraryPath)) return error;
  return registry.Flush(RegistryRoot::LocalMachine);
}

long UnregisterMprisPlugin(platform::Registry& registry) {
  std::u16string path = platform::FormatString(520, u"%s\\%s", kPluginsKey, kMprisPluginId);
  long error = registry.DeleteKey(RegistryRoot::LocalMachine, path);
  // A key that is already gone still goes on to the flush, the same way DeleteIfPresent treats it.
  if (error != platform::ERROR_SUCCESS && error != platform::ERROR_FILE_NOT_FOUND) return error;
  return registry.Flush(RegistryRoot::LocalMachine);
}

long UnregisterServer(platform::Registry& registry) {
  // The class key is deleted first. If that fails, the ProgID key is left registered.
  if (long error = DeleteIfPresent(registry, ClassKey())) return error;
  if (long error = DeleteIfPresent(registry, kAutomationProgId)) return error;
  return registry.Flush(RegistryRoot::ClassesRoot);
}

}  // namespace mivo
