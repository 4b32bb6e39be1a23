/*
 * Tests how windows in separate processes reach each other through named Unix datagram sockets in
 * a shared endpoint folder. A class and title become a file name with '#' between them and
 * %-escapes, each message is one fixed-size datagram, and EndpointFolder creates or checks the
 * folder before any list, liveness check or send. WindowSystem instances built on one folder stand
 * in for processes, while CrossProcess forks a real child that finds the folder through
 * XDG_RUNTIME_DIR. Other tests cover stale sockets, taken names, filtering of messages from other
 * programs, and folders or links another user could have arranged.
 */
#include "platform/NamedEndpoint.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/WindowSystem.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// An id posted between windows in several tests; kHeadsetDatagram carries it with wParam 1 and
// lParam 0.
constexpr uint32_t kHeadsetNotice = 0x8027;
constexpr EndpointDatagram kHeadsetDatagram{DatagramKind::PostMessage, kHeadsetNotice, 1, 0};

// Sets XDG_RUNTIME_DIR for one test and puts the old value back afterwards.
class RuntimeFolderSetting {
 public:
  explicit RuntimeFolderSetting(const std::string& value) {
    // The old value is kept only if the variable was set, so the destructor can tell unset from
    // set-to-empty.
    if (const char* saved = std::getenv("XDG_RUNTIME_DIR")) previous_ = saved;
    ::setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
  }
  ~RuntimeFolderSetting() {
    if (previous_) {
      ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

 private:
  std::optional<std::string> previous_;
};

sockaddr_un UnixAddress(const fs::path& path) {
  // address{} zeroes sun_path, so copying at most one byte less than its size leaves it
  // NUL-terminated.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

struct NameCase {
  EndpointName name;
  std::string fileName;
};

class EndpointFileNameTest : public testing::TestWithParam<NameCase> {};

// Beyond matching the expected name, the file name may not contain '/' or be "." or "..", so it
// stays one entry inside the folder, and it must parse back to the same pair.
TEST_P(EndpointFileNameTest, IsSafeAndReversible) {
  const NameCase& c = GetParam();
  std::string fileName = EndpointFileName(c.name);
  EXPECT_EQ(fileName, c.fileName);
  EXPECT_EQ(fileName.find('/'), std::string::npos);
  EXPECT_NE(fileName, ".");
  EXPECT_NE(fileName, "..");
  EXPECT_EQ(ParseEndpointFileName(fileName), c.name);
}

// '#' separates class from title, and '/', '%', '#', control characters, NUL and anything above
// ASCII become '%' plus four uppercase hex digits per UTF-16 unit, so a character outside the
// basic plane gives two escapes; "." and ".." stay plain because the '#' joins them.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndpointFileNameTest,
    testing::Values(NameCase{{u"Mivo", u"Mivo"}, "Mivo#Mivo"},
                    NameCase{{u"", u"Media Player"}, "#Media Player"},
                    NameCase{{u"..", u"."}, "..#."},
                    NameCase{{u"a/b", u"../x"}, "a%002Fb#..%002Fx"},
                    NameCase{{u"100%", u"#1"}, "100%0025#%00231"},
                    NameCase{{u"line\nbreak", std::u16string(1, u'\0')}, "line%000Abreak#%0000"},
                    NameCase{{u"M\u00FCsic", u"\u266A\U0001F3B5"}, "M%00FCsic#%266A%D83C%DFB5"}));

TEST(EndpointFileName, ParseRejectsWhatNoNameProduces) {
  // Rejected: no separator or two, non-hex digits, lowercase hex, an escape of a character the
  // encoder leaves plain, a cut-off escape, an unescaped tab, and raw bytes above 0x7F.
  for (std::string_view fileName : {"no separator", "a#b#c", "%00zz#x", "%0041#x", "%002f#x", "a%002#x",
                                    "tab\there#x", "caf\xC3\xA9#x"}) {
    EXPECT_EQ(ParseEndpointFileName(fileName), std::nullopt) << fileName;
  }
}

TEST(EndpointDatagram, HasFixedLittleEndianLayout) {
  EndpointDatagram datagram{DatagramKind::BringToFront, 0x8027, 0x0102030405060708ull, -2};
  auto bytes = EncodeDatagram(datagram);
  const uint8_t expected[kEndpointDatagramSize] = {2, 0, 0, 0, 0x27, 0x80, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1,
                                                   0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Encoding is compared byte for byte with the expected table, and decoding gives back the same
  // datagram, so both directions agree on one layout.
  EXPECT_EQ(std::memcmp(bytes.data(), expected, kEndpointDatagramSize), 0);
  EXPECT_EQ(DecodeDatagram(bytes), datagram);
}

TEST(EndpointDatagram, MalformedOnesAreRejected) {
  auto valid = EncodeDatagram(EndpointDatagram{DatagramKind::PostMessage, 1, 2, 3});
  // A datagram one byte short or one byte long is refused, as is any whose first byte is not a
  // known kind.
  EXPECT_FALSE(DecodeDatagram(std::span(valid).first(kEndpointDatagramSize - 1)));
  std::vector<uint8_t> longer(valid.begin(), valid.end());
  longer.push_back(0);
  EXPECT_FALSE(DecodeDatagram(longer));
  for (uint8_t kind : {0, 3, 0xFF}) {
    auto unknown = valid;
    unknown[0] = kind;
    EXPECT_FALSE(DecodeDatagram(unknown)) << int(kind);
  }
}

TEST(EndpointFolder, IsCreatedPrivateAndAnOpenOneIsClosed) {
  test::TempDir dir;
  EndpointFolder folder(dir / "mivo");
  std::string problem;
  // Prepare makes the missing folder with owner-only rwx.
  ASSERT_TRUE(folder.Prepare(problem)) << problem;
  EXPECT_EQ(fs::status(folder.Path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // A folder opened to everyone is tightened back to owner-only on the next Prepare rather than
  // refused.
  fs::permissions(folder.Path(), fs::perms::all);
  ASSERT_TRUE(folder.Prepare(problem)) << problem;
  EXPECT_EQ(fs::status(folder.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(EndpointFolder, RefusesWhatIsNotAPrivateDirectoryOfThisUser) {
  test::TempDir dir;
  std::string problem;
  test::WriteFile(dir / "file", "x");
  // A regular file, a symlink to a real directory and a folder owned by another uid are all
  // refused.
  EXPECT_FALSE(EndpointFolder(dir / "file").Prepare(problem));

  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  EXPECT_FALSE(EndpointFolder(dir / "link").Prepare(problem));

  fs::create_directory(dir / "foreign");
  // Giving the folder away needs privilege; without it the foreign case is skipped.
  if (::chown((dir / "foreign").c_str(), 12345, 12345) != 0) GTEST_SKIP() << "cannot give a folder away";
  EXPECT_FALSE(EndpointFolder(dir / "foreign").Prepare(problem));
  EXPECT_FALSE(problem.empty());
}

TEST(EndpointFolder, DefaultFollowsTheRuntimeFolder) {
  {
    RuntimeFolderSetting setting("/run/user/77");
    EXPECT_EQ(DefaultEndpointFolder(), fs::path("/run/user/77/mivo"));
  }
  // An empty runtime folder counts as none, and the fallback is /tmp/mivo- followed by the user
  // id.
  RuntimeFolderSetting setting("");
  EXPECT_EQ(DefaultEndpointFolder(), fs::path("/tmp/mivo-" + std::to_string(::getuid())));
}

// Leaves a socket file with nobody behind it, as a process that died without cleaning up does.
void LeaveStaleSocket(const fs::path& path) {
  // bind creates the socket file, and closing without unlinking leaves the file behind with no
  // receiver.
  int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = UnixAddress(path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  ASSERT_TRUE(fs::exists(path));
}

// Two window systems on the real clock stand for two processes sharing the endpoint folder.
class TwoProcesses : public testing::Test {
 protected:
  // Both instances share one clock and one endpoint folder and report nothing.
  TwoProcesses()
      : first(clock, WindowSystemOptions{dir / "mivo", nullptr}),
        second(clock, WindowSystemOptions{dir / "mivo", nullptr}) {}

  WindowHandle CreateRecorded(std::u16string className, std::u16string title) {
    // Each message the window procedure gets is appended to received, and the procedure answers 0.
    return first.CreateWindow(std::move(className), std::move(title), 0,
                              [this](WindowHandle, uint32_t id, uintptr_t wParam, intptr_t lParam) {
                                received.push_back(Message{0, id, wParam, lParam});
                                return intptr_t{0};
                              });
  }

  // Runs the first process's loop until it has received `count` messages (or a generous limit).
  void ReceiveInFirst(size_t count) {
    // Bounded at ten seconds so a lost message fails the size check instead of hanging.
    auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (received.size() < count && std::chrono::steady_clock::now() < giveUp) first.RunFor(10);
  }

  test::TempDir dir;
  SteadyClock clock;
  WindowSystem first;
  WindowSystem second;
  std::vector<Message> received;
};

TEST_F(TwoProcesses, PostedMessagesTravelInOrder) {
  ASSERT_NE(CreateRecorded(u"Mivo", u"Mivo"), 0u);
  WindowHandle remote = second.FindWindow(u"Mivo", u"Mivo");
  ASSERT_NE(remote, 0u);
  // Finding by title alone gives the same handle as by class and title.
  EXPECT_EQ(second.FindWindow(std::nullopt, u"Mivo"), remote);
  EXPECT_TRUE(second.IsWindow(remote));
  // On a handle to another process's window, SetTimer fails and SendMessage gives 0, while
  // PostMessage below works.
  EXPECT_FALSE(second.SetTimer(remote, 1, 10));
  EXPECT_EQ(second.SendMessage(remote, 1, 0, 0), 0);

  // Clearing drops whatever window creation recorded, so only the posts are counted.
  received.clear();
  ASSERT_TRUE(second.PostMessage(remote, kHeadsetNotice, 1, -7));
  // The handle with its lowest bit set still reaches the same window.
  ASSERT_TRUE(second.PostMessage(remote | 1, 0x8034, 0x10, 0));
  ReceiveInFirst(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].id, kHeadsetNotice);
  EXPECT_EQ(received[0].wParam, 1u);
  EXPECT_EQ(received[0].lParam, -7);
  // The second post arrives after the first, in posting order.
  EXPECT_EQ(received[1].id, 0x8034u);
}

TEST_F(TwoProcesses, BringToFrontFocusesTheOtherWindow) {
  WindowHandle own = CreateRecorded(u"Mivo", u"Mivo");
  WindowHandle helper = second.CreateWindow(u"Helper", u"Helper", 0, [](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return intptr_t{0};
  });
  // The second process takes the front first, so handing it away can be checked.
  second.SetForegroundWindow(helper);
  received.clear();

  WindowHandle remote = second.FindWindow(u"Mivo", u"Mivo");
  // Bringing the remote window to the front makes the first process give its window both
  // foreground and focus, seen as one WM_SETFOCUS.
  ASSERT_TRUE(second.SetForegroundWindow(remote | 1));
  ReceiveInFirst(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, WM_SETFOCUS);
  EXPECT_EQ(first.GetForegroundWindow(), own);
  EXPECT_EQ(first.GetFocus(), own);
  EXPECT_EQ(second.GetForegroundWindow(), 0u);  // the asking process gave the front away
}

TEST_F(TwoProcesses, MalformedDatagramsAreIgnored) {
  CreateRecorded(u"Mivo", u"Mivo");
  int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address = UnixAddress(dir / "mivo" / "Mivo#Mivo");
  auto send = [&](const void* bytes, size_t size) {
    ASSERT_EQ(::sendto(fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
              static_cast<ssize_t>(size));
  };
  auto valid = EncodeDatagram(EndpointDatagram{DatagramKind::PostMessage, 0x8013, 0, 0});
  auto unknownKind = valid;
  unknownKind[0] = 9;
  std::vector<uint8_t> tooLong(100, 1);
  send(valid.data(), valid.size() - 1);
  send(tooLong.data(), tooLong.size());
  send(unknownKind.data(), unknownKind.size());
  // An empty datagram is sent too; it must be dropped like the others.
  send(valid.data(), 0);
  send(valid.data(), valid.size());
  ::close(fd);

  received.clear();
  // The valid datagram goes last, so receiving it means the malformed ones were already read; the
  // extra 50 ms would let any wrongly accepted one show up.
  ReceiveInFirst(1);
  first.RunFor(50);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 0x8013u);
}

TEST_F(TwoProcesses, AStaleEndpointIsAbsentAndRemoved) {
  fs::create_directory(dir / "mivo");
  // The folder is made owner-only by hand so EndpointFolder accepts it without creating it.
  fs::permissions(dir / "mivo", fs::perms::owner_all, fs::perm_options::replace);
  fs::path stale = dir / "mivo" / "Tarnlock#Tarnlock";
  LeaveStaleSocket(stale);
  // FindWindow sees nobody behind the socket, reports the window absent and removes the file.
  EXPECT_EQ(second.FindWindow(u"Tarnlock", u"Tarnlock"), 0u);
  EXPECT_FALSE(fs::exists(stale));

  // A new owner takes over a name whose old owner died.
  LeaveStaleSocket(stale);
  // Creating a window under the name replaces the stale file with a live socket.
  ASSERT_NE(CreateRecorded(u"Tarnlock", u"Tarnlock"), 0u);
  EXPECT_NE(second.FindWindow(u"Tarnlock", u"Tarnlock"), 0u);
}

TEST_F(TwoProcesses, PostingToAWindowThatWentAwayFails) {
  WindowHandle own = CreateRecorded(u"Lumo", u"Lumo");
  WindowHandle remote = second.FindWindow(u"Lumo", u"Lumo");
  ASSERT_NE(remote, 0u);
  // Destroying the window removes its socket file, so the handle found earlier no longer reaches
  // anything.
  first.DestroyWindow(own);
  EXPECT_FALSE(fs::exists(dir / "mivo" / "Lumo#Lumo"));
  EXPECT_FALSE(second.PostMessage(remote, 1, 0, 0));
  EXPECT_FALSE(second.IsWindow(remote));
  EXPECT_EQ(second.FindWindow(u"Lumo", u"Lumo"), 0u);
}

TEST_F(TwoProcesses, ALiveOwnerKeepsItsName) {
  ASSERT_NE(CreateRecorded(u"Mivo", u"Mivo"), 0u);
  std::vector<std::string> reports;
  Diagnostics diagnostics([&](std::string_view line) { reports.emplace_back(line); });
  // A third instance on the same folder tries to take a name whose owner is alive.
  WindowSystem third(clock, WindowSystemOptions{dir / "mivo", &diagnostics});
  // The window still exists locally; it is just not reachable under the taken name.
  EXPECT_NE(third.CreateWindow(u"Mivo", u"Mivo", 0, [](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return intptr_t{0};
  }), 0u);
  // Exactly one report says the name was not taken.
  ASSERT_EQ(reports.size(), 1u);
  received.clear();
  WindowHandle remote = second.FindWindow(u"Mivo", u"Mivo");
  ASSERT_TRUE(second.PostMessage(remote, 0x8013, 0, 0));
  ReceiveInFirst(1);
  // The post still reaches the first owner, so the live socket was not replaced.
  EXPECT_EQ(received.size(), 1u);  // still the first owner
}

WindowProcedure Recorder(std::vector<Message>& received) {
  // Same recording as TwoProcesses::CreateRecorded, for tests without that fixture.
  return [&received](WindowHandle, uint32_t id, uintptr_t wParam, intptr_t lParam) {
    received.push_back(Message{0, id, wParam, lParam});
    return intptr_t{0};
  };
}

void RunUntilReceived(WindowSystem& windows, const std::vector<Message>& received, size_t count) {
  auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (received.size() < count && std::chrono::steady_clock::now() < giveUp) windows.RunFor(10);
}

TEST(OutsideMessages, OnlyTheAcceptedOnesReachTheWindowAndTheRestAreReported) {
  test::TempDir dir;
  SteadyClock clock;
  // Reports come from the endpoint's receiving thread.
  std::mutex reportsMutex;
  std::vector<std::string> reports;
  Diagnostics diagnostics([&](std::string_view line) {
    std::lock_guard lock(reportsMutex);
    reports.emplace_back(line);
  });
  WindowSystem owner(clock, WindowSystemOptions{dir / "mivo", &diagnostics});
  WindowSystem other(clock, WindowSystemOptions{dir / "mivo", nullptr});
  std::vector<Message> received;
  // Only WM_CLOSE and ids from 0x800A to 0x804F, both ends included, are accepted from other
  // programs.
  ASSERT_NE(owner.CreateWindow(u"Mivo", u"Mivo", 0, Recorder(received),
                               OutsideMessages{{WM_CLOSE, WM_CLOSE}, {0x800A, 0x804F}}),
            0u);
  received.clear();
  WindowHandle remote = other.FindWindow(u"Mivo", u"Mivo");
  ASSERT_NE(remote, 0u);
  // 0x8009 and 0x8050 lie one step outside the accepted range, and WM_CREATE, WM_TIMER and
  // WM_DESTROY lie outside it too, so of seven posts five are dropped and two arrive in order.
  for (uint32_t id : {WM_CREATE, WM_TIMER, 0x8009u, kHeadsetNotice, 0x8050u, WM_CLOSE, WM_DESTROY})
    ASSERT_TRUE(other.PostMessage(remote, id, 1, 2));
  RunUntilReceived(owner, received, 2);
  owner.RunFor(50);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].id, kHeadsetNotice);
  EXPECT_EQ(received[1].id, WM_CLOSE);
  {
    std::lock_guard lock(reportsMutex);
    ASSERT_EQ(reports.size(), 5u);
    // The report for the first post, WM_CREATE, shows its id as 0x1 along with wParam and lParam.
    EXPECT_EQ(reports[0], "dropped message 0x1 (1, 2) from another program: not one it may send");
  }

  // Within the process every message still reaches the window.
  received.clear();
  // A post from within the owner's own process bypasses the filter.
  owner.PostMessage(owner.FindWindow(u"Mivo", u"Mivo"), WM_TIMER, 7, 0);
  owner.RunPending();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, WM_TIMER);
}

// A live window "Mivo" in a private folder of ours, and folders that lead to it in ways another
// local user could arrange: through none of them is it found or reached.
class HostileFolders : public testing::Test {
 protected:
  HostileFolders() {
    // The owner publishes "Mivo" in dir/real, and its socket path is kept to check later that
    // nothing removed it.
    owner.CreateWindow(u"Mivo", u"Mivo", 0, Recorder(received));
    received.clear();
    socket = dir / "real" / "Mivo#Mivo";
  }

  // What a program using `folder` finds and reaches; reports go to `reports`.
  WindowHandle FindThrough(const fs::path& folder) {
    // Each call uses a fresh instance on the given folder with reports, trying class and title
    // first and then title alone.
    WindowSystem asker(clock, WindowSystemOptions{folder, &diagnostics});
    WindowHandle byName = asker.FindWindow(u"Mivo", u"Mivo");
    WindowHandle byTitle = asker.FindWindow(std::nullopt, u"Mivo");
    return byName ? byName : byTitle;
  }

  test::TempDir dir;
  SteadyClock clock;
  // Members are built in declaration order, so dir and clock exist before owner uses them.
  WindowSystem owner{clock, WindowSystemOptions{dir / "real", nullptr}};
  std::vector<Message> received;
  fs::path socket;
  std::vector<std::string> reports;
  Diagnostics diagnostics{[this](std::string_view line) { reports.emplace_back(line); }};
};

TEST_F(HostileFolders, AFolderThatIsNotOursAndPrivateIsRefusedOnEveryUse) {
  ASSERT_TRUE(fs::exists(socket));
  struct Case {
    const char* what;
    fs::path folder;
  };
  fs::create_directory_symlink(dir / "real", dir / "link");
  fs::create_directory(dir / "open");
  // A folder anyone may enter, holding a link to the real socket.
  fs::permissions(dir / "open", fs::perms::all, fs::perm_options::replace);
  fs::create_symlink(socket, dir / "open" / "Mivo#Mivo");
  fs::create_directory(dir / "foreign");
  fs::permissions(dir / "foreign", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_symlink(socket, dir / "foreign" / "Mivo#Mivo");
  // Handing the folder to another uid may fail without privilege, and the case is then left out.
  const bool canGiveAway = ::chown((dir / "foreign").c_str(), ::geteuid() + 12345, ::getegid()) == 0;
  std::vector<Case> cases = {{"a link to a private folder", dir / "link"}, {"a folder others may enter", dir / "open"}};
  if (canGiveAway) cases.push_back({"another user's folder", dir / "foreign"});

  for (const Case& c : cases) {
    reports.clear();
    EXPECT_EQ(FindThrough(c.folder), 0u) << c.what;
    ASSERT_FALSE(reports.empty()) << c.what;
    // Each use names the refused folder in its first report.
    EXPECT_NE(reports[0].find("endpoint folder " + c.folder.string() + " refused: "), std::string::npos) << reports[0];
    std::string problem;
    EndpointFolder folder(c.folder);
    // List, IsAlive and Send each refuse the folder on their own, not just WindowSystem.
    EXPECT_TRUE(folder.List(problem).empty()) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_FALSE(folder.IsAlive(EndpointName{u"Mivo", u"Mivo"}, problem)) << c.what;
    EXPECT_EQ(folder.Send(EndpointName{u"Mivo", u"Mivo"}, kHeadsetDatagram, problem), SendResult::Refused) << c.what;
  }
  owner.RunFor(50);
  EXPECT_TRUE(received.empty());
  // No refused use removed the real socket through a link or reached the owner.
  EXPECT_TRUE(fs::exists(socket));
}

TEST_F(HostileFolders, ALinkInsideOurFolderIsNeverFollowedAndPublishingTakesTheNameBack) {
  fs::create_directory(dir / "mivo");
  fs::permissions(dir / "mivo", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_symlink(socket, dir / "mivo" / "Mivo#Mivo");
  // The folder itself is accepted, but a link inside it is not followed, so the name counts as
  // absent rather than refused and no problem is reported.
  EXPECT_EQ(FindThrough(dir / "mivo"), 0u);
  std::string problem;
  EXPECT_EQ(EndpointFolder(dir / "mivo").Send(EndpointName{u"Mivo", u"Mivo"}, kHeadsetDatagram, problem),
            SendResult::Absent);
  EXPECT_TRUE(problem.empty());
  owner.RunFor(50);
  EXPECT_TRUE(received.empty());

  WindowSystem second(clock, WindowSystemOptions{dir / "mivo", &diagnostics});
  // Publishing in our own folder replaces the link with a real socket, as symlink_status then
  // shows.
  ASSERT_NE(second.CreateWindow(u"Mivo", u"Mivo", 0, [](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return intptr_t{0};
  }), 0u);
  EXPECT_TRUE(fs::is_socket(fs::symlink_status(dir / "mivo" / "Mivo#Mivo")));
  EXPECT_NE(FindThrough(dir / "mivo"), 0u);
}

TEST(EndpointFolder, AFolderTooDeepForASocketAddressStillWorks) {
  test::TempDir dir;
  fs::path deep = dir.path();
  while (deep.string().size() < 120) deep /= "a-rather-long-folder-name";
  fs::create_directories(deep);
  SteadyClock clock;
  WindowSystem owner(clock, WindowSystemOptions{deep / "run", nullptr});
  WindowSystem other(clock, WindowSystemOptions{deep / "run", nullptr});
  std::vector<Message> received;
  WindowHandle own = owner.CreateWindow(u"Mivo", u"Mivo", 0, Recorder(received));
  received.clear();
  WindowHandle remote = other.FindWindow(u"Mivo", u"Mivo");
  ASSERT_NE(remote, 0u);
  ASSERT_TRUE(other.PostMessage(remote, kHeadsetNotice, 1, 0));
  RunUntilReceived(owner, received, 1);
  ASSERT_EQ(received.size(), 1u);
  owner.DestroyWindow(own);
  EXPECT_FALSE(fs::exists(deep / "run" / "Mivo#Mivo"));
}

// Both processes find the endpoint folder through the environment, as the program does.
class CrossProcess : public testing::Test {
 protected:
  test::TempDir dir_;
  // Declared after dir_, so the variable is set from an existing folder and restored before the
  // folder is removed.
  RuntimeFolderSetting runtimeFolder_{dir_.path().string()};
};

// The child: a window "Mivo" that ends the process with code 27 once it is told the headset is there,
// without tidying up, as a crash would.
[[noreturn]] void RunChild(int readyPipe) {
  SteadyClock clock;
  // Default options find the folder through XDG_RUNTIME_DIR, which the fixture set before the
  // fork.
  WindowSystem windows(clock);
  std::atomic<bool> told{false};
  WindowHandle window = windows.CreateWindow(u"Mivo", u"Mivo", 0,
                                             [&](WindowHandle, uint32_t id, uintptr_t wParam, intptr_t) {
                                               if (id == kHeadsetNotice && wParam == 1) told = true;
                                               return intptr_t{0};
                                             });
  // The ready byte goes out only after the window exists, so the parent never looks for an
  // endpoint that is not yet there.
  char ready = window ? 'y' : 'n';
  // _exit skips every destructor, so the socket file stays behind as after a crash; 2 means the
  // ready byte could not be written.
  if (::write(readyPipe, &ready, 1) != 1) ::_exit(2);
  auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (!told && std::chrono::steady_clock::now() < giveUp) windows.RunFor(20);
  ::_exit(told ? 27 : 1);
}

TEST_F(CrossProcess, AnotherProcessReceivesPostsAndIsGoneWhenItDies) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The child runs RunChild, which never returns, so it never continues into the parent's checks.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    RunChild(pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  char ready = 0;
  // Blocks until the child says its window is ready.
  ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1);
  ::close(pipeEnds[0]);
  ASSERT_EQ(ready, 'y');

  SteadyClock clock;
  WindowSystem windows(clock);
  WindowHandle mivo = windows.FindWindow(u"Mivo", u"Mivo");
  ASSERT_NE(mivo, 0u);
  EXPECT_TRUE(windows.PostMessage(mivo, kHeadsetNotice, 1, 0));

  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Exit code 27 shows the child received the posted notice.
  EXPECT_EQ(WEXITSTATUS(status), 27);

  EXPECT_TRUE(fs::exists(dir_ / "mivo" / "Mivo#Mivo"));  // it died without removing its endpoint
  // FindWindow now finds nobody behind the leftover socket and returns 0, as with any stale
  // endpoint.
  EXPECT_EQ(windows.FindWindow(u"Mivo", u"Mivo"), 0u);
  EXPECT_FALSE(windows.PostMessage(mivo, kHeadsetNotice, 1, 0));
  // By the end the leftover file has been removed.
  EXPECT_FALSE(fs::exists(dir_ / "mivo" / "Mivo#Mivo"));
}

}  // namespace
}  // namespace mivo::platform
