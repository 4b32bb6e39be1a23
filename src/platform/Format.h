// printf-style formatting into a fixed UTF-16 buffer. The debug log and the captions format into
// buffers of 256 or 260 characters; whatever the arguments, nothing is written past the buffer and
// the text is always terminated.
//
// Conversions: %d %i %u %x %X %o %c %s %f %%; flags - 0 + space #; width and precision, also as *;
// length modifiers (h, l, ll, z, I64) are accepted and ignored because the arguments carry their
// own types. %ls, %hs and %S are taken as %s. Integers follow C's rules for their size: an `int` of
// -1 prints as "ffffffff" with %x, an `unsigned` of 0xFFFFFFFF as -1 with %d. A missing argument
// prints as 0 for numbers and as nothing for %s and %c; an unknown conversion is copied as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace mivo::platform {

class FormatArg {
 public:
  enum class Kind : uint8_t { Signed, Unsigned, Double, String };

  template <class T>
    requires std::is_integral_v<T>
  FormatArg(T value)  // NOLINT(google-explicit-constructor): arguments convert implicitly
      : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
        wide_(sizeof(T) > 4),
        bits_(static_cast<uint64_t>(value)) {}

  template <class T>
    requires std::is_enum_v<T>
  FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

  FormatArg(double value) : kind_(Kind::Double), real_(value) {}
  FormatArg(float value) : FormatArg(static_cast<double>(value)) {}
  // A null pointer prints as "(null)".
  FormatArg(const char16_t* text)
      : kind_(Kind::String), text_(text != nullptr ? std::u16string_view(text) : u"(null)") {}
  FormatArg(std::u16string_view text) : kind_(Kind::String), text_(text) {}
  FormatArg(const std::u16string& text) : kind_(Kind::String), text_(text) {}

  Kind kind() const { return kind_; }
  // True for 64-bit integer types; decides how %x and %u show a negative value.
  bool wide() const { return wide_; }
  uint64_t bits() const { return bits_; }
  double real() const { return real_; }
  std::u16string_view text() const { return text_; }

 private:
  Kind kind_;
  bool wide_ = false;
  uint64_t bits_ = 0;
  double real_ = 0;
  std::u16string_view text_;
};

// Returns the number of characters written, without the terminator. A buffer of capacity 0 is left
// untouched. A cut never leaves half of a surrogate pair at the end.
size_t FormatTo(std::span<char16_t> buffer, std::u16string_view format,
                std::initializer_list<FormatArg> args);

template <class... A>
size_t Format(std::span<char16_t> buffer, std::u16string_view format, const A&... args) {
  return FormatTo(buffer, format, {FormatArg(args)...});
}

// The result as a string, cut as a buffer of `capacity` characters (terminator included) would cut
// it: FormatString(260, u"%s\\*", folder) holds at most 259 characters.
std::u16string FormatStringTo(size_t capacity, std::u16string_view format,
                              std::initializer_list<FormatArg> args);

template <class... A>
std::u16string FormatString(size_t capacity, std::u16string_view format, const A&... args) {
  return FormatStringTo(capacity, format, {FormatArg(args)...});
}

}  // namespace mivo::platform
