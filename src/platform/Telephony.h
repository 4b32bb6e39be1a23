// The phone's telephony service as a line application sees it: initialise, count and open the line
// devices, learn about calls through a callback, read a call's information, shut down. Shaped after
// the handheld's telephony calls, with their result numbers, states and media modes.
//
// Events reach the application through a hidden window on the thread that initialised it (the
// only delivery this service offers), so the callback runs between that thread's window messages
// and needs no lock. Back ends: the simulated phone of a simulated device (SimulatedTelephony) and
// ModemManager's voice calls on this machine (ModemManagerTelephony).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mivo::platform {

using LineAppHandle = uint32_t;
using LineHandle = uint32_t;
using CallHandle = uint32_t;  // 0 is no call

// Results: 0 for success, else one of these.
inline constexpr uint32_t LINEERR_ALLOCATED = 0x80000001;
inline constexpr uint32_t LINEERR_BADDEVICEID = 0x80000002;
inline constexpr uint32_t LINEERR_INCOMPATIBLEAPIVERSION = 0x8000000C;
inline constexpr uint32_t LINEERR_INVALAPPHANDLE = 0x80000014;
inline constexpr uint32_t LINEERR_INVALCALLHANDLE = 0x80000018;
inline constexpr uint32_t LINEERR_INVALLINEHANDLE = 0x8000002B;
inline constexpr uint32_t LINEERR_INVALPOINTER = 0x80000035;
inline constexpr uint32_t LINEERR_NODEVICE = 0x80000042;
inline constexpr uint32_t LINEERR_NOMEM = 0x80000044;
inline constexpr uint32_t LINEERR_OPERATIONFAILED = 0x80000048;
inline constexpr uint32_t LINEERR_STRUCTURETOOSMALL = 0x8000004D;
inline constexpr uint32_t LINEERR_UNINITIALIZED = 0x80000050;
// The service is restarting: initialise again a little later.
inline constexpr uint32_t LINEERR_REINIT = 0x80000052;

inline constexpr uint32_t kTapiVersion1_3 = 0x00010003;
inline constexpr uint32_t kTapiVersion2_0 = 0x00020000;

// Initialise's one option: deliver events through a hidden window.
inline constexpr uint32_t LINEINITIALIZEEXOPTION_USEHIDDENWINDOW = 1;

// Open's privileges.
inline constexpr uint32_t LINECALLPRIVILEGE_MONITOR = 0x00000002;
inline constexpr uint32_t LINECALLPRIVILEGE_OWNER = 0x00000004;

// Media modes.
inline constexpr uint32_t LINEMEDIAMODE_UNKNOWN = 0x00000002;
inline constexpr uint32_t LINEMEDIAMODE_INTERACTIVEVOICE = 0x00000004;
inline constexpr uint32_t LINEMEDIAMODE_DATAMODEM = 0x00000010;

// Event messages; for LINE_CALLSTATE the event's device is the call and param1 its new state.
inline constexpr uint32_t LINE_CALLSTATE = 2;

// Call states.
inline constexpr uint32_t LINECALLSTATE_IDLE = 0x00000001;
inline constexpr uint32_t LINECALLSTATE_OFFERING = 0x00000002;
inline constexpr uint32_t LINECALLSTATE_DIALING = 0x00000010;
inline constexpr uint32_t LINECALLSTATE_CONNECTED = 0x00000100;
inline constexpr uint32_t LINECALLSTATE_DISCONNECTED = 0x00004000;

// A call's information as GetCallInfo writes it: 32-bit little-endian fields at these offsets, then
// the caller's number (UTF-16LE, no terminator) at its offset. The caller fills in the total size;
// the service writes the size it needs, and the rest only when that fits.
inline constexpr size_t kCallInfoTotalSize = 0;
inline constexpr size_t kCallInfoNeededSize = 4;
inline constexpr size_t kCallInfoUsedSize = 8;
inline constexpr size_t kCallInfoLineDevice = 12;
inline constexpr size_t kCallInfoMediaMode = 16;
inline constexpr size_t kCallInfoCallState = 20;
inline constexpr size_t kCallInfoNumberSize = 24;
inline constexpr size_t kCallInfoNumberOffset = 28;
inline constexpr size_t kCallInfoFixedSize = 32;

uint32_t CallInfoField(std::span<const uint8_t> info, size_t offset);
void SetCallInfoField(std::span<uint8_t> info, size_t offset, uint32_t value);

// What the application is told: one event of one of its lines or calls.
class LineEventSink {
 public:
  virtual ~LineEventSink() = default;
  virtual void OnLineEvent(uint32_t device, uint32_t message, uintptr_t param1, uintptr_t param2,
                           uintptr_t param3) = 0;
};

class Telephony {
 public:
  virtual ~Telephony() = default;

  // Registers the application. `apiVersion` goes in as the highest version it knows and comes back
  // as the service's; `deviceCount` is the number of line devices. Only the hidden-window option
  // is offered. The sink must stay alive until Shutdown.
  virtual uint32_t Initialize(LineEventSink& sink, std::u16string_view appName, uint32_t options,
                              LineAppHandle& app, uint32_t& deviceCount, uint32_t& apiVersion) = 0;
  // The version both sides speak for one device, between low and high.
  virtual uint32_t NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion,
                                       uint32_t highVersion, uint32_t& version) = 0;
  // Opens a line device for calls of the media modes; its calls' events reach the sink until Close.
  virtual uint32_t Open(LineAppHandle app, uint32_t device, LineHandle& line, uint32_t apiVersion,
                        uint32_t privileges, uint32_t mediaModes) = 0;
  virtual uint32_t Close(LineHandle line) = 0;
  // A call's information into `info` (layout above; its total-size field must say info.size()).
  // A buffer that is too small gets the needed size and a success result.
  virtual uint32_t GetCallInfo(CallHandle call, std::span<uint8_t> info) = 0;
  // Closes what is still open and ends the application's registration; no event follows.
  virtual uint32_t Shutdown(LineAppHandle app) = 0;
};

}  // namespace mivo::platform
