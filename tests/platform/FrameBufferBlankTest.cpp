// The frame buffer's panel switched through the kernel's blanking call: the levels asked for, a
// refusing driver (logged once) and a file that is no frame buffer at all.
#include "platform/FrameBufferBlank.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fb.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "support/LogCapture.h"

namespace mivo::platform {
namespace {

struct Asked {
  int fd;
  int level;
  friend bool operator==(const Asked&, const Asked&) = default;
};

class PanelSwitch : public testing::Test {
 protected:
  // A stand-in for the kernel that notes what it was asked and refuses (EINVAL) when `refuse` is set.
  BlankCall Fake() {
    return [this](int fd, int level) {
      asked.push_back({fd, level});
      if (!refuse) return 0;
      errno = EINVAL;
      return -1;
    };
  }
  size_t Refusals() const {
    size_t count = 0;
    for (const std::string& line : log.Messages()) count += line.starts_with("FBIOBLANK") ? 1 : 0;
    return count;
  }

  ManualClock clock;
  test::LogCapture log{clock};
  std::vector<Asked> asked;
  bool refuse = false;
};

TEST_F(PanelSwitch, OffPowersThePanelDownAndOnLightsIt) {
  FrameBufferBlank blank(7, Fake());
  EXPECT_TRUE(blank.Switch(false));
  EXPECT_TRUE(blank.Switch(true));
  EXPECT_EQ(asked, (std::vector<Asked>{{7, FB_BLANK_POWERDOWN}, {7, FB_BLANK_UNBLANK}}));
  EXPECT_EQ(Refusals(), 0u);
}

TEST_F(PanelSwitch, ARefusingDriverIsLoggedOnceAndAskedEachTime) {
  refuse = true;
  FrameBufferBlank blank(7, Fake());
  for (bool on : {false, true, false, true}) EXPECT_FALSE(blank.Switch(on));
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"FBIOBLANK 4: Invalid argument"});
}

TEST_F(PanelSwitch, AFileThatIsNoFrameBufferRefusesWithoutHarm) {
  test::TempDir dir;
  const std::filesystem::path path = dir.path() / "fb0";
  test::WriteFile(path, "not a frame buffer");
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  FrameBufferBlank blank(fd);
  EXPECT_FALSE(blank.Switch(false));
  EXPECT_FALSE(blank.Switch(true));
  EXPECT_EQ(Refusals(), 1u);
  EXPECT_EQ(test::ReadFile(path), "not a frame buffer");
  ::close(fd);
  FrameBufferBlank closed(-1);
  EXPECT_FALSE(closed.Switch(false));
}

}  // namespace
}  // namespace mivo::platform
