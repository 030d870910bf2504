#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colours of --palette: every pixel's value is the position of its colour
// in the list. A position may be `transparent`, which pixels of alpha 0 take.
namespace tilecut {

inline constexpr std::size_t most_listed_colours = 256;

struct listed_colour {
  bool transparent = false;
  std::uint32_t rgb = 0;  // 0xRRGGBB
};

struct colour_list {
  std::vector<listed_colour> colours;

  // The position of `transparent`; nothing when the list lacks it.
  std::optional<std::uint8_t> transparent_position() const;
};

// The opaque colours of a list by their RGB, for matching every pixel of a
// picture: open addressing over twice as many slots as a list may hold, so
// that a colour is found, or found missing, in a probe or two.
class colour_lookup {
 public:
  explicit colour_lookup(const colour_list& list);

  // The position of an opaque colour; nothing when the list lacks it.
  std::optional<std::uint8_t> position_of(std::uint32_t rgb) const;

 private:
  static constexpr std::size_t slot_count = 2 * most_listed_colours;
  static std::size_t first_slot(std::uint32_t rgb) {
    return (rgb * 2654435761u) >> 23;  // the top 9 bits: 512 slots
  }
  struct slot {
    std::uint32_t rgb = 0;
    std::int16_t position = -1;  // -1: empty
  };
  slot slots_[slot_count];
};

// Reads the argument of --palette: a comma-separated list of #rrggbb, #rgb
// and `transparent` when every token is one of them, else the name of a file
// holding one colour a line (#rrggbb or rrggbb; blank lines ignored) or a GIMP
// palette. False, with the reason in `reason`, for a file that cannot be
// read, a line that is no colour, more than 256 colours, none, or a colour
// or `transparent` listed twice.
bool read_colour_list(std::string_view argument, colour_list& list, std::string& reason);

// "#rrggbb" in lower case.
std::string colour_text(std::uint32_t rgb);

}  // namespace tilecut
