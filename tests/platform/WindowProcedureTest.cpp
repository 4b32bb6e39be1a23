// Replacing a window's procedure and giving it back: for this process's windows, and for windows of
// another process reached by name, which this process then answers for.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/WindowSystem.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kButton = 0x8001;

// Each window system stands for one process; they share the endpoint folder as processes of one
// user do.
class Procedures : public testing::Test {
 protected:
  WindowSystemOptions Options() { return WindowSystemOptions{dir / "endpoints", nullptr}; }

  WindowHandle Recorder(WindowSystem& system, std::vector<uint32_t>& seen, std::u16string className,
                        std::u16string title) {
    return system.CreateWindow(std::move(className), std::move(title), 0,
                               [&seen](WindowHandle, uint32_t id, uintptr_t, intptr_t) {
                                 seen.push_back(id);
                                 return intptr_t{7};
                               });
  }

  // Dispatches in each system until `done` holds (datagrams arrive on other threads).
  template <class Done>
  bool Pump(std::initializer_list<WindowSystem*> systems, Done done) {
    for (int i = 0; i < 500; ++i) {
      for (WindowSystem* system : systems) system->RunPending();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  test::TempDir dir;
  ManualClock clock;
};

TEST_F(Procedures, AWindowOfThisProcessTakesTheNewProcedureAndGetsItsOwnBack) {
  WindowSystem windows(clock, Options());
  std::vector<uint32_t> own;
  std::vector<uint32_t> caught;
  WindowHandle window = Recorder(windows, own, u"Plug-in", u"Window");
  long error = -1;
  WindowProcedure previous;
  previous = windows.SetWindowProcedure(
      window,
      [&](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        if (id != kButton) return previous(w, id, wParam, lParam);
        caught.push_back(id);
        return 0;
      },
      error);
  ASSERT_TRUE(previous);
  EXPECT_EQ(error, ERROR_SUCCESS);
  windows.PostMessage(window, kButton, 0, 0);
  EXPECT_EQ(windows.SendMessage(window, WM_USER, 0, 0), 7);  // passed on to the old procedure
  windows.RunPending();
  EXPECT_EQ(caught, std::vector<uint32_t>{kButton});
  EXPECT_EQ(own, std::vector<uint32_t>({WM_CREATE, WM_USER}));

  WindowProcedure mine = windows.SetWindowProcedure(window, previous, error);
  EXPECT_TRUE(mine);
  windows.SendMessage(window, kButton, 0, 0);
  EXPECT_EQ(own.back(), kButton);
  EXPECT_EQ(caught.size(), 1u);
}

TEST_F(Procedures, NoWindowNoReplacement) {
  WindowSystem windows(clock, Options());
  long error = 0;
  EXPECT_FALSE(windows.SetWindowProcedure(0, [](auto...) -> intptr_t { return 0; }, error));
  EXPECT_EQ(error, ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(windows.SetWindowProcedure(windows.FindWindow(u"Nobody", u"Here"),
                                          [](auto...) -> intptr_t { return 0; }, error));
  EXPECT_EQ(error, ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Procedures, AWindowOfAnotherProcessIsAnsweredHereUntilItIsGivenBack) {
  WindowSystem owner(clock, Options());
  WindowSystem taker(clock, Options());
  WindowSystem sender(clock, Options());
  std::vector<uint32_t> ownerSeen;
  Recorder(owner, ownerSeen, u"Plug-in", u"Window");
  ownerSeen.clear();

  WindowHandle remote = taker.FindWindow(u"Plug-in", u"Window");
  ASSERT_NE(remote, 0u);
  std::vector<uint32_t> caught;
  WindowProcedure previous;
  long error = -1;
  previous = taker.SetWindowProcedure(
      remote,
      [&](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        caught.push_back(id);
        return id == kButton ? 0 : previous(w, id, wParam, lParam);
      },
      error);
  ASSERT_TRUE(previous) << error;

  // Found by name, as the other stack finds it, the window now answers in the taking process.
  WindowHandle byName = sender.FindWindow(u"Plug-in", u"Window");
  ASSERT_TRUE(sender.PostMessage(byName, kButton, 0, 0));
  ASSERT_TRUE(sender.PostMessage(byName, WM_USER, 0, 0));
  ASSERT_TRUE(Pump({&owner, &taker}, [&] { return caught.size() == 2 && !ownerSeen.empty(); }));
  EXPECT_EQ(caught, std::vector<uint32_t>({kButton, WM_USER}));
  EXPECT_EQ(ownerSeen, std::vector<uint32_t>{WM_USER});  // what it did not take went on to the owner
  EXPECT_TRUE(sender.FindWindow(std::nullopt, u"Window") != 0);

  ASSERT_TRUE(taker.SetWindowProcedure(remote, previous, error));
  caught.clear();
  ownerSeen.clear();
  ASSERT_TRUE(sender.PostMessage(sender.FindWindow(u"Plug-in", u"Window"), kButton, 0, 0));
  ASSERT_TRUE(Pump({&owner, &taker}, [&] { return !ownerSeen.empty(); }));
  EXPECT_EQ(ownerSeen, std::vector<uint32_t>{kButton});
  EXPECT_TRUE(caught.empty());
}

TEST_F(Procedures, AWindowStillTakenOverGoesBackWhenTheTakerEnds) {
  WindowSystem owner(clock, Options());
  WindowSystem sender(clock, Options());
  std::vector<uint32_t> ownerSeen;
  Recorder(owner, ownerSeen, u"Plug-in", u"Window");
  ownerSeen.clear();
  {
    WindowSystem taker(clock, Options());
    long error = 0;
    ASSERT_TRUE(taker.SetWindowProcedure(taker.FindWindow(u"Plug-in", u"Window"),
                                         [](auto...) -> intptr_t { return 0; }, error));
  }
  ASSERT_TRUE(sender.PostMessage(sender.FindWindow(u"Plug-in", u"Window"), kButton, 0, 0));
  ASSERT_TRUE(Pump({&owner}, [&] { return !ownerSeen.empty(); }));
  EXPECT_EQ(ownerSeen, std::vector<uint32_t>{kButton});
}

}  // namespace
}  // namespace mivo::platform
