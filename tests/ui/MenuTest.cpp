// The button menu: where its entries stand, how it fits a low screen, and which release chooses an
// entry; and that the committed skin has every entry's picture.
#include "ui/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/SurfaceCopy.h"
#include "pixels/SurfaceFixtures.h"
#include "platform/Text.h"
#include "platform/TextRenderer.h"
#include "support/TempDir.h"
#include "ui/Panels.h"

namespace mivo {
namespace {

class MenuTest : public testing::Test {
 protected:
  // The button picture is 400 × 80, the entry width and item height the tests then expect.
  MenuTest() { CreateFilled(display, button, 400, 80, 0x21, true, 32); }

  bool Build(int width, int bottom, int count) {
    // The back buffer is 80 pixels taller than the menu's bottom.
    display.SetUpBackBuffer(width, bottom + 80, kRgb565);
    look.screenWidth = width;
    look.bottom = bottom;
    look.topLimit = 32;
    look.itemHeight = 80;
    look.itemGap = 8;
    look.font = Font{32, 700};
    look.button = &button;
    // Every entry is a copy of the same entry, so only the count changes the layout.
    entries.assign(static_cast<size_t>(count), MenuEntry{u"Refresh Library", u"mrefresh.png"});
    return menu.Build(drawing, pictures, folder, look, entries);
  }

  test::TempDir temp;
  // A diagnostics sink that drops every message.
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::DeviceFileSystem files{temp / "fs", quiet};
  Display display;
  platform::PictureDecoder decoder;
  PictureContext pictures{display, files, decoder};
  // The skin pictures are read from the source tree's gfx folder.
  SkinFolder folder{files, u"\\Program Files\\Mivo", std::filesystem::path(MIVO_SOURCE_DIR) / "gfx"};
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  Surface button;
  MenuLook look;
  std::vector<MenuEntry> entries;
  Menu menu;
};

TEST_F(MenuTest, TheColumnRisesFromTheBarWithItsGaps) {
  ASSERT_TRUE(Build(480, 720, 5));
  // Five entries of 80 plus a gap of 8 each, with two more gaps, take 456 pixels, so the top is
  // 720 - 456 = 264.
  EXPECT_EQ(menu.top(), 720 - (5 * (80 + 8) + 2 * 8));
  for (int i = 0; i < 5; ++i) {
    const ScreenRect rect = menu.EntryRect(i);
    EXPECT_EQ(rect.width(), 400);
    // (480 - 400) / 2 = 40.
    EXPECT_EQ(rect.left, 40) << "centred";
    EXPECT_GE(rect.top, menu.top());
    EXPECT_LE(rect.bottom, 720);
    if (i > 0) {
      EXPECT_EQ(rect.top - menu.EntryRect(i - 1).bottom, 8);
    }
  }
}

TEST_F(MenuTest, OnALowScreenTheButtonsShrinkBelowTheTopBar) {
  // The five entries would need 456 pixels, but only 200 - 32 = 168 lie between the top limit and
  // the bottom, so the buttons must shrink.
  ASSERT_TRUE(Build(320, 200, 5));
  EXPECT_GE(menu.top(), 32) << "the band stays below the top bar";
  EXPECT_LT(menu.EntryRect(0).height(), 80);
  EXPECT_LE(menu.EntryRect(4).bottom, 200);
}

TEST_F(MenuTest, OnlyAReleaseOnThePressedEntryChoosesIt) {
  ASSERT_TRUE(Build(480, 720, 5));
  auto middle = [this](int i) {
    const ScreenRect r = menu.EntryRect(i);
    return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  const auto [x2, y2] = middle(2);
  const auto [x3, y3] = middle(3);
  // Press reports whether the point is on the menu. Choose then gives the entry's index, or -1
  // when the release is not on the pressed entry.
  EXPECT_TRUE(menu.Press(x2, y2));
  EXPECT_EQ(menu.Choose(x2, y2), 2);
  EXPECT_TRUE(menu.Press(x2, y2));
  EXPECT_EQ(menu.Choose(x3, y3), -1) << "lifted on another entry";
  EXPECT_TRUE(menu.Press(x2, y2));
  EXPECT_EQ(menu.Choose(x2, 100), -1) << "lifted above the menu";
  // x 5 lies left of the buttons, which start at 40, but inside the band, so the press is taken
  // yet picks no entry.
  EXPECT_TRUE(menu.Press(5, y2)) << "on the band, beside the buttons";
  EXPECT_EQ(menu.Choose(x2, y2), -1);
  // y 100 is above the menu's top at 264.
  EXPECT_FALSE(menu.Press(x2, 100)) << "above the menu";
}

TEST_F(MenuTest, TheCommittedSkinHasEveryEntrysPicture) {
  for (MenuKind kind : {MenuKind::Library, MenuKind::FolderBrowser, MenuKind::ClearOnTheGo}) {
    ASSERT_FALSE(MenuItemsOf(kind).empty());
    for (const MenuItem& item : MenuItemsOf(kind)) {
      Surface picture;
      // Each picture is loaded at its natural size from the skin folder, so a missing file fails
      // the expectation with its name.
      EXPECT_TRUE(folder.Load(pictures, picture, item.picture, kFitNatural, 0, 0))
          << platform::text::ToUtf8(item.picture);
    }
  }
}

}  // namespace
}  // namespace mivo
