// The songs being played and where the player stands in them: the queue's entries in play order,
// the current position, the current song's folder (the group album-wise stepping works in) and the
// shuffle history kept on the entries. The library cache files save and restore this data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivo {

struct QueueEntry {
  std::u16string path;
  // Raised each time the entry starts playing; shuffle avoids entries already at the current mark.
  uint8_t playMark = 0;
  // 0 = not stamped; otherwise the identity counter when the entry was left in a shuffle mode, so
  // that previous and next can retrace the order in which songs were heard.
  int32_t playIdentity = 0;
};

// The music files of the current song's folder in library order, and the song's place among them.
struct FolderGroup {
  std::vector<std::u16string> files;
  int32_t index = -1;  // -1: the current path is not among them

  int32_t Count() const { return static_cast<int32_t>(files.size()); }
};

struct PlayQueueState {
  // A vector keeps positions stable for index arithmetic and makes the walks cache friendly.
  std::vector<QueueEntry> entries;
  int32_t currentIndex = 0;  // -1 while Reload searches and when it found nothing
  // Built from a list the user chose: the folder-group rules do not apply to next and previous.
  bool subListMode = false;
  int32_t identityCounter = 1;
  FolderGroup group;

  int32_t Count() const { return static_cast<int32_t>(entries.size()); }
  bool HasCurrent() const { return currentIndex >= 0 && currentIndex < Count(); }
};

}  // namespace mivo
