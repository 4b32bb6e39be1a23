// The phone of a simulated device: its line devices (`phone_lines` in device.ini, 1 when absent)
// and a network side on which scenarios offer, dial, connect and drop calls. Every call is on the
// first line; a call's handle is the number the scenario gives it, and its caller's number is that
// number written out.
#pragma once

#include <map>
#include <mutex>

#include "platform/CallLines.h"
#include "platform/Telephony.h"

namespace mivo::platform {

class SimulatedTelephony final : public Telephony {
 public:
  SimulatedTelephony(WindowSystem& windows, uint32_t lineCount);

  uint32_t Initialize(LineEventSink& sink, std::u16string_view appName, uint32_t options, LineAppHandle& app,
                      uint32_t& deviceCount, uint32_t& apiVersion) override;
  uint32_t NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion, uint32_t highVersion,
                               uint32_t& version) override;
  uint32_t Open(LineAppHandle app, uint32_t device, LineHandle& line, uint32_t apiVersion, uint32_t privileges,
                uint32_t mediaModes) override;
  uint32_t Close(LineHandle line) override;
  uint32_t GetCallInfo(CallHandle call, std::span<uint8_t> info) override;
  uint32_t Shutdown(LineAppHandle app) override;

  // The network side (any thread). A call rings in, voice or data.
  void Offer(CallHandle call, bool voice);
  // The user dials out: a voice call.
  void Dial(CallHandle call);
  // The call is answered (or the other side answered); a call never offered or dialled before is a
  // voice call.
  void Connect(CallHandle call);
  // Hung up, rejected or cancelled: disconnected, then idle.
  void Drop(CallHandle call);

 private:
  void Report(CallHandle call, uint32_t state);

  CallLines lines_;
  const uint32_t lineCount_;
  std::mutex mutex_;
  std::map<CallHandle, uint32_t> mediaModes_;
};

}  // namespace mivo::platform
