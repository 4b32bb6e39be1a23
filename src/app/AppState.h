// The one record of a running program's state. `main` creates exactly one and hands it down by
// reference; each subsystem declares its own group, and gets only the groups it works on. Tests
// build as many as they like, each on its own (simulated) device.
#pragma once

#include <cstdint>
#include <string>

#include "app/MainWindowState.h"
#include "app/WorkerThreads.h"
#include "common/LanguageStrings.h"
#include "common/ScreenState.h"
#include "common/Settings.h"
#include "device/PhoneState.h"
#include "device/PowerState.h"
#include "device/SensorState.h"
#include "device/StatusState.h"
#include "device/SystemVolumeKeeper.h"
#include "library/LibraryState.h"
#include "platform/Device.h"
#include "playback/PlaybackState.h"
#include "playback/RemoteControl.h"
#include "ui/Presentation.h"

namespace mivo {

// The process and its main window.
struct ProcessGroup {
  platform::WindowHandle mainWindow = 0;
  std::u16string programFolder;  // device path
  std::u16string musicFolder;    // the library root as the settings give it
  std::u16string commandLineMusicFolder;  // given on the command line: wins over the settings
  uint32_t minimizeTick = 0;     // when MinimizePlayer last ran; 0 once the window has the focus again
  bool firstShowPending = true;
  int osMajor = 0;
  int osMinor = 0;
  bool libraryFromBrowseList = false;  // start-up read the library from "mivo.blt"
  bool sensorServicePresent = false;  // the maker's accelerometer service (also marks its devices)
  bool started = false;  // InitApplication succeeded: CloseApplication has something to close
  bool closed = false;   // CloseApplication ran; it runs once
};

struct AppState {
  explicit AppState(platform::Device& device) : device(device) {
    process.programFolder = device.ProgramFolder();
    presentation.statusBar.status = &status;
  }
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  platform::Device& device;

  ProcessGroup process;
  MainWindowState window;
  Settings settings;
  ScreenAndTouch screen;
  LanguageStrings strings;
  LibraryState library;
  PlaybackState playback;
  StatusState status;
  PhoneState phone;
  PowerState power;
  SensorState sensors;
  SystemVolumeState systemVolume;
  PresentationState presentation;
  RemoteControlState remote;
  // Last, so that its threads are joined before anything they look at goes away.
  WorkerThreads workers;
};

}  // namespace mivo
