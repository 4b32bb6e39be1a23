// Reading columns of a picture as rows: on a screen turned a quarter, each logical column of a blit
// is a run of physical pixels, so the source has to be read down its columns. Blocks of pixels are
// turned in registers, which keeps a turned blit close to the speed of an upright one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mivo {

// `columns` neighbouring columns of `rows` rows, starting at the top-left source element, rows
// rowStep elements apart. Column c goes to the run at out + c × outStep (which may be negative), top
// row first, or bottom row first when bottomUp. With keyed, pixels equal to key are not written, so
// a keyed draw can go straight to the screen.
struct ColumnBlock {
  size_t columns;
  size_t rows;
  ptrdiff_t rowStep;
  bool bottomUp;
  ptrdiff_t outStep;
  bool keyed = false;
  uint16_t key = 0;
};

void GatherColumns(const uint16_t* source, const ColumnBlock& block, uint16_t* out);
void GatherColumns(const uint8_t* source, const ColumnBlock& block, uint8_t* out);

}  // namespace mivo
