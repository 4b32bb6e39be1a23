// The screens after the display turned: the layout, the bars and a shown menu follow the display's
// new size at the next redraw (or the next touch).
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "ui/ScreenOutput.h"

namespace mivo {
namespace {

using Relayout = test::MainWindowFixture;

TEST_F(Relayout, AfterTheDisplayTurnedTheBarsAndTheMenuFollowItsNewSize) {
  PresentationState& p = app.presentation;
  ASSERT_TRUE(p.screenOutput);
  const int width = p.display.logicalWidth(), height = p.display.logicalHeight();
  ASSERT_LT(width, height);
  hooks.OpenMenu(MenuKind::Library);
  ASSERT_EQ(p.screens.panel, kPanelMenu);
  const int barHeight = height - p.screens.bottomBar.top();

  ASSERT_TRUE(p.screenOutput->SetRotation(kRotation90));
  ASSERT_EQ(p.display.logicalWidth(), height);
  hooks.RedrawScreen();
  EXPECT_EQ(p.layout.screenWidth, height);
  EXPECT_EQ(p.layout.screenHeight, width);
  EXPECT_EQ(p.screens.bottomBar.top(), width - barHeight) << "the tab bar at the new bottom";
  EXPECT_EQ(p.screens.header.width(), height);
  ASSERT_EQ(p.screens.panel, kPanelMenu) << "the menu stays open";
  EXPECT_GE(p.screens.menu.top(), p.layout.topBarHeight);
  const ScreenRect entry = p.screens.menu.EntryRect(0);
  EXPECT_EQ(entry.left + entry.right, height) << "centred across the new width";
  EXPECT_LE(p.screens.menu.EntryRect(p.screens.menu.count() - 1).bottom, p.screens.bottomBar.top());
}

}  // namespace
}  // namespace mivo
