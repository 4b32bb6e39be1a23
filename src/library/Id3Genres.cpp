/*
 * Maps a genre number to its name through a fixed table of 80 names, numbered 0 to 79.
 */
#include "library/Id3Genres.h"

#include <array>

namespace mivo {
namespace {

// Position is the number: index 17 is "Rock" and index 79, the last, is "Hard Rock".
constexpr std::array<const char16_t*, 80> kGenres = {
    u"Blues", u"Classic Rock", u"Country", u"Dance", u"Disco", u"Funk", u"Grunge", u"Hip-Hop",
    u"Jazz", u"Metal", u"New Age", u"Oldies", u"Other", u"Pop", u"R&B", u"Rap", u"Reggae", u"Rock",
    u"Techno", u"Industrial", u"Alternative", u"Ska", u"Death Metal", u"Pranks", u"Soundtrack",
    u"Euro-Techno", u"Ambient", u"Trip-Hop", u"Vocal", u"Jazz+Funk", u"Fusion", u"Trance",
    u"Classical", u"Instrumental", u"Acid", u"House", u"Game", u"Sound Clip", u"Gospel", u"Noise",
    u"AlternRock", u"Bass", u"Soul", u"Punk", u"Space", u"Meditative", u"Instrumental Pop",
    u"Instrumental Rock", u"Ethnic", u"Gothic", u"Darkwave", u"Techno-Industrial", u"Electronic",
    u"Pop-Folk", u"Eurodance", u"Dream", u"Southern Rock", u"Comedy", u"Cult", u"Gangsta", u"Top 40",
    u"Christian Rap", u"Pop/Funk", u"Jungle", u"Native American", u"Cabaret", u"New Wave",
    u"Psychadelic", u"Rave", u"Showtunes", u"Trailer", u"Lo-Fi", u"Tribal", u"Acid Punk",
    u"Acid Jazz", u"Polka", u"Retro", u"Musical", u"Rock & Roll", u"Hard Rock"};

}  // namespace

std::optional<std::u16string> Id3GenreName(unsigned index) {
  // Any index from 80 up gives nullopt, so callers need no range check of their own; a hit returns
  // a new string built from the table entry.
  if (index >= kGenres.size()) return std::nullopt;
  return std::u16string(kGenres[index]);
}

}  // namespace mivo
