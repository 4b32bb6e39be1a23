/*
 * FormatTo walks the format string once, copying plain characters into a BoundedWriter and handing
 * each '%' to PutConversion. PutConversion fills a Spec through ParseFlags, ParseWidth,
 * ParsePrecision and SkipLengthModifier in that order, then passes the next argument from the
 * shared ArgCursor to the integer, double or string writer. Each writer builds its digits or text
 * locally and leaves sign, prefix and padding to PutField. Only the writer checks the buffer
 * bound, so the formatting code writes freely and the excess is dropped. Star widths and
 * precisions take their arguments from the same cursor before the value, in C's order.
 */
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mivo::platform {
namespace {

// Appends to a fixed buffer, keeping one place for the terminator; further text is dropped.
class BoundedWriter {
 public:
  explicit BoundedWriter(std::span<char16_t> buffer) : buffer_(buffer) {}

  void Put(char16_t c) {
    // Stays full once set: after a trailing high surrogate is dropped, a later character must not
    // land in its place.
    if (full_) return;
    // Keeps the last slot for Finish's terminator: a buffer of 4 stores at most 3 characters.
    if (length_ + 1 >= buffer_.size()) {
      full_ = true;
      // Half a surrogate pair at the end would turn into a replacement character later.
      if (length_ > 0 && buffer_[length_ - 1] >= 0xD800 && buffer_[length_ - 1] <= 0xDBFF) --length_;
      return;
    }
    buffer_[length_++] = c;
  }
  void Put(std::u16string_view text) {
    for (const char16_t c : text) Put(c);
  }
  void Repeat(char16_t c, size_t count) {
    // Stops as soon as the buffer fills, so a width of 100000 costs no more than the buffer's
    // size.
    for (size_t i = 0; i < count && !full_; ++i) Put(c);
  }
  size_t Finish() {
    // An empty buffer gets no terminator; otherwise length_ is at most size minus one, so the
    // index is in range.
    if (!buffer_.empty()) buffer_[length_] = u'\0';
    return length_;
  }

 private:
  std::span<char16_t> buffer_;
  size_t length_ = 0;
  bool full_ = false;
};

struct Spec {
  bool leftAlign = false;
  bool zeroPad = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  size_t width = 0;
  int precision = -1;  // -1: none given
  // Set only after flags, width, precision and length modifier have been consumed.
  char16_t conversion = 0;
};

// Hands out arguments in order; past the end it yields null, which every As* helper and writer
// treats as a missing argument.
class ArgCursor {
 public:
  explicit ArgCursor(std::initializer_list<FormatArg> args) : args_(args) {}
  const FormatArg* Next() {
    if (next_ >= args_.size()) return nullptr;
    return args_.begin() + next_++;
  }

 private:
  std::initializer_list<FormatArg> args_;
  size_t next_ = 0;
};

// The integer value of an argument as C's conversions would see it.
int64_t AsSigned(const FormatArg* arg) {
  if (arg == nullptr) return 0;
  switch (arg->kind()) {
    case FormatArg::Kind::Double: {
      const double value = arg->real();
      if (std::isnan(value)) return 0;
      // Clamped just inside int64's range (about ±9.22e18) so the cast is defined: 1e19 becomes
      // 9200000000000000000.
      return static_cast<int64_t>(std::clamp(value, -9.2e18, 9.2e18));
    }
    case FormatArg::Kind::String:
      return 0;
    default:
      // bits_ holds the value converted to 64 bits; taking the low 32 and sign-extending them
      // gives the int-sized reading.
      return arg->wide() ? static_cast<int64_t>(arg->bits())
                         : static_cast<int64_t>(static_cast<int32_t>(arg->bits()));
  }
}

uint64_t AsUnsigned(const FormatArg* arg) {
  if (arg == nullptr || arg->kind() == FormatArg::Kind::String) return 0;
  // A double goes through the signed clamp first, so -1.0 with %u prints 18446744073709551615.
  if (arg->kind() == FormatArg::Kind::Double) return static_cast<uint64_t>(AsSigned(arg));
  return arg->wide() ? arg->bits() : static_cast<uint32_t>(arg->bits());
}

double AsDouble(const FormatArg* arg) {
  if (arg == nullptr) return 0;
  switch (arg->kind()) {
    case FormatArg::Kind::Double:
      return arg->real();
    case FormatArg::Kind::Signed:
      return static_cast<double>(AsSigned(arg));
    case FormatArg::Kind::Unsigned:
      return static_cast<double>(AsUnsigned(arg));
    default:
      return 0;
  }
}

// Writes sign/prefix, padding and digits as one field of the requested width.
void PutField(BoundedWriter& out, const Spec& spec, std::u16string_view prefix, std::u16string_view digits,
              bool zeroPadAllowed) {
  // Padding counts prefix and digits together: width 6 with prefix "-" and digits "42" gives 3
  // padding characters.
  const size_t length = prefix.size() + digits.size();
  const size_t padding = spec.width > length ? spec.width - length : 0;
  if (spec.leftAlign) {
    out.Put(prefix);
    out.Put(digits);
    out.Repeat(u' ', padding);
  } else if (spec.zeroPad && zeroPadAllowed) {
    out.Put(prefix);
    out.Repeat(u'0', padding);
    out.Put(digits);
  } else {
    out.Repeat(u' ', padding);
    out.Put(prefix);
    out.Put(digits);
  }
}

std::u16string_view SignPrefix(bool negative, const Spec& spec) {
  if (negative) return u"-";
  if (spec.plus) return u"+";
  if (spec.space) return u" ";
  return {};
}

void PutInteger(BoundedWriter& out, const Spec& spec, const FormatArg* arg) {
  const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
  const int64_t signedValue = isSigned ? AsSigned(arg) : 0;
  const bool negative = signedValue < 0;
  // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 9223372036854775808 has
  // no int64 form.
  uint64_t magnitude = isSigned ? (negative ? 0 - static_cast<uint64_t>(signedValue) : static_cast<uint64_t>(signedValue))
                                : AsUnsigned(arg);
  const uint64_t original = magnitude;
  const unsigned base = spec.conversion == u'x' || spec.conversion == u'X' ? 16 : spec.conversion == u'o' ? 8 : 10;
  const char16_t* digitSet = spec.conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";

  // At most 22 octal digits from the value, or 60 from the capped precision, fit in 64 slots.
  char16_t digits[64];
  size_t count = 0;
  while (magnitude != 0) {
    digits[count++] = digitSet[magnitude % base];
    magnitude /= base;
  }
  // Precision is a minimum digit count; a zero value with precision 0 prints no digits.
  const size_t minimumDigits = spec.precision < 0 ? 1 : static_cast<size_t>(std::min(spec.precision, 60));
  while (count < minimumDigits) digits[count++] = u'0';
  // The loop produced the least significant digit first.
  std::reverse(digits, digits + count);

  std::u16string_view prefix = isSigned ? SignPrefix(negative, spec) : std::u16string_view{};
  // As in C, a zero value gets no 0x prefix, hence the check on the value before division.
  if (spec.alternate && original != 0 && base == 16) prefix = spec.conversion == u'X' ? u"0X" : u"0x";
  // Adds a 0 only when the digits do not already start with one: 0 stays "0" and 8 becomes "010".
  if (spec.alternate && base == 8 && digits[0] != u'0') prefix = u"0";
  // Any given precision turns off zero padding, as in C: %05.2d of 7 gives three spaces and "07".
  PutField(out, spec, prefix, std::u16string_view(digits, count), spec.precision < 0);
}

void PutDouble(BoundedWriter& out, const Spec& spec, const FormatArg* arg) {
  const double value = AsDouble(arg);
  // Capping at 40 keeps fixed output of the largest double (about 309 integer digits, the point
  // and 40 decimals) inside the 400-byte buffer.
  const int precision = spec.precision < 0 ? 6 : std::min(spec.precision, 40);
  char text[400];
  // Infinity and NaN take the shortest form, which to_chars writes as "inf" and "nan"; the
  // absolute value leaves the sign to SignPrefix.
  const auto [end, error] = std::isfinite(value)
                                ? std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, precision)
                                : std::to_chars(text, text + sizeof text, std::fabs(value));
  if (error != std::errc()) {  // beyond any width a caption or log line can hold
    out.Put(u"###");
    return;
  }
  char16_t digits[sizeof text];
  size_t count = 0;
  for (const char* c = text; c != end; ++c) digits[count++] = static_cast<char16_t>(*c);
  // '#' keeps the point that precision 0 would drop: 3.0 with %#.0f gives "3.".
  if (spec.alternate && precision == 0 && std::isfinite(value)) digits[count++] = u'.';
  // signbit gives -0.0 a minus sign as C does, a NaN never gets one, and only finite values may be
  // zero-padded.
  PutField(out, spec, SignPrefix(std::signbit(value) && !std::isnan(value), spec), std::u16string_view(digits, count),
           std::isfinite(value));
}

void PutString(BoundedWriter& out, const Spec& spec, const FormatArg* arg) {
  std::u16string_view text;
  char16_t single = 0;
  if (spec.conversion == u'c' || spec.conversion == u'C') {
    // A string given to %c prints nothing; a number is cut to one UTF-16 unit.
    if (arg != nullptr && arg->kind() != FormatArg::Kind::String) {
      single = static_cast<char16_t>(AsUnsigned(arg));
      text = std::u16string_view(&single, 1);
    }
  } else if (arg != nullptr && arg->kind() == FormatArg::Kind::String) {
    text = arg->text();
    // Precision counts UTF-16 units, so it can split a surrogate pair.
    if (spec.precision >= 0) text = text.substr(0, static_cast<size_t>(spec.precision));
  }
  // Text is always padded with spaces, even with the 0 flag.
  PutField(out, spec, {}, text, false);
}

size_t ParseNumber(std::u16string_view format, size_t& i) {
  size_t value = 0;
  while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
    // The cap at 100000 keeps a long run of digits from overflowing.
    value = std::min<size_t>(value * 10 + (format[i] - u'0'), 100000);
    ++i;
  }
  return value;
}

// Flags may repeat and come in any order; the first other character ends them.
void ParseFlags(std::u16string_view format, size_t& i, Spec& spec) {
  for (; i < format.size(); ++i) {
    switch (format[i]) {
      case u'-': spec.leftAlign = true; break;
      case u'0': spec.zeroPad = true; break;
      case u'+': spec.plus = true; break;
      case u' ': spec.space = true; break;
      case u'#': spec.alternate = true; break;
      default: return;
    }
  }
}

void ParseWidth(std::u16string_view format, size_t& i, Spec& spec, ArgCursor& args) {
  if (i < format.size() && format[i] == u'*') {
    ++i;
    const int64_t width = AsSigned(args.Next());
    // A negative star width means left alignment with its magnitude, as in C: -5 gives width 5,
    // left-aligned.
    if (width < 0) spec.leftAlign = true;
    spec.width = static_cast<size_t>(std::min<int64_t>(width < 0 ? -width : width, 100000));
    return;
  }
  spec.width = ParseNumber(format, i);
}

void ParsePrecision(std::u16string_view format, size_t& i, Spec& spec, ArgCursor& args) {
  if (i >= format.size() || format[i] != u'.') return;
  ++i;
  if (i < format.size() && format[i] == u'*') {
    ++i;
    const int64_t precision = AsSigned(args.Next());
    // A negative star precision counts as none given.
    spec.precision = precision < 0 ? -1 : static_cast<int>(std::min<int64_t>(precision, 100000));
    return;
  }
  // A bare '.' parses no digits and gives precision 0, as C does.
  spec.precision = static_cast<int>(ParseNumber(format, i));
}

void SkipLengthModifier(std::u16string_view format, size_t& i) {
  // Checked first because 'I' is not among the single-letter modifiers below.
  if (format.substr(i, 3) == u"I64") {
    i += 3;
    return;
  }
  while (i < format.size() && (format[i] == u'h' || format[i] == u'l' || format[i] == u'z' || format[i] == u'j' ||
                               format[i] == u't' || format[i] == u'L')) {
    ++i;
  }
}

// Formats the conversion that starts after the '%' at format[i]; advances i past it.
void PutConversion(BoundedWriter& out, std::u16string_view format, size_t& i, ArgCursor& args) {
  // start is the '%' itself, so a cut-off or unknown conversion is copied whole.
  const size_t start = i - 1;
  Spec spec;
  ParseFlags(format, i, spec);
  ParseWidth(format, i, spec, args);
  ParsePrecision(format, i, spec, args);
  SkipLengthModifier(format, i);
  // A format that ends inside a specification is copied from the '%' to the end.
  if (i >= format.size()) {
    out.Put(format.substr(start));
    return;
  }
  spec.conversion = format[i++];
  switch (spec.conversion) {
    // '%%' takes no argument, so the cursor stays put.
    case u'%': out.Put(u'%'); break;
    case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': PutInteger(out, spec, args.Next()); break;
    case u'f': case u'F': PutDouble(out, spec, args.Next()); break;
    case u's': case u'S': case u'c': case u'C': PutString(out, spec, args.Next()); break;
    // An unknown letter takes no value argument, so later conversions still get the arguments
    // after it.
    default: out.Put(format.substr(start, i - start)); break;
  }
}

}  // namespace

size_t FormatTo(std::span<char16_t> buffer, std::u16string_view format, std::initializer_list<FormatArg> args) {
  BoundedWriter out(buffer);
  ArgCursor cursor(args);
  for (size_t i = 0; i < format.size();) {
    const char16_t c = format[i++];
    if (c != u'%') {
      out.Put(c);
      continue;
    }
    PutConversion(out, format, i, cursor);
  }
  return out.Finish();
}

std::u16string FormatStringTo(size_t capacity, std::u16string_view format, std::initializer_list<FormatArg> args) {
  // The string serves as the buffer: FormatTo terminates inside it, and resize then drops the
  // terminator and the unused tail.
  std::u16string text(capacity, u'\0');
  text.resize(FormatTo(text, format, args));
  return text;
}

}  // namespace mivo::platform
