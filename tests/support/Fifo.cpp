#include "support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mivo::test {

void MakeFifo(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path.string());
}

bool EndsWithoutTheOtherEnd(const std::vector<std::filesystem::path>& fifos, const std::function<void()>& action) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool released = false;
  std::thread releaser([&] {
    std::unique_lock lock(mutex);
    // Keeps releasing: a reader let go once may open the next FIFO, or the same one again.
    while (!ended.wait_for(lock, std::chrono::seconds(released ? 1 : 20), [&] { return done; })) {
      released = true;
      for (const auto& fifo : fifos) {
        // Read and write at once: never waits itself, and lets both kinds of waiting open go on.
        int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    }
  });
  action();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_all();
  releaser.join();
  return !released;
}

}  // namespace mivo::test
