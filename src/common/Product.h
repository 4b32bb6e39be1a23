// The program's name and version as it shows them (log banner, first-run notice, --version, the
// About screen's title), and its own notices: shown at the first start and on the About screen.
#pragma once

#include <string_view>

namespace mivo {

inline constexpr std::u16string_view kProductBanner = u"Mivo 0.1.0";
inline constexpr std::string_view kProductBannerUtf8 = "Mivo 0.1.0";

inline constexpr std::u16string_view kLicenceCaption = u"Licence";
inline constexpr std::u16string_view kFreewareNotice =
    u"Mivo is freeware. You may use and pass it on free of charge; it must not be sold.";
inline constexpr std::u16string_view kDisclaimerCaption = u"Disclaimer";
inline constexpr std::u16string_view kDisclaimer =
    u"Mivo comes without any warranty. You use it at your own risk; the author is not liable for any "
    u"damage or loss of data it may cause.";

}  // namespace mivo
