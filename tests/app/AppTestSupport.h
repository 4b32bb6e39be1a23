// The shell's tests: the process log read back, and the subsystems with the steps that ran recorded.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Subsystems.h"
#include "platform/DebugLog.h"
#include "platform/Device.h"
#include "platform/Text.h"
#include "support/LogCapture.h"
#include "support/SimulatedDevice.h"
#include "support/TempDir.h"

namespace mivo::test {

// The program's subsystems, connected as in the running program, with the host's steps that start-up
// and shutdown take recorded in order; a step named in `failing` fails instead.
class RecordingSubsystems : public Subsystems {
 public:
  using Subsystems::Subsystems;

  std::vector<std::string> calls;
  std::set<std::string> failing;
  std::u16string tabCaptionSongs;

  bool SetDisplayUpright() override { return Note("SetDisplayUpright") && Subsystems::SetDisplayUpright(); }
  void ReadSystemStatus() override {
    Note("ReadSystemStatus");
    Subsystems::ReadSystemStatus();
  }
  bool CreatePlayer(std::u16string& error) override {
    if (Note("CreatePlayer")) return Subsystems::CreatePlayer(error);
    error = u"The player cannot be created.";
    return false;
  }
  bool CreateScreenOutput(std::u16string& error) override {
    if (Note("CreateScreenOutput")) return Subsystems::CreateScreenOutput(error);
    error = u"No screen.";
    return false;
  }
  void LoadSkin() override {
    Note("LoadSkin");
    Subsystems::LoadSkin();
  }
  void DrawTabCaptions() override {
    Note("DrawTabCaptions");
    tabCaptionSongs = app_.strings.Songs;
    Subsystems::DrawTabCaptions();
  }
  bool CreateTagReader() override { return Note("CreateTagReader") && Subsystems::CreateTagReader(); }
  void InitTelephony() override {
    Note("InitTelephony");
    Subsystems::InitTelephony();
  }
  void StartRemoteControl() override {
    Note("StartRemoteControl");
    Subsystems::StartRemoteControl();
  }
  void AssignAlbumFlow() override {
    Note("AssignAlbumFlow");
    Subsystems::AssignAlbumFlow();
  }
  void CloseTelephony() override {
    Note("CloseTelephony");
    Subsystems::CloseTelephony();
  }

  bool Called(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }

 private:
  bool Note(const std::string& name) {
    calls.push_back(name);
    return !failing.contains(name);
  }
};

}  // namespace mivo::test
