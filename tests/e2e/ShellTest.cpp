// The application shell end to end: the built program on a simulated device, driven by scenarios.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::MivoDevice;

// The value lines of the settings key in a hive file.
std::vector<std::string> SettingsValues(const std::string& hive) {
  std::vector<std::string> values;
  // The header is searched together with its newline, so a subkey header, which continues with a
  // backslash, never matches; a hive without the key gives an empty list.
  size_t at = hive.find("[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n");
  if (at == std::string::npos) return values;
  // Reading starts just past the header's newline, which is the first newline at or after `at`
  // because it was part of the match.
  std::istringstream lines(hive.substr(hive.find('\n', at) + 1));
  // Only the next section header (a line starting with "[") ends the key, so values of later keys
  // are never counted; blank lines are skipped without ending it.
  for (std::string line; std::getline(lines, line) && !line.starts_with("[");)
    if (!line.empty()) values.push_back(line);
  return values;
}

// Counts occurrences that do not overlap, because the search resumes past the whole match:
// Count("[[[", "[[") is 1. `what` must not be empty, or the same position is found again and
// again.
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++count;
  return count;
}

using test::LogMessages;
using test::ReplaceInFile;

// The lines the program wrote to standard error (the sanitizers' summaries left out).
std::vector<std::string> ProgramLines(const std::string& err) {
  // Only lines carrying the program's "mivo: " prefix are kept, so a test can compare the
  // program's own messages exactly while anything else on standard error is ignored.
  std::vector<std::string> lines;
  std::istringstream stream(err);
  for (std::string line; std::getline(stream, line);)
    if (line.starts_with("mivo: ")) lines.push_back(line);
  return lines;
}

TEST(Shell, FirstStartWritesTheDefaultsAndShutdownAddsTheResumeAndNowPlayingValues) {
  MivoDevice device;
  test::ProcessResult first = device.RunScript("dump\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The first notice starts at position 0 with no newline before it, so one "\n[" means exactly
  // two notices, the second on the line after the first.
  EXPECT_EQ(Count(first.err, "\n["), 1u) << first.err;  // two notices, one after the other
  EXPECT_TRUE(first.err.starts_with("[Mivo 0.1.0] ")) << first.err;
  std::vector<std::string> values = SettingsValues(test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg")));
  // The 24 defaults, then what shutdown saves and clears: the identity counter and the four
  // published now-playing values.
  ASSERT_EQ(values.size(), 29u);
  // Each value must be a quoted name of word characters, then a quoted string without inner
  // quotes, a dword of exactly eight lowercase hex digits, or a single hex byte: "OffLCD"=hex:19
  // matches, hex:zz would not.
  std::regex typed("\"(\\w+)\"=(\"[^\"]*\"|dword:[0-9a-f]{8}|hex:[0-9a-f]{2})");
  for (const std::string& value : values) EXPECT_TRUE(std::regex_match(value, typed)) << value;
  // The doubled backslashes are the hive's escape for the single backslashes of the device path.
  EXPECT_EQ(values.front(), "\"LastFolder\"=\"\\\\My Documents\\\\My Music\"");
  EXPECT_EQ(values[23], "\"AlwaysResumeOnStart\"=hex:00");

  test::ProcessResult second = device.RunScript("quit\n");
  ASSERT_EQ(second.exitCode, 0);
  // No "[" anywhere on standard error: once the settings exist, neither first-run notice appears.
  EXPECT_EQ(second.err.find('['), std::string::npos) << second.err;
  values = SettingsValues(test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg")));
  // Still 29 values: shutdown rewrites the values it saves instead of adding them again, and after
  // this second run the identity counter holds 1.
  EXPECT_EQ(values.size(), 29u);
  EXPECT_NE(std::find(values.begin(), values.end(), "\"LastPlayIdentity\"=dword:00000001"), values.end());
}

TEST(Shell, StoredValuesAreReadClampedAndRepairedAtShutdown) {
  MivoDevice device;
  // The replacements below need the default values exactly as the first run wrote them;
  // ReplaceInFile changes nothing if the text is absent.
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
  // 0x96 is 150, above the range: the dump reports volume=100, yet the file still holds 150
  // afterwards, so the clamp applies in use and is not written back.
  ReplaceInFile(hive, "\"MusicVolume\"=dword:00000050", "\"MusicVolume\"=dword:00000096");
  // 2 is neither 0 nor 1; shutdown writes hex:00 back.
  ReplaceInFile(hive, "\"LastShowSlide\"=hex:00", "\"LastShowSlide\"=hex:02");
  // An empty folder is repaired to the default path at shutdown.
  ReplaceInFile(hive, "\"LastFolder\"=\"\\\\My Documents\\\\My Music\"", "\"LastFolder\"=\"\"");
  // Shuffle 1 differs from the default, so seeing shuffle=1 in the dump shows the stored value was
  // read.
  ReplaceInFile(hive, "\"PlayShuffle\"=hex:00", "\"PlayShuffle\"=hex:01");
  test::ProcessResult run = device.RunScript("dump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The spaces on both sides pin whole fields, so "volume=1000" or "shuffle=10" cannot match.
  EXPECT_NE(run.out.find(" volume=100 shuffle=1 "), std::string::npos) << run.out;
  std::string after = test::ReadFile(hive);
  EXPECT_NE(after.find("\"MusicVolume\"=dword:00000096"), std::string::npos);
  EXPECT_NE(after.find("\"LastShowSlide\"=hex:00"), std::string::npos);  // 2 counted as closed
  EXPECT_NE(after.find("\"LastFolder\"=\"\\\\My Documents\\\\My Music\""), std::string::npos);
}

TEST(Shell, DeletingTheSettingsKeyMakesTheNextStartAFirstRun) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  std::string hive = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
  // Keeps everything before the settings key's header, which drops that key's values and also any
  // key written after it.
  test::WriteFile(device.Hive("HKEY_CURRENT_USER.reg"), hive.substr(0, hive.find("[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]")));
  test::ProcessResult again = device.RunScript("quit\n");
  ASSERT_EQ(again.exitCode, 0);
  // Two "[" are the two first-run notices coming back; any "[" inside the notices' text would
  // raise the count too.
  EXPECT_EQ(Count(again.err, "["), 2u) << again.err;
}

TEST(Shell, LogHoldsTheUnconditionalLinesAndQuitAndWithDebugOnTheClosingSteps) {
  MivoDevice device;
  // Without debug the log holds exactly these four lines in this order, with the wait adding
  // nothing.
  ASSERT_EQ(device.RunScript("wait 100\nquit\n").exitCode, 0);
  EXPECT_EQ(LogMessages(device),
            (std::vector<std::string>{"Mivo 0.1.0", "WMP Scripted player 1.0", "WM5.2 sysWidth=480 sysHeight=800 A=0 D=2",
                                      "quit"}));

  test::TurnDebugOn(device);
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  std::vector<std::string> closing;
  std::vector<std::string> messages = LogMessages(device);
  // Only the closing steps are compared, so other debug lines do not matter; all ten must come in
  // order, and "quit" still comes after them.
  for (const std::string& message : messages)
    if (message.starts_with("Closing")) closing.push_back(message);
  EXPECT_EQ(closing, (std::vector<std::string>{"Closing 1", "Closing 2", "Closing 3", "Closing 4", "Closing 5",
                                               "Closing 6", "Closing 7", "Closing 8", "Closing 9", "Closing 10"}));
  EXPECT_EQ(messages.back(), "quit");
}

TEST(Shell, RegistrationSwitchesWriteAndRemoveTheObjectWithoutAWindow) {
  MivoDevice device;
  // The dash and slash forms, in different case, must both register; running twice also shows a
  // second registration keeps the entries.
  for (const char* word : {"-RegServer", "/regserver"}) {
    test::ProcessResult registered = device.Run({word});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    std::string classes = test::ReadFile(device.Hive("HKEY_CLASSES_ROOT.reg"));
    // The program id names the class id and the class id names the program id back.
    EXPECT_NE(classes.find("[HKEY_CLASSES_ROOT\\dummy.WMPCore\\CLSID]\n@=\"{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}\""),
              std::string::npos)
        << classes;
    EXPECT_NE(classes.find("[HKEY_CLASSES_ROOT\\CLSID\\{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}\\ProgID]\n@=\"dummy.WMPCore\""),
              std::string::npos);
  }
  // Registration runs create no user hive, so neither run started the window.
  EXPECT_FALSE(std::filesystem::exists(device.Hive("HKEY_CURRENT_USER.reg")));  // no window, no settings
  ASSERT_EQ(device.Run({"/UnRegServer"}).exitCode, 0);
  // A third spelling unregisters, and afterwards no line of the classes hive names the object.
  EXPECT_EQ(test::ReadFile(device.Hive("HKEY_CLASSES_ROOT.reg")).find("WMPCore"), std::string::npos);
}

TEST(Shell, ASecondInstanceEndsAtOnceAndLeavesTheFirstRunning) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);  // past the first-run notices
  // The instance keeps running in the background, its output going to the two named files.
  pid_t first = device.StartRunning("first-out", "first-err");
  ASSERT_GT(first, 0);
  auto started = std::chrono::steady_clock::now();
  test::ProcessResult second = device.Run({});
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(second.exitCode, 0) << second.err;
  // A second, plus room for a loaded machine running sanitizer builds.
  EXPECT_LT(took, std::chrono::seconds(10));
  // With WNOHANG, waitpid gives 0 while the child has not ended, so the first instance is still
  // alive.
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0);  // still running
  // The first line is still the version line, so the second start did not empty the shared log.
  EXPECT_EQ(LogMessages(device).front(), "Mivo 0.1.0");  // its log was not emptied by the second start

  // A close message ends the instance in its normal order: exit code 0 and "quit" as the last log
  // line.
  ASSERT_EQ(device.Post(0x0010), 0);  // WM_CLOSE
  EXPECT_EQ(MivoDevice::Wait(first), 0);
  EXPECT_EQ(LogMessages(device).back(), "quit");
}

TEST(Shell, TwoDevicesNeverSeeEachOtherAndAHandOverSaysSo) {
  MivoDevice first;
  MivoDevice other;
  // Sharing the runtime directory means the check for a running instance must tell devices apart,
  // not only sessions.
  other.runtime = first.runtime;  // the same user's session
  ASSERT_EQ(first.RunScript("quit\n").exitCode, 0);
  ASSERT_EQ(other.RunScript("quit\n").exitCode, 0);
  pid_t running = first.StartRunning("first-out", "first-err");
  ASSERT_GT(running, 0);

  // While the first device's instance runs, the other device's scenario runs in its own process:
  // one dump line and no program messages such as the hand-over line.
  test::ProcessResult elsewhere = other.RunScript("dump\nquit\n");
  EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
  EXPECT_EQ(test::DumpLines(elsewhere.out).size(), 1u) << "the scenario ran on its own device";
  EXPECT_EQ(ProgramLines(elsewhere.err), std::vector<std::string>{}) << elsewhere.err;

  const std::vector<std::string> handedOver = {"mivo: handed over to the mivo already running on this device"};
  // A plain start on the device that is running hands over, ends with 0 and prints exactly the
  // hand-over line.
  test::ProcessResult again = first.Run({});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(ProgramLines(again.err), handedOver) << again.err;
  // A scenario cannot run in the program it handed over to: that is no success.
  test::ProcessResult scenario = first.RunScript("dump\nquit\n");
  // Exit code 1 and no output: the scenario never ran anywhere.
  EXPECT_EQ(scenario.exitCode, 1);
  EXPECT_EQ(scenario.out, "");
  EXPECT_EQ(ProgramLines(scenario.err), handedOver) << scenario.err;

  ASSERT_EQ(first.Post(0x0010), 0);  // WM_CLOSE
  EXPECT_EQ(MivoDevice::Wait(running), 0);
}

TEST(Shell, AStartUpThatFailsEndsNonZeroAndItsScenarioDoesNotRun) {
  MivoDevice device;
  // The settings exist beforehand, so the failure below comes only from the missing plugins.
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  // A GStreamer without plugins: the player cannot be created.
  std::filesystem::create_directories(device.dir / "no-plugins");
  // Both plugin paths point at an empty folder and the registry at a file in the device folder, so
  // no plugin cached elsewhere can be found.
  device.environmentAdded = {"GST_PLUGIN_SYSTEM_PATH_1_0=" + (device.dir / "no-plugins").string(),
                             "GST_PLUGIN_PATH_1_0=" + (device.dir / "no-plugins").string(),
                             "GST_REGISTRY_1_0=" + (device.dir / "gst-registry.bin").string()};
  test::ProcessResult plain = device.Run({"--engine", "gstreamer"});
  EXPECT_EQ(plain.exitCode, 1) << plain.err;
  // The failure is reported as a message, not only through the exit code.
  EXPECT_NE(plain.err.find("[Mivo] "), std::string::npos) << "the message is shown: " << plain.err;
  // Even with an empty scenario the start still fails with 1: a scenario does not turn the failed
  // start into success.
  test::ProcessResult scenario = device.Run({"--engine", "gstreamer", "--script", "/dev/null"});
  EXPECT_EQ(scenario.exitCode, 1) << scenario.err;
}

TEST(Shell, DeviceScreensAreLimitedAsOnTheCommandLine) {
  // Each file holds one value out of range (zero size, too wide, zero dpi, negative height) on a
  // fresh device, so no case sees another's files.
  for (const char* ini : {"screen_width = 0\nscreen_height = 0\n", "screen_width = 100000\n", "dpi = 0\n",
                          "screen_height = -800\n"}) {
    MivoDevice device;
    test::WriteFile(device.Device() / "device.ini", ini);
    test::ProcessResult run = device.RunScript("quit\n");
    // Exit code 2 matches the bad command line checked below with --screen 0x0.
    EXPECT_EQ(run.exitCode, 2) << ini;
    EXPECT_TRUE(run.err.starts_with("mivo: device.ini: ")) << run.err;
  }
  MivoDevice device;
  EXPECT_EQ(device.Run({"--screen", "0x0", "--script", "/dev/null"}).exitCode, 2);
}

TEST(Shell, ADamagedHiveIsKeptAsBadBeforeItIsWrittenAnew) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  // "zz" is not hex, so this line of the hive cannot be read.
  test::ReplaceInFile(device.Hive("HKEY_CURRENT_USER.reg"), "\"OffLCD\"=hex:19", "\"OffLCD\"=hex:zz");
  const std::string damaged = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
  test::ProcessResult run = device.RunScript("quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The .bad copy is the damaged file byte for byte, read before the run.
  EXPECT_EQ(test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg.bad")), damaged);
  // The notice is built from the full paths; it appears on standard error with the "mivo: " prefix
  // and in the log without it.
  const std::string notice = device.Hive("HKEY_CURRENT_USER.reg").string() +
                             " had lines that could not be read; kept it as " +
                             device.Hive("HKEY_CURRENT_USER.reg.bad").string() + " before writing it anew";
  EXPECT_NE(run.err.find("mivo: " + notice + "\n"), std::string::npos) << run.err;
  std::vector<std::string> log = LogMessages(device);
  EXPECT_NE(std::find(log.begin(), log.end(), notice), log.end());
}

TEST(Shell, ATerminationSignalClosesTheProgramInItsUsualOrder) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  pid_t running = device.StartRunning("run-out", "run-err");
  ASSERT_GT(running, 0);
  // SIGTERM ends the instance like a quit: exit code 0 and "quit" as the last log line.
  ASSERT_EQ(::kill(running, SIGTERM), 0);
  EXPECT_EQ(MivoDevice::Wait(running), 0);
  EXPECT_EQ(LogMessages(device).back(), "quit");
}

}  // namespace
}  // namespace mivo
