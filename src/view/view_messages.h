#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/messages.h"

// The texts tilecut-view prints, one line each on standard output like
// tilecut's, in the same three forms (see common/messages.h). "%s" stands for
// the file (or array) the message is about, "%d" for a line number.
namespace tilecut::view_messages {

// tilecut's own Japanese texts, where they say what tilecut-view means, with
// English of tilecut-view's own.

// The input file cannot be opened or read.
inline constexpr message file_missing{
    messages::bitmap_missing.cp932,
    messages::bitmap_missing.japanese,
    "cannot open %s\n",
};

// An FR tile file whose header or body does not add up, a raw tile file that
// is not whole tiles, or a listing that ends inside an array.
inline constexpr message corrupt_data{
    messages::corrupt_data.cp932,
    messages::corrupt_data.japanese,
    "%s is damaged (its header and body do not add up, it is not whole tiles, or it "
    "ends inside an array)\n",
};

// The output name ends neither in .png nor in .bmp.
inline constexpr message unsupported_format{
    messages::unsupported_format.cp932,
    messages::unsupported_format.japanese,
    "%s: a picture's name must end in .png or .bmp\n",
};

// A picture or the directory for pictures cannot be written.
inline constexpr message cannot_write{
    messages::cannot_write.cp932,
    messages::cannot_write.japanese,
    "cannot write %s\n",
};

// The input file or the picture would be too large.
inline constexpr message out_of_memory{
    messages::out_of_memory.cp932,
    messages::out_of_memory.japanese,
    "out of memory: the input or the picture is too large\n",
};

// The input is neither an FR tile file nor a listing.
inline constexpr message not_tiles{
    "%s \x82\xcd FR \x83^\x83"
    "C\x83\x8b\x83t\x83@\x83"
    "C\x83\x8b\x82\xc5\x82\xe0\x8fo\x97\xcd\x83\x8a\x83X\x83g\x82\xc5\x82\xe0\x82\xa0\x82\xe8\x82"
    "\xdc\x82\xb9\x82\xf1\n",
    "%s は FR タイルファイルでも出力リストでもありません\n",
    "%s is neither an FR tile file nor a listing\n",
};

// A line of the listing does not fit where it stands (%d is its number).
inline constexpr message bad_line{
    "%s \x82\xcc %d \x8ds\x96\xda\x82\xcd\x83^\x83"
    "C\x83\x8b\x82\xcc\x8ds\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s の %d 行目はタイルの行ではありません\n",
    "%s, line %d: not a line of tiles\n",
};

// The FR tile file or array holds no tile to draw.
inline constexpr message no_tiles{
    "%s \x82\xc9\x82\xcd\x83^\x83"
    "C\x83\x8b\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s にはタイルがありません\n",
    "%s holds no tiles to draw\n",
};

// --array names no array of the listing (%s is the array name).
inline constexpr message no_array{
    "%s \x82\xc6\x82\xa2\x82\xa4\x94z\x97\xf1\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s という配列はありません\n",
    "the listing has no array named %s\n",
};

// An array name is "." or "..", or holds a '/', '\\' or ':', and cannot name a
// picture in the directory.
inline constexpr message bad_picture_name{
    "%s "
    "\x82\xcd\x89\xe6\x91\x9c\x82\xcc\x96\xbc\x91O\x82\xc9\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
    "\n",
    "%s は画像の名前にできません\n",
    "the array name %s cannot name a picture (it is . or .., or holds /, \\ or :)\n",
};

// A map's byte names a tile past the set's end (%s: the map; %1, %2: the
// tile's place across and down, from 0; %3: the byte; %4: the set's tiles).
inline constexpr message past_set_end{
    "%s \x82\xcc (%1, %2) \x82\xcc\x83o\x83"
    "C\x83g %3 \x82\xaa\x8ew\x82\xb7\x83^\x83"
    "C\x83\x8b\x82\xcd %4 \x8c\xc2\x82\xcc\x83^\x83"
    "C\x83\x8b\x83Z\x83"
    "b\x83g\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s の (%1, %2) のバイト %3 が指すタイルは %4 個のタイルセットにありません\n",
    "%s: the byte %3 at tile (%1, %2) names a tile past the end of the set of %4 tiles\n",
};

// An attribute map is not as long as its map (%s: the attribute map; %1: its
// bytes; %2: the map's).
inline constexpr message attribute_length{
    "%s \x82\xcc\x92\xb7\x82\xb3 %1 \x83o\x83"
    "C\x83g\x82\xaa\x83}\x83"
    "b\x83v\x82\xcc %2 \x83o\x83"
    "C\x83g\x82\xc6\x88\xe1\x82\xa2\x82\xdc\x82\xb7\n",
    "%s の長さ %1 バイトがマップの %2 バイトと違います\n",
    "%s: the attribute map holds %1 bytes, its map %2\n",
};

inline constexpr const message* table[] = {&file_missing,     &corrupt_data,  &unsupported_format,
                                           &cannot_write,     &out_of_memory, &not_tiles,
                                           &bad_line,         &no_tiles,      &no_array,
                                           &bad_picture_name, &past_set_end,  &attribute_length};

}  // namespace tilecut::view_messages

namespace tilecut {

// Prints one message to standard output, its "%s" replaced by the name and its
// "%d" by the line number.
void report_line(const message& text, std::string_view name, std::int64_t line);

// Prints one message with its "%s" replaced by the name and "%1", "%2" ... by
// the figures, in every form.
void report_figures(const message& text, std::string_view name,
                    std::initializer_list<std::string_view> figures);

}  // namespace tilecut
