#include "app/StateDump.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace mivo {
namespace {

// The `current` key of the dump line for a queue whose current song has this path.
std::string CurrentOf(std::u16string path) {
  test::SimulatedDevice device;
  AppState app(*device);
  app.playback.queue.entries.push_back(QueueEntry{std::move(path)});
  app.playback.currentSongPresent = true;
  const std::string line = StateDumpLine(app);
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  const size_t at = line.find(" current=");
  return at == std::string::npos ? "?" : line.substr(at + 9);
}

TEST(StateDump, CurrentStaysOneLineAndReadsBackExactly) {
  const struct {
    std::u16string path;
    std::string shown;
  } cases[] = {
      {u"\\Storage Card\\Music\\A b.mp3", "\\Storage Card\\Music\\A b.mp3"},
      {u"\\M\\one\ntwo.mp3", "\\M\\one%0Atwo.mp3"},
      {u"\\M\\tab\tcr\r.mp3", "\\M\\tab%09cr%0D.mp3"},
      {u"\\M\\100% Hits.mp3", "\\M\\100%25 Hits.mp3"},  // so that "%0A" in a name is not a line break
      {u"\\M\\del\x7F nel\x85.mp3", "\\M\\del%7F nel%C2%85.mp3"},
      {u"\\M\\Caf\u00E9 \U0001F3B5.mp3", "\\M\\Caf\xC3\xA9 \xF0\x9F\x8E\xB5.mp3"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrentOf(c.path), c.shown);
}

}  // namespace
}  // namespace mivo
