// The desktop window standing in for the phone: input translation, the event source's waking and
// delivery, and the window's scale. SDL runs without video here (its event queue only), so the tests
// need no display.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/SdlEventSource.h"
#include "platform/SdlInput.h"
#include "platform/SdlWindowOutput.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

// Each helper starts from a zeroed SDL_Event, so any field it does not set reads as zero.
SDL_Event MouseButton(uint32_t type, uint8_t button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(uint32_t buttons, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = buttons;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Key(uint32_t type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  return event;
}

SDL_Event Wheel(int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  event.wheel.direction = direction;
  return event;
}

// Each translation on its own, with the pointer where nothing put it yet.
InputEvent Translate(const SDL_Event& event) {
  PointerPosition pointer;
  return TranslateSdlEvent(event, pointer);
}

// Only the subtype is set; callers fill in a resize's sizes themselves.
SDL_Event Window(uint8_t what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// A left press, a drag with the left button held, and the release become the matching messages,
// with the point packed by MakePointParam. The release carries no button flag because nothing is
// held any more.
TEST(SdlInputTest, MouseIsTheFingerOnTheTouchScreen) {
  struct Case {
    SDL_Event event;
    InputEvent::Kind kind;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  const Case cases[] = {
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 700), InputEvent::Kind::kMessage, WM_LBUTTONDOWN,
       MK_LBUTTON, MakePointParam(10, 700)},
      {MouseMotion(SDL_BUTTON_LMASK, 12, 690), InputEvent::Kind::kMessage, WM_MOUSEMOVE, MK_LBUTTON,
       MakePointParam(12, 690)},
      {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 479, 799), InputEvent::Kind::kMessage, WM_LBUTTONUP, 0,
       MakePointParam(479, 799)},
      // No finger on the glass: hovering and other buttons mean nothing.
      {MouseMotion(0, 5, 5), InputEvent::Kind::kNone, 0, 0, 0},
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), InputEvent::Kind::kNone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const InputEvent got = Translate(c.event);
    EXPECT_EQ(got.kind, c.kind) << c.event.type;
    EXPECT_EQ(got.message, c.message) << c.event.type;
    EXPECT_EQ(got.wParam, c.wParam) << c.event.type;
    EXPECT_EQ(got.lParam, c.lParam) << c.event.type;
  }
}

// Each mapped key gives the same virtual key on both press and release, and Return and Space share
// one code. Keys with no entry, such as A or F5, translate to nothing.
TEST(SdlInputTest, DesktopKeysBecomeThePhonesKeys) {
  const std::pair<SDL_Keycode, uint32_t> keys[] = {
      {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26}, {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28}, {SDLK_RETURN, 0x0D},
      {SDLK_F1, 0x70},   {SDLK_F2, 0x71}, {SDLK_F3, 0x72},    {SDLK_F4, 0x73},   {SDLK_F6, 0x75},
      {SDLK_F7, 0x76},   {SDLK_F8, 0xC3}, {SDLK_HOME, 0x5B},
      // A desktop's habits: Space is the Action key (play and pause), Escape goes back.
      {SDLK_SPACE, 0x0D}, {SDLK_ESCAPE, 0x1B},
  };
  for (const auto& [key, virtualKey] : keys) {
    const InputEvent down = Translate(Key(SDL_KEYDOWN, key));
    const InputEvent up = Translate(Key(SDL_KEYUP, key));
    EXPECT_EQ(down.message, WM_KEYDOWN) << key;
    EXPECT_EQ(down.wParam, virtualKey) << key;
    EXPECT_EQ(up.message, WM_KEYUP) << key;
    EXPECT_EQ(up.wParam, virtualKey) << key;
  }
  EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDLK_a)).kind, InputEvent::Kind::kNone);
  EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDLK_F5)).kind, InputEvent::Kind::kNone);
}

// The pointer state outlives each call. A hover sets it without producing a message, every wheel
// turn is reported at that point, and a button release moves it too, as the last check shows. One
// notch is kWheelDelta, two notches towards the user give -2 × kWheelDelta, and a flipped wheel
// turns the sign.
TEST(SdlInputTest, TheWheelScrollsWhereThePointerIs) {
  PointerPosition pointer;
  // Hovering moves the pointer without touching anything; the wheel then turns there.
  EXPECT_EQ(TranslateSdlEvent(MouseMotion(0, 40, 300), pointer).kind, InputEvent::Kind::kNone);
  struct Case {
    SDL_Event event;
    int delta;
  };
  const Case cases[] = {
      {Wheel(1), kWheelDelta},                             // away from the user: towards the top
      {Wheel(-2), -2 * kWheelDelta},                       // two notches towards the user
      {Wheel(1, SDL_MOUSEWHEEL_FLIPPED), -kWheelDelta},    // "natural" scrolling turns the sign
  };
  for (const Case& c : cases) {
    const InputEvent got = TranslateSdlEvent(c.event, pointer);
    EXPECT_EQ(got.message, WM_MOUSEWHEEL);
    EXPECT_EQ(WheelParamDelta(got.wParam), c.delta);
    EXPECT_EQ(got.lParam, MakePointParam(40, 300));
  }
  EXPECT_EQ(TranslateSdlEvent(Wheel(0), pointer).kind, InputEvent::Kind::kNone);  // a sideways turn
  TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 9), pointer);
  EXPECT_EQ(TranslateSdlEvent(Wheel(1), pointer).lParam, MakePointParam(7, 9));
}

// The window is the phone: made wider than tall it is a phone turned sideways; F9 turns it too.
TEST(SdlInputTest, ResizingOrTheTurnKeyAskForTheDisplayToTurn) {
  auto resized = [](int w, int h) {
    SDL_Event event = Window(SDL_WINDOWEVENT_RESIZED);
    event.window.data1 = w;
    event.window.data2 = h;
    return Translate(event);
  };
  // 1600 × 960 is wider than tall and asks for the sideways display; 960 × 1600 asks for upright.
  EXPECT_EQ(resized(1600, 960).message, kMessageTurnDisplay);
  EXPECT_EQ(resized(1600, 960).wParam, kTurnDisplaySideways);
  EXPECT_EQ(resized(960, 1600).wParam, kTurnDisplayUpright);
  // F9 acts on press only; its release translates to nothing.
  const InputEvent turn = Translate(Key(SDL_KEYDOWN, SDLK_F9));
  EXPECT_EQ(turn.message, kMessageTurnDisplay);
  EXPECT_EQ(turn.wParam, kTurnDisplayToggle);
  EXPECT_EQ(Translate(Key(SDL_KEYUP, SDLK_F9)).kind, InputEvent::Kind::kNone);
}

// Close becomes WM_CLOSE, focus changes and exposure get kinds of their own, and a move is
// ignored.
TEST(SdlInputTest, WindowEventsBecomeCloseAndFocus) {
  const InputEvent close = Translate(Window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(close.kind, InputEvent::Kind::kMessage);
  EXPECT_EQ(close.message, WM_CLOSE);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED)).kind, InputEvent::Kind::kFocusGained);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST)).kind, InputEvent::Kind::kFocusLost);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_EXPOSED)).kind, InputEvent::Kind::kExposed);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_MOVED)).kind, InputEvent::Kind::kNone);
}

// 800 × 0.819 ≈ 655, which is 90 % of the 728 usable pixels. The small screen stays at 2.0 because
// 3 × 320 = 960 would pass 936, which is 90 % of 1040, while 3840 × 2100 leaves room for the cap
// of 3. With no usable area the scale stays 1.
TEST(SdlWindowScaleTest, PhoneScreenIsShownAtAComfortableSize) {
  struct Case {
    int screenW, screenH, usableW, usableH;
    double scale;
  };
  const Case cases[] = {
      {480, 800, 1920, 1040, 1.0},   // fits as it is
      {240, 320, 1920, 1040, 2.0},   // a small screen is doubled
      {240, 320, 3840, 2100, 3.0},   // but never more than three times
      {480, 800, 1366, 728, 0.819},  // a low monitor shrinks it to 90 % of its height
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WindowScale(c.screenW, c.screenH, c.usableW, c.usableH), c.scale, 0.001) << c.usableH;
  }
  EXPECT_EQ(WindowScale(480, 800, 0, 0), 1.0);
}

// Builds a window system on a ManualClock with its folder in a temporary directory, makes one
// window whose procedure returns 0, and attaches the SDL event source to it. Create leaves the
// reason in error when it returns null.
class SdlEventSourceTest : public testing::Test {
 protected:
  SdlEventSourceTest() : windows(clock, WindowSystemOptions{dir / "mivo", nullptr}) {
    window = windows.CreateWindow(u"Mivo", u"Mivo", 0, [](WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; });
    std::string error;
    source = SdlEventSource::Create(windows, window, error);
    EXPECT_NE(source, nullptr) << error;
  }

  // Drains, in order, every message the source has queued in the window system.
  std::vector<Message> Delivered() {
    std::vector<Message> messages;
    Message message;
    while (windows.PeekMessage(message)) messages.push_back(message);
    return messages;
  }

  test::TempDir dir;
  ManualClock clock;
  WindowSystem windows;
  WindowHandle window = 0;
  std::unique_ptr<SdlEventSource> source;
};

// The wake is pending before the wait starts, so a wait with no timeout must still return at once.
TEST_F(SdlEventSourceTest, AWakeBeforeTheWaitEndsTheWaitAtOnce) {
  ASSERT_NE(source, nullptr);
  source->Wake();
  const auto start = std::chrono::steady_clock::now();
  source->WaitForEvents(std::nullopt);  // would block for ever without the pending wake
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The 20 ms delay lets the wait usually begin before the wake arrives; the test passes simply by
// the wait returning.
TEST_F(SdlEventSourceTest, AWakeFromAnotherThreadEndsAWaitInProgress) {
  ASSERT_NE(source, nullptr);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    source->Wake();
  });
  source->WaitForEvents(std::nullopt);
  waker.join();
}

// SDL_PushEvent returns 1 when the event is queued. A zero timeout handles what is queued without
// blocking, and the three events reach the window in push order.
TEST_F(SdlEventSourceTest, QueuedInputArrivesAsMessagesToTheWindow) {
  ASSERT_NE(source, nullptr);
  SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
  SDL_Event key = Key(SDL_KEYDOWN, SDLK_F6);
  SDL_Event close = Window(SDL_WINDOWEVENT_CLOSE);
  for (SDL_Event* event : {&press, &key, &close}) ASSERT_EQ(SDL_PushEvent(event), 1);
  source->WaitForEvents(0);
  const std::vector<Message> messages = Delivered();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].window, window);
  EXPECT_EQ(messages[0].id, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[0].lParam, MakePointParam(100, 200));
  EXPECT_EQ(messages[1].id, WM_KEYDOWN);
  EXPECT_EQ(messages[1].wParam, 0x75u);
  EXPECT_EQ(messages[2].id, WM_CLOSE);
}

// Focus gained makes the source's window the focus of the window system; focus lost leaves no
// window focused.
TEST_F(SdlEventSourceTest, WindowFocusIsTheWindowSystemsFocus) {
  ASSERT_NE(source, nullptr);
  SDL_Event gained = Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(SDL_PushEvent(&gained), 1);
  source->WaitForEvents(0);
  EXPECT_EQ(windows.GetFocus(), window);
  SDL_Event lost = Window(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&lost), 1);
  source->WaitForEvents(0);
  EXPECT_EQ(windows.GetFocus(), 0u);
}

}  // namespace
}  // namespace mivo::platform
