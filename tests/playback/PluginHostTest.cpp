// The remote-control plug-ins: which registry entries are loaded, what each step logs, what a
// plug-in is handed, and how its calls of the core's controls reach the main window.
#include <dlfcn.h>

#include "RemoteFixture.h"
#include "playback/PluginHost.h"

namespace mivo {
namespace {

// The recording plug-in's own exports, reached through the library the host loaded.
class RecordingPlugin {
 public:
  // Opened before the host loads the same path, so the library stays mapped while this object
  // lives and the host's load shares it. The exports then read what the host's calls recorded.
  RecordingPlugin() : handle_(::dlopen(MIVO_RECORDING_PLUGIN, RTLD_NOW | RTLD_LOCAL)) {}
  ~RecordingPlugin() { ::dlclose(handle_); }
  // Tests call this once at the start to drop earlier entries. The two reads in the first test
  // return only what happened since the last read, so each read empties the log.
  std::string TakeLog() {
    auto log = reinterpret_cast<const char* (*)()>(::dlsym(handle_, "MivoRecordingPluginLog"));
    return log();
  }
  // Has the plug-in call the named member of the core's controls; the control tests expect 0 back.
  int Call(const char* member) {
    auto call = reinterpret_cast<int (*)(const char*)>(::dlsym(handle_, "MivoRecordingPluginCall"));
    return call(member);
  }

 private:
  void* handle_;
};

// The plug-in library's path in UTF-16, the form RegisterPlugin takes.
const std::u16string kRecordingPlugin = platform::text::FromUtf8(MIVO_RECORDING_PLUGIN);

struct NameCase {
  std::u16string_view name;
  bool remoteControl;
};

class FriendlyNames : public testing::TestWithParam<NameCase> {};

TEST_P(FriendlyNames, NameABluetoothRemoteControlInCapitals) {
  EXPECT_EQ(IsRemoteControlPlugin(GetParam().name), GetParam().remoteControl);
}

// Traced: a name matches when it contains "AVRCP" or "A2DP" in capitals anywhere, including inside
// other letters. Lower case, mixed case or split letters do not match.
INSTANTIATE_TEST_SUITE_P(Names, FriendlyNames,
                         testing::Values(NameCase{u"AVRCP", true}, NameCase{u"Bluetooth AVRCP Remote", true},
                                         NameCase{u"xAVRCPx", true}, NameCase{u"Stereo A2DP plug-in", true},
                                         NameCase{u"avrcp remote", false}, NameCase{u"Avrcp", false},
                                         NameCase{u"a2dp", false}, NameCase{u"AVRC P", false},
                                         NameCase{u"Visualisation", false}));

using PluginHostTest = test::RemoteFixture;

TEST_F(PluginHostTest, LoadsTheRemoteControlsAmongTheRegisteredPluginsAndLogsEachStep) {
  RecordingPlugin recording;
  // Drops anything left in the plug-in's log, so the check below sees only this Load.
  recording.TakeLog();
  RegisterPlugin(u"{1}", u"Phone AVRCP remote", kRecordingPlugin);
  RegisterPlugin(u"{2}", u"avrcp in lower case", kRecordingPlugin);
  RegisterPlugin(u"{3}", u"", u"");  // no friendly name: passed over
  RegisterPlugin(u"{4}", u"Stereo A2DP", u"/nowhere/plugin.so");
  RegisterPlugin(u"{5}", u"AVRCP without library", u"");

  PluginHost plugins;
  // Of the five entries only the first both matches and loads. Entry 2 is logged by name and
  // passed over; entry 3 logs nothing; entries 4 and 5 match but each logs an error.
  EXPECT_EQ(plugins.Load(*device, main), 1);
  ASSERT_NE(plugins.Core(), nullptr);
  std::vector<std::string> lines = log.Messages();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Plugin name:Phone AVRCP remote");
  EXPECT_EQ(lines[1], "Plugin 1 loaded");
  EXPECT_EQ(lines[2], "Plugin name:avrcp in lower case");
  EXPECT_EQ(lines[3], "Plugin name:Stereo A2DP");
  // The loader's own message is only checked for containing the missing path, since its wording
  // comes from the system loader.
  EXPECT_NE(lines[4].find("/nowhere/plugin.so"), std::string::npos);  // the loader's reason
  EXPECT_EQ(lines[5], "{4} (3) Error 0x8007007E");
  EXPECT_EQ(lines[6], "Plugin name:AVRCP without library");
  EXPECT_EQ(lines[7], "{5} (4) Error 0x80040154");
  // The plug-in is created with the main window's handle as a number, then handed the core.
  EXPECT_EQ(recording.TakeLog(), "Create " + std::to_string(main) + "\nSetCore core\n");

  plugins.Release();
  // Release first hands the plug-in a null core and then releases it; afterwards the host holds no
  // plug-ins and no core.
  EXPECT_EQ(recording.TakeLog(), "SetCore null\nRelease\n");
  EXPECT_EQ(plugins.Count(), 0);
  EXPECT_EQ(plugins.Core(), nullptr);
}

TEST_F(PluginHostTest, WithoutAMatchingPluginTheCoreGoesAgain) {
  RegisterPlugin(u"{1}", u"Equaliser", kRecordingPlugin);
  PluginHost plugins;
  EXPECT_EQ(plugins.Load(*device, main), 0);
  EXPECT_EQ(plugins.Core(), nullptr);
  // The non-matching name is still logged, followed by "No Plugin loaded", and no core remains.
  EXPECT_EQ(log.Messages(), std::vector<std::string>({"Plugin name:Equaliser", "No Plugin loaded"}));
}

TEST_F(PluginHostTest, NoPluginsKeyNoLoading) {
  PluginHost plugins;
  EXPECT_EQ(plugins.Load(*device, main), 0);
  // Without the plug-ins key nothing is logged at all, not even "No Plugin loaded".
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PluginHostTest, LooksAtTheFirstTenEntriesOnly) {
  RecordingPlugin recording;
  for (char16_t c = u'a'; c <= u'l'; ++c)
    RegisterPlugin(std::u16string(1, c), u"AVRCP " + std::u16string(1, c), kRecordingPlugin);
  PluginHost plugins;
  // Load stops at ten, and the last log line counts the tenth.
  EXPECT_EQ(plugins.Load(*device, main), 10);
  EXPECT_EQ(log.Messages().back(), "Plugin 10 loaded");
  recording.TakeLog();
}

struct ControlCase {
  const char* member;
  uint32_t command;
};

class ControlsOfThePlugin : public PluginHostTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlsOfThePlugin, PostTheirCommandToTheMivoWindow) {
  RecordingPlugin recording;
  RegisterPlugin(u"{1}", u"AVRCP", kRecordingPlugin);
  PluginHost plugins;
  ASSERT_EQ(plugins.Load(*device, main), 1);
  // The plug-in calls a member of the core's controls, and Run then lets the main window receive
  // what that call posted.
  EXPECT_EQ(recording.Call(GetParam().member), 0);
  Run();
  EXPECT_EQ(commands, std::vector<uint32_t>{GetParam().command});
  plugins.Release();
  recording.TakeLog();
}

// Traced: play, pause and stop all post 101, the two seek members post 105 and 106, next and
// previous post 102 and 103, and parent posts kCommandRaise.
INSTANTIATE_TEST_SUITE_P(Members, ControlsOfThePlugin,
                         testing::Values(ControlCase{"play", 101}, ControlCase{"pause", 101}, ControlCase{"stop", 101},
                                         ControlCase{"fastForward", 105}, ControlCase{"fastReverse", 106},
                                         ControlCase{"next", 102}, ControlCase{"previous", 103},
                                         ControlCase{"parent", plugin::kCommandRaise}));

}  // namespace
}  // namespace mivo
