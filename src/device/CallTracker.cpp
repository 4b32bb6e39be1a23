#include "device/CallTracker.h"

#include "common/TimerIds.h"
#include "device/TelephonyLines.h"
#include "platform/DebugLog.h"

namespace mivo {

using namespace platform;

void CallTracker::OnLineEvent(CallHandle call, uint32_t message, uintptr_t state) {
  if (message != LINE_CALLSTATE) return;
  switch (state) {
    case LINECALLSTATE_OFFERING:
      OnOffering();
      break;
    case LINECALLSTATE_DIALING:
      OnDialling(call);
      break;
    case LINECALLSTATE_CONNECTED:
      OnConnected(call);
      break;
    case LINECALLSTATE_DISCONNECTED:
      OnDisconnected(call);
      break;
    default:
      break;
  }
}

// Any offered call pauses, voice or not: there is no time to ask while it rings.
void CallTracker::OnOffering() {
  phone_.ringing = true;
  if (phone_.callActive) return;  // the music is paused already
  phone_.callActive = false;
  PauseForCall();
  DebugLine(u"prev play %d", phone_.wasPlaying ? 1 : 0);
}

void CallTracker::OnDialling(CallHandle call) {
  if (!IsVoiceCall(telephony_, call)) return;
  PauseForCall();
  phone_.dialling = true;
  phone_.callActive = false;
}

void CallTracker::OnConnected(CallHandle call) {
  DebugLine(u"Connected 0x%0X (0x%0X, 0x%0X)", call, phone_.firstCall, phone_.secondCall);
  if (!IsVoiceCall(telephony_, call)) return;
  if (call != phone_.firstCall && call != phone_.secondCall) {
    if (phone_.firstCall == 0) {
      phone_.firstCall = call;
    } else {
      phone_.secondCall = call;
    }
  }
  phone_.callActive = true;
  phone_.ringing = false;
  phone_.dialling = false;
}

void CallTracker::OnDisconnected(CallHandle call) {
  if (!IsVoiceCall(telephony_, call)) {
    // A data call's end (or a call nobody can describe): the lines start afresh.
    windows_.SetTimer(mainWindow_, kTimerTelephonyRestart, 0);
    return;
  }
  if (phone_.dialling) {
    // A dialled call that never connected ends the episode.
    phone_.dialling = false;
    ResumeRequest();
  } else if (call == phone_.firstCall) {
    phone_.firstCall = 0;
    if (phone_.secondCall != 0) return;
    phone_.callActive = false;
    ResumeRequest();
  } else if (call == phone_.secondCall) {
    phone_.secondCall = 0;
    if (phone_.firstCall != 0) return;
    phone_.callActive = false;
    ResumeRequest();
  } else if (phone_.ringing) {
    // Missed or rejected while ringing.
    phone_.ringing = false;
    if (phone_.firstCall == 0 && phone_.secondCall == 0) ResumeRequest();
  }
}

void CallTracker::PauseForCall() {
  host_.MinimizePlayer();
  // A call that comes while the last one's resume is still due: the music was playing before that
  // call, so it still counts as playing, and it must not start in the middle of this one.
  if (windows_.KillTimer(mainWindow_, kTimerResumeAfterCall)) return;
  if (!host_.MusicPaused()) {
    phone_.wasPlaying = true;
    host_.PauseMusic();
  } else {
    phone_.wasPlaying = false;
  }
}

void CallTracker::ResumeRequest() {
  if (settings_.ResumeAfterCall != 0 && phone_.wasPlaying)
    windows_.SetTimer(mainWindow_, kTimerResumeAfterCall, kResumeAfterCallMs);
}

}  // namespace mivo
