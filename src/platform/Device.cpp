/*
 * Builds the Device either as a simulation kept under a given folder or on the host itself. Create
 * picks the roots and creates the folders, loads device.ini, and applies size and DPI overrides.
 * It then builds files, registry, windows, shell and screen back ends in the order of their
 * dependencies. On failure it fills `error` and the DeviceFailure reason. MakePhoneServices picks
 * simulated services, or host services over a shared system bus link. The destructor tears members
 * down explicitly, users before what they use.
 */
#include "platform/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/GstPlayerControl.h"
#include "platform/HostPowerSupply.h"
#include "platform/LiveSystemState.h"
#include "platform/ModemManagerTelephony.h"
#include "platform/ScriptedPlayerControl.h"
#include "platform/SdlWindowOutput.h"
#include "platform/StoredSystemState.h"
#include "platform/Text.h"
#include "platform/TimePicture.h"

namespace mivo::platform {

namespace {

// Only an absolute value is taken. Otherwise the folder is $HOME/fallback, or /tmp/fallback
// without HOME; with XDG_CONFIG_HOME unset and HOME=/home/u, for example, the result is
// /home/u/.config.
std::filesystem::path EnvironmentFolder(const char* variable, const char* fallbackBelowHome) {
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / fallbackBelowHome;
}

// A folder that already exists is not an error; a failure leaves the path and the reason in
// `error`.
bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) {
    error = "cannot create " + folder.string() + ": " + failure.message();
    return false;
  }
  return true;
}

// The device path of a host folder when the device root is the host's "/".
std::u16string HostFolderAsDevicePath(const std::filesystem::path& folder) {
  std::u16string path = text::FromUtf8(folder.lexically_normal().string());
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  while (path.size() > 1 && path.back() == u'\\') path.pop_back();
  return path;
}

// The Microsoft Bluetooth stack leaves its key in the registry; the other stack does not.
void ShowBluetoothStack(Registry& registry, std::u16string_view stack) {
  constexpr std::u16string_view kStackKey = u"SOFTWARE\\Microsoft\\Bluetooth";
  // The registry is flushed only when the key was really created or deleted.
  if (stack == u"microsoft") {
    bool created = false;
    registry.CreateKey(RegistryRoot::LocalMachine, kStackKey, &created);
    if (created) registry.Flush(RegistryRoot::LocalMachine);
  } else if (registry.OpenKey(RegistryRoot::LocalMachine, kStackKey)) {
    registry.DeleteKey(RegistryRoot::LocalMachine, kStackKey);
    registry.Flush(RegistryRoot::LocalMachine);
  }
}

}  // namespace

namespace {
// Write access to it is one input to the screen choice, and the same path is handed to the back
// ends.
constexpr const char* kFrameBufferDevice = "/dev/fb0";
}  // namespace

std::filesystem::path DeviceEndpointFolder(const std::filesystem::path& deviceFolder) { return deviceFolder / "run"; }

// The reason starts as Folder, so each folder failure reports it; Properties marks a screen
// problem in device.ini, and None is set only on full success. A null `failure` is allowed.
std::unique_ptr<Device> Device::Create(const DeviceOptions& options, std::string& error, DeviceFailure* failure) {
  DeviceFailure ignored;
  DeviceFailure& why = failure ? *failure : ignored;
  why = DeviceFailure::Folder;
  std::unique_ptr<Device> device(new Device());
  device->diagnostics_ = std::make_unique<Diagnostics>();
  std::filesystem::path root;
  std::filesystem::path registryFolder;
  if (options.deviceFolder) {
    device->simulated_ = true;
    root = *options.deviceFolder / "fs";
    registryFolder = *options.deviceFolder / "registry";
    if (!MakeFolder(root, error) || !MakeFolder(registryFolder, error)) return nullptr;
    device->properties_ = LoadDeviceProperties(*options.deviceFolder / "device.ini", *device->diagnostics_);
    if (!device->properties_.screenProblem.empty()) {
      error = device->properties_.screenProblem;
      why = DeviceFailure::Properties;
      return nullptr;
    }
    device->programFolder_ = u"\\Program Files\\Mivo";
    if (!MakeFolder(root / "Program Files" / "Mivo", error)) return nullptr;
    // The raw pointer stays behind for code that moves the time by hand; clock_ owns the clock.
    if (options.manualClock) {
      auto clock = std::make_unique<ManualClock>();
      device->manualClock_ = clock.get();
      device->clock_ = std::move(clock);
    } else {
      device->clock_ = std::make_unique<SteadyClock>();
    }
  } else {
    root = "/";
    registryFolder = EnvironmentFolder("XDG_CONFIG_HOME", ".config") / "mivo" / "registry";
    std::filesystem::path programFolder = EnvironmentFolder("XDG_DATA_HOME", ".local/share") / "mivo";
    if (!MakeFolder(registryFolder, error) || !MakeFolder(programFolder, error)) return nullptr;
    device->programFolder_ = HostFolderAsDevicePath(programFolder);
    device->clock_ = std::make_unique<SteadyClock>();
    device->properties_.desktop = true;
  }
  // Overrides apply to both simulated and host devices, after device.ini has been read.
  if (options.screenWidth) device->properties_.screenWidth = *options.screenWidth;
  if (options.screenHeight) device->properties_.screenHeight = *options.screenHeight;
  if (options.dotsPerInch) device->properties_.dotsPerInch = *options.dotsPerInch;

  device->files_ = std::make_unique<DeviceFileSystem>(root, *device->diagnostics_);
  // What interrupted writes left in the folders the program writes most: they only pile up otherwise.
  RemoveStaleTemporaries(registryFolder);
  // programFolder_ is a device path, so it is mapped to its host path first.
  RemoveStaleTemporaries(device->files_->HostPath(device->programFolder_));
  device->registry_ = std::make_unique<Registry>(registryFolder, *device->diagnostics_);
  ShowBluetoothStack(*device->registry_, device->properties_.bluetoothStack);
  WindowSystemOptions windowOptions;
  windowOptions.endpointFolder = options.endpointFolder;
  // An endpoint folder that is set explicitly wins; a simulation otherwise uses its run subfolder.
  if (!windowOptions.endpointFolder && options.deviceFolder)
    windowOptions.endpointFolder = DeviceEndpointFolder(*options.deviceFolder);
  windowOptions.diagnostics = device->diagnostics_.get();
  device->windows_ = std::make_unique<WindowSystem>(*device->clock_, windowOptions);
  if (options.recordShell) {
    auto shell = std::make_unique<RecordingShell>();
    device->recordingShell_ = shell.get();
    device->shell_ = std::move(shell);
  } else {
    device->shell_ = std::make_unique<HostShell>();
  }
  const ScreenKind screen = ChooseScreenKind(options.output, options.headless, DisplayServerAvailable(),
                                             device->simulated_, ::access(kFrameBufferDevice, W_OK) == 0);
  // Only a memory screen counts as headless.
  device->headless_ = screen == ScreenKind::kMemory;
  // This machine keeps the touch panel's settings in a device.ini of its own, beside its registry.
  const DeviceProperties inputProperties =
      options.deviceFolder ? device->properties_
                           : LoadDeviceProperties(registryFolder.parent_path() / "device.ini", *device->diagnostics_);
  device->outputs_ = std::make_unique<SystemBackEnds>(
      screen, KernelInputSettingsOf(inputProperties, *device->diagnostics_), kFrameBufferDevice);
  // The phone services come last because they use the windows and the registry.
  device->MakePhoneServices();
  why = DeviceFailure::None;
  return device;
}

// The simulated objects keep raw pointers so OpenSimulator can reach them. A negative line count
// becomes 0, and the light level defaults to 100 and is clamped to 0..255. On the host, telephony,
// state, power, power control and sensors all share one system bus link.
void Device::MakePhoneServices() {
  if (simulated_) {
    const DeviceProperties& p = properties_;
    auto phone = std::make_unique<SimulatedTelephony>(*windows_, static_cast<uint32_t>(std::max(p.phoneLines, 0)));
    auto power = std::make_unique<SimulatedPowerSupply>(
        PowerStatus{static_cast<uint8_t>(p.batteryPercent), static_cast<uint8_t>(p.acLineStatus)});
    simulatedPhone_ = phone.get();
    simulatedPower_ = power.get();
    telephony_ = std::move(phone);
    power_ = std::move(power);
    state_ = std::make_unique<StoredSystemState>(*registry_);
    auto control = std::make_unique<SimulatedPowerControl>(p.hasDisplayPowerControl);
    simulatedPowerControl_ = control.get();
    powerControl_ = std::move(control);
    const int light = std::clamp(p.IntValue("light", 100), 0, 255);
    auto sensors = std::make_unique<SimulatedSensorService>(*registry_, p.hasAccelerometer, static_cast<uint8_t>(light));
    simulatedSensors_ = sensors.get();
    sensors_ = std::move(sensors);
    volume_ = std::make_unique<StoredSystemVolume>(*registry_);
    return;
  }
  properties_.timePicture = HostTimePicture();
  systemBus_ = std::make_unique<DBusLink>();
  telephony_ = std::make_unique<ModemManagerTelephony>(*windows_, *systemBus_);
  state_ = std::make_unique<LiveSystemState>(*registry_, *systemBus_);
  power_ = std::make_unique<HostPowerSupply>(*systemBus_);
  powerControl_ = std::make_unique<HostPowerControl>(*systemBus_);
  sensors_ = std::make_unique<IioSensorService>(*registry_, "/sys/bus/iio/devices", systemBus_.get());
  volume_ = std::make_unique<SoundServerVolume>(*registry_);
}

// Possible only on a simulated device, and built once; on the host it returns null.
SimulatorWindow* Device::OpenSimulator() {
  if (!simulator_ && simulatedPhone_ != nullptr && simulatedPower_ != nullptr)
    simulator_ = std::make_unique<SimulatorWindow>(*windows_, *simulatedPhone_, *simulatedPower_,
                                                   *simulatedSensors_, *volume_);
  return simulator_.get();
}

PlayerKind Device::DefaultPlayerKind() const { return simulated_ ? PlayerKind::Scripted : PlayerKind::GStreamer; }

std::unique_ptr<PlayerControl> Device::MakePlayer(PlayerKind kind, DurationSource durations, std::string& error) {
  // Any other kind gets GStreamer, silent on a simulated device; only that path can report through
  // `error`.
  if (kind == PlayerKind::Scripted) return std::make_unique<ScriptedPlayerControl>(Time(), Files(), std::move(durations));
  const AudioOutput output = simulated_ ? AudioOutput::Silent() : AudioOutput::Automatic();
  return GstPlayerControl::Create(Files(), Diag(), std::move(durations), output, error);
}

// Members go in the reverse order of their dependencies: windows and registry before the clock and
// the diagnostics they report to.
Device::~Device() {
  // The phone's services post into the windows and read the registry; the bus goes after them.
  simulator_.reset();
  telephony_.reset();
  state_.reset();
  power_.reset();
  powerControl_.reset();
  sensors_.reset();
  volume_.reset();
  // The bus link is dropped only after every service that was built on it.
  systemBus_.reset();
  outputs_.reset();
  // Windows go after outputs and the services that post into them; the registry goes after the
  // services that read it.
  windows_.reset();
  registry_.reset();
  files_.reset();
  shell_.reset();
}

}  // namespace mivo::platform
