// Named endpoints: how one process reaches a window of another by class name and title. Each
// published window is a Unix datagram socket in a private folder; its file name spells out the class
// and the title, so a finder needs nothing but the folder. A datagram carries one message or one
// bring-to-front request. The window system is the only user; the naming and the datagram layout are
// public so that tests and tools can speak the same language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Threads.h"

namespace mivo::platform {

enum class DatagramKind : uint32_t { PostMessage = 1, BringToFront = 2 };

// Four little-endian fields: kind (u32), message id (u32), wParam (u64), lParam (i64).
struct EndpointDatagram {
  DatagramKind kind = DatagramKind::PostMessage;
  uint32_t id = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;

  friend bool operator==(const EndpointDatagram&, const EndpointDatagram&) = default;
};

inline constexpr size_t kEndpointDatagramSize = 24;

std::array<uint8_t, kEndpointDatagramSize> EncodeDatagram(const EndpointDatagram& datagram);
// Empty for a datagram of the wrong size or an unknown kind.
std::optional<EndpointDatagram> DecodeDatagram(std::span<const uint8_t> bytes);

struct EndpointName {
  std::u16string className;
  std::u16string title;

  friend bool operator==(const EndpointName&, const EndpointName&) = default;
};

// "class#title", where every character outside printable ASCII and every '/', '%' and '#' is written
// as %XXXX (the UTF-16 code unit in hex). The result is a single safe path component, never "." or "..".
std::string EndpointFileName(const EndpointName& name);
// Empty when the file name was not made by EndpointFileName.
std::optional<EndpointName> ParseEndpointFileName(std::string_view fileName);

// $XDG_RUNTIME_DIR/mivo, or /tmp/mivo-UID when that variable is unset or empty.
std::filesystem::path DefaultEndpointFolder();

enum class SendResult { Sent, Absent, Refused, Failed };

// Sends one datagram to the socket at `socketPath` without blocking; a stale socket file is removed.
// For a socket moved aside in a checked folder (EndpointFolder::MoveAside).
SendResult SendDatagram(const std::string& socketPath, const EndpointDatagram& datagram);

// An open file descriptor, closed on destruction.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The folder that holds the endpoints. Every use checks it first: only a real folder (not a link)
// owned by this user with mode 0700 is used, and in it only sockets of this user (never links), so
// that another local user who made the folder first (in /tmp anyone can) can neither receive our
// messages nor pose as one of our windows. A refused folder is named in `problem` with the reason;
// a missing one just holds no endpoints.
class EndpointFolder {
 public:
  explicit EndpointFolder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  // Creates the folder (mode 0700) when missing, and closes a folder of this user that others may
  // enter. Fails when the folder is refused.
  bool Prepare(std::string& problem) const;
  // The endpoints published there now (dead ones included).
  std::vector<EndpointName> List(std::string& problem) const;
  // Whether a live process listens on the endpoint. A socket file left by a dead process is removed.
  bool IsAlive(const EndpointName& name, std::string& problem) const;
  // Never blocks: a receiver whose queue is full makes it fail. Absent (and the stale file removed)
  // when no process listens there any more.
  SendResult Send(const EndpointName& name, const EndpointDatagram& datagram, std::string& problem) const;

  // Taking another process's window over: its socket is moved to a file of its own in this folder
  // (its owner keeps receiving there, but nobody finds it by name), so that the taker can publish
  // its own endpoint under the name. Returns the full path of the moved socket, empty (with `error`
  // an errno value) when there is no such endpoint of ours or it cannot be moved. The moved file's
  // name is never one that List() reports.
  std::string MoveAside(const EndpointName& name, int& error) const;
  // Gives a moved socket its name back; false when the owner has gone or the name is taken again.
  bool MoveBack(const std::string& movedPath, const EndpointName& name) const;

 private:
  friend class NamedEndpoint;
  // The folder, opened without following a link, once it passed the checks; closed otherwise.
  FileDescriptor OpenChecked(std::string& problem) const;
  bool IsAliveIn(const FileDescriptor& folder, const std::string& fileName) const;

  std::filesystem::path path_;
};

// One published window: the bound socket and the thread that receives from it. Destroying it stops
// the thread and removes the socket file.
class NamedEndpoint {
 public:
  using Receiver = std::function<void(const EndpointDatagram& datagram)>;

  // The receiver runs on the endpoint's own thread. Empty, with the reason in `problem`, when the
  // folder is unusable, the name cannot be a socket path, or a live process already has the name.
  static std::unique_ptr<NamedEndpoint> Open(const EndpointFolder& folder, const EndpointName& name,
                                             Receiver receiver, std::string& problem);
  ~NamedEndpoint();
  NamedEndpoint(const NamedEndpoint&) = delete;
  NamedEndpoint& operator=(const NamedEndpoint&) = delete;

 private:
  struct OpenToken {};

 public:
  NamedEndpoint(OpenToken, FileDescriptor folder, std::string fileName, FileDescriptor socket, FileDescriptor stop,
                Receiver receiver);

 private:
  void ReceiveUntilStopped();
  void DrainSocket();

  FileDescriptor folder_;
  std::string fileName_;
  // The socket file as bound: a process that took the name over meanwhile has its own file there,
  // which must not be removed on the way out.
  uint64_t fileDevice_ = 0;
  uint64_t fileInode_ = 0;
  FileDescriptor socket_;
  FileDescriptor stop_;
  Receiver receiver_;
  Thread thread_;
};

}  // namespace mivo::platform
