// The MPRIS object (/org/mpris/MediaPlayer2 with org.mpris.MediaPlayer2 and its Player interface),
// answered from the player core that the plug-in was handed. The transport methods go through the
// core's controls, as a headset's buttons do; seeking, the volume, Raise and Quit are commands to the
// player's main window. Runs on the D-Bus service's thread; the core and the window may be called
// from there.
#pragma once

#include "platform/DBusService.h"
#include "playback/PluginApi.h"

namespace mivo::mpris {

inline constexpr char kBusName[] = "org.mpris.MediaPlayer2.mivo";
inline constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

// The object's introspection data.
const char* IntrospectionXml();

class MprisPlayer final : public platform::DBusHandler {
 public:
  MprisPlayer(plugin::Core& core, plugin::Window& parent);

  platform::DBusReply Call(std::string_view interface, std::string_view method, GVariant* parameters) override;
  GVariant* GetProperty(std::string_view interface, std::string_view name) override;
  bool SetProperty(std::string_view interface, std::string_view name, GVariant* value) override;

 private:
  struct Song;

  Song ReadSong() const;
  int32_t PlayState() const;
  double Position() const;
  GVariant* Metadata() const;
  GVariant* RootProperty(std::string_view name) const;
  GVariant* PlayerProperty(std::string_view name) const;
  platform::DBusReply CallPlayer(std::string_view method, GVariant* parameters);
  void Command(uint32_t id, intptr_t lParam = 0);
  void SeekTo(double seconds);

  plugin::Core& core_;
  plugin::Window& parent_;
  plugin::Controls* controls_ = nullptr;
};

}  // namespace mivo::mpris
