/*
 * Carries out the shell's requests on the host through SDL, xdg-open and /bin/sh, or only records
 * them for tests. HostShell's message box falls back to standard error when no window is shown or
 * SDL cannot show it, and its wait cursor is created on first use and freed once the arrow is
 * back.
 */
#include "platform/Shell.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdio>

#include "platform/Text.h"

extern char** environ;

namespace mivo::platform {

HostShell::HostShell() = default;

// Puts the arrow back and frees the wait cursor if one is still shown.
HostShell::~HostShell() { ShowWaitCursor(false); }

void HostShell::ShowWaitCursor(bool waiting) {
  // The cursors belong to SDL's video, which frees them itself when it ends with the window.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    waitCursor_ = nullptr;
    return;
  }
  if (waiting) {
    // Created once and reused while waiting; if SDL cannot make it, the cursor stays as it is.
    if (waitCursor_ == nullptr) waitCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (waitCursor_ != nullptr) SDL_SetCursor(waitCursor_);
    return;
  }
  if (waitCursor_ == nullptr) return;
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_FreeCursor(waitCursor_);
  waitCursor_ = nullptr;
}

int HostShell::MessageBox(std::u16string_view caption, std::u16string_view text) {
  std::string caption8 = text::ToUtf8(caption);
  std::string text8 = text::ToUtf8(text);
  // A failed SDL box falls through to standard error, and still answers OK.
  if (windowShown_ &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption8.c_str(), text8.c_str(), nullptr) == 0) {
    return IDOK;
  }
  std::fprintf(stderr, "[%s] %s\n", caption8.c_str(), text8.c_str());
  return IDOK;
}

bool HostShell::OpenUrl(std::u16string_view url) {
  std::string url8 = text::ToUtf8(url);
  char program[] = "xdg-open";
  char* argv[] = {program, url8.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks xdg-open up on PATH; a failure to start gives false.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the page to the browser and returns; reap it so that no zombie is left.
  int status = 0;
  // A nonzero exit or a signal also gives false.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int HostShell::RunCommand(const std::string& commandLine) {
  char shell[] = "/bin/sh";
  char option[] = "-c";
  // Copied because argv needs writable char pointers.
  std::string command = commandLine;
  char* argv[] = {shell, option, command.data(), nullptr};
  // The player blocks the termination signals in its threads; the command gets them as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t usual;
  sigemptyset(&usual);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&usual, signal);
  // An empty mask unblocks every signal in the child, and the four listed ones return to their
  // default actions.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, shell, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return -1;
  int status = 0;
  // A command killed by a signal gives -1, like one that failed to start.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int RecordingShell::MessageBox(std::u16string_view caption, std::u16string_view text) {
  boxes.push_back({std::u16string(caption), std::u16string(text)});
  return IDOK;
}

bool RecordingShell::OpenUrl(std::u16string_view url) {
  openedUrls.emplace_back(url);
  return true;
}

}  // namespace mivo::platform
