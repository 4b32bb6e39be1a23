// This machine's power management, sensors and volume, each against a stand-in: logind from
// python3-dbusmock on a private bus (the sleep inhibitor while music plays, PrepareForSleep as the
// power transitions), fake sysfs folders for the backlights and the IIO sensors, and a private
// PulseAudio server with a null sink for the wave volume.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/HostPowerSupply.h"
#include "platform/PowerControl.h"
#include "platform/SensorService.h"
#include "platform/SystemVolume.h"
#include "support/PrivateBus.h"
#include "support/PrivatePulseAudio.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";

// ---- logind ----

class Logind : public testing::Test {
 protected:
  void SetUp() override {
    // An empty address means the private bus never came up; asserting here stops the fixture
    // before any mock is started on it.
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    ASSERT_TRUE(bus.StartMock("logind", kLogind));
  }
  size_t Inhibitors() {
    VariantPtr reply = bus.Bus().Call(kLogind, kLogindPath, "org.freedesktop.login1.Manager", "ListInhibitors",
                                      nullptr, "(a(ssssuu))");
    // 99 on a failed call keeps a broken bus from matching an expected count of 0 or 1.
    if (!reply) return 99;
    VariantPtr list(g_variant_get_child_value(reply.get(), 0));
    return g_variant_n_children(list.get());
  }
  bool InhibitorsBecome(size_t count) {
    // Polls for up to 500 × 10 ms = 5 s, because logind's list catches up with the inhibitor file
    // asynchronously.
    for (int i = 0; i < 500; ++i) {
      if (Inhibitors() == count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  test::PrivateBus bus;
};

TEST_F(Logind, MusicHoldsASleepInhibitorUntilThePause) {
  DBusLink link(bus.Address());
  // The second argument is a backlight folder; a folder that does not exist leaves only the logind
  // side in play.
  HostPowerControl control(link, "/nonexistent");
  // A zero handle would mean failure, so a held requirement is always non-zero; the inhibitor file
  // descriptor is open only while it is held.
  const uintptr_t requirement = control.RequireAudioPower();
  ASSERT_NE(requirement, 0u);
  EXPECT_GE(control.InhibitorFile(), 0);
  EXPECT_TRUE(InhibitorsBecome(1));
  control.ReleaseAudioPower(requirement);
  // Release sets the descriptor back to -1, and the inhibitor list empties only once that
  // descriptor is closed.
  EXPECT_EQ(control.InhibitorFile(), -1);
  EXPECT_TRUE(InhibitorsBecome(0)) << "closing the file lets the lock go";
}

TEST_F(Logind, GoingToSleepAndWakingUpArePowerTransitions) {
  DBusLink link(bus.Address());
  HostPowerSupply supply(link, "/nonexistent");
  supply.Status();  // the services are chosen (and followed) from here on
  // PrepareForSleep is sent with true (going to sleep) then false (waking), each wrapped as a
  // variant in the av argument list that the mock's EmitSignal expects.
  for (bool going : {true, false}) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&arguments, "v", g_variant_new_boolean(going));
    ASSERT_TRUE(bus.MockCall(kLogind, kLogindPath, "EmitSignal",
                             g_variant_new("(sssav)", "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                                           &arguments)));
  }
  std::vector<uint32_t> transitions;
  // Waits up to 100 times for change notices, draining transitions each time, until both have
  // arrived; the order must be idle for sleep, then on for waking.
  for (int i = 0; i < 100 && transitions.size() < 2; ++i) {
    supply.Changed().Wait(100);
    for (uint32_t flags : supply.TakeTransitions()) transitions.push_back(flags);
  }
  EXPECT_EQ(transitions, (std::vector<uint32_t>{kPowerStateIdle, kPowerStateOn}));
}

TEST(HostPower, WithoutLogindMusicStillPlays) {
  // An unreachable bus address means no logind at all; the requirement must still succeed so audio
  // keeps playing, just with no inhibitor file.
  DBusLink link("unix:path=/nonexistent/bus");
  HostPowerControl control(link, "/nonexistent");
  const uintptr_t requirement = control.RequireAudioPower();
  EXPECT_NE(requirement, 0u);
  EXPECT_EQ(control.InhibitorFile(), -1);
  control.ReleaseAudioPower(requirement);
}

// ---- Backlights ----

TEST(Backlights, TheWritableOnesGoDarkAndComeBack) {
  test::TempDir sys;
  // Only a folder holding bl_power counts as a backlight that can be switched; one with only
  // brightness is left out.
  test::WriteFile(sys.path() / "panel" / "bl_power", "0\n");
  test::WriteFile(sys.path() / "other" / "brightness", "10\n");  // no power switch
  DBusLink link("unix:path=/nonexistent/bus");
  HostPowerControl control(link, sys.path());
  EXPECT_EQ(WritableBacklights(sys.path()), (std::vector<std::filesystem::path>{sys.path() / "panel" / "bl_power"}));
  EXPECT_TRUE(control.SetDisplayPower(kDisplayPowerOff));
  // Off writes 4 and on writes 0 to bl_power, each with a trailing newline.
  EXPECT_EQ(test::ReadFile(sys.path() / "panel" / "bl_power"), "4\n");
  EXPECT_TRUE(control.SetDisplayPower(kDisplayPowerOn));
  EXPECT_EQ(test::ReadFile(sys.path() / "panel" / "bl_power"), "0\n");
  // With no backlights at all, SetDisplayPower still reports success.
  EXPECT_TRUE(HostPowerControl(link, "/nonexistent").SetDisplayPower(kDisplayPowerOff)) << "a window goes black";
}

// ---- IIO sensors ----

struct AxesCase {
  double x, y, z;
  int32_t a, b;
};

class Axes : public testing::TestWithParam<AxesCase> {};

TEST_P(Axes, GiveTheAngles) {
  const TiltAngles angles = AnglesOfAxes(GetParam().x, GetParam().y, GetParam().z);
  EXPECT_EQ(angles.a, GetParam().a);
  EXPECT_EQ(angles.b, GetParam().b);
}

INSTANTIATE_TEST_SUITE_P(Table, Axes,
                         testing::Values(AxesCase{0, 0, 1000, 0, 0}, AxesCase{1000, 0, 0, 90, 0},
                                         AxesCase{-1000, 0, 0, 270, 0}, AxesCase{0, 500, 500, 0, 45},
                                         AxesCase{0, 0, -1000, 180, 180}, AxesCase{0, -1, 1000, 0, 0}));

class IioFolder : public testing::Test {
 protected:
  // registry is built from dir and quiet, which are declared before it and so are initialised
  // first; quiet drops every diagnostic message.
  IioFolder() : registry(dir.path() / "registry", quiet) {}
  void Accelerometer(const char* x, const char* y, const char* z) {
    // The name file marks iio:device0 as the accelerometer; each axis is read from its raw file,
    // so a test can put unreadable text in any one of them.
    test::WriteFile(sys.path() / "iio:device0" / "name", "accel_3d\n");
    test::WriteFile(sys.path() / "iio:device0" / "in_accel_x_raw", x);
    test::WriteFile(sys.path() / "iio:device0" / "in_accel_y_raw", y);
    test::WriteFile(sys.path() / "iio:device0" / "in_accel_z_raw", z);
  }
  std::optional<uint32_t> Orientation() {
    RegistryKey key = registry.OpenKey(RegistryRoot::LocalMachine, kSensorKey);
    uint32_t value = 0;
    // A missing key and a failed read both give nullopt, so a test can tell "never written" apart
    // from any stored value.
    if (!key || key.ReadDword(kOrientationValue, value) != ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  test::TempDir dir;
  test::TempDir sys;
  Diagnostics quiet{[](std::string_view) {}};
  Registry registry;
};

TEST_F(IioFolder, TheAccelerometerGivesTiltSamplesInTheLibrarysLayout) {
  Accelerometer("1000\n", "0\n", "0\n");
  test::WriteFile(sys.path() / "iio:device1" / "in_illuminance_raw", "37\n");
  IioSensorService service(registry, sys.path());
  ASSERT_TRUE(service.SignalServiceEvent(kSensorServiceStart));
  ASSERT_TRUE(service.LoadLibrary());
  EXPECT_EQ(Orientation(), 2u) << "the service's mark, upright";
  // The 0xEE fill means the zeros compared below must have been written by the service and were
  // not left over from the buffer.
  std::vector<uint8_t> tilt(kTiltSampleSize, 0xEE);
  ASSERT_TRUE(service.GetDataOutput(service.Open(kTiltSensor), tilt));
  // Past the first 8 bytes the sample holds two little-endian 32-bit values, 0 and then 90,
  // matching AnglesOfAxes for x = 1000.
  EXPECT_EQ(std::vector<uint8_t>(tilt.begin() + 8, tilt.end()), (std::vector<uint8_t>{0, 0, 0, 0, 90, 0, 0, 0}));
  std::vector<uint8_t> light(kLightSampleSize, 0);
  ASSERT_TRUE(service.GetDataOutput(service.Open(kLightSensor), light));
  EXPECT_EQ(light[kLightOffset], 37);
}

TEST_F(IioFolder, WithoutAnAccelerometerThereIsNoService) {
  // A light sensor alone does not start the service: starting, loading and opening the tilt sensor
  // all fail, and no orientation value is written.
  test::WriteFile(sys.path() / "iio:device1" / "in_illuminance_input", "5000\n");
  IioSensorService service(registry, sys.path());
  EXPECT_FALSE(service.SignalServiceEvent(kSensorServiceStart));
  EXPECT_FALSE(service.LoadLibrary());
  EXPECT_EQ(service.Open(kTiltSensor), 0u);
  EXPECT_EQ(Orientation(), std::nullopt);
}

TEST_F(IioFolder, WithoutALightSensorTheDeviceCountsAsInTheLight) {
  Accelerometer("0\n", "0\n", "1\n");
  IioSensorService service(registry, sys.path());
  std::vector<uint8_t> light(kLightSampleSize, 0);
  ASSERT_TRUE(service.GetDataOutput(service.Open(kLightSensor), light));
  // With no illuminance file the light sample reads 255, the brightest value.
  EXPECT_EQ(light[kLightOffset], 255);
}

TEST_F(IioFolder, AnUnreadableAxisGivesNoSample) {
  Accelerometer("garbage\n", "0\n", "1\n");
  IioSensorService service(registry, sys.path());
  std::vector<uint8_t> tilt(kTiltSampleSize, 0);
  // Non-numeric text in one axis file makes the whole tilt read fail rather than treating that
  // axis as zero.
  EXPECT_FALSE(service.GetDataOutput(service.Open(kTiltSensor), tilt));
}

// ---- iio-sensor-proxy ----

TEST(ProxyPositions, AreTheOrientationCodes) {
  // Matching is exact and case-sensitive: "Normal" and the empty string give no code, as does
  // "undefined".
  for (auto [position, code] : std::vector<std::pair<const char*, std::optional<uint32_t>>>{
           {"left-up", 0}, {"right-up", 1}, {"normal", 2}, {"bottom-up", 3}, {"undefined", std::nullopt},
           {"", std::nullopt}, {"Normal", std::nullopt}})
    EXPECT_EQ(OrientationCodeOf(position), code) << position;
}

constexpr const char* kProxy = "net.hadess.SensorProxy";
constexpr const char* kProxyPath = "/net/hadess/SensorProxy";

// The orientation notices the registry posts, from the bus's thread.
class OrientationNotices : public MessagePoster {
 public:
  // Called from the bus's thread, so each code (carried in wParam) is appended under the mutex
  // that Codes also takes.
  bool PostMessage(WindowHandle, uint32_t, uintptr_t wParam, intptr_t) override {
    std::lock_guard lock(mutex_);
    codes_.push_back(wParam);
    return true;
  }
  // The codes once `count` have come (those there after ten seconds otherwise).
  std::vector<uintptr_t> Await(size_t count) {
    // Polls every 10 ms for up to 1000 rounds and returns a copy, so the caller never reads the
    // list while the bus thread appends to it.
    for (int i = 0; i < 1000 && Codes().size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Codes();
  }

 private:
  std::vector<uintptr_t> Codes() {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  std::mutex mutex_;
  std::vector<uintptr_t> codes_;
};

class SensorProxy : public IioFolder {
 protected:
  // The bus address is checked here, but the proxy mock is started per test, so a test can run
  // with no proxy at all.
  void SetUp() override { ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start"; }
  bool StartProxy(const std::string& parameters) { return bus.StartMock("iio-sensors-proxy", kProxy, parameters); }
  bool Turn(const char* position) {
    return bus.MockCall(kProxy, kProxyPath, "SetInternalProperty",
                        g_variant_new("(ssv)", kProxy, "AccelerometerOrientation", g_variant_new_string(position)));
  }
  // The bus names that have claimed the accelerometer.
  size_t Claims() {
    VariantPtr reply = bus.Bus().Call(kProxy, kProxyPath, "org.freedesktop.DBus.Mock", "GetInternalProperty",
                                      g_variant_new("(s)", "AccelerometerOwners"), "(as)");
    // 99 on a failed call keeps a broken proxy from matching a claim count of 0 or 1.
    if (!reply) return 99;
    VariantPtr owners(g_variant_get_child_value(reply.get(), 0));
    return g_variant_n_children(owners.get());
  }

  test::PrivateBus bus;
  // Built from bus.Address(), so bus must stay declared before link to be initialised first.
  DBusLink link{bus.Address()};
};

// The folder has no accelerometer of its own: the proxy's is the service.
TEST_F(SensorProxy, ItsPositionsBecomeTheOrientationValueWhileTheServiceRuns) {
  ASSERT_TRUE(StartProxy(R"({"has_accelerometer": true, "accelerometer_orientation": "right-up"})"));
  IioSensorService service(registry, sys.path(), &link);
  EXPECT_EQ(Orientation(), 2u) << "the service's mark before it starts";
  ASSERT_TRUE(service.SignalServiceEvent(kSensorServiceStart));
  // Starting the service replaces the default 2 with the proxy's current position, right-up = 1,
  // and claims the accelerometer once.
  EXPECT_EQ(Orientation(), 1u) << "the position now";
  EXPECT_EQ(Claims(), 1u);
  EXPECT_FALSE(service.LoadLibrary()) << "no axes to read, so no shaking";

  OrientationNotices notices;
  RegistryNotification watch = registry.NotifyOnChange(RegistryRoot::LocalMachine, kSensorKey, kOrientationValue,
                                                       notices, 1, 0x803C);
  ASSERT_TRUE(Turn("left-up"));
  ASSERT_TRUE(Turn("undefined"));  // lying flat: the last position stands
  ASSERT_TRUE(Turn("bottom-up"));
  // Only left-up (0) and bottom-up (3) reach the registry; "undefined" writes nothing, so the
  // earlier position stands until the next real one.
  EXPECT_EQ(notices.Await(2), (std::vector<uintptr_t>{0, 3}));
  EXPECT_EQ(Orientation(), 3u);

  EXPECT_TRUE(service.SignalServiceEvent(kSensorServiceStop));
  // Stopping gives the accelerometer claim back to the proxy.
  EXPECT_EQ(Claims(), 0u);
}

TEST_F(SensorProxy, WithoutTheProxyOrItsAccelerometerThereIsNoService) {
  {
    // Scoped so this service, started with no proxy on the bus, is destroyed before the second one
    // is built.
    IioSensorService service(registry, sys.path(), &link);
    EXPECT_FALSE(service.SignalServiceEvent(kSensorServiceStart));
  }
  ASSERT_TRUE(StartProxy(R"({"has_accelerometer": false})"));
  IioSensorService service(registry, sys.path(), &link);
  EXPECT_FALSE(service.SignalServiceEvent(kSensorServiceStart));
  // A proxy reporting no accelerometer is not claimed, and no orientation value is written.
  EXPECT_EQ(Claims(), 0u);
  EXPECT_EQ(Orientation(), std::nullopt);
}

// ---- Volume ----

TEST(PackedVolume, EveryServerVolumeUpToFullButOneComesBackAsItself) {
  // Every server volume from 0 to full (0x10000) must survive packing to 16 bits and back
  // unchanged, except 0x8001.
  for (uint32_t volume = 0; volume <= 0x10000; ++volume) {
    if (volume == 0x8001) continue;
    ASSERT_EQ(ServerChannel(PackedChannel(volume)), volume);
  }
  EXPECT_EQ(ServerChannel(PackedChannel(0x8000)), 0x8000u) << "half";
  EXPECT_EQ(PackedChannel(0x10000), 0xFFFF);
  // Packed channels cap at 0xFFFF, so full and anything above it pack to the same value.
  EXPECT_EQ(PackedChannel(0x20000), 0xFFFF) << "above full is full";
}

TEST(StoredVolume, KeepsBothValuesAndStartsFullAndRinging) {
  test::TempDir dir;
  Diagnostics quiet{[](std::string_view) {}};
  Registry registry(dir.path(), quiet);
  StoredSystemVolume volume(registry);
  // A registry with nothing stored starts at full volume on both channels and at the ring sound
  // type.
  EXPECT_EQ(volume.WaveVolume(), 0xFFFFFFFFu);
  EXPECT_EQ(volume.SoundType(), kSoundTypeRing);
  EXPECT_TRUE(volume.SetWaveVolume(0x12345678));
  EXPECT_TRUE(volume.SetSoundType(kSoundTypeVibrate));
  // Fresh objects over the same registry read the stored values back, so the setters persist
  // rather than caching in memory.
  EXPECT_EQ(StoredSystemVolume(registry).WaveVolume(), 0x12345678u);
  EXPECT_EQ(StoredSystemVolume(registry).SoundType(), kSoundTypeVibrate);
}

class SoundServer : public testing::Test {
 protected:
  void SetUp() override {
    // Without a private server the test is skipped; otherwise PULSE_SERVER is pointed at it after
    // saving any previous value for TearDown to restore.
    if (!server.Running()) GTEST_SKIP() << "no pulseaudio program to run a private server with";
    previous = std::getenv("PULSE_SERVER") ? std::optional<std::string>(std::getenv("PULSE_SERVER")) : std::nullopt;
    setenv("PULSE_SERVER", server.Server().c_str(), 1);
  }
  void TearDown() override {
    if (previous) {
      setenv("PULSE_SERVER", previous->c_str(), 1);
    } else {
      unsetenv("PULSE_SERVER");
    }
  }

  test::TempDir dir;
  Diagnostics quiet{[](std::string_view) {}};
  Registry registry{dir.path(), quiet};
  test::PrivatePulseAudio server;
  std::optional<std::string> previous;
};

TEST_F(SoundServer, TheDefaultSinksVolumeIsReadAndGivenBackUnchanged) {
  SoundServerVolume volume(registry);
  const std::optional<uint32_t> before = volume.WaveVolume();
  ASSERT_TRUE(before.has_value());
  // The high 16 bits carry the right channel and the low 16 bits the left, so 0x4000 is a quarter
  // and 0x8000 a half.
  ASSERT_TRUE(volume.SetWaveVolume(0x40008000));  // right a quarter, left a half
  EXPECT_EQ(volume.WaveVolume(), 0x40008000u);
  // The server's own report of the default sink must show the half, which proves the value reached
  // PulseAudio and was not just stored locally.
  EXPECT_NE(server.Pactl({"get-sink-volume", "@DEFAULT_SINK@"}).find("50%"), std::string::npos);
  // The earlier volume is written back so the server ends as it began, and the read must match it
  // exactly.
  ASSERT_TRUE(volume.SetWaveVolume(*before));
  EXPECT_EQ(volume.WaveVolume(), before);
}

TEST_F(SoundServer, WithoutAServerTheVolumeIsUnknownAndLeftAlone) {
  server.Stop();
  SoundServerVolume volume(registry);
  // With the server stopped, reading gives nullopt and setting fails rather than falling back to a
  // stored value.
  EXPECT_EQ(volume.WaveVolume(), std::nullopt);
  EXPECT_FALSE(volume.SetWaveVolume(0x10001000));
}

}  // namespace
}  // namespace mivo::platform
