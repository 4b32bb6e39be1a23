#include "library/TagReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

#include "TagFixture.h"

namespace mivo {
namespace {

using test::Bytes;
using test::FixtureDevice;

// Test names for cases named by their fixture file.
struct {
  template <typename Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.file;
    for (char& c : name)
      if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
} const FileCaseName;

struct DurationCase {
  const char* file;
  StreamType type;
  double ffprobeSeconds;  // as tools/make_tag_fixtures.sh printed it
};

// ADIF has no duration in ffprobe; its header's bitrate gives 6776 * 8 / 16000 + 0.5 = 3.888 s.
const DurationCase kDurations[] = {
    {"cbr_mpeg1_l3.mp3", StreamType::Mpeg, 2.560000},
    {"cbr_mpeg2_l3.mp3", StreamType::Mpeg, 2.592000},
    {"cbr_mpeg25_l3.mp3", StreamType::Mpeg, 2.880000},
    {"cbr_info_mpeg2_mono32k.mp3", StreamType::Mpeg, 5.146122},
    {"cbr_info_mpeg1_stereo64k.mp3", StreamType::Mpeg, 6.974694},
    {"vbr_xing.mp3", StreamType::Mpeg, 2.560000},
    {"vbr_xing_mpeg25.mp3", StreamType::Mpeg, 2.821224},
    {"layer2.mp2", StreamType::Mpeg, 2.520000},
    {"id3v1.mp3", StreamType::Mpeg, 2.592000},
    {"id3v22.mp3", StreamType::Mpeg, 1.800000},
    {"id3v23.mp3", StreamType::Mpeg, 1.800000},
    {"id3v24.mp3", StreamType::Mpeg, 1.800000},
    {"pcm_u8.wav", StreamType::Wav, 1.600000},
    {"ms_adpcm.wav", StreamType::Wav, 1.600000},
    {"ima_adpcm.wav", StreamType::Wav, 1.600000},
    {"adts.aac", StreamType::Aac, 3.255447},
    {"adif.aac", StreamType::Aac, 3.888},
    {"tagged.m4a", StreamType::Aac, 3.200000},
    {"tagged.3gp", StreamType::Aac, 3.200000},
    {"plain.3gp", StreamType::Aac, 3.200000},
    {"tagged.flac", StreamType::Flac, 2.300000},
    {"id3v2.flac", StreamType::Flac, 61.500000},
    {"hires.flac", StreamType::Flac, 5.250000},
    {"ogg_flac.oga", StreamType::Ogg, 1.700000},
    {"tagged.ogg", StreamType::Ogg, 2.300000},
    {"long.ogg", StreamType::Ogg, 40.200000},
    {"tagged.opus", StreamType::Ogg, 2.306500},
    {"ffmpeg.opus", StreamType::Ogg, 12.406500},
};

class FixtureDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FixtureDuration, MatchesFfprobeWithinOneSecond) {
  const DurationCase& c = GetParam();
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
  EXPECT_EQ(reader.Stream().type, c.type);
  EXPECT_LT(std::fabs(reader.DurationSeconds() - c.ffprobeSeconds), 1.0) << reader.DurationSeconds();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureDuration, ::testing::ValuesIn(kDurations),
                         FileCaseName);

// A constant-bitrate file with an "Info" frame in front: the frame count it holds gives the whole
// seconds that ffprobe gives. The size rule is wrong for both: at 32 kbit/s the Info frame has a
// higher bitrate than the rest (2 s instead of 5), and at 64 kbit/s it counts the Info frame and
// takes every frame as unpadded (7 s instead of 6).
TEST(TagReader, InfoFrameCountGivesTheWholeSecondsOfFfprobe) {
  for (const std::string_view file : {"cbr_info_mpeg2_mono32k.mp3", "cbr_info_mpeg1_stereo64k.mp3"}) {
    SCOPED_TRACE(file);
    const DurationCase& c =
        *std::find_if(std::begin(kDurations), std::end(kDurations), [file](const DurationCase& d) { return d.file == file; });
    FixtureDevice device;
    TagReader reader(device.FileSystem());
    ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
    EXPECT_EQ(reader.DurationSeconds(), static_cast<int>(c.ffprobeSeconds));
  }
}

TEST(TagReader, StreamParametersOfMpegFixtures) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture("cbr_mpeg25_l3.mp3")));
  EXPECT_EQ(reader.Stream().mpegVersion, 3);
  EXPECT_EQ(reader.Stream().layer, 3);
  EXPECT_EQ(reader.Stream().sampleRate, 8000u);
  EXPECT_EQ(reader.Stream().channels, 1);
  ASSERT_TRUE(reader.Open(device.AddFixture("layer2.mp2")));
  EXPECT_EQ(reader.Stream().mpegVersion, 1);
  EXPECT_EQ(reader.Stream().layer, 2);
  EXPECT_EQ(reader.Stream().bitrate, 32u);
}

TEST(TagReader, WmaIsNotRecognisedAndItsListTitleIsTheFileName) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  std::u16string path = device.AddFixture("song.wma");
  EXPECT_FALSE(reader.Open(path));
  EXPECT_EQ(reader.DurationSeconds(), 0);
  TagInfo tags;
  EXPECT_FALSE(reader.ReadTags(tags, false, u""));
  EXPECT_EQ(SongListTitle(tags, path), u"song");
}

TEST(TagReader, OpenForgetsThePreviousFile) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture("id3v24.mp3")));
  EXPECT_FALSE(reader.Open(device.AddFixture("song.wma")));
  EXPECT_EQ(reader.Stream().type, StreamType::None);
  EXPECT_TRUE(reader.Path().empty());
  TagInfo tags;
  EXPECT_FALSE(reader.ReadTags(tags, false, u""));
  EXPECT_TRUE(tags.title.empty());
  EXPECT_FALSE(reader.Open(u"\\Music\\missing.mp3"));
}

TEST(TagReader, AacIsOnlyTriedForItsExtensions) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  device.AddFile("renamed.dat", test::ReadFixture("adts.aac"));
  EXPECT_FALSE(reader.Open(FixtureDevice::DevicePath("renamed.dat")));
  device.AddFile("RENAMED.M4A", test::ReadFixture("adts.aac"));
  EXPECT_TRUE(reader.Open(FixtureDevice::DevicePath("RENAMED.M4A")));
}

// FLAC and Ogg files are known by their content, whatever their name says.
TEST(TagReader, FlacAndOggAreKnownByTheirContent) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  device.AddFile("flac.mp3", test::ReadFixture("tagged.flac"));
  ASSERT_TRUE(reader.Open(FixtureDevice::DevicePath("flac.mp3")));
  EXPECT_EQ(reader.Stream().type, StreamType::Flac);
  device.AddFile("opus.dat", test::ReadFixture("tagged.opus"));
  ASSERT_TRUE(reader.Open(FixtureDevice::DevicePath("opus.dat")));
  EXPECT_EQ(reader.Stream().type, StreamType::Ogg);
}

// Some taggers give FLAC files an ID3v2 tag and no comment block; the ID3 texts are used then.
TEST(TagReader, FlacWithoutCommentBlockFallsBackToItsId3Tag) {
  Bytes v2 = test::Id3Tag(3, test::Id3Frame(3, "TIT2", test::Id3Text(0, test::ToBytes("From ID3"))));
  Bytes streamInfo = test::FlacStreamInfo(44100, 2, 16, 441000);
  Bytes flac = test::Concat({test::ToBytes("fLaC"), {0x80, 0, 0, 34}, streamInfo, {0xFF, 0xF8, 0, 0}});
  FixtureDevice device;
  auto path = device.AddFile("id3only.flac", test::Concat({v2, flac}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Stream().type, StreamType::Flac);
  EXPECT_EQ(reader.DurationSeconds(), 10);
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, false, u""));
  EXPECT_EQ(tags.title, u"From ID3");
}

// A header that claims more seconds than an int holds gives the largest int, not an overflow.
TEST(TagReader, AnAbsurdLengthIsClampedToTheLargestDuration) {
  Bytes streamInfo = test::FlacStreamInfo(1, 1, 16, 0xFFFFFFFFFull);
  FixtureDevice device;
  auto path = device.AddFile("long.flac", test::Concat({test::ToBytes("fLaC"), {0x80, 0, 0, 34}, streamInfo}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.DurationSeconds(), std::numeric_limits<int>::max());
}

struct TagCase {
  const char* file;
  const char16_t* title;
  const char16_t* artist;
  const char16_t* album;
  int32_t track;
  int32_t year;
};

const TagCase kTags[] = {
    {"id3v22.mp3", u"Caf\u00e9 Title", u"Artist \u0416", u"Album \u0416", 3, 0},
    {"id3v23.mp3", u"\u00dcnic\u00f6de Title", u"V23 Artist", u"V23 Album", 7, 0},
    {"id3v24.mp3", u"Song \U0001F3B5 \u00e9", u"V24 Artist", u"V24 Album", 12, 0},
    {"id3v1.mp3", u"Version One Title", u"Version One Artist", u"Version One Album", 5, 1999},
    {"tagged.m4a", u"M4A Title", u"M4A Artist", u"M4A Album", 4, 2004},
    {"tagged.3gp", u"3GP Title", u"3GP Artist", u"", 2, 0},
    // The Vorbis comments of FLAC, Ogg FLAC, Vorbis and Opus files; the titles with a character
    // beyond U+FFFF must come out whole. The FLAC after an ID3v2 tag takes its own comment's title.
    {"tagged.flac", u"Tone \U0001D11E Clef", u"FLAC Artist", u"FLAC Album", 3, 2011},
    {"id3v2.flac", u"FLAC After ID3", u"", u"", 0, 0},
    {"ogg_flac.oga", u"Ogg FLAC Title", u"", u"", 9, 0},
    {"tagged.ogg", u"Tone \U0001D11E Clef", u"Vorbis Artist", u"Vorbis Album", 3, 1999},
    {"tagged.opus", u"Song \U0001F3B5 \u00e9", u"Opus Artist", u"Opus Album", 5, 2020},
    {"ffmpeg.opus", u"FFmpeg Opus", u"", u"", 2, 0},
};

class FixtureTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(FixtureTags, ReadsTheTexts) {
  const TagCase& c = GetParam();
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, false, u""));
  EXPECT_EQ(tags.title, c.title);
  EXPECT_EQ(tags.artist, c.artist);
  EXPECT_EQ(tags.album, c.album);
  EXPECT_EQ(tags.track, c.track);
  EXPECT_EQ(tags.year, c.year);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTags, ::testing::ValuesIn(kTags), FileCaseName);

TEST(TagReader, CommentAndGenre) {
  struct Case {
    const char* file;
    const char16_t* comment;
    const char16_t* genre;
  };
  for (const Case& c : {Case{"tagged.m4a", u"M4A Comment", u"Jazz"}, Case{"tagged.flac", u"FLAC Comment", u"Ambient"},
                        Case{"tagged.ogg", u"Vorbis Comment", u"Chamber"}, Case{"tagged.opus", u"", u"Drone"}}) {
    SCOPED_TRACE(c.file);
    FixtureDevice device;
    TagReader reader(device.FileSystem());
    ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
    TagInfo tags;
    ASSERT_TRUE(reader.ReadTags(tags, false, u""));
    EXPECT_EQ(tags.comment, c.comment);
    EXPECT_EQ(tags.genre, c.genre);
  }
}

TEST(TagReader, StreamParametersOfFlacAndOggFixtures) {
  struct Case {
    const char* file;
    uint32_t sampleRate;
    int channels;
  };
  // Opus always decodes at 48 kHz, whatever rate the encoder was given (8 kHz for tagged.opus).
  for (const Case& c : {Case{"hires.flac", 96000, 2}, Case{"tagged.flac", 8000, 1}, Case{"ogg_flac.oga", 8000, 1},
                        Case{"long.ogg", 44100, 2}, Case{"tagged.opus", 48000, 1}, Case{"ffmpeg.opus", 48000, 2}}) {
    SCOPED_TRACE(c.file);
    FixtureDevice device;
    TagReader reader(device.FileSystem());
    ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
    EXPECT_EQ(reader.Stream().sampleRate, c.sampleRate);
    EXPECT_EQ(reader.Stream().channels, c.channels);
    EXPECT_GT(reader.Stream().bitrate, 0u);
  }
}

struct PictureCase {
  const char* file;
  bool rawPicture;
  const char* expected;  // fixture holding the bytes the picture file must have
};

const PictureCase kPictures[] = {
    {"id3v22.mp3", false, "cover.jpg"},
    {"id3v23.mp3", false, "cover.png"},
    {"id3v24.mp3", false, "cover.jpg"},
    {"id3v23_unsync_jpeg.mp3", false, "cover.jpg"},
    // The front cover wins over the back cover before it; a lone picture of another kind is taken.
    {"tagged.flac", false, "cover.jpg"},
    {"id3v2.flac", false, "cover.png"},
    {"tagged.ogg", false, "cover.jpg"},
    {"tagged.opus", false, "cover.jpg"},
};

class FixturePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FixturePicture, WritesTheEmbeddedCover) {
  const PictureCase& c = GetParam();
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture(c.file)));
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, c.rawPicture, u"\\Music\\mivo.bmp"));
  ASSERT_TRUE(std::filesystem::exists(device.HostPath("mivo.bmp")));
  EXPECT_EQ(test::ReadFile(device.HostPath("mivo.bmp")), test::ReadFile(test::FixturePath(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixturePicture, ::testing::ValuesIn(kPictures), FileCaseName);

TEST(TagReader, RawPictureKeepsTheUnsynchronisationBytes) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture("id3v23_unsync_jpeg.mp3")));
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, true, u"\\Music\\mivo.bmp"));
  std::string written = test::ReadFile(device.HostPath("mivo.bmp"));
  std::string clean = test::ReadFile(test::FixturePath("cover.jpg"));
  EXPECT_GT(written.size(), clean.size());
  EXPECT_EQ(written.substr(0, 4), std::string("\xFF\xD8\xFF\x00", 4));
}

TEST(TagReader, NoPicturePathWritesNothingAndMp4CoversAreNotExtracted) {
  FixtureDevice device;
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(device.AddFixture("id3v24.mp3")));
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, false, u""));
  ASSERT_TRUE(reader.Open(device.AddFixture("tagged.m4a")));
  ASSERT_TRUE(reader.ReadTags(tags, false, u"\\Music\\mivo.bmp"));
  EXPECT_FALSE(std::filesystem::exists(device.HostPath("mivo.bmp")));
}

// A file with ID3v2 (no title) at the start and ID3v1 (with a title) at the end: the ID3v1 tag is
// only read when there is no ID3v2 tag.
TEST(TagReader, Id3v1IsIgnoredWhenThereIsAnId3v2Tag) {
  Bytes v1(128, 0);
  std::copy_n("TAGOld Title", 12, v1.begin());
  Bytes v2 = test::Id3Tag(3, test::Id3Frame(3, "TPE1", test::Id3Text(0, test::ToBytes("Someone"))));
  FixtureDevice device;
  auto path = device.AddFile("both.mp3", test::Concat({v2, test::ReadFixture("cbr_mpeg2_l3.mp3"), v1}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, false, u""));
  EXPECT_EQ(tags.artist, u"Someone");
  EXPECT_EQ(tags.title, u"");
  EXPECT_EQ(SongListTitle(tags, path), u"both");
}

// An embedded cover must not make a constant-bitrate song longer: the tag bytes are not audio.
TEST(TagReader, CoverInTheTagDoesNotLengthenACbrSong) {
  Bytes picture(200000, 0x11);
  picture[0] = 0xFF;
  Bytes apic = test::Concat({test::ToBytes(std::string("\0image/jpeg\0\3\0", 14)), picture});
  Bytes tag = test::Id3Tag(3, test::Id3Frame(3, "APIC", apic));
  FixtureDevice device;
  auto path = device.AddFile("big.mp3", test::Concat({tag, test::ReadFixture("cbr_mpeg1_l3.mp3")}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.DurationSeconds(), 2);
}

TEST(SongListTitle, FallsBackToTheNameWithoutExtensionAndCuts) {
  TagInfo tags;
  EXPECT_EQ(SongListTitle(tags, u"\\Storage Card\\Music\\Track 01.mp3"), u"Track 01");
  EXPECT_EQ(SongListTitle(tags, u"ab"), u"");
  std::u16string longName(300, u'x');
  EXPECT_EQ(SongListTitle(tags, u"\\M\\" + longName + u".mp3").size(), 259u);
  // Five-character music extensions go whole; other names lose their last four characters.
  EXPECT_EQ(SongListTitle(tags, u"\\M\\Track 02.FLAC"), u"Track 02");
  EXPECT_EQ(SongListTitle(tags, u"\\M\\Track 03.opus"), u"Track 03");
  EXPECT_EQ(SongListTitle(tags, u"\\M\\Track 04.ogg"), u"Track 04");
  EXPECT_EQ(SongListTitle(tags, u"\\M\\Track 05.abcde"), u"Track 05.a");
  tags.title = u"Tagged";
  EXPECT_EQ(SongListTitle(tags, u"\\Music\\a.mp3"), u"Tagged");
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// An "ID3" mark makes the file look like MPEG at first; when no MPEG frames follow, the AAC reader
// still gets it, skips the tag, and stops at the ID3v1 tag at the end.
TEST(TagReader, AdtsBetweenId3Tags) {
  Bytes v2 = test::Id3Tag(4, test::Id3Frame(4, "TIT2", test::Id3Text(3, test::ToBytes("Tagged AAC"))), 3000);
  Bytes v1(128, 0);
  std::copy_n("TAG", 3, v1.begin());
  FixtureDevice device;
  auto path = device.AddFile("tagged.aac", test::Concat({v2, test::ReadFixture("adts.aac"), v1}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Stream().type, StreamType::Aac);
  EXPECT_EQ(reader.DurationSeconds(), 3);
  TagInfo tags;
  ASSERT_TRUE(reader.ReadTags(tags, false, u""));
  EXPECT_EQ(tags.title, u"Tagged AAC");
}

// A huge damaged file is refused after a few megabytes, not read through: sparse files of 10 GB,
// a WAV header and an ID3 tag each followed by nothing.
TEST(TagReader, RefusesHugeFilesWithoutAChunkOrAFrame) {
  const Bytes fmt = test::Concat({test::ToBytes("fmt "), test::LittleEndian(16, 4), test::LittleEndian(1, 2),
                                  test::LittleEndian(2, 2), test::LittleEndian(8000, 4), test::LittleEndian(32000, 4),
                                  test::LittleEndian(4, 2), test::LittleEndian(16, 2)});
  const Bytes wav = test::Concat({test::ToBytes("RIFF"), test::LittleEndian(0xFFFFFFF0, 4), test::ToBytes("WAVE"), fmt});
  const Bytes id3 = test::Id3Tag(3, test::Id3Frame(3, "TIT2", test::Id3Text(0, test::ToBytes("Title"))));
  for (const auto& [name, head] : {std::pair{"huge.wav", wav}, std::pair{"huge.mp3", id3}}) {
    SCOPED_TRACE(name);
    FixtureDevice device;
    const std::u16string path = device.AddFile(name, head);
    std::filesystem::resize_file(device.HostPath(name), uint64_t{10} << 30);
    TagReader reader(device.FileSystem());
    EXPECT_FALSE(reader.Open(path));
  }
}

// An ADTS stream whose first frames are real (three frames of the fixture, for the decoder to
// accept the stream) and whose other frames are headers of `length` bytes each with zeros behind.
Bytes AdtsWithFramesOf(const std::vector<size_t>& lengths) {
  const Bytes fixture = test::ReadFixture("adts.aac");
  auto frameLength = [](const Bytes& bytes, size_t at) {
    return size_t{(bytes[at + 3] & 0x03u) << 11 | bytes[at + 4] << 3 | bytes[at + 5] >> 5};
  };
  size_t realEnd = 0;
  for (int i = 0; i < 3; ++i) realEnd += frameLength(fixture, realEnd);
  Bytes stream(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(realEnd));
  for (const size_t length : lengths) {
    Bytes frame(length, 0);
    std::copy_n(fixture.begin(), 7, frame.begin());
    frame[3] = static_cast<uint8_t>((frame[3] & 0xFC) | (length >> 11));
    frame[4] = static_cast<uint8_t>(length >> 3);
    frame[5] = static_cast<uint8_t>((frame[5] & 0x1F) | (length & 7) << 5);
    test::Append(stream, frame);
  }
  return stream;
}

// 16000 Hz: each frame of 1024 samples plays 64 ms. The three real frames hold 555 bytes. The first
// buffer of 4608 bytes holds them and eight frames of 500 bytes: on these alone, 500 frames of
// 500 bytes would be estimated at 38 s.
TEST(TagReader, AdtsDurationRestsOnUpTo128FramesWalkedThroughTheFile) {
  struct Case {
    const char* name;
    std::vector<size_t> lengths;
    size_t cutOff;  // bytes missing at the end of the file
    int seconds;
  };
  std::vector<size_t> beyondTheWalk(125, 500);
  beyondTheWalk.insert(beyondTheWalk.end(), 372, 2000);
  const Case cases[] = {
      // 249,055 bytes in frames of 492.6 bytes on average (the first 128): 505.6 frames, 32.4 s.
      {"500 frames of about 500 bytes", std::vector<size_t>(497, 500), 0, 32},
      // Frames after the 128th do not count: 807,055 bytes in frames of 492.6 bytes: 104.9 s.
      {"128 frames of about 500 bytes, then larger ones", beyondTheWalk, 0, 104},
      // The frame cut off by the end of the file is not counted: 30,455 bytes in frames of 484.8
      // bytes (62 whole ones): 4.0 s.
      {"the last frame cut off", std::vector<size_t>(60, 500), 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stream = AdtsWithFramesOf(c.lengths);
    stream.resize(stream.size() - c.cutOff);
    FixtureDevice device;
    TagReader reader(device.FileSystem());
    ASSERT_TRUE(reader.Open(device.AddFile("long.aac", stream)));
    EXPECT_EQ(reader.DurationSeconds(), c.seconds);
  }
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// Raw data blocks without ADTS or ADIF headers: the decoder takes them with its defaults, and the
// length is estimated at 128 kbit/s (four copies of the fixture: 26452 bytes, 2.15 s).
TEST(TagReader, HeaderlessAacIsTakenAt128Kbits) {
  Bytes blocks = test::ReadFixture("raw.aac");
  FixtureDevice device;
  auto path = device.AddFile("raw.aac", test::Concat({blocks, blocks, blocks, blocks}));
  TagReader reader(device.FileSystem());
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.Stream().type, StreamType::Aac);
  EXPECT_EQ(reader.Stream().bitrate, 128u);
  EXPECT_EQ(reader.DurationSeconds(), 2);
}

}  // namespace
}  // namespace mivo
