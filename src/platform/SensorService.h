// The accelerometer service as the program uses it: the service's start and stop events, its
// orientation value in the registry (`EventChanged` under kSensorKey, whose changes the registry
// posts to the window that asks), and the sensor library that reads the tilt and light sensors
// into buffers of fixed layout.
//
// On a simulated device (device.ini `accelerometer = 1`) the service runs, scenarios set the
// orientation value and queue the tilt samples, and the light sensor reads what it was last given
// (device.ini `light`, 100 when absent). On this machine the sensors are the kernel's IIO devices
// (/sys/bus/iio/devices): the angles come from the accelerometer's three axes, the luminance from a
// light sensor, and the orientation from iio-sensor-proxy; without an accelerometer the service
// does not run.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Registry.h"
#include "platform/SensorProxyOrientation.h"

namespace mivo::platform {

inline constexpr std::u16string_view kSensorKey = u"Software\\HTC\\HTCSensor\\GSensor";  // HKEY_LOCAL_MACHINE
inline constexpr std::u16string_view kOrientationValue = u"EventChanged";
inline constexpr std::u16string_view kSensorServiceStart = u"HTC_GSENSOR_SERVICESTART";
inline constexpr std::u16string_view kSensorServiceStop = u"HTC_GSENSOR_SERVICESTOP";

inline constexpr uint32_t kTiltSensor = 1;
inline constexpr uint32_t kLightSensor = 2;
// Tilt samples: angle B at byte 8 and angle A at byte 12, each a 32-bit number of degrees 0..359.
inline constexpr size_t kTiltSampleSize = 16;
inline constexpr size_t kTiltAngleBOffset = 8;
inline constexpr size_t kTiltAngleAOffset = 12;
// Light samples: the luminance in byte 4.
inline constexpr size_t kLightSampleSize = 8;
inline constexpr size_t kLightOffset = 4;

// One reading of the tilt sensor (degrees 0..359).
struct TiltAngles {
  int32_t a = 0;
  int32_t b = 0;
};

// A short tone through the sound output (GStreamer); returns when it has played.
void PlayAcknowledgementTone();

// The buffers as the sensor library fills them.
void WriteTiltSample(std::span<uint8_t> buffer, TiltAngles angles);
void WriteLightSample(std::span<uint8_t> buffer, uint8_t luminance);

class SensorService {
 public:
  virtual ~SensorService() = default;

  // Sets the service's named event (kSensorServiceStart or kSensorServiceStop) when it exists,
  // which it does while the service runs; false otherwise.
  virtual bool SignalServiceEvent(std::u16string_view name) = 0;
  // Loads the sensor library with its entry points; false when it or one of them is missing.
  virtual bool LoadLibrary() = 0;
  // A handle for sensor kTiltSensor or kLightSensor; 0 when it cannot be opened.
  virtual uintptr_t Open(uint32_t sensor) = 0;
  // Fills the buffer with the sensor's reading; false when there is none to give.
  virtual bool GetDataOutput(uintptr_t handle, std::span<uint8_t> buffer) = 0;
  virtual void Close(uintptr_t handle) = 0;
  // The feedback the user gets for a recognised shake, before the program acts on it.
  virtual void Acknowledge() = 0;
};

// A simulated device's accelerometer. Tilt samples are taken in the order they were queued, each
// once; without one queued a read gives nothing.
class SimulatedSensorService final : public SensorService {
 public:
  // With `present`, the service runs and an orientation value (2, upright) is written when the
  // registry has none.
  SimulatedSensorService(Registry& registry, bool present, uint8_t light);

  bool SignalServiceEvent(std::u16string_view name) override;
  bool LoadLibrary() override { return present_; }
  uintptr_t Open(uint32_t sensor) override;
  bool GetDataOutput(uintptr_t handle, std::span<uint8_t> buffer) override;
  void Close(uintptr_t) override {}
  void Acknowledge() override;

  void SetOrientation(uint32_t code);
  void QueueTilt(TiltAngles angles);
  void SetLight(uint8_t luminance);
  size_t PendingTilts() const;
  // How often a service event was set (start and stop).
  uint32_t ServiceStarts() const;
  uint32_t ServiceStops() const;
  uint32_t Acknowledgements() const;

 private:
  Registry& registry_;
  const bool present_;
  mutable std::mutex mutex_;
  std::deque<TiltAngles> tilts_;
  uint8_t light_;
  uint32_t starts_ = 0;
  uint32_t stops_ = 0;
  uint32_t acknowledgements_ = 0;
};

// Angles A and B (0..359) of an accelerometer's three axes: A the turn about the device's long
// axis (x against z), B the turn about its short one (y against z).
TiltAngles AnglesOfAxes(double x, double y, double z);

// The kernel's IIO sensors under `folder` (/sys/bus/iio/devices): the first device with the three
// accelerometer axes and the first with an illuminance reading. With `systemBus`, the orientation
// comes from iio-sensor-proxy while the service runs (from its start event to its stop event); the
// service counts as present when there is an accelerometer or the proxy has one.
class IioSensorService final : public SensorService {
 public:
  explicit IioSensorService(Registry& registry, std::filesystem::path folder = "/sys/bus/iio/devices",
                            DBusLink* systemBus = nullptr);

  bool SignalServiceEvent(std::u16string_view name) override;
  bool LoadLibrary() override { return accelerometer_.has_value(); }
  uintptr_t Open(uint32_t sensor) override;
  bool GetDataOutput(uintptr_t handle, std::span<uint8_t> buffer) override;
  void Close(uintptr_t) override {}
  // A short tone through the sound output.
  void Acknowledge() override;

  bool HasAccelerometer() const { return accelerometer_.has_value(); }
  bool HasLightSensor() const { return light_.has_value(); }

 private:
  std::optional<std::filesystem::path> accelerometer_;
  std::optional<std::filesystem::path> light_;
  std::unique_ptr<SensorProxyOrientation> orientation_;
  bool present_ = false;
};

}  // namespace mivo::platform
