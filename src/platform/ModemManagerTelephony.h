// Voice calls of this machine's modems, through ModemManager on the system bus. Every modem with
// the voice interface is a line device, in the order of their object paths; its call objects are
// the calls of that line: ringing in or waiting is offering, dialling or ringing out is dialling,
// active is connected, and terminated (or removed) is disconnected. Every such call is a voice
// call. Without ModemManager, or without a modem that takes calls, there are no line devices.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CallLines.h"
#include "platform/DBusBus.h"
#include "platform/Telephony.h"

namespace mivo::platform {

class ModemManagerTelephony final : public Telephony {
 public:
  ModemManagerTelephony(WindowSystem& windows, DBusLink& link);
  ~ModemManagerTelephony() override;

  uint32_t Initialize(LineEventSink& sink, std::u16string_view appName, uint32_t options, LineAppHandle& app,
                      uint32_t& deviceCount, uint32_t& apiVersion) override;
  uint32_t NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion, uint32_t highVersion,
                               uint32_t& version) override;
  uint32_t Open(LineAppHandle app, uint32_t device, LineHandle& line, uint32_t apiVersion, uint32_t privileges,
                uint32_t mediaModes) override;
  uint32_t Close(LineHandle line) override;
  uint32_t GetCallInfo(CallHandle call, std::span<uint8_t> info) override;
  uint32_t Shutdown(LineAppHandle app) override;

 private:
  struct ModemCall {
    CallHandle handle = 0;
    uint32_t device = 0;
    uint32_t reported = 0;  // the last state told, 0 none yet
    std::u16string number;
  };

  std::vector<std::string> VoiceModems(DBusBus& bus);
  void Watch(DBusBus& bus);
  void OnCallAdded(DBusBus& bus, const std::string& modem, const std::string& call);
  void OnCallState(const std::string& call, int modemState);
  void OnCallDeleted(const std::string& call);
  void Tell(ModemCall& call, uint32_t state);

  CallLines lines_;
  DBusLink& link_;
  std::mutex mutex_;
  std::vector<std::string> modems_;  // device index → modem object
  std::map<std::string, ModemCall> calls_;
  CallHandle nextCall_ = 1;
  std::vector<DBusSubscription> subscriptions_;
};

}  // namespace mivo::platform
