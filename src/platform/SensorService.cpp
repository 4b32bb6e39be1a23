/*
 * Reads the tilt and light sensors and writes each reading into the sensor library's fixed byte
 * layout, either from values a simulated device was given or from the kernel's IIO files. Both
 * services hand out the sensor number itself as the handle, so GetDataOutput tells the sensors
 * apart by comparing the handle with kTiltSensor and kLightSensor. When present, both write
 * orientation value 2 to the registry only if no value can be read there, so a value already set
 * is kept. The simulated service guards its queue, luminance and counters with one mutex. The IIO
 * service reads its files anew on each call and acknowledges with a GStreamer tone.
 */
#include "platform/SensorService.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <system_error>

namespace mivo::platform {

namespace {

// Little-endian, low byte first: 300 (0x12C) becomes 2C 01 00 00. A buffer too short to hold all
// four bytes at `offset` is left untouched.
void WriteNumber(std::span<uint8_t> buffer, size_t offset, uint32_t value) {
  if (buffer.size() < offset + 4) return;
  for (size_t i = 0; i < 4; ++i) buffer[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Only the first number in the file counts; a missing file or text that is not a number gives
// nullopt.
std::optional<double> ReadSysNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  double value = 0;
  if (!(in >> value)) return std::nullopt;
  return value;
}

// The error_code overload never throws, so an unreadable path counts as absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The illuminance file of a light sensor folder: the computed lux when there is one, else the raw count.
std::optional<std::filesystem::path> IlluminanceFile(const std::filesystem::path& device) {
  for (const char* name : {"in_illuminance_input", "in_illuminance_raw"})
    if (Exists(device / name)) return device / name;
  return std::nullopt;
}

// Angles are folded into 0..359. Example: -0.001 rad is about -0.057 degrees, plus 360 gives
// 359.94, which rounds to 360 and so becomes 0.
int32_t WholeDegrees(double radians) {
  double degrees = radians * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360.0;
  const auto whole = static_cast<int32_t>(std::lround(degrees));
  return whole >= 360 ? whole - 360 : whole;
}

}  // namespace

void PlayAcknowledgementTone() {
  // Without a usable GStreamer there is no tone, and the call returns at once.
  if (!gst_init_check(nullptr, nullptr, nullptr)) return;
  GstElement* pipeline =
      gst_parse_launch("audiotestsrc num-buffers=6 samplesperbuffer=1024 freq=1320 volume=0.3 ! autoaudiosink", nullptr);
  if (pipeline == nullptr) return;
  // gst_parse_launch may return a floating reference; sinking it makes the final unref below the
  // one that frees the pipeline.
  gst_object_ref_sink(pipeline);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // The tone lasts about 140 ms; a sound output that does not play it is not waited for long.
  if (GstBus* bus = gst_element_get_bus(pipeline)) {
    // Only end of stream or an error ends the wait; any other bus message is skipped.
    const auto kinds = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    if (GstMessage* message = gst_bus_timed_pop_filtered(bus, 500 * GST_MSECOND, kinds)) gst_message_unref(message);
    gst_object_unref(bus);
  }
  // The pipeline goes to NULL before its last unref so that its elements let go of the audio
  // output.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

void WriteTiltSample(std::span<uint8_t> buffer, TiltAngles angles) {
  WriteNumber(buffer, kTiltAngleBOffset, static_cast<uint32_t>(angles.b));
  WriteNumber(buffer, kTiltAngleAOffset, static_cast<uint32_t>(angles.a));
}

void WriteLightSample(std::span<uint8_t> buffer, uint8_t luminance) {
  // A buffer of 4 bytes or fewer gets no luminance.
  if (buffer.size() > kLightOffset) buffer[kLightOffset] = luminance;
}

// ---- Simulated ----

SimulatedSensorService::SimulatedSensorService(Registry& registry, bool present, uint8_t light)
    : registry_(registry), present_(present), light_(light) {
  // An absent service leaves the registry alone.
  if (!present_) return;
  RegistryKey key = registry_.CreateKey(RegistryRoot::LocalMachine, kSensorKey);
  uint32_t code = 0;
  // Only an unreadable value is replaced, so an orientation a scenario set earlier survives.
  if (key && key.ReadDword(kOrientationValue, code) != ERROR_SUCCESS) key.SetDword(kOrientationValue, 2);
}

bool SimulatedSensorService::SignalServiceEvent(std::u16string_view name) {
  if (!present_) return false;
  std::lock_guard lock(mutex_);
  // Any name other than the start event counts as a stop.
  ++(name == kSensorServiceStart ? starts_ : stops_);
  return true;
}

uintptr_t SimulatedSensorService::Open(uint32_t sensor) {
  // The handle is the sensor number, and 0 when the service is absent or the sensor unknown.
  return present_ && (sensor == kTiltSensor || sensor == kLightSensor) ? sensor : 0;
}

bool SimulatedSensorService::GetDataOutput(uintptr_t handle, std::span<uint8_t> buffer) {
  std::lock_guard lock(mutex_);
  // The light sensor always has a reading, the last luminance given, and it is not used up.
  if (handle == kLightSensor) {
    WriteLightSample(buffer, light_);
    return true;
  }
  // Each queued tilt is given once, oldest first; an empty queue gives no reading.
  if (handle != kTiltSensor || tilts_.empty()) return false;
  WriteTiltSample(buffer, tilts_.front());
  tilts_.pop_front();
  return true;
}

void SimulatedSensorService::Acknowledge() {
  std::lock_guard lock(mutex_);
  // Only counted here; the simulation plays no tone.
  ++acknowledgements_;
}

uint32_t SimulatedSensorService::Acknowledgements() const {
  std::lock_guard lock(mutex_);
  return acknowledgements_;
}

void SimulatedSensorService::SetOrientation(uint32_t code) {
  // The registry posts the change to any window watching the value; no mutex is needed, since
  // nothing of this object's state changes.
  RegistryKey key = registry_.CreateKey(RegistryRoot::LocalMachine, kSensorKey);
  if (key) key.SetDword(kOrientationValue, code);
}

void SimulatedSensorService::QueueTilt(TiltAngles angles) {
  std::lock_guard lock(mutex_);
  tilts_.push_back(angles);
}

void SimulatedSensorService::SetLight(uint8_t luminance) {
  std::lock_guard lock(mutex_);
  light_ = luminance;
}

size_t SimulatedSensorService::PendingTilts() const {
  std::lock_guard lock(mutex_);
  return tilts_.size();
}

uint32_t SimulatedSensorService::ServiceStarts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

uint32_t SimulatedSensorService::ServiceStops() const {
  std::lock_guard lock(mutex_);
  return stops_;
}

// ---- IIO ----

TiltAngles AnglesOfAxes(double x, double y, double z) {
  // Flat on its back (x=0, y=0, z=1) both angles are 0; with x=1, z=0 angle A is 90, and with
  // x=-1, z=0 it is -90, so 270. Only the ratios of the axes matter, so raw counts serve when the
  // axes share one scale.
  return TiltAngles{WholeDegrees(std::atan2(x, z)), WholeDegrees(std::atan2(y, z))};
}

IioSensorService::IioSensorService(Registry& registry, std::filesystem::path folder, DBusLink* systemBus) {
  std::error_code error;
  // A missing folder sets `error` and ends the loop at once, leaving no sensors.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& device = entry.path();
    // The first matching device the listing yields is kept, for each kind separately.
    if (!accelerometer_ && Exists(device / "in_accel_x_raw") && Exists(device / "in_accel_y_raw") &&
        Exists(device / "in_accel_z_raw"))
      accelerometer_ = device;
    if (!light_ && IlluminanceFile(device)) light_ = device;
  }
  if (systemBus != nullptr) orientation_ = std::make_unique<SensorProxyOrientation>(*systemBus, registry);
  // The proxy alone can make the service present, even without an accelerometer for tilt samples.
  present_ = accelerometer_.has_value() || (orientation_ && orientation_->Available());
  if (!present_) return;
  // The service's mark in the registry, as on a device that has it.
  RegistryKey key = registry.CreateKey(RegistryRoot::LocalMachine, kSensorKey);
  uint32_t code = 0;
  if (key && key.ReadDword(kOrientationValue, code) != ERROR_SUCCESS) key.SetDword(kOrientationValue, 2);
}

bool IioSensorService::SignalServiceEvent(std::u16string_view name) {
  // Any name other than the start event stops the proxy; the return value does not depend on the
  // proxy.
  if (orientation_) {
    if (name == kSensorServiceStart) {
      orientation_->Start();
    } else {
      orientation_->Stop();
    }
  }
  return present_;
}

uintptr_t IioSensorService::Open(uint32_t sensor) {
  // Light always opens: without a sensor GetDataOutput supplies a fixed bright value.
  if (sensor == kTiltSensor) return accelerometer_ ? kTiltSensor : 0;
  return sensor == kLightSensor ? kLightSensor : 0;
}

bool IioSensorService::GetDataOutput(uintptr_t handle, std::span<uint8_t> buffer) {
  if (handle == kLightSensor) {
    // Without a light sensor the device counts as in the light: a shake is never taken for a pocket.
    std::optional<double> lux = light_ ? ReadSysNumber(*IlluminanceFile(*light_)) : std::optional<double>(255);
    if (!lux) return false;
    // Lux is clamped and then truncated: 1234.5 gives 255, 99.7 gives 99, and a negative reading
    // gives 0.
    WriteLightSample(buffer, static_cast<uint8_t>(std::clamp(*lux, 0.0, 255.0)));
    return true;
  }
  if (handle != kTiltSensor || !accelerometer_) return false;
  const auto x = ReadSysNumber(*accelerometer_ / "in_accel_x_raw");
  const auto y = ReadSysNumber(*accelerometer_ / "in_accel_y_raw");
  const auto z = ReadSysNumber(*accelerometer_ / "in_accel_z_raw");
  // One unreadable axis spoils the sample, because the angles need all three.
  if (!x || !y || !z) return false;
  WriteTiltSample(buffer, AnglesOfAxes(*x, *y, *z));
  return true;
}

// Blocks the caller until the tone ends or 500 ms pass.
void IioSensorService::Acknowledge() { PlayAcknowledgementTone(); }

}  // namespace mivo::platform
