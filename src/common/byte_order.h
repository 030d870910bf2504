/*
 * Reads unsigned and signed integers of fixed width from a byte span at a given offset, low byte
 * first or (for PNG) high byte first, and stores a 16-bit value low byte first. A reader returns
 * false and leaves the value untouched when the field does not lie wholly inside the span.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian field access. Readers check that the whole field lies inside
// the bytes and report false, leaving the value alone, when it does not.
namespace tilecut {

inline bool read_u16le(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::uint16_t& value) {
  // Comparing the offset with the size before subtracting keeps size - offset from wrapping. With
  // size 5 and offset 4, only 1 byte is left, so the read fails.
  if (offset > bytes.size() || bytes.size() - offset < 2) return false;
  value = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  return true;
}

inline bool read_u32le(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::uint32_t& value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return false;
  // Byte 0 is the least significant: bytes 01 02 03 04 give 0x04030201.
  value = static_cast<std::uint32_t>(bytes[offset]) |
          static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
          static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
          static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
  return true;
}

inline bool read_s32le(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!read_u32le(bytes, offset, raw)) return false;
  // Values above 0x7FFFFFFF wrap to negatives, so 0xFFFFFFFF gives -1.
  value = static_cast<std::int32_t>(raw);
  return true;
}

// Big-endian, as PNG stores its fields.
inline bool read_u32be(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::uint32_t& value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return false;
  // Byte 0 is the most significant: bytes 01 02 03 04 give 0x01020304.
  value = static_cast<std::uint32_t>(bytes[offset]) << 24 |
          static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
          static_cast<std::uint32_t>(bytes[offset + 2]) << 8 |
          static_cast<std::uint32_t>(bytes[offset + 3]);
  return true;
}

// Writes two bytes, low first, with no bounds check; out must point at two writable bytes.
inline void store_u16le(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace tilecut
