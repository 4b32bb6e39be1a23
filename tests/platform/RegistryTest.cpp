/*
 * Tests Registry, which keeps each root's keys in memory, loads them from a <root name>.reg file
 * in one folder, and writes them back on flush and when it is destroyed. RegistryKey handles
 * return Win32-style error codes. The tests cover typed reads and writes, QueryValue's size rules,
 * case-insensitive names, key deletion and stale handles, and which hives a flush writes. They
 * also cover damaged files kept as .bad, unreadable files never overwritten, batching by
 * RegistryTurn, WriteNow's timeout, change notices through a MessagePoster, and use from several
 * threads. Each test gets a fresh temporary folder and checks the collected reports.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "RegistryTestSupport.h"
#include "platform/RegistryTree.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using test::ReportCollector;
using Post = std::tuple<WindowHandle, uint32_t, uintptr_t, intptr_t>;

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr std::u16string_view kSettings = u"Software\\Korvel\\Mivo";

// Drains the recorder and turns each post into a tuple, so a whole sequence compares in one
// assertion and the next call starts empty.
std::vector<Post> Posts(test::RecordingPoster& poster) {
  std::vector<Post> posts;
  for (const auto& m : poster.Take()) posts.emplace_back(m.window, m.id, m.wParam, m.lParam);
  return posts;
}

class RegistryTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return dir_ / "registry"; }
  // Reads the hive file named after the root, such as HKEY_CURRENT_USER.reg.
  std::string HiveText(RegistryRoot root) const {
    return test::ReadFile(Folder() / (std::string(RegistryRootName(root)) + ".reg"));
  }

  test::TempDir dir_;
  ReportCollector reports_;
};

// The first scope writes to three roots and then lets the Registry go. A second Registry loads the
// files back and must find every value.
TEST_F(RegistryTest, ValuesOfEveryTypeSurviveFlushAndReload) {
  const std::vector<uint8_t> blob{0, 1, 2, 0xfe, 0xff};
  {
    Registry registry(Folder(), reports_.diagnostics());
    RegistryKey key = registry.CreateKey(kUser, kSettings);
    ASSERT_TRUE(key);
    EXPECT_EQ(key.SetString(u"LastFolder", u"\\Storage Card\\Music \"Ünïcode\""), ERROR_SUCCESS);
    EXPECT_EQ(key.SetDword(u"MusicVolume", 80), ERROR_SUCCESS);
    EXPECT_EQ(key.SetBinary(u"DebugOn", blob), ERROR_SUCCESS);
    EXPECT_EQ(key.SetValue(u"", REG_SZ, EncodeRegistryString(u"default")), ERROR_SUCCESS);
    EXPECT_EQ(key.SetValue(u"Odd", REG_SZ, std::vector<uint8_t>{0x61}), ERROR_SUCCESS);
    RegistryKey machine = registry.CreateKey(RegistryRoot::LocalMachine, u"System\\State\\Phone");
    EXPECT_EQ(machine.SetDword(u"Signal Strength Raw", 95), ERROR_SUCCESS);
    RegistryKey classes = registry.CreateKey(RegistryRoot::ClassesRoot, u"WMPlayer.OCX\\CLSID");
    EXPECT_EQ(classes.SetString(u"", u"{6BF52A52-394A-11d3-B153-00C04F79FAA6}"), ERROR_SUCCESS);
    EXPECT_EQ(key.Flush(), ERROR_SUCCESS);
    EXPECT_EQ(machine.Flush(), ERROR_SUCCESS);
    // 80 is written as dword:00000050.
    EXPECT_NE(HiveText(kUser).find("\"MusicVolume\"=dword:00000050\n"), std::string::npos);
    // The third hive is written by the registry's destruction.
  }
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.OpenKey(kUser, kSettings);
  ASSERT_TRUE(key);
  std::u16string text;
  uint32_t number = 0;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(key.ReadString(u"LastFolder", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"\\Storage Card\\Music \"Ünïcode\"");
  EXPECT_EQ(key.ReadDword(u"MusicVolume", number), ERROR_SUCCESS);
  EXPECT_EQ(number, 80u);
  EXPECT_EQ(key.ReadBinary(u"DebugOn", bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, blob);
  EXPECT_EQ(key.ReadString(u"", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"default");
  uint8_t odd[4] = {};
  uint32_t size = sizeof odd, type = 0;
  EXPECT_EQ(key.QueryValue(u"Odd", &type, odd, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::tie(type, size, odd[0]), std::make_tuple(REG_SZ, 1u, uint8_t{0x61}));
  EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, u"System\\State\\Phone").ReadDword(u"Signal Strength Raw", number),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 95u);
  EXPECT_EQ(registry.OpenKey(RegistryRoot::ClassesRoot, u"WMPlayer.OCX\\CLSID").ReadString(u"", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"{6BF52A52-394A-11d3-B153-00C04F79FAA6}");
  EXPECT_TRUE(reports_.lines().empty());
}

// Asking without a buffer gives the needed size. A buffer that is too small gives ERROR_MORE_DATA,
// sets the size to the needed one, and leaves the buffer alone. A buffer without a size pointer is
// an invalid parameter, while neither buffer nor size is allowed.
TEST_F(RegistryTest, QueryValueFollowsTheWin32SizeRules) {
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.CreateKey(kUser, kSettings);
  ASSERT_EQ(key.SetString(u"LastMusic", u"abc"), ERROR_SUCCESS);  // 3 characters and the terminator

  uint32_t type = 0, size = 0;
  EXPECT_EQ(key.QueryValue(u"LastMusic", &type, nullptr, &size), ERROR_SUCCESS);
  // 8 bytes: (3 characters + 1 terminator) × 2 bytes each.
  EXPECT_EQ(std::tie(type, size), std::make_tuple(REG_SZ, 8u));

  char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  size = 6;
  EXPECT_EQ(key.QueryValue(u"LastMusic", &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(buffer[0], u'x');  // untouched

  size = 8;
  EXPECT_EQ(key.QueryValue(u"LastMusic", nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"abc");

  size = 8;
  EXPECT_EQ(key.QueryValue(u"Absent", &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.QueryValue(u"LastMusic", &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key.QueryValue(u"LastMusic", &type, nullptr, nullptr), ERROR_SUCCESS);
}

// A DWORD value with 3 bytes is invalid data, and a value of another type is an unsupported type.
// A string capacity counts characters including the terminator. REG_EXPAND_SZ reads as a string.
TEST_F(RegistryTest, TypedReadsCheckTypeSizeAndCapacity) {
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.CreateKey(kUser, kSettings);
  key.SetValue(u"ThreeBytes", REG_DWORD, std::vector<uint8_t>{1, 2, 3});
  key.SetBinary(u"Flag", std::vector<uint8_t>{1});
  key.SetString(u"Path", std::u16string(259, u'p'));
  key.SetValue(u"Expand", REG_EXPAND_SZ, EncodeRegistryString(u"%x%"));
  key.SetValue(u"Zero", REG_SZ, EncodeRegistryString(std::u16string(u"ab\0cd", 5)));

  uint32_t number = 0;
  std::u16string text = u"unchanged";
  std::vector<uint8_t> bytes;
  EXPECT_EQ(key.ReadDword(u"ThreeBytes", number), ERROR_INVALID_DATA);
  EXPECT_EQ(key.ReadDword(u"Flag", number), ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(key.ReadString(u"Flag", text), ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(key.ReadBinary(u"Path", bytes), ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(key.ReadString(u"Path", text, 259), ERROR_MORE_DATA);  // no room for the terminator
  // A failed read leaves the output string as it was.
  EXPECT_EQ(text, u"unchanged");
  EXPECT_EQ(key.ReadString(u"Path", text, 260), ERROR_SUCCESS);
  EXPECT_EQ(text.size(), 259u);
  EXPECT_EQ(key.ReadString(u"Expand", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"%x%");
  // The text ends at the first zero character, so a capacity of 3 fits "ab" and its terminator
  // even though five characters were stored.
  EXPECT_EQ(key.ReadString(u"Zero", text, 3), ERROR_SUCCESS);
  EXPECT_EQ(text, u"ab");
  EXPECT_EQ(key.ReadBinary(u"Absent", bytes), ERROR_FILE_NOT_FOUND);
}

// The created flag tells whether CreateKey made the key. A second spelling finds the same key and
// the same values, also for the non-ASCII Ä and ä, while the file keeps the first spelling.
TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseButKeepTheirCase) {
  Registry registry(Folder(), reports_.diagnostics());
  bool created = false;
  RegistryKey key = registry.CreateKey(kUser, u"Software\\Korvel\\Mivo", &created);
  EXPECT_TRUE(created);
  key.SetDword(u"MusicVolume", 1);
  key.SetDword(u"Ärger", 1);

  RegistryKey same = registry.CreateKey(kUser, u"SOFTWARE\\korvel\\mIVO", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(same.SetDword(u"MUSICVOLUME", 2), ERROR_SUCCESS);
  EXPECT_EQ(same.SetDword(u"äRGER", 2), ERROR_SUCCESS);
  uint32_t number = 0;
  EXPECT_EQ(key.ReadDword(u"musicvolume", number), ERROR_SUCCESS);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(key.ReadDword(u"ärger", number), ERROR_SUCCESS);
  EXPECT_EQ(number, 2u);

  std::u16string name;
  // Enumeration returns the stored spelling, not the one used to open.
  EXPECT_EQ(registry.OpenKey(kUser, u"software").EnumSubKey(0, name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Korvel");
  key.Flush();
  EXPECT_NE(HiveText(kUser).find("[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                                 "\"MusicVolume\"=dword:00000002\n\"Ärger\"=dword:00000002\n"),
            std::string::npos);
}

// A leading, trailing or doubled backslash, or a newline, makes a path bad for both CreateKey and
// OpenKey. The empty path opens the root itself, where values can be set but a name with CR LF is
// refused.
TEST_F(RegistryTest, OpeningFailsForAbsentKeysAndBadPaths) {
  Registry registry(Folder(), reports_.diagnostics());
  EXPECT_EQ(registry.OpenKey(kUser, kSettings).Error(), ERROR_FILE_NOT_FOUND);
  for (std::u16string_view bad : {u"\\Software", u"Software\\", u"Software\\\\Korvel", u"Bad\nName"}) {
    EXPECT_EQ(registry.CreateKey(kUser, bad).Error(), ERROR_BAD_PATHNAME);
    EXPECT_EQ(registry.OpenKey(kUser, bad).Error(), ERROR_BAD_PATHNAME);
  }
  RegistryKey root = registry.OpenKey(kUser, u"");
  EXPECT_TRUE(root);
  EXPECT_EQ(root.SetValue(u"Bad\r\nName", REG_DWORD, EncodeRegistryDword(1)), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(root.SetDword(u"AtRoot", 1), ERROR_SUCCESS);
}

// Deletion ignores case and removes the whole subtree. Handles opened below it then fail with
// ERROR_KEY_DELETED for both writes and reads.
TEST_F(RegistryTest, DeleteKeyRemovesEverythingBelowIt) {
  Registry registry(Folder(), reports_.diagnostics());
  registry.CreateKey(kUser, u"A\\B\\C").SetDword(u"Deep", 1);
  registry.CreateKey(kUser, u"A\\D").SetDword(u"Side", 1);
  registry.CreateKey(kUser, u"Keep").SetDword(u"Kept", 1);
  RegistryKey openBelow = registry.OpenKey(kUser, u"A\\B");

  EXPECT_EQ(registry.DeleteKey(kUser, u"a"), ERROR_SUCCESS);
  EXPECT_EQ(registry.OpenKey(kUser, u"A\\B\\C").Error(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry.OpenKey(kUser, u"A").Error(), ERROR_FILE_NOT_FOUND);
  uint32_t number = 0;
  EXPECT_EQ(openBelow.SetDword(u"Late", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(openBelow.ReadDword(u"Late", number), ERROR_KEY_DELETED);
  EXPECT_EQ(registry.OpenKey(kUser, u"A\\B").Error(), ERROR_FILE_NOT_FOUND);  // not brought back

  EXPECT_EQ(registry.DeleteKey(kUser, u"A"), ERROR_FILE_NOT_FOUND);
  // The root itself cannot be deleted.
  EXPECT_EQ(registry.DeleteKey(kUser, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(registry.Flush(kUser), ERROR_SUCCESS);
  // After the flush, only Keep remains in the file.
  EXPECT_EQ(HiveText(kUser),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Keep]\n\"Kept\"=dword:00000001\n\n");
}

// The order ignores case: 'C' (0x43) sorts before 'a' (0x61) by code unit, yet {C} comes last
// here. Creating {a}\Nested also makes {a}, and it is listed once.
TEST_F(RegistryTest, EnumeratesSubkeysInNameOrder) {
  Registry registry(Folder(), reports_.diagnostics());
  for (std::u16string_view name : {u"UIPlugins\\{b}", u"UIPlugins\\{C}", u"UIPlugins\\{a}\\Nested"})
    registry.CreateKey(RegistryRoot::LocalMachine, name);
  RegistryKey plugins = registry.OpenKey(RegistryRoot::LocalMachine, u"UIPlugins");
  std::vector<std::u16string> names;
  std::u16string name;
  for (uint32_t index = 0; plugins.EnumSubKey(index, name) == ERROR_SUCCESS; ++index) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"{a}", u"{b}", u"{C}"}));
  EXPECT_EQ(plugins.EnumSubKey(3, name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, u"UIPlugins\\{b}").EnumSubKey(0, name), ERROR_NO_MORE_ITEMS);
}

// Moved-from handles, closed handles and handles that outlive their Registry all answer
// ERROR_INVALID_HANDLE.
TEST_F(RegistryTest, ClosedKeysAndKeysOutlivingTheRegistryAreInvalidHandles) {
  RegistryKey outliving;
  RegistryKey closed;
  {
    Registry registry(Folder(), reports_.diagnostics());
    outliving = registry.CreateKey(kUser, kSettings);
    closed = registry.CreateKey(kUser, kSettings);
    RegistryKey moved = std::move(closed);
    EXPECT_EQ(closed.SetDword(u"X", 1), ERROR_INVALID_HANDLE);
    moved.Close();
    EXPECT_EQ(moved.SetDword(u"X", 1), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(moved.IsOpen());
  }
  EXPECT_EQ(outliving.SetDword(u"X", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(outliving.Flush(), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MalformedHiveLinesAreReportedAndTheRestKept) {
  test::WriteFile(Folder() / "HKEY_CURRENT_USER.reg",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                  "\"MusicVolume\"=dword:00000050\n\"OffLCD\"=hex:zz\n\"LastFolder\"=\"\\\\Storage Card\"\n");
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.OpenKey(kUser, kSettings);
  uint32_t number = 0;
  std::u16string text;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(key.ReadDword(u"MusicVolume", number), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadString(u"LastFolder", text), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadBinary(u"OffLCD", bytes), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reports_.lines(), std::vector<std::string>{"HKEY_CURRENT_USER.reg line 5: malformed value, line skipped"});
}

// A directory stands where the machine hive file should be, so it can't be read. Flushing that
// root fails, the directory is left in place, and the first report says "cannot read".
TEST_F(RegistryTest, AHiveThatCannotBeReadIsNeverOverwritten) {
  std::filesystem::create_directories(Folder() / "HKEY_LOCAL_MACHINE.reg");
  {
    Registry registry(Folder(), reports_.diagnostics());
    RegistryKey key = registry.CreateKey(RegistryRoot::LocalMachine, u"System");
    EXPECT_EQ(key.SetDword(u"X", 1), ERROR_SUCCESS);
    EXPECT_EQ(key.Flush(), ERROR_REGISTRY_IO_FAILED);
    RegistryKey user = registry.CreateKey(kUser, u"Software");
    EXPECT_EQ(user.Flush(), ERROR_SUCCESS);  // the other hives are unaffected
  }
  EXPECT_TRUE(std::filesystem::is_directory(Folder() / "HKEY_LOCAL_MACHINE.reg"));
  ASSERT_FALSE(reports_.lines().empty());
  EXPECT_NE(reports_.lines()[0].find("cannot read"), std::string::npos);
}

// A flush writes only hives changed since the last write. The machine hive was never touched, so
// no file is made for it.
TEST_F(RegistryTest, FlushWritesOnlyChangedHivesAndCreatesTheFolder) {
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.CreateKey(kUser, kSettings);
  key.SetDword(u"MusicVolume", 80);
  EXPECT_EQ(key.Flush(), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(Folder() / "HKEY_CURRENT_USER.reg"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / "HKEY_LOCAL_MACHINE.reg"));

  // Writing the same bytes again is no change; the file is not touched.
  std::filesystem::remove(Folder() / "HKEY_CURRENT_USER.reg");
  key.SetDword(u"MusicVolume", 80);
  EXPECT_EQ(key.Flush(), ERROR_SUCCESS);
  // Setting the same value again is no change, so the removed file is not recreated.
  EXPECT_FALSE(std::filesystem::exists(Folder() / "HKEY_CURRENT_USER.reg"));
}

// Flushes made inside a turn, including a nested one on the same thread, are held until the
// outermost turn ends, and then each flushed hive is written once. A flush from another thread
// writes at once, and a turn without a flush writes nothing.
TEST_F(RegistryTest, ATurnWritesEachFlushedHiveOnceWhenItEnds) {
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.CreateKey(kUser, kSettings);
  RegistryKey machine = registry.CreateKey(RegistryRoot::LocalMachine, u"Software\\Other");
  const std::filesystem::path userHive = Folder() / "HKEY_CURRENT_USER.reg";
  {
    RegistryTurn turn(registry);
    ASSERT_EQ(key.SetDword(u"MusicVolume", 55), ERROR_SUCCESS);
    EXPECT_EQ(key.Flush(), ERROR_SUCCESS);
    {
      RegistryTurn nested(registry);  // a message sent while another is handled
      key.SetDword(u"OffLCD", 9);
      EXPECT_EQ(registry.Flush(kUser), ERROR_SUCCESS);
    }
    EXPECT_FALSE(std::filesystem::exists(userHive)) << "written before the outer turn ended";
    // Another thread's flush is no part of this turn.
    machine.SetDword(u"Tries", 3);
    // The other thread's flush writes the machine hive at once, even though this thread is inside
    // a turn.
    std::thread([&] { EXPECT_EQ(machine.Flush(), ERROR_SUCCESS); }).join();
    EXPECT_TRUE(std::filesystem::exists(Folder() / "HKEY_LOCAL_MACHINE.reg"));
  }
  const std::string text = HiveText(kUser);
  // 55 is 0x37 and 9 is 0x09.
  EXPECT_NE(text.find("\"MusicVolume\"=dword:00000037"), std::string::npos) << text;
  EXPECT_NE(text.find("\"OffLCD\"=dword:00000009"), std::string::npos) << text;

  // A turn that changes a value without flushing it leaves the file alone, as outside a turn.
  std::filesystem::remove(userHive);
  {
    RegistryTurn turn(registry);
    key.SetDword(u"MusicVolume", 56);
  }
  EXPECT_FALSE(std::filesystem::exists(userHive));
  // Outside a turn a flush writes at once.
  EXPECT_EQ(key.Flush(), ERROR_SUCCESS);
  // 56 is 0x38; the flush outside any turn wrote it at once.
  EXPECT_NE(HiveText(kUser).find("\"MusicVolume\"=dword:00000038"), std::string::npos);
}

// A hive whose loading skipped lines is copied to .bad before its first rewrite, and only then.
// Later writes by the same Registry leave the copy alone. A later Registry that loads a sound hive
// keeps the copy, and one that loads a newly damaged hive replaces it.
TEST_F(RegistryTest, ADamagedHiveIsKeptAsBadBeforeItsFirstRewriteOnlyOnce) {
  const std::filesystem::path hive = Folder() / "HKEY_CURRENT_USER.reg";
  const std::filesystem::path bad = Folder() / "HKEY_CURRENT_USER.reg.bad";
  const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                              "\"MusicVolume\"=dword:00000050\n\"OffLCD\"=hex:zz,41\n";
  test::WriteFile(hive, damaged);
  {
    Registry registry(Folder(), reports_.diagnostics());
    RegistryKey key = registry.OpenKey(kUser, kSettings);
    EXPECT_FALSE(std::filesystem::exists(bad)) << "reading alone changes nothing";
    ASSERT_EQ(key.SetDword(u"MusicVolume", 60), ERROR_SUCCESS);
    ASSERT_EQ(key.Flush(), ERROR_SUCCESS);
    EXPECT_EQ(test::ReadFile(bad), damaged);
    EXPECT_EQ(HiveText(kUser).find("OffLCD"), std::string::npos);
    // One report for the skipped OffLCD line and one telling where the damaged file was kept.
    ASSERT_EQ(reports_.lines().size(), 2u);
    EXPECT_EQ(reports_.lines()[1], hive.string() + " had lines that could not be read; kept it as " + bad.string() +
                                       " before writing it anew");

    // Later writes of the same hive leave the copy alone.
    test::WriteFile(bad, "kept by the user");
    ASSERT_EQ(key.SetDword(u"MusicVolume", 70), ERROR_SUCCESS);
    ASSERT_EQ(key.Flush(), ERROR_SUCCESS);
    EXPECT_EQ(test::ReadFile(bad), "kept by the user");
  }
  // A sound hive sets nothing aside; the next damaged one replaces the copy.
  {
    Registry registry(Folder(), reports_.diagnostics());
    ASSERT_EQ(registry.CreateKey(kUser, kSettings).SetDword(u"MusicVolume", 80), ERROR_SUCCESS);
    ASSERT_EQ(registry.Flush(kUser), ERROR_SUCCESS);
    EXPECT_EQ(test::ReadFile(bad), "kept by the user");
  }
  test::WriteFile(hive, damaged + "garbage\n");
  Registry registry(Folder(), reports_.diagnostics());
  ASSERT_EQ(registry.CreateKey(kUser, kSettings).SetDword(u"MusicVolume", 90), ERROR_SUCCESS);
  ASSERT_EQ(registry.Flush(kUser), ERROR_SUCCESS);
  EXPECT_EQ(test::ReadFile(bad), damaged + "garbage\n");
}

// This file lacks the header line, and a non-empty directory blocks the .bad path, so the copy
// can't be made. The flush then refuses to rewrite the hive: it fails, the file stays as it was,
// and the last report says so.
TEST_F(RegistryTest, ADamagedHiveThatCannotBeSetAsideIsNotRewritten) {
  const std::string damaged = "[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:1\n";
  test::WriteFile(Folder() / "HKEY_CURRENT_USER.reg", damaged);
  std::filesystem::create_directories(Folder() / "HKEY_CURRENT_USER.reg.bad" / "in the way");
  Registry registry(Folder(), reports_.diagnostics());
  ASSERT_EQ(registry.CreateKey(kUser, kSettings).SetDword(u"MusicVolume", 80), ERROR_SUCCESS);
  EXPECT_EQ(registry.Flush(kUser), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(HiveText(kUser), damaged);
  ASSERT_FALSE(reports_.lines().empty());
  EXPECT_NE(reports_.lines().back().find("it is not rewritten"), std::string::npos) << reports_.lines().back();
}

// Takes every post under the registry's lock and keeps it there until released.
class StuckPoster : public MessagePoster {
 public:
  // Marks itself entered and wakes the waiter, then blocks until Release. A post made under the
  // registry's lock therefore keeps that lock held.
  bool PostMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return true;
  }
  // Returns once some post has entered PostMessage.
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  // Lets the blocked post, and any later ones, return.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Set by the first post and never cleared.
  bool entered_ = false;
  // Once set, every post returns at once.
  bool released_ = false;
};

// WriteNow writes the hive from memory even when nothing changed, unlike Flush. It gives
// ERROR_BUSY when another thread holds the registry past the timeout.
TEST_F(RegistryTest, WriteNowWritesWhatIsInMemoryAndGivesUpOnAThreadThatHoldsTheRegistry) {
  Registry registry(Folder(), reports_.diagnostics());
  RegistryKey key = registry.CreateKey(kUser, kSettings);
  ASSERT_EQ(key.SetDword(u"MusicVolume", 55), ERROR_SUCCESS);
  ASSERT_EQ(key.Flush(), ERROR_SUCCESS);
  std::filesystem::remove(Folder() / "HKEY_CURRENT_USER.reg");
  EXPECT_EQ(registry.WriteNow(kUser, std::chrono::seconds(5)), ERROR_SUCCESS) << "unchanged, and still written";
  EXPECT_NE(HiveText(kUser).find("\"MusicVolume\"=dword:00000037"), std::string::npos);

  StuckPoster stuck;
  RegistryNotification watch = registry.NotifyOnChange(kUser, kSettings, u"OffLCD", stuck, 1, 0x8000);
  // This SetDword triggers the watch and blocks inside the stuck poster while holding the
  // registry.
  std::thread writer([&] { key.SetDword(u"OffLCD", 9); });
  stuck.WaitUntilEntered();
  EXPECT_EQ(registry.WriteNow(kUser, std::chrono::milliseconds(50)), ERROR_BUSY);
  stuck.Release();
  writer.join();
  // After release the writer finishes, so the write succeeds and includes OffLCD 9.
  EXPECT_EQ(registry.WriteNow(kUser, std::chrono::seconds(5)), ERROR_SUCCESS);
  EXPECT_NE(HiveText(kUser).find("\"OffLCD\"=dword:00000009"), std::string::npos);
}

class RegistryNotifyTest : public RegistryTest {
 protected:
  static constexpr WindowHandle kWindow = 42;
  static constexpr uint32_t kMessage = 0x803C;

  // Built from members of the base fixture, which are constructed before this one.
  Registry registry_{Folder(), reports_.diagnostics()};
  test::RecordingPoster poster_;
};

// The watch is set on a key that doesn't exist yet, and the key is then created in another case. A
// change posts the new number as wParam and 7 as lParam. A type change counts as a change even
// with the same bytes, and a non-DWORD value or a deletion posts 0. Other values, subkeys and
// roots post nothing.
TEST_F(RegistryNotifyTest, PostsTheNewNumberExactlyWhenTheValueChanges) {
  const std::u16string_view kSensor = u"Software\\HTC\\HTCSensor\\GSensor";
  // The key need not exist yet.
  RegistryNotification notification = registry_.NotifyOnChange(RegistryRoot::LocalMachine, kSensor, u"EventChanged",
                                                                poster_, kWindow, kMessage, 7);
  ASSERT_TRUE(notification.IsActive());
  RegistryKey key = registry_.CreateKey(RegistryRoot::LocalMachine, u"software\\htc\\htcsensor\\gsensor");

  key.SetDword(u"EventChanged", 3);
  EXPECT_EQ(Posts(poster_), (std::vector<Post>{{kWindow, kMessage, 3, 7}}));
  key.SetDword(u"EVENTCHANGED", 3);  // same bytes: no change
  key.SetDword(u"Other", 1);        // another value
  registry_.CreateKey(RegistryRoot::LocalMachine, std::u16string(kSensor) + u"\\Sub").SetDword(u"EventChanged", 1);
  registry_.CreateKey(kUser, kSensor).SetDword(u"EventChanged", 1);  // another root
  EXPECT_TRUE(Posts(poster_).empty());

  key.SetValue(u"EventChanged", REG_BINARY, EncodeRegistryDword(3));  // same bytes, other type
  key.SetDword(u"EventChanged", 0x12);
  key.DeleteValue(u"EventChanged");
  EXPECT_EQ(key.DeleteValue(u"EventChanged"), ERROR_FILE_NOT_FOUND);  // nothing left to change
  EXPECT_EQ(Posts(poster_), (std::vector<Post>{{kWindow, kMessage, 0, 7}, {kWindow, kMessage, 0x12, 7},
                                               {kWindow, kMessage, 0, 7}}));

  key.SetDword(u"EventChanged", 2);
  // Deleting an ancestor removes the watched value, which posts 0.
  registry_.DeleteKey(RegistryRoot::LocalMachine, u"Software\\HTC");
  EXPECT_EQ(Posts(poster_), (std::vector<Post>{{kWindow, kMessage, 2, 7}, {kWindow, kMessage, 0, 7}}));

  // After Stop, changes post nothing.
  notification.Stop();
  registry_.CreateKey(RegistryRoot::LocalMachine, kSensor).SetDword(u"EventChanged", 1);
  EXPECT_TRUE(Posts(poster_).empty());
}

// With no value name, every value of the key is watched, and lParam is 0 when no number is given.
// A moved notification keeps working and stops when it goes out of scope. A bad path gives an
// inactive one.
TEST_F(RegistryNotifyTest, AWatchOnTheKeyHearsEachOfItsValues) {
  RegistryKey key = registry_.CreateKey(kUser, kSettings);
  key.SetDword(u"A", 1);
  key.SetDword(u"B", 1);
  {
    RegistryNotification notification =
        registry_.NotifyOnChange(kUser, kSettings, std::nullopt, poster_, kWindow, kMessage);
    RegistryNotification moved = std::move(notification);
    key.SetDword(u"A", 5);
    key.SetString(u"C", u"text");
    registry_.DeleteKey(kUser, kSettings);  // loses A, B and C: one notice
    // A for A set to 5, 0 for the string C, and one 0 for the deletion.
    EXPECT_EQ(Posts(poster_), (std::vector<Post>{{kWindow, kMessage, 5, 0}, {kWindow, kMessage, 0, 0},
                                                 {kWindow, kMessage, 0, 0}}));
    registry_.CreateKey(kUser, kSettings);  // a key without values changes no value
    EXPECT_TRUE(Posts(poster_).empty());
  }
  registry_.CreateKey(kUser, kSettings).SetDword(u"A", 6);
  EXPECT_TRUE(Posts(poster_).empty());
  EXPECT_FALSE(registry_.NotifyOnChange(kUser, u"Bad\\\\Path", std::nullopt, poster_, kWindow, kMessage).IsActive());
}

// Four threads each write 200 values to their own key, and all of them write and read one shared
// key, with occasional flushes. After a reload, the last name, i = 199, is 'V' + '9' + ('A' + 19 =
// 'T') = V9T and holds 199.
TEST_F(RegistryTest, ThreadsWriteAndReadAtOnce) {
  Registry registry(Folder(), reports_.diagnostics());
  constexpr int kThreads = 4;
  constexpr uint32_t kValues = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&registry, t] {
      RegistryKey key = registry.CreateKey(kUser, u"Software\\Threads\\T" + std::u16string(1, char16_t(u'0' + t)));
      RegistryKey shared = registry.CreateKey(kUser, u"Software\\Shared");
      for (uint32_t i = 0; i < kValues; ++i) {
        key.SetDword(u"V" + std::u16string(1, char16_t(u'0' + i % 10)) + std::u16string(1, char16_t(u'A' + i / 10)), i);
        shared.SetDword(u"Last", i);
        uint32_t ignored = 0;
        shared.ReadDword(u"Last", ignored);
        if (i % 50 == 0) key.Flush();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(registry.Flush(kUser), ERROR_SUCCESS);

  Registry reloaded(Folder(), reports_.diagnostics());
  for (int t = 0; t < kThreads; ++t) {
    RegistryKey key = reloaded.OpenKey(kUser, u"Software\\Threads\\T" + std::u16string(1, char16_t(u'0' + t)));
    uint32_t number = 0;
    EXPECT_EQ(key.ReadDword(u"V9T", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 199u);
  }
  EXPECT_TRUE(reports_.lines().empty());
}

}  // namespace
}  // namespace mivo::platform
