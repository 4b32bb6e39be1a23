// What the player and its remote-control plug-ins share. A plug-in is a shared library built against
// this header alone; it exports one C function, named by kPluginEntryPoint, that makes the plug-in
// object. The player creates the plug-in with its main window as the parent (Create), then hands it
// the player core (SetCore), and at shutdown takes the core back (SetCore(nullptr)) and releases it
// (Release). The objects are C++ classes whose virtual tables both sides use, so a plug-in is built
// with the same compiler and standard library as the player.
//
// The core and the objects it hands out have the members of the stock player's object model, in
// its published order. They belong to the player: a plug-in never deletes them and stops using
// them once its core is taken back. Their transport members post the player's commands to its main
// window; their reading members answer from what the player publishes about the song it plays; every
// other member succeeds and does nothing (out values are cleared). The core and its objects may be
// called from any thread. A plug-in that wants to hear of changes registers its PlayerEvents with the
// core; they are called on the player's main thread and must return quickly.
#pragma once

#include <cstdint>
#include <string>

namespace mivo::plugin {

// 0 or more is success, negative is failure (the COM convention).
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kNotImplemented = static_cast<Result>(0x80004001);
inline constexpr Result kPointer = static_cast<Result>(0x80004003);  // a needed pointer was null
inline constexpr Result kFail = static_cast<Result>(0x80004005);
inline constexpr Result kMemberNotFound = static_cast<Result>(0x80020003);
inline constexpr Result kTypeMismatch = static_cast<Result>(0x80020005);
inline constexpr Result kBadParamCount = static_cast<Result>(0x8002000E);

// The core's play states.
inline constexpr int32_t kPlayStateUndefined = 0;
inline constexpr int32_t kPlayStateStopped = 1;
inline constexpr int32_t kPlayStatePaused = 2;
inline constexpr int32_t kPlayStatePlaying = 3;

// Item names the media object answers in getItemInfo.
inline constexpr char16_t kItemTitle[] = u"Title";
inline constexpr char16_t kItemArtist[] = u"Author";
inline constexpr char16_t kItemAlbum[] = u"WM/AlbumTitle";
inline constexpr char16_t kItemCover[] = u"CoverPicture";  // host path of the shown cover picture

// Messages a plug-in may post to its parent window, and the commands it understands beside the
// transport that the controls post.
inline constexpr uint32_t kMessageClose = 0x0010;
inline constexpr uint32_t kMessageCommand = 0x0111;
inline constexpr uint32_t kCommandSetVolume = 304;   // lParam: the volume 0..100, kept in memory
inline constexpr uint32_t kCommandSaveVolume = 305;  // the volume written to the settings
inline constexpr uint32_t kCommandSeek = 310;        // lParam: the position in whole seconds
inline constexpr uint32_t kCommandRaise = 311;       // the player comes to the front

class Playlist;

class Media {
 public:
  virtual Result get_isIdentical(Media* other, bool* identical) = 0;
  virtual Result get_sourceURL(std::u16string* url) = 0;
  virtual Result get_name(std::u16string* name) = 0;
  virtual Result put_name(const char16_t* name) = 0;
  virtual Result get_imageSourceWidth(int32_t* width) = 0;
  virtual Result get_imageSourceHeight(int32_t* height) = 0;
  virtual Result get_markerCount(int32_t* count) = 0;
  virtual Result getMarkerTime(int32_t marker, double* seconds) = 0;
  virtual Result getMarkerName(int32_t marker, std::u16string* name) = 0;
  virtual Result get_duration(double* seconds) = 0;
  virtual Result get_durationString(std::u16string* text) = 0;
  virtual Result get_attributeCount(int32_t* count) = 0;
  virtual Result getAttributeName(int32_t index, std::u16string* name) = 0;
  virtual Result getItemInfo(const char16_t* name, std::u16string* value) = 0;
  virtual Result setItemInfo(const char16_t* name, const char16_t* value) = 0;
  virtual Result getItemInfoByAtom(int32_t atom, std::u16string* value) = 0;
  virtual Result isMemberOf(Playlist* playlist, bool* member) = 0;
  virtual Result isReadOnlyItem(const char16_t* name, bool* readOnly) = 0;

 protected:
  ~Media() = default;
};

class Playlist {
 public:
  virtual Result get_count(int32_t* count) = 0;
  virtual Result get_name(std::u16string* name) = 0;
  virtual Result put_name(const char16_t* name) = 0;
  virtual Result get_attributeCount(int32_t* count) = 0;
  virtual Result get_attributeName(int32_t index, std::u16string* name) = 0;
  virtual Result get_item(int32_t index, Media** media) = 0;
  virtual Result getItemInfo(const char16_t* name, std::u16string* value) = 0;
  virtual Result setItemInfo(const char16_t* name, const char16_t* value) = 0;
  virtual Result get_isIdentical(Playlist* other, bool* identical) = 0;
  virtual Result clear() = 0;
  virtual Result insertItem(int32_t index, Media* media) = 0;
  virtual Result appendItem(Media* media) = 0;
  virtual Result removeItem(Media* media) = 0;
  virtual Result moveItem(int32_t from, int32_t to) = 0;

 protected:
  ~Playlist() = default;
};

class Controls {
 public:
  virtual Result get_isAvailable(const char16_t* item, bool* available) = 0;
  virtual Result play() = 0;
  virtual Result stop() = 0;
  virtual Result pause() = 0;
  virtual Result fastForward() = 0;
  virtual Result fastReverse() = 0;
  virtual Result get_currentPosition(double* seconds) = 0;
  virtual Result put_currentPosition(double seconds) = 0;
  virtual Result get_currentPositionString(std::u16string* text) = 0;
  virtual Result next() = 0;
  virtual Result previous() = 0;
  virtual Result get_currentItem(Media** media) = 0;
  virtual Result put_currentItem(Media* media) = 0;
  virtual Result get_currentMarker(int32_t* marker) = 0;
  virtual Result put_currentMarker(int32_t marker) = 0;
  virtual Result playItem(Media* media) = 0;

 protected:
  ~Controls() = default;
};

class Settings {
 public:
  virtual Result get_isAvailable(const char16_t* item, bool* available) = 0;
  virtual Result get_autoStart(bool* autoStart) = 0;
  virtual Result put_autoStart(bool autoStart) = 0;
  virtual Result get_baseURL(std::u16string* url) = 0;
  virtual Result put_baseURL(const char16_t* url) = 0;
  virtual Result get_defaultFrame(std::u16string* frame) = 0;
  virtual Result put_defaultFrame(const char16_t* frame) = 0;
  virtual Result get_invokeURLs(bool* invoke) = 0;
  virtual Result put_invokeURLs(bool invoke) = 0;
  virtual Result get_mute(bool* mute) = 0;
  virtual Result put_mute(bool mute) = 0;
  virtual Result get_playCount(int32_t* count) = 0;
  virtual Result put_playCount(int32_t count) = 0;
  virtual Result get_rate(double* rate) = 0;
  virtual Result put_rate(double rate) = 0;
  virtual Result get_balance(int32_t* balance) = 0;
  virtual Result put_balance(int32_t balance) = 0;
  virtual Result get_volume(int32_t* volume) = 0;
  virtual Result put_volume(int32_t volume) = 0;
  virtual Result getMode(const char16_t* mode, bool* on) = 0;
  virtual Result setMode(const char16_t* mode, bool on) = 0;
  virtual Result get_enableErrorDialogs(bool* enable) = 0;
  virtual Result put_enableErrorDialogs(bool enable) = 0;

 protected:
  ~Settings() = default;
};

// What a plug-in hears of the player, on the player's main thread.
class PlayerEvents {
 public:
  virtual void PlayStateChange(int32_t newState) = 0;
  // The current media changed or its texts, cover or length did.
  virtual void MediaChange() = 0;
  // The position jumped (a seek), in seconds.
  virtual void PositionChange(double oldPosition, double newPosition) = 0;
  virtual void VolumeChange(int32_t volume) = 0;

 protected:
  ~PlayerEvents() = default;
};

// One argument of a call through Invoke: an out-pointer to an object pointer is the only kind the
// core's dispatch entries take.
struct DispatchArgument {
  enum class Type : uint32_t { Empty = 0, ObjectOut = 1 };
  Type type = Type::Empty;
  void** object = nullptr;
};

class Core {
 public:
  // Late-bound calls: the dispatch ids of the names "close" (1), "get_controls" (2) and
  // "get_currentPlaylist" (3); Invoke calls the member of that id with `count` arguments.
  virtual Result GetIDsOfNames(const char16_t* name, int32_t* dispatchId) = 0;
  virtual Result Invoke(int32_t dispatchId, DispatchArgument* arguments, uint32_t count) = 0;

  virtual Result close() = 0;
  virtual Result get_URL(std::u16string* url) = 0;
  virtual Result put_URL(const char16_t* url) = 0;
  virtual Result get_openState(int32_t* state) = 0;
  virtual Result get_playState(int32_t* state) = 0;
  virtual Result get_controls(Controls** controls) = 0;
  virtual Result get_settings(Settings** settings) = 0;
  virtual Result get_currentMedia(Media** media) = 0;
  virtual Result put_currentMedia(Media* media) = 0;
  virtual Result get_mediaCollection(void** collection) = 0;
  virtual Result get_playlistCollection(void** collection) = 0;
  virtual Result get_versionInfo(std::u16string* version) = 0;
  virtual Result launchURL(const char16_t* url) = 0;
  virtual Result get_network(void** network) = 0;
  virtual Result get_currentPlaylist(Playlist** playlist) = 0;
  virtual Result put_currentPlaylist(Playlist* playlist) = 0;
  virtual Result get_cdromCollection(void** collection) = 0;
  virtual Result get_closedCaption(void** caption) = 0;
  virtual Result get_isOnline(bool* online) = 0;
  virtual Result get_error(void** error) = 0;
  virtual Result get_status(std::u16string* status) = 0;

  // The events connection: a plug-in's listener until it is taken off again.
  virtual Result Advise(PlayerEvents* events) = 0;
  virtual Result Unadvise(PlayerEvents* events) = 0;

 protected:
  ~Core() = default;
};

// The plug-in's parent window: the player's main window.
class Window {
 public:
  virtual uintptr_t Handle() const = 0;
  // Any thread. False when the window has gone.
  virtual bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

 protected:
  ~Window() = default;
};

class PluginUI {
 public:
  // The core, or null when the player takes it back before releasing the plug-in.
  virtual Result SetCore(Core* core) = 0;
  // `parent` stays valid until the plug-in is released; `window` receives the plug-in's own window
  // (0: none).
  virtual Result Create(Window* parent, uintptr_t* window) = 0;
  virtual Result Destroy() = 0;
  virtual Result DisplayPropertyPage(Window* parent) = 0;
  virtual Result GetProperty(const char16_t* name, std::u16string* value) = 0;
  virtual Result SetProperty(const char16_t* name, const char16_t* value) = 0;
  virtual Result TranslateAccelerator(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // The plug-in ends: its threads stop and it deletes itself.
  virtual void Release() = 0;

 protected:
  ~PluginUI() = default;
};

// The library's one export: `extern "C" mivo::plugin::PluginUI* MivoCreatePlugin()`; null when the
// plug-in cannot be made.
using CreatePluginFunction = PluginUI* (*)();
inline constexpr char kPluginEntryPoint[] = "MivoCreatePlugin";

}  // namespace mivo::plugin
