// A simulated handheld in a temporary folder for the shell's tests, and hooks that record which
// subsystem steps ran.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "platform/Device.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace mivo::test {

class SimulatedDevice {
 public:
  SimulatedDevice() {
    platform::DeviceOptions options;
    options.deviceFolder = dir / "device";
    options.endpointFolder = dir / "endpoints";
    options.recordShell = true;
    std::string error;
    device = platform::Device::Create(options, error);
    if (!device) throw std::runtime_error(error);
  }

  platform::Device& operator*() { return *device; }
  platform::Device* operator->() { return device.get(); }
  platform::RecordingShell& Shell() { return *device->Recordings(); }
  std::filesystem::path Host(std::u16string_view devicePath) { return device->Files().HostPath(devicePath); }
  std::filesystem::path HivePath(const char* hive) { return dir / "device" / "registry" / hive; }
  platform::RegistryKey SettingsKey() {
    return device->Reg().CreateKey(platform::RegistryRoot::CurrentUser, kSettingsKey);
  }

  TempDir dir;
  std::unique_ptr<platform::Device> device;
};

// The process log, opened in a temporary folder for one test and read back as UTF-8 lines.
class LogCapture {
 public:
  explicit LogCapture(const platform::Clock& clock) : file_(dir_ / "mivo.log") {
    ProcessLog().Open(file_, clock, [] { return uint64_t{1234}; });
  }
  ~LogCapture() { ProcessLog().Close(); }

  std::string Bytes() const { return ReadFile(file_); }
  // The messages of the lines written so far, without time and memory.
  std::vector<std::string> Messages() const {
    std::string bytes = Bytes();
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    std::vector<std::string> messages;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
      std::u16string line = text.substr(start, end - start);
      size_t tab = line.find(u" \t", line.find(u" \t") + 2);
      messages.push_back(platform::text::ToUtf8(line.substr(tab + 2)));
    }
    return messages;
  }

 private:
  TempDir dir_;
  std::filesystem::path file_;
};

// Records the subsystem steps that ran, in order, and lets the program's own hooks do their work; a
// step named in `failing` fails instead.
class RecordingHooks : public SubsystemHooks {
 public:
  std::vector<std::string> calls;
  std::set<std::string> failing;

  bool SetDisplayUpright(AppState& app) override {
    return Note("SetDisplayUpright") && SubsystemHooks::SetDisplayUpright(app);
  }
  void ReadSystemStatus(AppState& app) override {
    Note("ReadSystemStatus");
    SubsystemHooks::ReadSystemStatus(app);
  }
  bool CreatePlayer(AppState& app, std::u16string& error) override {
    if (Note("CreatePlayer")) return SubsystemHooks::CreatePlayer(app, error);
    error = u"The player cannot be created.";
    return false;
  }
  bool CreateScreenOutput(AppState& app, std::u16string& error) override {
    if (Note("CreateScreenOutput")) return SubsystemHooks::CreateScreenOutput(app, error);
    error = u"No screen.";
    return false;
  }
  void LoadSkin(AppState& app) override {
    Note("LoadSkin");
    SubsystemHooks::LoadSkin(app);
  }
  void DrawTabCaptions(AppState& app) override {
    Note("DrawTabCaptions");
    tabCaptionSongs = app.strings.Songs;
    SubsystemHooks::DrawTabCaptions(app);
  }
  void ReadBrowsePlayList(AppState& app) override {
    Note("ReadBrowsePlayList");
    SubsystemHooks::ReadBrowsePlayList(app);
  }
  void ReadBrowseList(AppState& app) override {
    Note("ReadBrowseList");
    SubsystemHooks::ReadBrowseList(app);
  }
  void ReadPlayList(AppState& app) override {
    Note("ReadPlayList");
    SubsystemHooks::ReadPlayList(app);
  }
  void ReadMasterPlayList(AppState& app) override {
    Note("ReadMasterPlayList");
    SubsystemHooks::ReadMasterPlayList(app);
  }
  void ScanLibrary(AppState& app) override {
    Note("ScanLibrary");
    SubsystemHooks::ScanLibrary(app);
  }
  bool CreateTagReader(AppState& app) override {
    return Note("CreateTagReader") && SubsystemHooks::CreateTagReader(app);
  }
  void InitTelephony(AppState& app) override {
    Note("InitTelephony");
    SubsystemHooks::InitTelephony(app);
  }
  void StartRemoteControl(AppState& app) override {
    Note("StartRemoteControl");
    SubsystemHooks::StartRemoteControl(app);
  }
  void AssignAlbumFlow(AppState& app) override {
    Note("AssignAlbumFlow");
    SubsystemHooks::AssignAlbumFlow(app);
  }
  void SaveLastMusicFile(AppState& app) override {
    Note("SaveLastMusicFile");
    SubsystemHooks::SaveLastMusicFile(app);
  }
  void StopPlayer(AppState& app) override {
    Note("StopPlayer");
    SubsystemHooks::StopPlayer(app);
  }
  void ClosePlayer(AppState& app) override {
    Note("ClosePlayer");
    SubsystemHooks::ClosePlayer(app);
  }
  void CloseTelephony(AppState& app) override {
    Note("CloseTelephony");
    SubsystemHooks::CloseTelephony(app);
  }
  void RestoreMediaLibraryDatabase(AppState& app) override {
    Note("RestoreMediaLibraryDatabase");
    SubsystemHooks::RestoreMediaLibraryDatabase(app);
  }
  void WriteLibraryCaches(AppState& app) override {
    Note("WriteLibraryCaches");
    SubsystemHooks::WriteLibraryCaches(app);
  }
  void SaveM3uPlayList(AppState& app) override {
    Note("SaveM3uPlayList");
    SubsystemHooks::SaveM3uPlayList(app);
  }

  bool Called(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }

  std::u16string tabCaptionSongs;

 private:
  bool Note(const std::string& name) {
    calls.push_back(name);
    return !failing.contains(name);
  }
};

}  // namespace mivo::test
