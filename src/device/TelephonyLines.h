// Bringing the telephony lines up and down, and the voice-call test.
#pragma once

#include <cstdint>

#include "device/PhoneState.h"
#include "platform/Clock.h"
#include "platform/Telephony.h"

namespace mivo {

// While the service asks to be initialised again, it is retried this long after the first attempt.
inline constexpr uint32_t kTelephonyReinitLimitMs = 5000;
// Between two such attempts.
inline constexpr uint32_t kTelephonyReinitPauseMs = 100;
// The buffer of the first call-information request.
inline constexpr uint32_t kCallInfoFirstSize = 1328;
// A service that asks for more than this to describe one call is not believed.
inline constexpr uint32_t kCallInfoMaxSize = 65536;

// Registers as "Mivo" for events at `sink` and opens every line device that speaks a common
// version, as owner and monitor of voice calls. 0 or the service's error (logged; the program then
// works without call handling).
uint32_t InitTelephony(PhoneState& phone, platform::Telephony& telephony, platform::LineEventSink& sink,
                       platform::Clock& clock);
// Closes the open lines, ends the registration and clears the call tracking (not wasPlaying).
void ShutdownTelephony(PhoneState& phone, platform::Telephony& telephony);
// True when the call's media mode is interactive voice; a call whose information cannot be read is
// not. Logs "TAPI: IsVoiceCall=0x%0X MediaMode=0x%0X".
bool IsVoiceCall(platform::Telephony& telephony, platform::CallHandle call);

}  // namespace mivo
