// Where a scenario taps on the 480 × 800 screen: the tabs' centres on y 760 (list rows are 60 high
// from y 108, 68 with pictures); the library menu's entries, 80 high with gaps of 8, rising from the
// tab bar's top (y 720); the About page's buttons below its title.
#pragma once

namespace mivo::test {

inline constexpr const char* kAlbumsTab = "337 760";
inline constexpr const char* kSongsTab = "143 760";
inline constexpr const char* kMoreTab = "434 760";

inline constexpr const char* kRefreshEntry = "240 316";
inline constexpr const char* kSetLibraryEntry = "240 404";
inline constexpr const char* kAboutEntry = "240 492";
inline constexpr const char* kQuitEntry = "240 580";

inline constexpr const char* kAboutCloseButton = "360 140";

}  // namespace mivo::test
