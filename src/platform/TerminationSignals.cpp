/*
 * Routes the three termination signals to a watcher thread. The constructor blocks them and opens
 * a signalfd for them plus an eventfd for stopping; the thread polls both and calls the handler
 * once for each signal it reads. The destructor writes the eventfd, joins the thread, closes both
 * descriptors and unblocks the signals.
 */
#include "platform/TerminationSignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace mivo::platform {

namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  sigset_t set = TerminationSet();
  // The signals are blocked before the signalfd exists, so they wait to be read from it instead of
  // taking their default action and ending the process.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (signalFd_ >= 0 && stopFd_ >= 0) watcher_ = std::thread([this] { Watch(); });
}

TerminationSignals::~TerminationSignals() {
  if (watcher_.joinable()) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(stopFd_, &one, sizeof one);
    watcher_.join();
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
  sigset_t set = TerminationSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void TerminationSignals::Watch() {
  pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    signalfd_siginfo info{};
    if (fds[0].revents && read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
      onSignal_(static_cast<int>(info.ssi_signo));
  }
}

}  // namespace mivo::platform
