// Win32 error numbers that platform services return, so that the program can compare results with
// the names it knows. 0 is success; every service returns a long.
#pragma once

namespace mivo::platform {

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_DATA = 13;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_BAD_PATHNAME = 161;
inline constexpr long ERROR_BUSY = 170;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_NO_MORE_ITEMS = 259;
inline constexpr long ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr long ERROR_KEY_DELETED = 1018;
inline constexpr long ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr long ERROR_UNSUPPORTED_TYPE = 1630;

}  // namespace mivo::platform
