// The wait cursor for as long as a blocking library operation runs, the arrow again at its end.
#pragma once

#include "library/LibraryHooks.h"

namespace mivo {

class WaitCursor {
 public:
  explicit WaitCursor(const LibraryHooks& hooks) : hooks_(hooks) { Show(true); }
  ~WaitCursor() { Show(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  void Show(bool waiting) const {
    if (hooks_.showWaitCursor) hooks_.showWaitCursor(waiting);
  }

  const LibraryHooks& hooks_;
};

}  // namespace mivo
