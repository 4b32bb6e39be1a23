// The program's name and version as it shows them (log banner, first-run notice, --version).
#pragma once

#include <string_view>

namespace mivo {

inline constexpr std::u16string_view kProductBanner = u"Mivo 0.1.0";
inline constexpr std::string_view kProductBannerUtf8 = "Mivo 0.1.0";

}  // namespace mivo
