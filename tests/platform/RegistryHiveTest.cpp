/*
 * Tests the two-way conversion between an in-memory key tree and the text of a Windows registry
 * export. WriteHive renders a RegistryKeyNode tree for one root, and ParseHive reads such text
 * back for a root, sending each problem to a Diagnostics sink that ReportCollector gathers. The
 * tests pin the exact written form and check that any tree survives a round trip for every root.
 * They also check that bad value and key lines are skipped with one report each, that UTF-16 files
 * with CRLF are read, that names differing in case merge, and that over-deep or over-long paths
 * are refused.
 */
#include "platform/RegistryHive.h"

#include <gtest/gtest.h>

#include "RegistryTestSupport.h"

namespace mivo::platform {
namespace {

using test::ReportCollector;

constexpr std::string_view kSignature = "Windows Registry Editor Version 5.00\n\n";

// Turns a brace list into a byte vector so the calls below can pass literal value data.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

void Set(RegistryKeyNode& key, std::u16string_view name, uint32_t type, std::vector<uint8_t> data) {
  key.SetValue(name, type, data);
}

// Gives null when either the key path or the value is missing, so callers can test presence
// without dereferencing.
const RegistryValue* ValueAt(const RegistryKeyNode& hive, std::vector<std::u16string> path, std::u16string_view name) {
  const RegistryKeyNode* key = hive.Find(path);
  return key ? key->FindValue(name) : nullptr;
}

// Keys come out in name order (Empty before Software). Every ancestor gets its own section even
// without values, and each section ends with a blank line. Values keep the order they were set in.
// Well-formed text goes in quotes with backslash and quote escaped, and the empty name is written
// as @. Text with a newline, text missing its terminator, or empty bytes falls back to hex(type),
// and so does a DWORD of the wrong length. For example, 30 is written as dword:0000001e.
TEST(RegistryHive, WritesTheRegeditExportForm) {
  RegistryKeyNode hive;
  RegistryKeyNode& mivo = hive.Create(std::vector<std::u16string>{u"Software", u"Korvel", u"Mivo"});
  Set(mivo, u"LastFolder", REG_SZ, EncodeRegistryString(u"\\Storage Card\\\"Music\""));
  auto volume = EncodeRegistryDword(30);
  Set(mivo, u"MusicVolume", REG_DWORD, {volume.begin(), volume.end()});
  Set(mivo, u"DebugOn", REG_BINARY, Bytes({0x01, 0xab}));
  Set(mivo, u"", REG_SZ, EncodeRegistryString(u""));
  Set(mivo, u"Lines", REG_SZ, EncodeRegistryString(u"a\nb"));
  Set(mivo, u"Unended", REG_SZ, Bytes({0x61, 0x00}));
  Set(mivo, u"Short", REG_DWORD, Bytes({1, 2}));
  Set(mivo, u"Path", REG_EXPAND_SZ, Bytes({}));
  hive.Create(std::vector<std::u16string>{u"Empty"});

  EXPECT_EQ(WriteHive(hive, RegistryRoot::CurrentUser),
            std::string(kSignature) +
                "[HKEY_CURRENT_USER\\Empty]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Korvel]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                "\"LastFolder\"=\"\\\\Storage Card\\\\\\\"Music\\\"\"\n"
                "\"MusicVolume\"=dword:0000001e\n"
                "\"DebugOn\"=hex:01,ab\n"
                "@=\"\"\n"
                "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
                "\"Unended\"=hex(1):61,00\n"
                "\"Short\"=hex(4):01,02\n"
                "\"Path\"=hex(2):\n"
                "\n");
}

// The tree holds key names containing brackets, quotes and an equals sign, text outside the BMP,
// bytes that are not valid text (odd length, lone surrogate, embedded zeros), an unknown type
// number, and both the empty name and a literal "@" name, which must stay distinct. Comparing with
// == checks names, types, bytes and order.
TEST(RegistryHive, EveryValueSurvivesWritingAndReading) {
  RegistryKeyNode hive;
  hive.SetValue(u"AtRoot", REG_DWORD, EncodeRegistryDword(7));
  RegistryKeyNode& key = hive.Create(std::vector<std::u16string>{u"Ünïcode ключ", u"a]b[c", u"x=\"y\""});
  Set(key, u"Text", REG_SZ, EncodeRegistryString(u"Grüße, 音楽 \U0001F3B5 tab\there \\ \" ; = @"));
  Set(key, u"Quote\"And\\Backslash", REG_SZ, EncodeRegistryString(u"x"));
  Set(key, u"Empty", REG_SZ, EncodeRegistryString(u""));
  Set(key, u"Crlf", REG_SZ, EncodeRegistryString(u"line\r\nline"));
  Set(key, u"EmbeddedZero", REG_SZ, Bytes({0x61, 0, 0, 0, 0x62, 0, 0, 0}));
  Set(key, u"OddLength", REG_SZ, Bytes({0x61, 0, 0}));
  Set(key, u"NoBytes", REG_SZ, Bytes({}));
  Set(key, u"LoneSurrogate", REG_SZ, Bytes({0x00, 0xD8, 0, 0}));
  Set(key, u"Number", REG_DWORD, Bytes({0xff, 0xff, 0xff, 0xff}));
  Set(key, u"LongDword", REG_DWORD, Bytes({1, 2, 3, 4, 5}));
  Set(key, u"Blob", REG_BINARY, std::vector<uint8_t>(300, 0x5a));
  Set(key, u"NoBlob", REG_BINARY, Bytes({}));
  Set(key, u"Odd type", 0xfedcba98, Bytes({9}));
  Set(key, u"", REG_BINARY, Bytes({1}));
  Set(key, u"@", REG_DWORD, Bytes({0, 0, 0, 0}));

  // Each root is tried because key lines must name the root being parsed.
  for (RegistryRoot root : kRegistryRoots) {
    ReportCollector reports;
    RegistryKeyNode read = ParseHive(WriteHive(hive, root), root, reports.diagnostics());
    // On a mismatch, prints the tree as it was read back so the difference shows.
    EXPECT_TRUE(read == hive) << WriteHive(read, root);
    EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();
  }
}

TEST(RegistryHive, SkipsAndReportsMalformedLinesKeepingTheRest) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"\"Bad\"=dword:123456789", "nine digits"},
      {"\"Bad\"=dword:", "no digits"},
      {"\"Bad\"=dword:-1", "sign"},
      {"\"Bad\"=hex:01,xyz", "not hex"},
      {"\"Bad\"=hex:01,,02", "empty byte"},
      {"\"Bad\"=hex:100", "three digits"},
      {"\"Bad\"=hex(zz):01", "bad type"},
      {"\"Bad\"=hex(1:01", "unclosed type"},
      {"\"Bad\"=\"unterminated", "unterminated text"},
      {"\"Bad\"=\"a\\nb\"", "unknown escape"},
      {"\"Bad\"=\"a\"b\"", "text after the closing quote"},
      {"\"Bad\"=\"\xC3\x28\"", "invalid UTF-8"},
      {"\"Bad\"=-", "deletion"},
      {"\"Bad\"", "no data"},
      {"\"Bad", "unterminated name"},
      {"Bad=1", "unquoted name"},
      {"@x=\"1\"", "default with a tail"},
      {"garbage", "no form at all"},
  };
  for (const auto& c : cases) {
    std::string file = std::string(kSignature) + "[HKEY_CURRENT_USER\\K]\n\"Before\"=dword:00000001\n" + c.line +
                       "\n\"After\"=\"kept\"\n";
    ReportCollector reports;
    RegistryKeyNode hive = ParseHive(file, RegistryRoot::CurrentUser, reports.diagnostics());
    const RegistryKeyNode* key = hive.Find(std::vector<std::u16string>{u"K"});
    ASSERT_NE(key, nullptr) << c.why;
    // Exactly two values, so no partial value from the bad line was kept.
    EXPECT_EQ(key->Values().size(), 2u) << c.why;
    EXPECT_NE(key->FindValue(u"Before"), nullptr) << c.why;
    EXPECT_NE(key->FindValue(u"After"), nullptr) << c.why;
    ASSERT_EQ(reports.lines().size(), 1u) << c.why;
    EXPECT_EQ(reports.lines()[0], "HKEY_CURRENT_USER.reg line 5: malformed value, line skipped") << c.why;
  }
}

// When a key line is unusable, the value lines under it are also dropped, each reported as outside
// a key, until the next valid key line. The blank line and the Good section after it produce no
// report.
TEST(RegistryHive, ValuesUnderAnUnusableKeyLineAreSkipped) {
  const char* badKeys[] = {
      "[HKEY_LOCAL_MACHINE\\Software]",   // another hive
      "[HKEY_CURRENT_USERS\\Software]",   // not the root's name
      "[HKEY_CURRENT_USER\\\\Software]",  // empty key name
      "[HKEY_CURRENT_USER\\Software\\]",
      "[HKEY_CURRENT_USER\\Software",
      "[-HKEY_CURRENT_USER\\Software]",
  };
  for (const char* badKey : badKeys) {
    std::string file = std::string(kSignature) + badKey + "\n\"Lost\"=dword:00000001\n\n" +
                       "[HKEY_CURRENT_USER\\Good]\n\"Kept\"=dword:00000002\n";
    ReportCollector reports;
    RegistryKeyNode hive = ParseHive(file, RegistryRoot::CurrentUser, reports.diagnostics());
    EXPECT_NE(ValueAt(hive, {u"Good"}, u"Kept"), nullptr) << badKey;
    // Only Good exists, so no rejected key line created even part of its path.
    EXPECT_EQ(hive.ChildCount(), 1u) << badKey;
    EXPECT_EQ(reports.lines(), (std::vector<std::string>{
                                   "HKEY_CURRENT_USER.reg line 3: not a key of this hive, line skipped",
                                   "HKEY_CURRENT_USER.reg line 4: value outside a key, line skipped"}))
        << badKey;
  }
}

TEST(RegistryHive, ReadsWhatRegeditWrites) {
  // UTF-16LE with a byte order mark, CRLF line ends, comments, upper-case hex, and hex data continued
  // over several lines.
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"; exported\r\n"
      u"[hkey_local_machine\\System\\State]\r\n"
      u"\"Signal Strength Raw\"=dword:0000005E\r\n"
      u"\"Current Operator Name\"=\"Tele Ünion\"\r\n"
      u"\"Blob\"=hex:01,02,\\\r\n"
      u"  03,04,\\\r\n"
      u"  05\r\n"
      u"@=hex(7):41,00,00,00,00,00\r\n";
  std::string file = "\xFF\xFE";
  for (char16_t c : text) {
    // Low byte first, then high byte, for each code unit.
    file += static_cast<char>(c & 0xFF);
    file += static_cast<char>(c >> 8);
  }
  ReportCollector reports;
  RegistryKeyNode hive = ParseHive(file, RegistryRoot::LocalMachine, reports.diagnostics());
  EXPECT_TRUE(reports.lines().empty());
  std::vector<std::u16string> state{u"System", u"State"};
  ASSERT_NE(ValueAt(hive, state, u"signal strength raw"), nullptr);
  // 0000005E is 94.
  EXPECT_EQ(DecodeRegistryDword(ValueAt(hive, state, u"Signal Strength Raw")->data), 94u);
  EXPECT_EQ(ValueAt(hive, state, u"Current Operator Name")->data, EncodeRegistryString(u"Tele Ünion"));
  EXPECT_EQ(ValueAt(hive, state, u"Blob")->data, Bytes({1, 2, 3, 4, 5}));
  // The default value keeps the type number 7 given by hex(7).
  EXPECT_EQ(ValueAt(hive, state, u"")->type, 7u);
}

// The second section spells the keys and the value differently. They merge: the first spelling
// (Software, Volume) is kept, with the later data 2.
TEST(RegistryHive, MergesKeysAndValuesThatDifferOnlyInCase) {
  std::string file = std::string(kSignature) +
                     "[HKEY_CURRENT_USER\\Software\\Korvel]\n\"Volume\"=dword:00000001\n\n"
                     "[HKEY_CURRENT_USER\\SOFTWARE\\korvel]\n\"VOLUME\"=dword:00000002\n";
  ReportCollector reports;
  RegistryKeyNode hive = ParseHive(file, RegistryRoot::CurrentUser, reports.diagnostics());
  ASSERT_EQ(hive.ChildCount(), 1u);
  const RegistryKeyNode* key = hive.Find(std::vector<std::u16string>{u"software", u"KORVEL"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(hive.Children()[0]->Name(), u"Software");
  ASSERT_EQ(key->Values().size(), 1u);
  EXPECT_EQ(key->Values()[0].name, u"Volume");
  EXPECT_EQ(DecodeRegistryDword(key->Values()[0].data), 2u);
}

TEST(RegistryHive, AFileWithoutTheFirstLineIsReportedButRead) {
  ReportCollector reports;
  RegistryKeyNode hive =
      ParseHive("[HKEY_CLASSES_ROOT\\WMPlayer.OCX\\CLSID]\n@=\"{6BF52A52}\"\n", RegistryRoot::ClassesRoot,
                reports.diagnostics());
  EXPECT_NE(ValueAt(hive, {u"WMPlayer.OCX", u"CLSID"}, u""), nullptr);
  ASSERT_EQ(reports.lines().size(), 1u);
  EXPECT_NE(reports.lines()[0].find("line 1: no \"Windows Registry Editor Version 5.00\" line"), std::string::npos);
}

TEST(RegistryHive, RefusesPathsDeeperThanWindowsAllows) {
  std::string deep = "[HKEY_CURRENT_USER";
  // Adds kMaxKeyDepth + 1 components, one more than allowed.
  for (size_t i = 0; i <= kMaxKeyDepth; ++i) deep += "\\k";
  // A single key name one character longer than kMaxKeyNameLength.
  std::string tooLong = "[HKEY_CURRENT_USER\\" + std::string(kMaxKeyNameLength + 1, 'n');
  ReportCollector reports;
  RegistryKeyNode hive =
      ParseHive(deep + "]\n" + tooLong + "]\n", RegistryRoot::CurrentUser, reports.diagnostics());
  // Neither key is created, not even their first component.
  EXPECT_EQ(hive.ChildCount(), 0u);
  EXPECT_EQ(reports.lines().size(), 3u);  // the missing first line and both keys
}

}  // namespace
}  // namespace mivo::platform
