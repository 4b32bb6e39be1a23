/*
 * Tests the language-file lookup and the strings built from it: how a key's text is found in
 * UTF-16 little-endian data, cut to a capacity or replaced by a default, and how
 * LoadLanguageStrings fills the app's strings, the tab caption and the count captions.
 */
#include "common/LanguageStrings.h"

#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "AppTestSupport.h"

namespace mivo {
namespace {

// Each char16_t becomes its low byte and then its high byte, so u'A' (0x41) gives 41 00. The
// optional mark FF FE goes in front.
std::string Utf16Le(std::u16string_view text, bool byteOrderMark = false) {
  std::string bytes = byteOrderMark ? "\xFF\xFE" : "";
  for (char16_t c : text) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  return bytes;
}

struct LookupCase {
  const char* name;
  std::string file;
  std::u16string_view key;
  size_t capacity;
  std::u16string expected;
};

class LanguageLookup : public testing::TestWithParam<LookupCase> {};

// Each case looks up a key with "Default" as the fallback and with the case's capacity.
TEST_P(LanguageLookup, FindsTheTextAsTheHandheldDid) {
  const LookupCase& c = GetParam();
  LanguageFile file(c.file);
  EXPECT_EQ(file.Lookup(c.key, u"Default", c.capacity), c.expected);
}

// The first match wins, even inside another line. The text ends at CR LF, so a lone LF stays in
// it. The capacity counts a terminator, so 20 keeps 19 characters and 4 cuts Default to Def. 8-bit
// data, a different letter case and a key that is only a prefix of another key find nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLookup,
    testing::Values(
        LookupCase{"Translated", Utf16Le(u"s_Shuffle=Zufall\r\n", true), u"s_Shuffle=", 20, u"Zufall"},
        LookupCase{"FirstLineWins", Utf16Le(u"s_Shuffle=Zufall\r\ns_Shuffle=Mischen\r\n"), u"s_Shuffle=", 20, u"Zufall"},
        LookupCase{"SpaceAfterEqualsKept", Utf16Le(u"s_Cancel= Abbrechen\r\n"), u"s_Cancel=", 20, u" Abbrechen"},
        LookupCase{"CutToCapacityMinusOne", Utf16Le(u"s_Edit=" + std::u16string(40, u'e') + u"\r\n"), u"s_Edit=", 20,
                   std::u16string(19, u'e')},
        LookupCase{"LineFeedWithoutReturnKept", Utf16Le(u"s_Quit=Ende\ns_About=Info\n"), u"s_Quit=", 20, u"Ende\n"},
        LookupCase{"LastLineWithoutEnd", Utf16Le(u"s_Quit=Ende"), u"s_Quit=", 20, u"Ende"},
        LookupCase{"KeyInsideAnotherLine", Utf16Le(u"x=see s_Done=Fertig\r\ns_Done=Erledigt\r\n"), u"s_Done=", 20,
                   u"Fertig"},
        LookupCase{"PluralKeyDoesNotMatchSingular", Utf16Le(u"s_Playlists=Listen\r\n"), u"s_Playlist=", 20, u"Default"},
        LookupCase{"CaseSensitive", Utf16Le(u"s_Songs=Lieder\r\n"), u"s_song=", 20, u"Default"},
        LookupCase{"EightBitFileMatchesNothing", "s_Shuffle=Zufall\r\n", u"s_Shuffle=", 20, u"Default"},
        LookupCase{"MissingKeyGivesDefault", Utf16Le(u"s_Quit=Ende\r\n"), u"s_More=", 20, u"Default"},
        LookupCase{"DefaultIsCutToo", "", u"s_More=", 4, u"Def"},
        // A line holds at most 259 characters: a key beyond them starts a line of its own.
        LookupCase{"LongLinesAreSplit", Utf16Le(std::u16string(259, u'.') + u"s_More=Mehr\r\n"), u"s_More=", 20, u"Mehr"},
        LookupCase{"OddTrailingByteIgnored", Utf16Le(u"s_More=Mehr") + "\x41", u"s_More=", 20, u"Mehr"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Without a file every string keeps its default, and Up is empty unless a header bar is asked for.
// The file's Done text also fills HeaderDone.
TEST(LanguageStrings, DefaultsAndHeaderStringsOnlyWithAHeaderBar) {
  LanguageStrings plain = ReadLanguageStrings(nullptr, false);
  EXPECT_EQ(plain.LibraryHints, u"tap folder to set the library or arrow to view the sub-folder.");
  EXPECT_EQ(plain.OnTheGo, u"On-The-Go");
  EXPECT_EQ(plain.Playlist, u"playlist");
  EXPECT_EQ(plain.Up, u"");
  LanguageFile file(Utf16Le(u"s_Done=Fertig\r\ns_NowPlaying=Jetzt\r\n"));
  LanguageStrings header = ReadLanguageStrings(&file, true);
  EXPECT_EQ(header.Done, u"Fertig");
  EXPECT_EQ(header.HeaderDone, u"Fertig");
  EXPECT_EQ(header.NowPlaying, u"Jetzt");
  EXPECT_EQ(header.Up, u"Up");
  // The header caption gets two spaces before and one after, and the Done button gets one space on
  // each side.
  EXPECT_EQ(HeaderCaption(header.Up), u"  Up ");
  EXPECT_EQ(DoneButtonCaption(header.HeaderDone), u" Fertig ");
}

// Artists is lower-cased (ÄRZTE gives ärzte) while the Songs tab keeps its capital. Counts of 0
// and 1 use the singular Lied, 12 uses the lower-cased plural, and Album, absent from the file,
// uses the default plural.
TEST(LanguageStrings, CountsUseTheSingularBelowTwoAndTheLowerCasedPluralAbove) {
  test::SimulatedDevice device;
  test::WriteFile(device.Host(u"\\Program Files\\Mivo\\lang.ini"),
                  Utf16Le(u"s_Songs=Lieder\r\ns_song=Lied\r\ns_Artists=ÄRZTE\r\n", true));
  AppState app(*device);
  test::RecordingSubsystems hooks(app);
  LoadLanguageStrings(app, hooks);
  EXPECT_EQ(hooks.tabCaptionSongs, u"Lieder");  // the tab keeps its capital
  EXPECT_EQ(app.strings.Artists, u"ärzte");
  EXPECT_EQ(CountCaption(app.strings, u"On-The-Go", 12, CountNoun::Song), u"On-The-Go (12 lieder)");
  EXPECT_EQ(CountCaption(app.strings, u"On-The-Go", 1, CountNoun::Song), u"On-The-Go (1 Lied)");
  EXPECT_EQ(CountCaption(app.strings, u"On-The-Go", 0, CountNoun::Song), u"On-The-Go (0 Lied)");
  EXPECT_EQ(CountCaption(app.strings, u"Rock", 2, CountNoun::Album), u"Rock (2 albums)");
}

// Without a language file in the simulated device, the defaults stay, including the lower-case
// plural playlists.
TEST(LanguageStrings, NoFileKeepsEveryDefault) {
  test::SimulatedDevice device;
  AppState app(*device);
  test::RecordingSubsystems hooks(app);
  LoadLanguageStrings(app, hooks);
  EXPECT_EQ(app.strings.Shuffle, u"Shuffle");
  EXPECT_EQ(app.strings.Playlists, u"playlists");
  EXPECT_EQ(app.strings.NoService, u"No Service");
}

}  // namespace
}  // namespace mivo
