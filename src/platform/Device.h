// One running handheld: the services the program reaches the system through, bundled. `main` builds
// exactly one from the command line; tests build simulated ones over temporary folders, as many as
// they like. The program never reaches the system except through a Device.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/DBusBus.h"
#include "platform/DeviceFileSystem.h"
#include "platform/DeviceProperties.h"
#include "platform/Diagnostics.h"
#include "platform/OutputBackEnds.h"
#include "platform/PlayerControl.h"
#include "platform/PowerControl.h"
#include "platform/PowerSupply.h"
#include "platform/Registry.h"
#include "platform/SensorService.h"
#include "platform/Shell.h"
#include "platform/SimulatedTelephony.h"
#include "platform/SimulatorWindow.h"
#include "platform/SystemState.h"
#include "platform/SystemVolume.h"
#include "platform/Telephony.h"
#include "platform/WindowSystem.h"

namespace mivo::platform {

// The player controls a device can play with.
enum class PlayerKind { Scripted, GStreamer };

struct DeviceOptions {
  // A simulated handheld kept in this folder (fs/, registry/, device.ini); none = this machine.
  std::optional<std::filesystem::path> deviceFolder;
  // Where windows are published for other processes; none = the device's own (DeviceEndpointFolder)
  // for a simulated device, $XDG_RUNTIME_DIR/mivo for this machine.
  std::optional<std::filesystem::path> endpointFolder;
  // Screen settings given on the command line win over device.ini.
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  std::optional<int> dotsPerInch;
  // A simulated device keeps time on a manual clock that scenarios and tests advance; without it
  // the simulated device runs in real time.
  bool manualClock = true;
  // Message boxes are recorded instead of shown (tests).
  bool recordShell = false;
  // Frames are composed in memory and no window is opened; also the case without a display server
  // or a frame buffer to draw on.
  bool headless = false;
  // `--output`: a window or the frame buffer; automatic: ChooseScreenKind.
  OutputRequest output = OutputRequest::kAutomatic;
};

// The named endpoints of the simulated device kept in `deviceFolder`: its own, so that programs on
// two devices never see each other.
std::filesystem::path DeviceEndpointFolder(const std::filesystem::path& deviceFolder);

// Why a device could not be made.
enum class DeviceFailure {
  None,
  Folder,      // a folder could not be made
  Properties,  // device.ini asks for a screen the program cannot have (as a wrong --screen would)
};

class Device {
 public:
  // Creates the device folder with fs/ and registry/ when it does not exist, and the program folder.
  // Empty with `error` set (and `failure`, when given) when that fails.
  static std::unique_ptr<Device> Create(const DeviceOptions& options, std::string& error,
                                        DeviceFailure* failure = nullptr);

  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool IsSimulated() const { return simulated_; }
  const DeviceProperties& Properties() const { return properties_; }
  DeviceProperties& MutableProperties() { return properties_; }
  Diagnostics& Diag() { return *diagnostics_; }
  Clock& Time() { return *clock_; }
  // The manual clock of a simulated device; null on this machine.
  ManualClock* ManualTime() { return manualClock_; }
  DeviceFileSystem& Files() { return *files_; }
  Registry& Reg() { return *registry_; }
  WindowSystem& Windows() { return *windows_; }
  Shell& SystemShell() { return *shell_; }
  // The screens the screen output can open: the frame buffer and the window's surfaces.
  OutputBackEnds& Outputs() { return *outputs_; }
  // Frames go to memory only (asked for, or neither a display server nor a frame buffer).
  bool Headless() const { return headless_; }
  // The phone's lines: the simulated phone, or ModemManager's voice calls on this machine.
  Telephony& Phone() { return *telephony_; }
  // The phone's and the hardware's state values and their notices.
  SystemState& State() { return *state_; }
  // The battery and the mains.
  PowerSupply& Power() { return *power_; }
  // The display panel's power, the idle timer, the audio device's power requirement.
  PowerControl& PowerManagement() { return *powerControl_; }
  // The accelerometer and light sensors with their service.
  SensorService& Sensors() { return *sensors_; }
  // The wave-output volume and the sound type of the device.
  SystemVolume& Volume() { return *volume_; }
  // The simulated device's own, for scenarios and tests; null on this machine.
  SimulatedPowerControl* SimulatedPowerManagement() { return simulatedPowerControl_; }
  SimulatedSensorService* SimulatedSensors() { return simulatedSensors_; }
  // The window through which scenarios and other programs move a simulated device's world (its
  // calls, battery, power transitions, sensors and sound settings). Opened by the running program once it knows it is the only one on the
  // device (it is published for other programs under a fixed name); null until then and on this
  // machine.
  SimulatorWindow* OpenSimulator();
  SimulatorWindow* Simulator() { return simulator_.get(); }

  // The scripted player on a simulated device, GStreamer on this machine.
  PlayerKind DefaultPlayerKind() const;
  // Empty with `error` set when the player cannot be made. On a simulated device GStreamer plays
  // into its silent, clocked sink, so scenarios sound nowhere and last as long as the songs.
  std::unique_ptr<PlayerControl> MakePlayer(PlayerKind kind, DurationSource durations, std::string& error);
  // The shell's recordings when options.recordShell was set; null otherwise.
  RecordingShell* Recordings() { return recordingShell_; }
  // Device path of the program's own folder ("\Program Files\Mivo" on a simulated device).
  const std::u16string& ProgramFolder() const { return programFolder_; }

 private:
  Device() = default;
  void MakePhoneServices();

  bool simulated_ = false;
  bool headless_ = false;
  DeviceProperties properties_;
  std::unique_ptr<Diagnostics> diagnostics_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;
  std::unique_ptr<DeviceFileSystem> files_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<WindowSystem> windows_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<OutputBackEnds> outputs_;
  RecordingShell* recordingShell_ = nullptr;
  std::u16string programFolder_;
  // The system bus of this machine, for the services below; reached at their first use.
  std::unique_ptr<DBusLink> systemBus_;
  std::unique_ptr<Telephony> telephony_;
  std::unique_ptr<SystemState> state_;
  std::unique_ptr<PowerSupply> power_;
  std::unique_ptr<PowerControl> powerControl_;
  std::unique_ptr<SensorService> sensors_;
  std::unique_ptr<SystemVolume> volume_;
  std::unique_ptr<SimulatorWindow> simulator_;
  SimulatedTelephony* simulatedPhone_ = nullptr;
  SimulatedPowerSupply* simulatedPower_ = nullptr;
  SimulatedPowerControl* simulatedPowerControl_ = nullptr;
  SimulatedSensorService* simulatedSensors_ = nullptr;
};

}  // namespace mivo::platform
