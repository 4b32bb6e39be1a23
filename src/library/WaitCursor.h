// The wait cursor for as long as a blocking library operation runs, the arrow again at its end.
#pragma once

#include "library/LibraryHost.h"

namespace mivo {

class WaitCursor {
 public:
  explicit WaitCursor(LibraryHost& host) : host_(host) { host_.ShowWaitCursor(true); }
  ~WaitCursor() { host_.ShowWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  LibraryHost& host_;
};

}  // namespace mivo
