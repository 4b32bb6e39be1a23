/*
 * Reads the stored settings into the program's state at start-up, and writes the last music folder
 * back when asked. Opening the user's settings key decides what happens. If the key cannot be
 * opened, the defaults stay and the time format is cleared. A newly created key has the defaults
 * written into it, and an existing key is read.
 */
#include "app/SettingsLoading.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "common/TimerIds.h"
#include "library/DefaultLibraryRoot.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

using platform::RegistryKey;

void ReadExistingSettings(AppState& app, ShellHost& host, const RegistryKey& key) {
  Settings& settings = app.settings;
  std::u16string folder;
  ReadStoredSettings(app.device.Reg(), key, settings, folder);
  app.process.musicFolder = folder.empty() ? DefaultLibraryRoot(app.device) : folder;
  // While Bluetooth is on, saving the system volume is switched off in memory, so neither the
  // host's recording of the volume nor the 500 ms timer runs.
  if (app.status.BluetoothOn()) settings.SaveLastSystemVolume = 0;
  app.screen.infoOverlayShown = settings.LastShowSlide == 1;
  if (settings.SaveLastSystemVolume) {
    host.PreVolume();
    app.device.Windows().SetTimer(app.process.mainWindow, kTimerApplySystemVolume, 500);
  }
}

}  // namespace

void LoadSettings(AppState& app, ShellHost& host) {
  bool created = false;
  RegistryKey key = app.device.Reg().CreateKey(platform::RegistryRoot::CurrentUser, kSettingsKey, &created);
  // Returning here also skips the first-run notices, the debug flag and reading the time format.
  if (!key) {
    app.process.musicFolder = DefaultLibraryRoot(app.device);
    app.settings.TimeFormat.clear();
    return;
  }
  if (created) {
    ShowFirstRunNotices(app.device.SystemShell());
    app.process.musicFolder = DefaultLibraryRoot(app.device);
    WriteDefaultSettings(app.settings, app.process.musicFolder, key);
  } else {
    ReadExistingSettings(app, host, key);
  }
  key.Close();
  ProcessLog().SetDebugOn(app.settings.DebugOn != 0);
  app.settings.TimeFormat = ReadTimeFormat(app.device.Reg());
}

long SaveLastFolder(AppState& app) {
  return WriteSettingString(app.device.Reg(), u"LastFolder", app.library.LibraryRoot);
}

}  // namespace mivo
