// What the main thread hands the list worker: the album folders of the list being shown (the album
// list, or one artist's albums), and the worker's busy flag, which keeps the main thread from waking
// it again while it works.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace mivo {

class ListDrawRequest {
 public:
  // Main thread: the rows of the list now shown, in row order (an empty path for a row without a
  // folder).
  void SetRows(std::vector<std::u16string> folders);
  // Worker: a copy of the rows, taken once per wake.
  std::vector<std::u16string> Rows() const;

  std::atomic<bool> busy{false};
  // Rows the worker has prepared so far (it only grows): the list shown reads its rows' pictures
  // again when it moved.
  std::atomic<uint32_t> preparedRows{0};

 private:
  mutable std::mutex mutex_;
  std::vector<std::u16string> folders_;
};

}  // namespace mivo
