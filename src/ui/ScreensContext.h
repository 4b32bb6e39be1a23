// The state groups the screens work on and the hosts they ask, handed to each screen component.
#pragma once

#include "common/LanguageStrings.h"
#include "common/ScreenState.h"
#include "common/Settings.h"
#include "library/LibraryHost.h"
#include "library/LibraryState.h"
#include "platform/Device.h"
#include "playback/PlaybackState.h"
#include "ui/ListDrawRequest.h"
#include "ui/ListView.h"
#include "ui/Presentation.h"
#include "ui/ScreensHost.h"
#include "ui/Transition.h"

namespace mivo {

struct ScreensContext {
  ScreenAndTouch& screen;
  PresentationState& presentation;
  LibraryState& library;
  PlaybackState& playback;
  const LanguageStrings& strings;
  const Settings& settings;
  platform::Device& device;
  const ListDrawRequest& listDrawRequest;
  ScreensHost& host;
  LibraryHost& libraryHost;
  // Where the album lists read their rows' pictures and texts.
  RowPictures* rowPictures;
  // How a move between screens slides.
  Transition* transition;

  ScreensState& state() { return presentation.screens; }
  const ScreensState& state() const { return presentation.screens; }
  const Layout& layout() const { return presentation.layout; }
};

}  // namespace mivo
