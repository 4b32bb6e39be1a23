/*
 * Answers MPRIS method calls and property reads from the player core. Properties are built afresh
 * on every read from the core's current media, play state, settings and playlist; transport
 * methods go to the core's controls, while seeking, the volume, Raise and Quit are posted to the
 * parent window. Call and GetProperty first pick the interface, then hand off to CallPlayer or to
 * RootProperty and PlayerProperty. The controls pointer is fetched once in the constructor and
 * checked for null before each use. While the player is stopped, Metadata describes no song.
 */
#include "MprisPlayer.h"

#include <cstring>
#include <string>

#include "MprisValues.h"

namespace mivo::mpris {

namespace {

// Error names for DBusReply; the unknown-method error carries the method's own name as its
// message.
constexpr char kNotSupported[] = "org.freedesktop.DBus.Error.NotSupported";
constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";

// Lists the same method and property names that Call, GetProperty and SetProperty compare against;
// Rate and Volume are the only properties marked readwrite.
const char kIntrospection[] = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

// A new empty string array (type as), used for both the supported URI schemes and the MIME types.
GVariant* EmptyStrings() { return g_variant_new_strv(nullptr, 0); }

// Any state other than playing or paused, including one this switch does not know, reads as
// Stopped.
const char* PlaybackStatus(int32_t state) {
  switch (state) {
    case plugin::kPlayStatePlaying: return "Playing";
    case plugin::kPlayStatePaused: return "Paused";
    default: return "Stopped";
  }
}

}  // namespace

const char* IntrospectionXml() { return kIntrospection; }

// What the core says of the song that plays.
struct MprisPlayer::Song {
  // Empty when no media is current, and Metadata then adds nothing past the track id.
  std::u16string path;
  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string cover;
  // In seconds; zero leaves mpris:length out of Metadata.
  double duration = 0;
};

// If the core leaves controls_ unset, it stays null: Position then reads 0 and CallPlayer refuses
// every player method.
MprisPlayer::MprisPlayer(plugin::Core& core, plugin::Window& parent) : core_(core), parent_(parent) {
  core_.get_controls(&controls_);
}

// Gives an empty Song when the core fails or has no current media; otherwise each field comes from
// its own getter.
MprisPlayer::Song MprisPlayer::ReadSong() const {
  Song song;
  plugin::Media* media = nullptr;
  if (core_.get_currentMedia(&media) < 0 || media == nullptr) return song;
  media->get_sourceURL(&song.path);
  media->getItemInfo(plugin::kItemTitle, &song.title);
  media->getItemInfo(plugin::kItemArtist, &song.artist);
  media->getItemInfo(plugin::kItemAlbum, &song.album);
  media->getItemInfo(plugin::kItemCover, &song.cover);
  media->get_duration(&song.duration);
  return song;
}

// Starts from stopped, which is what is returned if get_playState leaves the value untouched.
int32_t MprisPlayer::PlayState() const {
  int32_t state = plugin::kPlayStateStopped;
  core_.get_playState(&state);
  return state;
}

// Seconds from the controls, or 0 when there are none.
double MprisPlayer::Position() const {
  double seconds = 0;
  if (controls_ != nullptr) controls_->get_currentPosition(&seconds);
  return seconds;
}

GVariant* MprisPlayer::Metadata() const {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  // While stopped the core is not asked for media, so only the track id derived from an empty path
  // is sent.
  const Song song = PlayState() == plugin::kPlayStateStopped ? Song{} : ReadSong();
  // mpris:trackid is added in every case; every other entry needs a song with a path.
  g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(TrackId(song.path).c_str()));
  if (!song.path.empty()) {
    if (song.duration > 0)
      g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(Microseconds(song.duration)));
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(Utf8(song.title).c_str()));
    if (!song.artist.empty()) {
      const std::string artist = Utf8(song.artist);
      // The artist string must outlive this array; xesam:artist is a list, here with one entry.
      const char* artists[] = {artist.c_str()};
      g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, 1));
    }
    if (!song.album.empty())
      g_variant_builder_add(&builder, "{sv}", "xesam:album", g_variant_new_string(Utf8(song.album).c_str()));
    // An empty result leaves mpris:artUrl out.
    if (std::string art = FileUri(song.cover); !art.empty())
      g_variant_builder_add(&builder, "{sv}", "mpris:artUrl", g_variant_new_string(art.c_str()));
  }
  return g_variant_builder_end(&builder);
}

// Fixed answers for the root interface; an unknown name gives nullptr, which GetProperty passes
// on.
GVariant* MprisPlayer::RootProperty(std::string_view name) const {
  if (name == "CanQuit" || name == "CanRaise") return g_variant_new_boolean(TRUE);
  if (name == "HasTrackList") return g_variant_new_boolean(FALSE);
  if (name == "Identity") return g_variant_new_string("Mivo");
  if (name == "DesktopEntry") return g_variant_new_string("mivo");
  if (name == "SupportedUriSchemes" || name == "SupportedMimeTypes") return EmptyStrings();
  return nullptr;
}

GVariant* MprisPlayer::PlayerProperty(std::string_view name) const {
  if (name == "PlaybackStatus") return g_variant_new_string(PlaybackStatus(PlayState()));
  // Only rate 1.0 is offered, so the rate, its minimum and its maximum all read 1.0.
  if (name == "Rate" || name == "MinimumRate" || name == "MaximumRate") return g_variant_new_double(1.0);
  if (name == "Metadata") return Metadata();
  if (name == "Volume") {
    int32_t volume = 0;
    plugin::Settings* settings = nullptr;
    if (core_.get_settings(&settings) >= 0 && settings != nullptr) settings->get_volume(&volume);
    // The core's volume is divided by 100 for MPRIS's scale, so 75 reads as 0.75; a failed
    // settings lookup reports 0.
    return g_variant_new_double(volume / 100.0);
  }
  if (name == "Position") return g_variant_new_int64(Microseconds(Position()));
  if (name == "CanGoNext" || name == "CanGoPrevious") {
    int32_t count = 0;
    plugin::Playlist* playlist = nullptr;
    if (core_.get_currentPlaylist(&playlist) >= 0 && playlist != nullptr) playlist->get_count(&count);
    // True when the current playlist has any entry; no playlist counts as empty.
    return g_variant_new_boolean(count > 0);
  }
  // Offered in any play state other than stopped.
  if (name == "CanSeek") return g_variant_new_boolean(PlayState() != plugin::kPlayStateStopped);
  if (name == "CanPlay" || name == "CanPause" || name == "CanControl") return g_variant_new_boolean(TRUE);
  return nullptr;
}

GVariant* MprisPlayer::GetProperty(std::string_view interface, std::string_view name) {
  if (interface == kRootInterface) return RootProperty(name);
  if (interface == kPlayerInterface) return PlayerProperty(name);
  return nullptr;
}

// Only Player properties are written. A double Volume becomes a percent through VolumePercent and
// is posted as a set command followed by a save command.
bool MprisPlayer::SetProperty(std::string_view interface, std::string_view name, GVariant* value) {
  if (interface != kPlayerInterface) return false;
  if (name == "Volume" && g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) {
    Command(plugin::kCommandSetVolume, VolumePercent(g_variant_get_double(value)));
    Command(plugin::kCommandSaveVolume);
    return true;
  }
  // One rate only; asking for it again is no error.
  return name == "Rate" && g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE) && g_variant_get_double(value) == 1.0;
}

void MprisPlayer::Command(uint32_t id, intptr_t lParam) {
  // Each command goes to the parent window as a kMessageCommand message carrying the command id
  // and lParam.
  parent_.PostMessage(plugin::kMessageCommand, id, lParam);
}

void MprisPlayer::SeekTo(double seconds) {
  // A negative target becomes 0, and the cast drops the fraction, so 12.9 seconds is sent as 12.
  Command(plugin::kCommandSeek, static_cast<intptr_t>(seconds < 0 ? 0 : seconds));
}

platform::DBusReply MprisPlayer::CallPlayer(std::string_view method, GVariant* parameters) {
  // Without controls, every player method, even an unknown one, fails with NotSupported.
  if (controls_ == nullptr) return platform::DBusReply::Error(kNotSupported, "The player is not there");
  // PlayPause and Play both call play(), so only Pause pauses.
  if (method == "Next") controls_->next();
  else if (method == "Previous") controls_->previous();
  else if (method == "Pause") controls_->pause();
  else if (method == "PlayPause" || method == "Play") controls_->play();
  else if (method == "Stop") controls_->stop();
  else if (method == "Seek") {
    gint64 offset = 0;
    // The offset is in microseconds, relative to now: 5000000 at 10 s gives a target of 15 s.
    g_variant_get(parameters, "(x)", &offset);
    const double target = Position() + offset / 1e6;
    double duration = 0;
    // The duration stays 0 without current media, which skips the past-the-end check below.
    if (plugin::Media* media = nullptr; core_.get_currentMedia(&media) >= 0 && media) media->get_duration(&duration);
    // Past the end is the next song, as MPRIS has it.
    if (duration > 0 && target > duration) {
      controls_->next();
    } else {
      SeekTo(target);
    }
  } else if (method == "SetPosition") {
    const gchar* track = nullptr;
    gint64 position = 0;
    // With &o the track string is borrowed from parameters rather than copied.
    g_variant_get(parameters, "(&ox)", &track, &position);
    const Song song = ReadSong();
    // A position for another song, or outside this one, is ignored.
    if (position >= 0 && TrackId(song.path) == track && position <= Microseconds(song.duration))
      SeekTo(position / 1e6);
  } else if (method == "OpenUri") {
    // Refused with NotSupported rather than UnknownMethod, since the introspection data lists it.
    return platform::DBusReply::Error(kNotSupported, "Mivo plays its own library");
  } else {
    return platform::DBusReply::Error(kUnknownMethod, std::string(method));
  }
  return {};
}

platform::DBusReply MprisPlayer::Call(std::string_view interface, std::string_view method, GVariant* parameters) {
  // Any other interface name is handled as the root interface.
  if (interface == kPlayerInterface) return CallPlayer(method, parameters);
  if (method == "Raise") {
    Command(plugin::kCommandRaise);
  } else if (method == "Quit") {
    // Quit goes to the window as a close message, not as a command.
    parent_.PostMessage(plugin::kMessageClose, 0, 0);
  } else {
    return platform::DBusReply::Error(kUnknownMethod, std::string(method));
  }
  return {};
}

}  // namespace mivo::mpris
