/*
 * Registers the app with the telephony service, retrying while the service asks to be initialised
 * again, and then opens each line device into PhoneState's per-device handle table.
 * ShutdownTelephony undoes both from what PhoneState recorded. IsVoiceCall reads one call's
 * information, growing the buffer to the size the service reports.
 */
#include "device/TelephonyLines.h"

#include <new>

#include "platform/DebugLog.h"

namespace mivo {

namespace {

using namespace platform;

uint32_t InitializeLineApp(PhoneState& phone, Telephony& telephony, LineEventSink& sink, Clock& clock,
                           uint32_t& apiVersion) {
  const uint32_t first = clock.TickCount();
  for (;;) {
    // Reset before each attempt, since the call takes it by reference.
    apiVersion = kTapiVersion2_0;
    const uint32_t result = telephony.Initialize(sink, u"Mivo", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, phone.lineApp,
                                                 phone.deviceCount, apiVersion);
    // Unsigned subtraction gives the elapsed time even across a tick-count wrap; any result but
    // LINEERR_REINIT, or 5000 ms spent, ends the loop.
    if (result != LINEERR_REINIT || clock.TickCount() - first >= kTelephonyReinitLimitMs) return result;
    clock.Sleep(kTelephonyReinitPauseMs);
  }
}

void OpenLines(PhoneState& phone, Telephony& telephony, uint32_t apiVersion) {
  for (uint32_t device = 0; device < phone.deviceCount; ++device) {
    uint32_t version = 0;
    // A device with no version between 1.3 and the registered one is skipped and keeps handle 0.
    if (telephony.NegotiateApiVersion(phone.lineApp, device, kTapiVersion1_3, apiVersion, version) != 0) continue;
    LineHandle line = 0;
    const uint32_t result = telephony.Open(phone.lineApp, device, line, version,
                                           LINECALLPRIVILEGE_OWNER | LINECALLPRIVILEGE_MONITOR,
                                           LINEMEDIAMODE_INTERACTIVEVOICE);
    if (result != 0) {
      DebugLine(u"TAPI: Error 0x%0X", result);
      continue;
    }
    phone.lines[device] = line;
  }
}

}  // namespace

uint32_t InitTelephony(PhoneState& phone, Telephony& telephony, LineEventSink& sink, Clock& clock) {
  uint32_t apiVersion = 0;
  const uint32_t result = InitializeLineApp(phone, telephony, sink, clock, apiVersion);
  if (result != 0) {
    DebugLine(u"TAPI: Initialize Fails 0x%0X", result);
    return result;
  }
  if (phone.deviceCount == 0) {
    DebugLine(u"TAPI: There are no devices available");
    return LINEERR_NODEVICE;
  }
  try {
    // Every slot starts at 0, so devices that fail to open are skipped by ShutdownTelephony.
    phone.lines.assign(phone.deviceCount, 0);
  } catch (const std::bad_alloc&) {
    DebugLine(u"TAPI: Out of Memory");
    return LINEERR_NOMEM;
  }
  DebugLine(u"TAPI: Initialized version 0x%0X", apiVersion);
  OpenLines(phone, telephony, apiVersion);
  // Succeeds even when no line opened.
  return 0;
}

void ShutdownTelephony(PhoneState& phone, Telephony& telephony) {
  for (LineHandle line : phone.lines)
    if (line != 0) telephony.Close(line);
  if (phone.lineApp != 0) telephony.Shutdown(phone.lineApp);
  const bool wasPlaying = phone.wasPlaying;
  // Clearing lines and lineApp makes a second shutdown close nothing; only wasPlaying is carried
  // over.
  phone = PhoneState{};
  phone.wasPlaying = wasPlaying;
}

bool IsVoiceCall(Telephony& telephony, CallHandle call) {
  std::vector<uint8_t> info(kCallInfoFirstSize);
  uint32_t result = 0;
  for (;;) {
    // The total-size field must match the buffer before each request; a reply needing 1500 bytes
    // after the first 1328 brings one more request with 1500 zeroed bytes.
    SetCallInfoField(info, kCallInfoTotalSize, static_cast<uint32_t>(info.size()));
    result = telephony.GetCallInfo(call, info);
    const uint32_t needed = CallInfoField(info, kCallInfoNeededSize);
    if (result != 0 || needed <= info.size()) break;
    if (needed > kCallInfoMaxSize) {
      result = LINEERR_NOMEM;
      break;
    }
    info.assign(needed, 0);
  }
  const uint32_t mediaMode = result == 0 ? CallInfoField(info, kCallInfoMediaMode) : 0;
  const bool voice = mediaMode == LINEMEDIAMODE_INTERACTIVEVOICE;
  DebugLine(u"TAPI: IsVoiceCall=0x%0X MediaMode=0x%0X", voice ? 1 : 0, mediaMode);
  return voice;
}

}  // namespace mivo
