#pragma once

#include <cstddef>
#include <cstdint>

// Undoing the five row filters a PNG's image data may use.
namespace tilecut {

// Undoes one row's filter in place. `previous` is the row above, already
// unfiltered, or null for the first row of a pass; `step` is the bytes of one
// pixel, rounded up to 1, and `length` a multiple of it. False for a filter
// type that is none of the five.
bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
                  std::size_t length, std::size_t step);

}  // namespace tilecut
