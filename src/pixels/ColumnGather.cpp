#include "pixels/ColumnGather.h"

#include <cstring>
#include <utility>

namespace mivo {

namespace {

// Pixels are turned in rows of 8 or 16. The interleaving instructions work within 128-bit halves, so
// a 16-pixel row is two blocks of 8 × 8 turned side by side.
constexpr size_t kHalf = 8;
constexpr size_t kRows = 8;

template <size_t Bytes>
struct Vector;
template <>
struct Vector<16> {
  using Pixels = uint16_t __attribute__((vector_size(16)));
  using Bytes = uint8_t __attribute__((vector_size(16)));
};
template <>
struct Vector<32> {
  using Pixels = uint16_t __attribute__((vector_size(32)));
  using Bytes = uint8_t __attribute__((vector_size(32)));
};
// N pixels or N bytes.
template <size_t N>
using Row = typename Vector<N * sizeof(uint16_t)>::Pixels;
template <size_t N>
using ByteRow = typename Vector<N>::Bytes;

// Every helper is inlined into the gather built for its instruction set, and takes and gives vectors
// by reference, so no vector ever crosses a call.
#define MIVO_GATHER_INLINE [[gnu::always_inline]] inline

// Element e of the interleave of a and b (n elements, halves of `half` elements) in groups of g
// elements within each half, from the low or the high part of each half; indices from n on are b's.
constexpr int InterleaveIndex(size_t n, size_t half, size_t g, bool high, size_t e) {
  const size_t part = e / half, p = e % half, within = p % (2 * g);
  const size_t from = part * half + (high ? half / 2 : 0) + p / (2 * g) * g + within % g;
  return static_cast<int>(from + (within >= g ? n : 0));
}

template <size_t Half, size_t G, bool High, typename V, size_t... E>
MIVO_GATHER_INLINE void Interleave(V& out, const V& a, const V& b, std::index_sequence<E...>) {
  out = __builtin_shufflevector(a, b, InterleaveIndex(sizeof...(E), Half, G, High, E)...);
}

template <size_t Half, size_t G, typename V>
MIVO_GATHER_INLINE void InterleavePair(V& low, V& high, const V& a, const V& b) {
  constexpr size_t n = sizeof(V) / sizeof(a[0]);
  Interleave<Half, G, false>(low, a, b, std::make_index_sequence<n>());
  Interleave<Half, G, true>(high, a, b, std::make_index_sequence<n>());
}

// Three rounds of interleaving turn eight rows of each half into eight columns of each half: after
// it, r[k] holds column k in its low half and column k + 8 in its high half.
template <size_t N>
MIVO_GATHER_INLINE void Transpose(Row<N> (&r)[kRows]) {
  Row<N> a[kRows], b[kRows];
  for (size_t k = 0; k < kRows; k += 2) InterleavePair<kHalf, 1>(a[k], a[k + 1], r[k], r[k + 1]);
  for (size_t k = 0; k < kRows; k += 4) {
    InterleavePair<kHalf, 2>(b[k], b[k + 1], a[k], a[k + 2]);
    InterleavePair<kHalf, 2>(b[k + 2], b[k + 3], a[k + 1], a[k + 3]);
  }
  for (size_t k = 0; k < 4; ++k) InterleavePair<kHalf, 4>(r[2 * k], r[2 * k + 1], b[k], b[k + 4]);
}

template <size_t N>
MIVO_GATHER_INLINE void LoadRow(Row<N>& row, const uint16_t* pixels) {
  std::memcpy(&row, pixels, sizeof row);
}

// A turned row holds column k in its low half and, 16 wide, column k + 8 in its high half: each half
// goes to its run. A keyed store leaves the key pixels as they were.
template <bool Keyed>
MIVO_GATHER_INLINE void StoreColumn(uint16_t* run, const uint16_t* column, uint16_t key) {
  Row<kHalf> values;
  std::memcpy(&values, column, sizeof values);
  if constexpr (Keyed) {
    Row<kHalf> old;
    std::memcpy(&old, run, sizeof old);
    const auto keep = reinterpret_cast<Row<kHalf>>(values == key);
    values = (old & keep) | (values & ~keep);
  }
  std::memcpy(run, &values, sizeof values);
}

template <bool Keyed, size_t N>
MIVO_GATHER_INLINE void StoreRow(uint16_t* low, ptrdiff_t highOffset, const Row<N>& row, uint16_t key) {
  const auto* values = reinterpret_cast<const uint16_t*>(&row);
  for (size_t h = 0; h < N / kHalf; ++h) StoreColumn<Keyed>(low + h * highOffset, values + h * kHalf, key);
}

// Coverage bytes are turned 16 × 16 at a time (a 128-bit half holds 16 of them): four rounds of
// interleaving bytes, pairing vector i with vector i + 8, turn 16 rows into 16 columns. With 32-byte
// vectors the high half carries the next 16 rows, so each column comes out 32 rows long.
constexpr size_t kByteHalf = 16;

template <size_t N>
MIVO_GATHER_INLINE void TransposeBytes(ByteRow<N> (&v)[kByteHalf]) {
  for (size_t round = 0; round < 4; ++round) {
    ByteRow<N> w[kByteHalf];
    for (size_t i = 0; i < kByteHalf / 2; ++i) InterleavePair<kByteHalf, 1>(w[2 * i], w[2 * i + 1], v[i], v[i + 8]);
    for (size_t i = 0; i < kByteHalf; ++i) v[i] = w[i];
  }
}

// Sixteen bytes from low and, in a 32-byte vector, sixteen from high; joined in registers, since
// writing two halves to memory and reading them back as one stalls.
template <size_t... E>
MIVO_GATHER_INLINE void Join(ByteRow<32>& out, const ByteRow<16>& low, const ByteRow<16>& high,
                             std::index_sequence<E...>) {
  out = __builtin_shufflevector(low, high, E...);
}

template <size_t N>
MIVO_GATHER_INLINE void LoadHalves(ByteRow<N>& out, const uint8_t* low, const uint8_t* high) {
  if constexpr (N == kByteHalf) {
    std::memcpy(&out, low, sizeof out);
  } else {
    ByteRow<kByteHalf> lowHalf, highHalf;
    std::memcpy(&lowHalf, low, sizeof lowHalf);
    std::memcpy(&highHalf, high, sizeof highHalf);
    Join(out, lowHalf, highHalf, std::make_index_sequence<N>());
  }
}

template <size_t N>
MIVO_GATHER_INLINE void GatherByteBlocks(const uint8_t* source, const ColumnBlock& block, uint8_t* out) {
  const size_t columns = block.columns, rows = block.rows;
  const ptrdiff_t rowStep = block.rowStep, outStep = block.outStep;
  const bool bottomUp = block.bottomUp;
  auto runIndex = [&](size_t j) { return bottomUp ? rows - 1 - j : j; };
  const size_t wholeColumns = columns - columns % kByteHalf;
  const size_t wholeRows = rows - rows % N;
  // Element q of every column is source row j + q, or j + N − 1 − q bottom-up: the rows of a block
  // are walked by adding the step, not by multiplying an index per row.
  const ptrdiff_t loadStep = bottomUp ? -rowStep : rowStep;
  for (size_t c = 0; c < wholeColumns; c += kByteHalf) {
    uint8_t* const runs = out + static_cast<ptrdiff_t>(c) * outStep;
    for (size_t j = 0; j < wholeRows; j += N) {
      const uint8_t* row = source + static_cast<ptrdiff_t>(bottomUp ? j + N - 1 : j) * rowStep + c;
      const ptrdiff_t half = static_cast<ptrdiff_t>(kByteHalf) * loadStep;
      ByteRow<N> v[kByteHalf];
#pragma GCC unroll 16
      for (size_t k = 0; k < kByteHalf; ++k, row += loadStep) LoadHalves<N>(v[k], row, row + half);
      TransposeBytes<N>(v);
      uint8_t* run = runs + static_cast<ptrdiff_t>(runIndex(bottomUp ? j + N - 1 : j));
#pragma GCC unroll 16
      for (size_t k = 0; k < kByteHalf; ++k, run += outStep) std::memcpy(run, &v[k], N);
    }
  }
  for (size_t c = 0; c < columns; ++c) {
    uint8_t* run = out + static_cast<ptrdiff_t>(c) * outStep;
    for (size_t j = c < wholeColumns ? wholeRows : 0; j < rows; ++j) {
      run[runIndex(j)] = source[static_cast<ptrdiff_t>(j) * rowStep + c];
    }
  }
}

// A whole column of 16 rows as one run: a 32-byte vector (keyed, the key pixels left as they were).
template <bool Keyed>
MIVO_GATHER_INLINE void StoreWholeColumn(uint16_t* run, const Row<16>& values, uint16_t key) {
  Row<16> stored = values;
  if constexpr (Keyed) {
    Row<16> old;
    std::memcpy(&old, run, sizeof old);
    const auto keep = reinterpret_cast<Row<16>>(values == key);
    stored = (old & keep) | (values & ~keep);
  }
  std::memcpy(run, &stored, sizeof stored);
}

template <size_t... E>
MIVO_GATHER_INLINE void JoinHalves(Row<16>& out, const Row<16>& a, const Row<16>& b, std::index_sequence<E...>) {
  out = __builtin_shufflevector(a, b, static_cast<int>(E < 8 ? E : E + 8)...);
}
template <size_t... E>
MIVO_GATHER_INLINE void JoinHighHalves(Row<16>& out, const Row<16>& a, const Row<16>& b, std::index_sequence<E...>) {
  out = __builtin_shufflevector(a, b, static_cast<int>(E < 8 ? E + 8 : E + 16)...);
}

// With 16-pixel vectors, 16 rows at a time: two 8-row transposes give each column in two halves, which
// join into whole 16-pixel columns, so every run gets one full store instead of two half ones.
template <bool Keyed>
MIVO_GATHER_INLINE size_t GatherWholeColumns(const uint16_t* source, const ColumnBlock& block, uint16_t* out,
                                             size_t wholeColumns) {
  constexpr size_t kTall = 2 * kRows;
  const size_t rows = block.rows;
  const size_t tallRows = rows - rows % kTall;
  const ptrdiff_t rowStep = block.rowStep, outStep = block.outStep;
  const bool bottomUp = block.bottomUp;
  const ptrdiff_t loadStep = bottomUp ? -rowStep : rowStep;
  for (size_t c = 0; c < wholeColumns; c += 16) {
    uint16_t* runs = out + static_cast<ptrdiff_t>(c) * outStep;
    for (size_t j = 0; j < tallRows; j += kTall) {
      const uint16_t* first = source + static_cast<ptrdiff_t>(bottomUp ? j + kTall - 1 : j) * rowStep + c;
      Row<16> upper[kRows], lower[kRows];
      const uint16_t* row = first;
      const ptrdiff_t lowerOffset = static_cast<ptrdiff_t>(kRows) * loadStep;
#pragma GCC unroll 8
      for (size_t k = 0; k < kRows; ++k, row += loadStep) {
        LoadRow<16>(upper[k], row);
        LoadRow<16>(lower[k], row + lowerOffset);
      }
      Transpose<16>(upper);
      Transpose<16>(lower);
      uint16_t* run = runs + static_cast<ptrdiff_t>(bottomUp ? rows - j - kTall : j);
      const ptrdiff_t highOffset = static_cast<ptrdiff_t>(kHalf) * outStep;
#pragma GCC unroll 8
      for (size_t k = 0; k < kRows; ++k, run += outStep) {
        Row<16> column;
        JoinHalves(column, upper[k], lower[k], std::make_index_sequence<16>());
        StoreWholeColumn<Keyed>(run, column, block.key);
        JoinHighHalves(column, upper[k], lower[k], std::make_index_sequence<16>());
        StoreWholeColumn<Keyed>(run + highOffset, column, block.key);
      }
    }
  }
  return tallRows;
}

template <size_t N, bool Keyed>
MIVO_GATHER_INLINE void GatherBlocks(const uint16_t* source, const ColumnBlock& block, uint16_t* out) {
  const size_t columns = block.columns, rows = block.rows;
  const ptrdiff_t rowStep = block.rowStep, outStep = block.outStep;
  const bool bottomUp = block.bottomUp;
  const uint16_t key = block.key;
  // Bottom-up runs take each block's rows in reverse, so its columns come out reversed too.
  const ptrdiff_t loadStep = bottomUp ? -rowStep : rowStep;
  auto runIndex = [&](size_t j) { return bottomUp ? rows - 1 - j : j; };
  const size_t wholeColumns = columns - columns % N;
  const size_t wholeRows = rows - rows % kRows;
  size_t done = 0;  // rows already gathered in whole columns
  if constexpr (N == 16) done = GatherWholeColumns<Keyed>(source, block, out, wholeColumns);
  for (size_t c = 0; c < wholeColumns; c += N) {
    uint16_t* runs = out + static_cast<ptrdiff_t>(c) * outStep;
    for (size_t j = done; j < wholeRows; j += kRows) {
      const uint16_t* first = source + static_cast<ptrdiff_t>(bottomUp ? j + kRows - 1 : j) * rowStep + c;
      Row<N> r[kRows];
      const uint16_t* row = first;
#pragma GCC unroll 8
      for (size_t k = 0; k < kRows; ++k, row += loadStep) LoadRow<N>(r[k], row);
      Transpose<N>(r);
      uint16_t* run = runs + static_cast<ptrdiff_t>(runIndex(bottomUp ? j + kRows - 1 : j));
      const ptrdiff_t highOffset = static_cast<ptrdiff_t>(kHalf) * outStep;
#pragma GCC unroll 8
      for (size_t k = 0; k < kRows; ++k, run += outStep) StoreRow<Keyed, N>(run, highOffset, r[k], key);
    }
  }
  // The ragged right and bottom edges one pixel at a time.
  for (size_t c = 0; c < columns; ++c) {
    uint16_t* run = out + static_cast<ptrdiff_t>(c) * outStep;
    for (size_t j = c < wholeColumns ? wholeRows : 0; j < rows; ++j) {
      const uint16_t value = source[static_cast<ptrdiff_t>(j) * rowStep + c];
      if (!Keyed || value != key) run[runIndex(j)] = value;
    }
  }
}

// N is the vector width in pixels (8 or 16); coverage bytes use the same vector size.
template <size_t N>
MIVO_GATHER_INLINE void GatherAny(const uint16_t* source, const ColumnBlock& block, uint16_t* out) {
  if (block.keyed) return GatherBlocks<N, true>(source, block, out);
  GatherBlocks<N, false>(source, block, out);
}
template <size_t N>
MIVO_GATHER_INLINE void GatherAny(const uint8_t* source, const ColumnBlock& block, uint8_t* out) {
  GatherByteBlocks<N * sizeof(uint16_t)>(source, block, out);
}

// With AVX2 a vector is 32 bytes, otherwise 16.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
template <typename T>
__attribute__((target("avx2"))) void GatherWide(const T* source, const ColumnBlock& block, T* out) {
  GatherAny<16>(source, block, out);
}

template <typename T>
void Gather(const T* source, const ColumnBlock& block, T* out) {
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) {
    GatherWide(source, block, out);
  } else {
    GatherAny<kHalf>(source, block, out);
  }
}
#else
template <typename T>
void Gather(const T* source, const ColumnBlock& block, T* out) {
  GatherAny<kHalf>(source, block, out);
}
#endif

}  // namespace

void GatherColumns(const uint16_t* source, const ColumnBlock& block, uint16_t* out) { Gather(source, block, out); }

void GatherColumns(const uint8_t* source, const ColumnBlock& block, uint8_t* out) { Gather(source, block, out); }

}  // namespace mivo
