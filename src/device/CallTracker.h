// What the phone's calls do to the music: a voice call that rings or is dialled pauses it and gets
// the player out of the way; up to two connected calls are tracked; when the last one ends (or a
// call that never connected goes away) the music plays again 2.5 s later, if it was playing before
// and `ResumeAfterCall` is on. A call that is not a voice call only makes the telephony start again
// when it ends.
#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "device/DeviceHost.h"
#include "device/PhoneState.h"
#include "platform/Telephony.h"
#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr uint32_t kResumeAfterCallMs = 2500;

// The line callback's handling of one event, made for the event with what it works on.
class CallTracker {
 public:
  CallTracker(PhoneState& phone, const Settings& settings, DeviceHost& host, platform::Telephony& telephony,
              platform::WindowSystem& windows, platform::WindowHandle mainWindow)
      : phone_(phone), settings_(settings), host_(host), telephony_(telephony), windows_(windows),
        mainWindow_(mainWindow) {}

  // A line event: only call-state changes (LINE_CALLSTATE, param1 the new state) are handled.
  void OnLineEvent(platform::CallHandle call, uint32_t message, uintptr_t state);

 private:
  void OnOffering();
  void OnDialling(platform::CallHandle call);
  void OnConnected(platform::CallHandle call);
  void OnDisconnected(platform::CallHandle call);
  // Minimises the player and pauses music that plays.
  void PauseForCall();
  // Timer 1039 plays the music again, when it played before the call and that is wanted.
  void ResumeRequest();

  PhoneState& phone_;
  const Settings& settings_;
  DeviceHost& host_;
  platform::Telephony& telephony_;
  platform::WindowSystem& windows_;
  const platform::WindowHandle mainWindow_;
};

}  // namespace mivo
