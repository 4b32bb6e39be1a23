/*
 * Implements named datagram endpoints in a per-user folder. Each endpoint is a Unix datagram
 * socket whose file name encodes a class name and a title. Messages are fixed-size little-endian
 * datagrams. EndpointFolder creates and checks the folder: it must be a real folder, not a link,
 * owned by the effective user and of mode 0700. Every operation opens and checks the folder again
 * and then works through that descriptor with the *at calls, so a swapped path is never followed.
 * NamedEndpoint binds the socket, takes over stale names, and runs a thread that polls the socket
 * and an eventfd. Its destructor signals the eventfd, joins the thread and removes its file only
 * if the file is still the same socket.
 */
#include "platform/NamedEndpoint.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mivo::platform {
namespace {

constexpr char kNameSeparator = '#';
constexpr char kEscape = '%';

// Plain means printable ASCII other than '/', '%' and '#', so an encoded name never holds a path
// separator, the escape character or the class/title separator.
bool IsPlainCharacter(char16_t c) {
  return c >= 0x20 && c <= 0x7E && c != '/' && c != kEscape && c != kNameSeparator;
}

// Every other UTF-16 unit becomes '%' and four upper-case hex digits, high nibble first. For
// example, '/' (0x2F) becomes "%002F" and 'é' becomes "%00E9". Surrogate pairs are escaped one
// unit at a time.
void AppendEscaped(std::string& out, std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char16_t c : text) {
    if (IsPlainCharacter(c)) {
      out += static_cast<char>(c);
      continue;
    }
    out += kEscape;
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is not what AppendEscaped writes, so it is not accepted either
}

// Accepts exactly what AppendEscaped produces, so that names and file names pair up one to one.
std::optional<std::u16string> Unescape(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = static_cast<unsigned char>(text[i]);
    if (c == kEscape) {
      // '%' needs four digits after it, so "%00E" at the end of the text fails.
      if (text.size() - i < 5) return std::nullopt;
      uint32_t unit = 0;
      for (size_t k = 1; k <= 4; ++k) {
        int digit = HexValue(text[i + k]);
        if (digit < 0) return std::nullopt;
        unit = (unit << 4) | static_cast<uint32_t>(digit);
      }
      c = static_cast<char16_t>(unit);
      // An escaped plain character such as "%0041" is refused, since AppendEscaped would have
      // written 'A' itself; this keeps the mapping one to one.
      if (IsPlainCharacter(c)) return std::nullopt;
      i += 4;
    } else if (!IsPlainCharacter(c)) {
      return std::nullopt;
    }
    out += c;
  }
  return out;
}

void PutLittleEndian(uint8_t* out, uint64_t value, int bytes) {
  // The low byte comes first: 0x01020304 in 4 bytes is 04 03 02 01.
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittleEndian(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  // Reads from the last byte back, undoing PutLittleEndian.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

bool MakeAddress(const std::string& path, sockaddr_un& address, socklen_t& length) {
  // The path and its terminating NUL must fit sun_path; an empty path is refused.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  // The length counts the terminating NUL.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return true;
}

// The address of a socket in the checked folder: its path, or, when that is too long for a socket
// address, the same file reached through the open folder itself.
bool MakeAddressIn(const std::filesystem::path& folderPath, const FileDescriptor& folder, const std::string& fileName,
                   sockaddr_un& address, socklen_t& length) {
  // The /proc/self/fd fallback reaches the same folder while its descriptor stays open, and that
  // path must fit too.
  return MakeAddress((folderPath / fileName).string(), address, length) ||
         MakeAddress("/proc/self/fd/" + std::to_string(folder.get()) + "/" + fileName, address, length);
}

enum class Entry { Missing, OwnSocket, Other };

// What is under the name, the name itself looked at and never a link's target.
Entry EntryIn(const FileDescriptor& folder, const std::string& fileName) {
  struct stat status {};
  // Any failure, not just ENOENT, counts as missing.
  if (::fstatat(folder.get(), fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return Entry::Missing;
  // A socket of another user, or anything that is not a socket, is Other and never used.
  return S_ISSOCK(status.st_mode) && status.st_uid == ::geteuid() ? Entry::OwnSocket : Entry::Other;
}

std::string OctalMode(mode_t mode) {
  char text[8];
  // The file-type bits are masked off, so a folder of mode 040755 prints as "0755".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

int NewDatagramSocket() { return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

}  // namespace

std::array<uint8_t, kEndpointDatagramSize> EncodeDatagram(const EndpointDatagram& datagram) {
  // Bytes 0–3 hold the kind, 4–7 the id, 8–15 wParam and 16–23 lParam in two's complement; any
  // remaining bytes stay zero.
  std::array<uint8_t, kEndpointDatagramSize> bytes{};
  PutLittleEndian(&bytes[0], static_cast<uint32_t>(datagram.kind), 4);
  PutLittleEndian(&bytes[4], datagram.id, 4);
  PutLittleEndian(&bytes[8], datagram.wParam, 8);
  PutLittleEndian(&bytes[16], static_cast<uint64_t>(datagram.lParam), 8);
  return bytes;
}

std::optional<EndpointDatagram> DecodeDatagram(std::span<const uint8_t> bytes) {
  // A datagram of the wrong length, or of a kind other than these two, is dropped.
  if (bytes.size() != kEndpointDatagramSize) return std::nullopt;
  auto kind = static_cast<uint32_t>(GetLittleEndian(&bytes[0], 4));
  if (kind != static_cast<uint32_t>(DatagramKind::PostMessage) &&
      kind != static_cast<uint32_t>(DatagramKind::BringToFront)) {
    return std::nullopt;
  }
  EndpointDatagram datagram;
  datagram.kind = static_cast<DatagramKind>(kind);
  datagram.id = static_cast<uint32_t>(GetLittleEndian(&bytes[4], 4));
  datagram.wParam = GetLittleEndian(&bytes[8], 8);
  // The cast restores the sign: -1 travels as all one bits and comes back as -1.
  datagram.lParam = static_cast<int64_t>(GetLittleEndian(&bytes[16], 8));
  return datagram;
}

// For example, class u"Main" with title u"A/B" gives "Main#A%002FB".
std::string EndpointFileName(const EndpointName& name) {
  std::string fileName;
  AppendEscaped(fileName, name.className);
  fileName += kNameSeparator;
  AppendEscaped(fileName, name.title);
  return fileName;
}

std::optional<EndpointName> ParseEndpointFileName(std::string_view fileName) {
  // Escaped parts never hold a raw '#', so the first one is the separator.
  size_t separator = fileName.find(kNameSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  auto className = Unescape(fileName.substr(0, separator));
  auto title = Unescape(fileName.substr(separator + 1));  // a second separator fails here
  if (!className || !title) return std::nullopt;
  return EndpointName{std::move(*className), std::move(*title)};
}

std::filesystem::path DefaultEndpointFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // If set and not empty, this is XDG_RUNTIME_DIR/mivo; otherwise, for example, /tmp/mivo-1000.
  if (runtime && *runtime) return std::filesystem::path(runtime) / "mivo";
  return std::filesystem::path("/tmp") / ("mivo-" + std::to_string(::getuid()));
}

bool EndpointFolder::Prepare(std::string& problem) const {
  problem.clear();
  // An existing folder passes here; whether it is fit to use is decided by OpenChecked.
  if (::mkdir(path_.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = "cannot create endpoint folder " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  // A folder of ours that others may enter is closed; the checks below then refuse everything else.
  // What a stranger left in it meanwhile is no socket of ours and is never used.
  FileDescriptor folder(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  // The mode is changed through the descriptor, and O_NOFOLLOW stops a link at the path from being
  // opened, so only our own real folder is changed.
  if (folder && ::fstat(folder.get(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
      (status.st_mode & 07777) != 0700) {
    ::fchmod(folder.get(), 0700);
  }
  // Succeeds exactly when OpenChecked gives a descriptor.
  return static_cast<bool>(OpenChecked(problem));
}

FileDescriptor EndpointFolder::OpenChecked(std::string& problem) const {
  problem.clear();
  FileDescriptor folder(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    // A missing folder is returned as an empty descriptor with an empty problem; callers such as
    // Send use this to tell absent from refused.
    if (errno == ENOENT) return folder;
    // O_NOFOLLOW fails with ELOOP on a link, and O_DIRECTORY fails with ENOTDIR on a file.
    problem = "endpoint folder " + path_.string() + " refused: " +
              (errno == ELOOP || errno == ENOTDIR ? std::string("not a real folder (a link or a file)")
                                                   : std::string(std::strerror(errno)));
    return folder;
  }
  struct stat status {};
  if (::fstat(folder.get(), &status) != 0) {
    problem = "endpoint folder " + path_.string() + " refused: " + std::strerror(errno);
  } else if (status.st_uid != ::geteuid()) {
    problem = "endpoint folder " + path_.string() + " refused: it belongs to user " + std::to_string(status.st_uid) +
              ", not to this user (" + std::to_string(::geteuid()) + ")";
  } else if ((status.st_mode & 07777) != 0700) {
    // For example, a folder of mode 0750 is refused with "its mode is 0750".
    problem = "endpoint folder " + path_.string() + " refused: its mode is " + OctalMode(status.st_mode) +
              ", not 0700";
  } else {
    return folder;
  }
  return FileDescriptor();
}

std::vector<EndpointName> EndpointFolder::List(std::string& problem) const {
  std::vector<EndpointName> names;
  FileDescriptor folder = OpenChecked(problem);
  if (!folder) return names;
  // The listing reads a descriptor of its own, so the checked one stays open for the checks.
  DIR* listing = ::fdopendir(::dup(folder.get()));
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string fileName = entry->d_name;
    // ".", "..", non-sockets, other users' sockets and unparseable names such as moved-aside files
    // are all skipped.
    if (EntryIn(folder, fileName) != Entry::OwnSocket) continue;
    if (auto name = ParseEndpointFileName(fileName)) names.push_back(std::move(*name));
  }
  ::closedir(listing);
  return names;
}

// A successful connect means a socket is bound there. ECONNREFUSED means nothing is bound, so the
// stale file is removed. Other errors leave the file alone.
bool EndpointFolder::IsAliveIn(const FileDescriptor& folder, const std::string& fileName) const {
  if (EntryIn(folder, fileName) != Entry::OwnSocket) return false;
  sockaddr_un address;
  socklen_t length;
  if (!MakeAddressIn(path_, folder, fileName, address, length)) return false;
  FileDescriptor probe(NewDatagramSocket());
  if (!probe) return false;
  if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
  if (errno == ECONNREFUSED) ::unlinkat(folder.get(), fileName.c_str(), 0);
  return false;
}

bool EndpointFolder::IsAlive(const EndpointName& name, std::string& problem) const {
  FileDescriptor folder = OpenChecked(problem);
  return folder && IsAliveIn(folder, EndpointFileName(name));
}

SendResult EndpointFolder::Send(const EndpointName& name, const EndpointDatagram& datagram,
                                std::string& problem) const {
  FileDescriptor folder = OpenChecked(problem);
  // A missing folder gives Absent and a refused one gives Refused.
  if (!folder) return problem.empty() ? SendResult::Absent : SendResult::Refused;
  const std::string fileName = EndpointFileName(name);
  if (EntryIn(folder, fileName) != Entry::OwnSocket) return SendResult::Absent;
  sockaddr_un address;
  socklen_t length;
  if (!MakeAddressIn(path_, folder, fileName, address, length)) return SendResult::Absent;
  FileDescriptor sender(NewDatagramSocket());
  if (!sender) return SendResult::Failed;
  auto bytes = EncodeDatagram(datagram);
  // MSG_DONTWAIT turns a full receive queue into Failed instead of a wait, and MSG_NOSIGNAL
  // suppresses SIGPIPE.
  ssize_t sent = ::sendto(sender.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), length);
  if (sent == static_cast<ssize_t>(bytes.size())) return SendResult::Sent;
  // Nobody is bound to the file, so it is removed as stale.
  if (errno == ECONNREFUSED) {
    ::unlinkat(folder.get(), fileName.c_str(), 0);
    return SendResult::Absent;
  }
  return errno == ENOENT ? SendResult::Absent : SendResult::Failed;
}

// Renames an endpoint's socket so that it stops answering under its name. It returns the new full
// path for SendDatagram and MoveBack, or an empty string with error set. RENAME_NOREPLACE fails
// rather than overwrite an existing file.
std::string EndpointFolder::MoveAside(const EndpointName& name, int& error) const {
  std::string problem;
  FileDescriptor folder = OpenChecked(problem);
  const std::string fileName = EndpointFileName(name);
  struct stat status {};
  if (!folder || EntryIn(folder, fileName) != Entry::OwnSocket ||
      ::fstatat(folder.get(), fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    error = ENOENT;
    return {};
  }
  // Short, so that the path still fits a socket address, and unique by the socket's own inode;
  // '%' followed by a lower-case letter is no escape that EndpointFileName writes, so List()
  // never reports the moved file as a window.
  const std::string movedName = "%aside-" + std::to_string(::getpid()) + "-" + std::to_string(status.st_ino);
  sockaddr_un address;
  socklen_t length;
  const std::string moved = (path_ / movedName).string();
  // The moved path must fit directly, because SendDatagram takes a plain path and has no /proc
  // fallback.
  if (!MakeAddress(moved, address, length)) {
    error = ENAMETOOLONG;
    return {};
  }
  if (::renameat2(folder.get(), fileName.c_str(), folder.get(), movedName.c_str(), RENAME_NOREPLACE) != 0) {
    error = errno;
    return {};
  }
  return moved;
}

bool EndpointFolder::MoveBack(const std::string& movedPath, const EndpointName& name) const {
  std::string problem;
  FileDescriptor folder = OpenChecked(problem);
  // Only the file-name part is used, inside the freshly checked folder. The move fails if that
  // file is no longer our socket or if the name has been taken again.
  const std::string movedName = std::filesystem::path(movedPath).filename().string();
  return folder && EntryIn(folder, movedName) == Entry::OwnSocket &&
         ::renameat2(folder.get(), movedName.c_str(), folder.get(), EndpointFileName(name).c_str(),
                     RENAME_NOREPLACE) == 0;
}

// Sends to a raw path with no folder checks; the results map the same way as in Send.
SendResult SendDatagram(const std::string& path, const EndpointDatagram& datagram) {
  sockaddr_un address;
  socklen_t length;
  if (!MakeAddress(path, address, length)) return SendResult::Absent;
  FileDescriptor sender(NewDatagramSocket());
  if (!sender) return SendResult::Failed;
  auto bytes = EncodeDatagram(datagram);
  ssize_t sent = ::sendto(sender.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), length);
  if (sent == static_cast<ssize_t>(bytes.size())) return SendResult::Sent;
  if (errno == ECONNREFUSED) {
    ::unlink(path.c_str());
    return SendResult::Absent;
  }
  return errno == ENOENT ? SendResult::Absent : SendResult::Failed;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The descriptor already held is closed before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::unique_ptr<NamedEndpoint> NamedEndpoint::Open(const EndpointFolder& folder, const EndpointName& name,
                                                   Receiver receiver, std::string& problem) {
  if (!folder.Prepare(problem)) return nullptr;
  FileDescriptor checked = folder.OpenChecked(problem);
  if (!checked) {
    // The folder disappeared between Prepare and this check.
    if (problem.empty()) problem = "endpoint folder " + folder.Path().string() + " vanished";
    return nullptr;
  }
  std::string fileName = EndpointFileName(name);
  sockaddr_un address;
  socklen_t length;
  if (!MakeAddressIn(folder.Path(), checked, fileName, address, length)) {
    problem = "endpoint name too long: " + fileName;
    return nullptr;
  }
  FileDescriptor socket(NewDatagramSocket());
  // The eventfd is the stop signal that the receiving thread polls next to the socket.
  FileDescriptor stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!socket || !stop) {
    problem = std::string("cannot create endpoint socket: ") + std::strerror(errno);
    return nullptr;
  }
  auto bind = [&] { return ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0; };
  // A name whose owner died, or that holds anything but a live socket of ours, is taken over: the
  // folder is ours alone, so nothing in it is anybody else's to keep.
  bool bound = bind();
  // The name is taken over only when it is not a live socket of ours. IsAliveIn already unlinked a
  // refused socket, and this unlink covers files, others' sockets and anything else. A live
  // endpoint keeps the name, and this call then fails with EADDRINUSE.
  if (!bound && errno == EADDRINUSE && !folder.IsAliveIn(checked, fileName)) {
    ::unlinkat(checked.get(), fileName.c_str(), 0);
    bound = bind();
  }
  if (!bound) {
    problem = "cannot publish endpoint " + (folder.Path() / fileName).string() + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  ::fstatat(checked.get(), fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW);
  auto endpoint = std::make_unique<NamedEndpoint>(OpenToken{}, std::move(checked), std::move(fileName),
                                                  std::move(socket), std::move(stop), std::move(receiver));
  endpoint->fileDevice_ = status.st_dev;
  endpoint->fileInode_ = status.st_ino;
  // The thread starts last, once every field it reads is set. The raw pointer holds because the
  // destructor joins the thread before the object goes.
  auto thread = Thread::Start([raw = endpoint.get()] { raw->ReceiveUntilStopped(); }, ThreadPriority::Default);
  if (!thread) {
    problem = "cannot start the endpoint's receiving thread";
    return nullptr;
  }
  endpoint->thread_ = std::move(*thread);
  return endpoint;
}

NamedEndpoint::NamedEndpoint(OpenToken, FileDescriptor folder, std::string fileName, FileDescriptor socket,
                             FileDescriptor stop, Receiver receiver)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), socket_(std::move(socket)), stop_(std::move(stop)),
      receiver_(std::move(receiver)) {}

NamedEndpoint::~NamedEndpoint() {
  uint64_t one = 1;
  // The write wakes the poll; its result is not needed.
  [[maybe_unused]] ssize_t written = ::write(stop_.get(), &one, sizeof(one));
  thread_.Join();
  struct stat status {};
  // A file that was moved aside or replaced has another inode and is left alone.
  if (::fstatat(folder_.get(), fileName_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_dev == fileDevice_ &&
      status.st_ino == fileInode_)
    ::unlinkat(folder_.get(), fileName_.c_str(), 0);
}

void NamedEndpoint::ReceiveUntilStopped() {
  for (;;) {
    // The poll waits with no timeout. The stop signal is checked before the socket, so the thread
    // ends even while datagrams are waiting.
    pollfd watched[2] = {{socket_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      // Any poll error other than EINTR ends the thread.
      return;
    }
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0) DrainSocket();
  }
}

void NamedEndpoint::DrainSocket() {
  for (;;) {
    std::array<uint8_t, kEndpointDatagramSize> buffer{};
    // MSG_TRUNC reports the datagram's real length, so an oversized one is seen as malformed.
    ssize_t length = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    // The loop empties the whole queue on each wake-up and ends when recv reports no more, with
    // EAGAIN.
    if (length < 0) return;
    // Short or oversized datagrams are dropped. receiver_ runs on the receiving thread.
    if (static_cast<size_t>(length) != buffer.size()) continue;
    if (auto datagram = DecodeDatagram(buffer)) receiver_(*datagram);
  }
}

}  // namespace mivo::platform
