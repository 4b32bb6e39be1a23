// The presentation group of the program's state: the display and its output, the main thread's
// picture decoder and text renderer, the fonts, the layout, the skin and the status bar, and the
// steps of start-up, drawing and shutdown that bring them up and down.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Device.h"
#include "platform/PictureDecoder.h"
#include "platform/EventSource.h"
#include "platform/TextRenderer.h"
#include "pixels/Display.h"
#include "ui/AlbumFlowGl.h"
#include "ui/AlbumFlowScreen.h"
#include "ui/Layout.h"
#include "ui/NowPlayingPicture.h"
#include "platform/OutputBackEnds.h"
#include "ui/ScreenOutput.h"
#include "ui/WindowTitle.h"
#include "ui/ScreensState.h"
#include "ui/Skin.h"
#include "ui/SkinFolder.h"
#include "ui/StatusBar.h"
#include "ui/Text.h"

namespace mivo {

// The desktop window's input, plugged into the window system's message loop for as long as it
// lives.
class InstalledEventSource {
 public:
  InstalledEventSource(platform::WindowSystem& windows, std::unique_ptr<platform::EventSource> source);
  ~InstalledEventSource();
  InstalledEventSource(const InstalledEventSource&) = delete;
  InstalledEventSource& operator=(const InstalledEventSource&) = delete;

  platform::EventSource& source() { return *source_; }

 private:
  platform::WindowSystem& windows_;
  std::unique_ptr<platform::EventSource> source_;
};

struct PresentationState {
  // Where the skin is installed on this machine, for devices without their own "gfx" folder.
  std::optional<std::filesystem::path> installedSkin;

  Display display;
  // The album flow's OpenGL ES renderer: its context lives from the output's set-up to its tear-down
  // (declared before the output, whose tear-down reaches it).
  AlbumFlowGl flowGl;
  std::unique_ptr<ScreenOutput> screenOutput;
  std::unique_ptr<InstalledEventSource> windowInput;
  WindowTitle windowTitle;

  platform::PictureDecoder pictures;
  std::unique_ptr<platform::TextRenderer> text;
  ProgramFonts fonts;
  Layout layout;
  std::optional<SkinFolder> skinFolder;
  Skin skin;
  StatusBarState statusBar;
  NowPlayingCoverState nowPlaying;
  StatusBarPictures statusPictures;
  StatusBarFade statusBarFade{kStatusBarFullLevel, true};
  // The library screens, the bars and the finger.
  ScreensState screens;
  AlbumFlowScreenState albumFlow;
};

// The album flow draws with OpenGL ES textures.
bool FlowDrawsWithOpenGl(const PresentationState& presentation);

// The screen output, made on first use (the display is turned upright before it is set up).
ScreenOutput& ScreenOutputOf(PresentationState& presentation, platform::Device& device);

// Sets the output up for the DisplayMode setting; on failure `error` says why. With a desktop
// window its mouse and keys start arriving as messages to mainWindow. OpenGL ES comes up with the
// output for the album flow (the screen's physical size); when it cannot, the log says why and the
// flow draws flat.
bool SetUpScreen(PresentationState& presentation, platform::Device& device, platform::WindowHandle mainWindow,
                 int displayModeSetting, std::u16string& error);

// The layout for the display's logical size and the device's dots per inch, and the three fonts.
void SetUpLayoutAndFonts(PresentationState& presentation, const platform::Device& device);

void LoadProgramSkin(PresentationState& presentation, platform::Device& device, bool debugOn);

// The screen as it is while no screen of the program draws into it: black under the status bar.
void DrawEmptyScreen(PresentationState& presentation);

bool SaveScreenShot(const PresentationState& presentation, const std::filesystem::path& file);

// The window's title for the song and the playing state as they are now.
void ShowWindowTitle(PresentationState& presentation);

// Shutdown: the output goes and the window's input with it.
void ReleaseScreen(PresentationState& presentation);

}  // namespace mivo
