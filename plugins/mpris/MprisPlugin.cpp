// The MPRIS plug-in: the player on the session bus as org.mpris.MediaPlayer2.mivo, so that BlueZ
// (a headset's AVRCP buttons), the desktop's media keys, playerctl and phone companions such as KDE
// Connect and GSConnect reach it. It serves while it has the player's core and says on the bus
// whenever the player tells it that the song, the play state or the volume changed.
#include <cstdio>
#include <memory>

#include "MprisPlayer.h"
#include "MprisValues.h"

namespace mivo::mpris {

namespace {

class MprisPlugin final : public plugin::PluginUI, public plugin::PlayerEvents {
 public:
  plugin::Result SetCore(plugin::Core* core) override {
    StopServing();
    if (core == nullptr) return plugin::kOk;
    if (parent_ == nullptr) return plugin::kFail;
    core_ = core;
    player_ = std::make_unique<MprisPlayer>(*core, *parent_);
    std::string error;
    service_ = platform::DBusService::Start({kBusName, kObjectPath, IntrospectionXml()}, *player_, error);
    if (!service_) {
      std::fprintf(stderr, "mivo-mpris: not on the session bus: %s\n", error.c_str());
      player_.reset();
      core_ = nullptr;
      return plugin::kFail;
    }
    core_->Advise(this);
    return plugin::kOk;
  }
  plugin::Result Create(plugin::Window* parent, uintptr_t* window) override {
    parent_ = parent;
    if (window != nullptr) *window = 0;
    return plugin::kOk;
  }
  plugin::Result Destroy() override { return plugin::kOk; }
  plugin::Result DisplayPropertyPage(plugin::Window*) override { return plugin::kNotImplemented; }
  plugin::Result GetProperty(const char16_t*, std::u16string* value) override {
    if (value != nullptr) value->clear();
    return plugin::kNotImplemented;
  }
  plugin::Result SetProperty(const char16_t*, const char16_t*) override { return plugin::kNotImplemented; }
  plugin::Result TranslateAccelerator(uint32_t, uintptr_t, intptr_t) override { return 1; }
  void Release() override {
    StopServing();
    delete this;
  }

  void PlayStateChange(int32_t) override {
    Changed({"PlaybackStatus", "Metadata", "CanSeek", "CanGoNext", "CanGoPrevious"});
  }
  void MediaChange() override { Changed({"Metadata", "CanSeek", "CanGoNext", "CanGoPrevious"}); }
  void PositionChange(double, double newPosition) override {
    if (service_) service_->EmitSignal(kPlayerInterface, "Seeked", g_variant_new("(x)", Microseconds(newPosition)));
  }
  void VolumeChange(int32_t) override { Changed({"Volume"}); }

 private:
  ~MprisPlugin() = default;

  void Changed(std::vector<std::string> names) {
    if (service_) service_->PropertiesChanged(kPlayerInterface, std::move(names));
  }
  // The service goes first: nothing on its thread asks the core afterwards.
  void StopServing() {
    service_.reset();
    if (core_ != nullptr) core_->Unadvise(this);
    core_ = nullptr;
    player_.reset();
  }

  plugin::Window* parent_ = nullptr;
  plugin::Core* core_ = nullptr;
  std::unique_ptr<MprisPlayer> player_;
  std::unique_ptr<platform::DBusService> service_;
};

}  // namespace

}  // namespace mivo::mpris

extern "C" __attribute__((visibility("default"))) mivo::plugin::PluginUI* MivoCreatePlugin() {
  return new mivo::mpris::MprisPlugin();
}
