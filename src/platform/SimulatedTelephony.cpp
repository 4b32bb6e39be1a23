#include "platform/SimulatedTelephony.h"

#include <algorithm>
#include <string>

#include "platform/Text.h"

namespace mivo::platform {

SimulatedTelephony::SimulatedTelephony(WindowSystem& windows, uint32_t lineCount)
    : lines_(windows), lineCount_(lineCount) {}

uint32_t SimulatedTelephony::Initialize(LineEventSink& sink, std::u16string_view, uint32_t options,
                                        LineAppHandle& app, uint32_t& deviceCount, uint32_t& apiVersion) {
  const uint32_t result = lines_.Initialize(sink, options, lineCount_, app);
  // On failure the caller's deviceCount and apiVersion stay as they were.
  if (result != 0) return result;
  deviceCount = lineCount_;
  // The version offered is capped: a caller asking for more than 2.0 gets kTapiVersion2_0, and a
  // lower request is kept.
  apiVersion = std::min(apiVersion, kTapiVersion2_0);
  return 0;
}

uint32_t SimulatedTelephony::NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion,
                                                 uint32_t highVersion, uint32_t& version) {
  return lines_.NegotiateApiVersion(app, device, lowVersion, highVersion, version);
}

uint32_t SimulatedTelephony::Open(LineAppHandle app, uint32_t device, LineHandle& line, uint32_t, uint32_t,
                                  uint32_t) {
  return lines_.Open(app, device, line);
}

uint32_t SimulatedTelephony::Close(LineHandle line) { return lines_.Close(line); }

uint32_t SimulatedTelephony::GetCallInfo(CallHandle call, std::span<uint8_t> info) {
  return lines_.GetCallInfo(call, info);
}

uint32_t SimulatedTelephony::Shutdown(LineAppHandle app) { return lines_.Shutdown(app); }

void SimulatedTelephony::Offer(CallHandle call, bool voice) {
  {
    std::lock_guard lock(mutex_);
    mediaModes_[call] = voice ? LINEMEDIAMODE_INTERACTIVEVOICE : LINEMEDIAMODE_DATAMODEM;
  }
  Report(call, LINECALLSTATE_OFFERING);
}

void SimulatedTelephony::Dial(CallHandle call) {
  {
    std::lock_guard lock(mutex_);
    mediaModes_[call] = LINEMEDIAMODE_INTERACTIVEVOICE;
  }
  Report(call, LINECALLSTATE_DIALING);
}

void SimulatedTelephony::Connect(CallHandle call) { Report(call, LINECALLSTATE_CONNECTED); }

void SimulatedTelephony::Drop(CallHandle call) {
  Report(call, LINECALLSTATE_DISCONNECTED);
  // Two reports, in this order: disconnected first, then idle.
  Report(call, LINECALLSTATE_IDLE);
}

void SimulatedTelephony::Report(CallHandle call, uint32_t state) {
  uint32_t mediaMode = LINEMEDIAMODE_INTERACTIVEVOICE;
  {
    std::lock_guard lock(mutex_);
    // try_emplace keeps a stored mode and records voice for a call never seen, so a bare Connect
    // reports a voice call.
    mediaMode = mediaModes_.try_emplace(call, LINEMEDIAMODE_INTERACTIVEVOICE).first->second;
  }
  // With no lines nothing is reported, though the mode is still recorded.
  if (lineCount_ == 0) return;
  // The caller's number is the handle in decimal: call 42 reports "42".
  lines_.Report(0, call, mediaMode, state, text::FromUtf8(std::to_string(call)));
}

}  // namespace mivo::platform
