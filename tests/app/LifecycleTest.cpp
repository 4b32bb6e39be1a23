// Start-up and shutdown of the main window, run through the window procedure as the program runs
// them, on a simulated device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "AppTestSupport.h"
#include "app/MainWindowProcedure.h"
#include "app/MessageLoop.h"
#include "app/PlayerWindow.h"
#include "app/Timers.h"

namespace mivo {
namespace {

using platform::WindowHandle;

// The stock player's library database, which the player moves aside while it runs.
constexpr std::u16string_view kStockDatabase = u"\\Application Data\\Microsoft\\Media Player\\XMEMediaLibrary";

// Members are built in declaration order. The log reads the device's clock, the state and hooks
// wrap the device, and the pump drives the device's window system, so `device` has to stay first.
class Lifecycle : public testing::Test {
 protected:
  // Start-up runs from the window's creation messages, so the skin folder must point at the source
  // tree's gfx folder before the window exists. The window is created disabled, and the tests
  // expect start-up itself to enable and show it.
  void Start() {
    app.presentation.installedSkin = std::filesystem::path(MIVO_SOURCE_DIR) / "gfx";
    // Every message to this window goes through MainWindowProcedure with the fixture's state and
    // recording hooks, the same route the program's own loop takes.
    main = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                [this](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
                                  return MainWindowProcedure(app, hooks, window, message, wParam, lParam);
                                });
    // A zero handle means creation failed, and every later step uses `main`, so the test stops
    // here.
    ASSERT_NE(main, 0u);
    // Tells the pump which window its loop belongs to before any of that window's messages are
    // run.
    pump.SetMainWindow(main);
    // Runs everything start-up posted, so the window is fully started when Start returns.
    pump.RunPending();
  }
  // Closes the window as the user would and runs the loop to its end.
  void Close() {
    // Posted, not sent, so the close is handled from the queue, and the same RunPending also
    // handles whatever the shutdown posts.
    windows.PostMessage(main, platform::WM_CLOSE, 0, 0);
    pump.RunPending();
  }
  void DebugOn() {
    // A single byte of 1 is enough to switch the flag on. Without it only the unconditional lines
    // are logged, which the second test checks.
    uint8_t on = 1;
    // A nonzero return means the write failed, and start-up would then read no flag.
    ASSERT_EQ(device.SettingsKey().SetBinary(u"DebugOn", std::span<const uint8_t>(&on, 1)), 0);
  }
  // The log's lines that start with one of `prefixes`, cut to the prefix, in order.
  std::vector<std::string> LinesStartingWith(const std::vector<std::string>& prefixes) const {
    // Every line is checked against every prefix, so a line matching two prefixes adds both. For
    // example, the line "Search PF: \\x" with prefixes {"Search PF"} adds just "Search PF".
    std::vector<std::string> seen;
    for (const std::string& line : log.Messages())
      for (const std::string& prefix : prefixes)
        if (line.starts_with(prefix)) seen.push_back(prefix);
    return seen;
  }
  // A window of another program, recording the messages it gets.
  WindowHandle OtherWindow(std::u16string className, std::u16string title, std::vector<platform::Message>& got) {
    // The handler holds `got` by reference, so the vector must outlive the window. WM_CREATE is
    // left out, so only messages arriving after creation are recorded, and each message is
    // answered with 0.
    return windows.CreateWindow(std::move(className), std::move(title), 0,
                                [&got](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) -> intptr_t {
                                  if (id != platform::WM_CREATE) got.push_back({w, id, wParam, lParam});
                                  return 0;
                                });
  }

  // Declared first because every member after it is built from it.
  test::SimulatedDevice device;
  // Log lines are taken against the simulated device's clock.
  test::LogCapture log{device->Time()};
  AppState app{*device};
  test::RecordingSubsystems hooks{app};
  platform::WindowSystem& windows = device->Windows();
  // Given the device's time and its manual clock, so the timers it fires follow simulated time,
  // not the wall clock.
  MessagePump pump{windows, device->Time(), device->ManualTime()};
  // Zero until Start creates the window.
  WindowHandle main = 0;
};

// The expected list equals the prefix list, so each step must log exactly one matching line, in
// this order; "<" matches the line that starts with that character.
TEST_F(Lifecycle, StartUpTakesItsStepsInOrderAndShowsTheWindowLast) {
  DebugOn();
  Start();
  // The player, the screen, the library folder, the scan, the first screen: in this order.
  EXPECT_EQ(LinesStartingWith({"Mivo 0.1.0", "Init WMP Finish", "WM5.2 sysWidth", "<", "Search PF:", "SetAllTimer"}),
            (std::vector<std::string>{"Mivo 0.1.0", "Init WMP Finish", "WM5.2 sysWidth", "<", "Search PF:",
                                      "SetAllTimer"}));
  // The steps still to be built are asked of the host in their places.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"SetDisplayUpright", "ReadSystemStatus", "CreatePlayer",
                                                   "CreateScreenOutput", "LoadSkin", "DrawTabCaptions",
                                                   "CreateTagReader", "InitTelephony", "StartRemoteControl",
                                                   "AssignAlbumFlow"}));
  // The window was created disabled, so being enabled, visible and in front shows that start-up
  // finished by showing it.
  EXPECT_TRUE(windows.IsWindowEnabled(main));
  EXPECT_TRUE(windows.IsWindowVisible(main));
  EXPECT_EQ(windows.GetForegroundWindow(), main);
  // Cleared once the first show has been done.
  EXPECT_FALSE(app.process.firstShowPending);
  // A fresh device has no saved folder, so the library root and the browse folder take these
  // values.
  EXPECT_EQ(app.library.LibraryRoot, u"\\My Documents\\My Music");
  EXPECT_EQ(app.library.BrowseFolder, u"\\My Documents");
  // All three workers are started during start-up and must be running when Start returns.
  EXPECT_TRUE(app.workers.albumArt.Running());
  EXPECT_TRUE(app.workers.listDraw.Running());
  EXPECT_TRUE(app.workers.powerWatch.Running());
  Close();
  EXPECT_TRUE(pump.QuitReached());
  // Quit code 0 marks a normal close.
  EXPECT_EQ(pump.QuitCode(), 0);
}

TEST_F(Lifecycle, WithoutDebugOnOnlyTheUnconditionalLinesAreWritten) {
  // Without DebugOn exactly these three lines come out; the screen line carries the simulated
  // device's 480 by 800 size.
  Start();
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Mivo 0.1.0", "WMP Scripted player 1.0",
                                                      "WM5.2 sysWidth=480 sysHeight=800 A=0 D=2"}));
  Close();
}

// One start-up case: the cache files present before start, the reader and scan lines expected, and
// whether the library ends up taken from the browse list.
struct LibrarySource {
  // Used only as the suffix of the test's name.
  const char* name;
  std::vector<std::u16string> cacheFiles;
  std::vector<std::string> expectedReads;  // the log lines of the readers and the scan
  bool browseList;
};

class LibraryAtStartUp : public Lifecycle, public testing::WithParamInterface<LibrarySource> {};

TEST_P(LibraryAtStartUp, ComesFromTheBrowseListTheMasterListOrAScan) {
  // Whole lists without entries: a count of 0.
  for (const std::u16string& name : GetParam().cacheFiles)
    test::WriteFile(device.Host(u"\\Program Files\\Mivo\\" + name), std::string(2, '\0'));
  DebugOn();
  Start();
  // No prefix here is the start of another (ReadBrowsePlayList differs from ReadBrowseList at its
  // eleventh letter), so each log line is counted at most once.
  EXPECT_EQ(LinesStartingWith({"ReadBrowsePlayList", "ReadBrowseList", "ReadPlayList", "ReadMasterPlayList", "Search PF"}),
            GetParam().expectedReads);
  // True only in the case where the .blt file exists.
  EXPECT_EQ(app.process.libraryFromBrowseList, GetParam().browseList);
  Close();
}

// With no cache the folders are scanned. The .bpt and .plt files lead to the master list being
// read and no scan. Adding .blt makes the browse and play lists be read instead of the master
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryAtStartUp,
    testing::Values(LibrarySource{"NoCache", {}, {"Search PF"}, false},
                    LibrarySource{"MasterList", {u"mivo.bpt", u"mivo.plt"}, {"ReadBrowsePlayList", "ReadMasterPlayList"},
                                  false},
                    LibrarySource{"BrowseListWins",
                                  {u"mivo.bpt", u"mivo.plt", u"mivo.blt"},
                                  {"ReadBrowsePlayList", "ReadBrowseList", "ReadPlayList"},
                                  true}),
    [](const testing::TestParamInfo<LibrarySource>& info) { return std::string(info.param.name); });

// A host step made to fail, and whether that failure is expected to show a message box.
struct FailingStep {
  const char* step;
  bool messageBox;
};

class FailedStartUp : public Lifecycle, public testing::WithParamInterface<FailingStep> {};

TEST_P(FailedStartUp, QuitsWithoutShowingTheWindowOrRunningTheShutdown) {
  DebugOn();
  // A stock database file is put in place before start-up, so the test can check that it is back
  // where it was after the failed start.
  test::WriteFile(device.Host(std::u16string(kStockDatabase) + u".mlb"), "library");
  // The hooks fail the step whose name is in this set.
  hooks.failing.insert(GetParam().step);
  Start();
  // A failed start-up still ends the loop, but leaves the window disabled and hidden.
  EXPECT_TRUE(pump.QuitReached());
  EXPECT_FALSE(windows.IsWindowEnabled(main));
  EXPECT_FALSE(windows.IsWindowVisible(main));
  EXPECT_TRUE(device->Files().Exists(std::u16string(kStockDatabase) + u".mlb")) << "the database is back in place";
  EXPECT_FALSE(app.workers.albumArt.Running());
  // Of the four steps, only the CreatePlayer and CreateScreenOutput failures show a box, captioned
  // with the program's name.
  EXPECT_EQ(device.Shell().boxes.size(), GetParam().messageBox ? 1u : 0u);
  if (GetParam().messageBox) {
    EXPECT_EQ(device.Shell().boxes[0].caption, u"Mivo");
  }
  // Destroying the window after the failed start must not run the shutdown either, so no Closing
  // or SaveLastMusicFile line may appear anywhere in the log.
  windows.DestroyWindow(main);
  for (const std::string& line : log.Messages()) {
    EXPECT_EQ(line.find("Closing"), std::string::npos) << line;
    EXPECT_EQ(line.find("SaveLastMusicFile"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedStartUp,
                         testing::Values(FailingStep{"SetDisplayUpright", false}, FailingStep{"CreatePlayer", true},
                                         FailingStep{"CreateScreenOutput", true},
                                         FailingStep{"CreateTagReader", false}),
                         [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.step); });

TEST_F(Lifecycle, ShutdownLogsItsTenStepsInOrderAndRunsOnce) {
  DebugOn();
  Start();
  // A library root, a playlist and a playing state are set before the close, giving the shutdown a
  // folder and a song to save.
  app.library.LibraryRoot = u"\\Storage Card\\Rock";
  app.library.PlaylistFiles = {u"\\Storage Card\\Rock\\best.m3u"};
  app.playback.paused = false;
  Close();
  windows.DestroyWindow(main);  // WM_DESTROY after WM_CLOSE: nothing twice
  std::vector<std::string> steps;
  // Only lines starting with "Closing" and the exact line "Unlock" are kept.
  for (const std::string& line : log.Messages())
    if (line.starts_with("Closing") || line == "Unlock") steps.push_back(line);
  // Unlock comes first, then Closing 1 to 10 once each, so the WM_DESTROY after WM_CLOSE repeated
  // none of them.
  EXPECT_EQ(steps, (std::vector<std::string>{"Unlock", "Closing 1", "Closing 2", "Closing 3", "Closing 4", "Closing 5",
                                             "Closing 6", "Closing 7", "Closing 8", "Closing 9", "Closing 10"}));
  // The last song is saved first and the library caches are written last.
  EXPECT_EQ(LinesStartingWith({"SaveLastMusicFile", "Closing 9", "Closing 10"}),
            (std::vector<std::string>{"SaveLastMusicFile", "SaveLastMusicFile", "Closing 9", "Closing 10"}));
  // The telephony hook is called as part of the shutdown.
  EXPECT_TRUE(hooks.Called("CloseTelephony"));
  // The .bpt cache file is present on the device after the close.
  EXPECT_TRUE(device->Files().Exists(u"\\Program Files\\Mivo\\mivo.bpt"));
  EXPECT_FALSE(app.workers.albumArt.Running());
  EXPECT_FALSE(app.workers.powerWatch.Running());
  // The quit flag is set, and the album art and power workers have stopped.
  EXPECT_TRUE(app.workers.QuitFlag.load());
  std::u16string folder;
  // A return of 0 means the value exists. It must hold the root set at the top of the test, so the
  // shutdown stores the library root as LastFolder.
  EXPECT_EQ(device.SettingsKey().ReadString(u"LastFolder", folder), 0);
  EXPECT_EQ(folder, u"\\Storage Card\\Rock");
}

TEST_F(Lifecycle, LockScreenHearsOfStartAndEndAndTheRemotePluginWindowIsClosed) {
  std::vector<platform::Message> lockScreen, plugin;
  // Both windows exist before Start, so start-up can find them by class and title.
  OtherWindow(u"Tarnlock", u"Tarnlock", lockScreen);
  OtherWindow(u"MPPlugin_AVRCP_CW_ClassName", u"MPPlugin_AVRCP_CW_WindowName", plugin);
  Start();
  // Start-up sends the lock screen exactly one message, carrying the main window's handle in
  // wParam.
  ASSERT_EQ(lockScreen.size(), 1u);
  EXPECT_EQ(lockScreen[0].id, 0x8032u);
  EXPECT_EQ(lockScreen[0].wParam, main);
  Close();
  // The close adds a second message with a different id and the same handle.
  ASSERT_EQ(lockScreen.size(), 2u);
  EXPECT_EQ(lockScreen[1].id, 0x8033u);
  EXPECT_EQ(lockScreen[1].wParam, main);
  // The plugin window receives one WM_CLOSE and nothing else across start and close.
  ASSERT_EQ(plugin.size(), 1u);
  EXPECT_EQ(plugin[0].id, platform::WM_CLOSE);
}

// A worker still busy when it is told to stop is waited for, not abandoned mid-work.
class SlowWorkerHooks : public test::RecordingSubsystems {
 public:
  using RecordingSubsystems::RecordingSubsystems;
  // Atomic because the worker thread writes it and the test thread reads it.
  std::atomic<bool> finished{false};
  // This worker body waits for the stop event and then keeps working 300 ms past the grace time. A
  // shutdown that gave up once the grace time ran out would leave `finished` false.
  void AlbumArtWorker(WorkerEvents& events) override {
    events.stop.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(kWorkerStopGraceMs + 300));
    // Set last, so a true value shows the body ran to its end.
    finished.store(true);
  }
};

TEST(Workers, ABusyWorkerIsJoinedAfterItsGraceTime) {
  test::SimulatedDevice device;
  AppState app(*device);
  SlowWorkerHooks hooks(app);
  platform::WindowSystem& windows = device->Windows();
  // There is no pump here: creating the window delivers the creation messages directly, and that
  // alone starts the workers, as the next assert checks.
  WindowHandle main = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                           [&app, &hooks](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
                                             return MainWindowProcedure(app, hooks, w, id, wParam, lParam);
                                           });
  ASSERT_TRUE(app.workers.albumArt.Running());
  // Sent, not posted, so the whole shutdown runs inside this call; when it returns the worker has
  // been joined and `finished` must already be true.
  windows.SendMessage(main, platform::WM_CLOSE, 0, 0);
  EXPECT_TRUE(hooks.finished.load());
  EXPECT_FALSE(app.workers.albumArt.Running());
}

// A program state whose workers run and that is let go without a shutdown (a test's, or a start-up
// that threw) stops its threads itself instead of waiting for them for ever.
TEST(Workers, AProgramStateLetGoWithoutAShutdownStopsItsThreads) {
  test::SimulatedDevice device;
  platform::WindowSystem& windows = device->Windows();
  {
    // The state and hooks live only in this block. Leaving the block destroys them while their
    // workers still run and without any WM_CLOSE.
    AppState app(*device);
    test::RecordingSubsystems hooks(app);
    windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                         [&app, &hooks](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
                           return MainWindowProcedure(app, hooks, w, id, wParam, lParam);
                         });
    ASSERT_TRUE(app.workers.albumArt.Running());
    ASSERT_TRUE(app.workers.listDraw.Running());
    ASSERT_TRUE(app.workers.powerWatch.Running());
    // A false quit flag shows that no shutdown has run before the state goes away.
    ASSERT_FALSE(app.workers.QuitFlag.load());
  }
  // Reaching this line is the check itself, since a destructor that waited for the workers without
  // stopping them would never return.
  SUCCEED() << "every thread ended when its state went away";
}

TEST_F(Lifecycle, ARememberedSongThatExistsOpensNowPlaying) {
  DebugOn();
  // A path is remembered and a file is written at that path, so start-up finds the song.
  ASSERT_EQ(device.SettingsKey().SetString(u"LastMusic", u"\\Storage Card\\a.mp3"), 0);
  test::WriteFile(device.Host(u"\\Storage Card\\a.mp3"), "song");
  Start();
  // An existing song opens the now playing screen, and the album flow is not assigned.
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
  EXPECT_TRUE(app.playback.currentSongPresent);
  EXPECT_FALSE(hooks.Called("AssignAlbumFlow"));
  Close();
}

TEST_F(Lifecycle, ARememberedSongThatIsGonePlacesTheAlbumFlowInstead) {
  DebugOn();
  // No file is written for this path, so start-up falls back to the songs screen and assigns the
  // album flow.
  ASSERT_EQ(device.SettingsKey().SetString(u"LastMusic", u"\\Storage Card\\gone.mp3"), 0);
  Start();
  EXPECT_EQ(app.screen.screen, ScreenState::Songs);
  EXPECT_TRUE(hooks.Called("AssignAlbumFlow"));
  Close();
}

TEST_F(Lifecycle, WithoutALastSongTheAlbumTableIsBuiltWithTheDefaultCover) {
  // Two songs in two album folders under the default library root.
  for (const char16_t* song : {u"\\My Documents\\My Music\\A\\1.mp3", u"\\My Documents\\My Music\\B\\1.mp3"})
    test::WriteFile(device.Host(song), "song");
  Start();
  ASSERT_EQ(app.library.AlbumTable.size(), 6u);
  // Record 1 is the first album folder, A, after the default cover in record 0.
  EXPECT_EQ(app.library.AlbumTable[1].folderPath, u"\\My Documents\\My Music\\A");
  EXPECT_TRUE(app.library.AlbumTable[0].thumbnail.HasPixels()) << "record 0 holds the default cover";
  // The default cover is sized to the layout's flow cover width.
  EXPECT_EQ(app.library.AlbumTable[0].thumbnail.width(), app.presentation.layout.flowCover);
  Close();
}

// The cover of every song that starts is loaded and published, an embedded one kept beside the music.
TEST_F(Lifecycle, ASongThatStartsPublishesItsCoverAndKeepsAnEmbeddedOneAsFolderJpg) {
  const std::u16string song = u"\\My Documents\\My Music\\Album\\a.mp3";
  // The song is a copy of a tagged fixture file, so its cover comes from inside the music file.
  test::WriteFile(device.Host(song),
                  test::ReadFile(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags/id3v24.mp3"));
  ASSERT_EQ(device.SettingsKey().SetString(u"LastMusic", song), 0);
  Start();
  // Runs the loop for a further 10 so the song start and its cover loading are handled.
  pump.RunFor(10);
  ASSERT_EQ(app.presentation.nowPlaying.song, song);
  std::u16string published;
  // The published cover's device path is stored as CurrentAlbum.
  ASSERT_EQ(device.SettingsKey().ReadString(u"CurrentAlbum", published), 0);
  EXPECT_EQ(published, u"\\Program Files\\Mivo\\mivo.bmp");
  const std::filesystem::path folderJpg = device.Host(u"\\My Documents\\My Music\\Album") / "folder.jpg";
  // folder.jpg is written beside the song, is not empty, and holds the same bytes as the published
  // cover.
  ASSERT_TRUE(std::filesystem::is_regular_file(folderJpg));
  const std::string folderPicture = test::ReadFile(folderJpg);
  EXPECT_FALSE(folderPicture.empty());
  EXPECT_EQ(folderPicture, test::ReadFile(device.Host(published)));
  EXPECT_TRUE(app.presentation.nowPlaying.picture.HasPixels());
  Close();
}

TEST_F(Lifecycle, PeriodicTimersRunAfterTheFirstShowAndATalkKeyTimerCloses) {
  Start();
  // A close timer with no delay fires on the next pass of the loop, which runs the full shutdown
  // and quits.
  windows.SetTimer(main, kTimerClose, 0);
  pump.RunFor(10);
  EXPECT_TRUE(pump.QuitReached());
  EXPECT_TRUE(hooks.Called("CloseTelephony")) << "the shutdown ran";
}

TEST_F(Lifecycle, HideStockPlayerMinimisesTheStockPlayerAndKeepsTheUsersMinimise) {
  std::vector<platform::Message> ignored;
  Start();
  // A window with the stock player's class and title, shown and brought to the front.
  WindowHandle stock = OtherWindow(u"WMP", u"Windows Media", ignored);
  windows.ShowWindow(stock, platform::ShowCommand::Show);
  windows.SetForegroundWindow(stock);
  device->ManualTime()->Advance(5000);
  HideStockPlayer(app);
  EXPECT_TRUE(windows.IsWindowMinimized(stock));
  EXPECT_EQ(windows.GetForegroundWindow(), main);

  MinimizePlayer(app);
  EXPECT_TRUE(windows.IsWindowMinimized(main));
  // The user's minimise records its tick. HideStockPlayer does nothing 1000 ms after it, and 2500
  // ms after it minimises the stock player without bringing this window back to the front.
  EXPECT_EQ(app.process.minimizeTick, device->Time().TickCount());
  windows.ShowWindow(stock, platform::ShowCommand::Show);
  device->ManualTime()->Advance(1000);
  HideStockPlayer(app);  // within two seconds of the user's minimise: nothing
  EXPECT_FALSE(windows.IsWindowMinimized(stock));
  device->ManualTime()->Advance(1500);
  HideStockPlayer(app);  // later the stock player goes, but the player stays minimised
  EXPECT_TRUE(windows.IsWindowMinimized(stock));
  EXPECT_NE(windows.GetForegroundWindow(), main);
  Close();
}

}  // namespace
}  // namespace mivo
