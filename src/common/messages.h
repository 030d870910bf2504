#pragma once

#include <string_view>

namespace tilecut {

// One message in the three forms tilecut writes it: the Shift_JIS (code page
// 932) bytes for pipes and files, and for a person at a terminal the same
// Japanese text in UTF-8 or an English line. "%s" stands for the name the
// message is about (usually the bitmap name); a form may leave it out.
struct message {
  std::string_view cp932;
  std::string_view japanese;
  std::string_view english;
};

}  // namespace tilecut

// Every text tilecut prints. The README and the man page quote this table.
namespace tilecut::messages {

// The job list (%s: format.txt, or the name the command line gives) cannot be
// opened; nothing is created.
inline constexpr message job_list_missing{
    "%s\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが見つかりません\n",
    "cannot open the job list %s; nothing was converted\n",
};

// The bitmap cannot be opened; the run stops.
inline constexpr message bitmap_missing{
    "%s\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが見つかりません\n",
    "cannot open the bitmap %s; the run stops here\n",
};

// The file does not start with BM.
inline constexpr message not_bmp{
    "%s \x82\xcd BMP file\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s は BMP fileではありません\n",
    "%s is not a BMP file; entry skipped\n",
};

// The bit count is not 1, 4 or 8.
inline constexpr message not_256_colours{
    "\x82Q\x82T\x82U\x90"
    "F\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "２５６色ではありません\n",
    "%s has neither 1, 4 nor 8 bits per pixel; entry skipped\n",
};

// Binary mode: the region's height is not a multiple of 8.
inline constexpr message not_multiple_of_8{
    "\x89\xe6\x91\x9c\x82\xaa\x82W\x82\xcc\x94{"
    "\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "画像が８の倍数ではありません\n",
    "%s: the region's height is not a multiple of 8, as an FR tile file needs; entry skipped\n",
};

// An information header size, a compression or top-down run-length rows
// that tilecut does not read.
inline constexpr message unsupported_format{
    "%s "
    "\x82\xcd\x91\xce\x89\x9e\x82\xb5\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8c`"
    "\x8e\xae\x82\xc5\x82\xb7\n",
    "%s は対応していない形式です\n",
    "%s is a kind of BMP that tilecut does not read (header size, compression, or top-down "
    "run-length rows); entry skipped\n",
};

// The file is shorter than its headers or its pixel data, or its sizes or
// run-length stream are broken.
inline constexpr message corrupt_data{
    "%s \x82\xcc\x83"
    "f\x81[\x83^\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
    "%s のデータが壊れています\n",
    "%s is damaged (cut short, impossible size or broken run-length data); entry skipped\n",
};

// A tile of the region lies outside the bitmap.
inline constexpr message region_outside{
    "%s "
    "\x82\xcc\x90\xd8\x82\xe8\x8fo\x82\xb5\x94\xcd\x88\xcd\x82\xaa\x89\xe6\x91\x9c\x82\xa9\x82\xe7"
    "\x82\xcd\x82\xdd\x8fo\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
    "%s の切り出し範囲が画像からはみ出しています\n",
    "%s: the region reaches outside the bitmap; entry skipped\n",
};

// An FR or raw tile file cannot be created (%s is the output name).
inline constexpr message cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the tile file %s; entry skipped\n",
};

// The listing (%s: output.txt, or the name --listing gives) cannot be
// created; the run stops.
inline constexpr message listing_cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the listing %s; nothing was converted\n",
};

// --output-dir names a directory that cannot be made; the run stops.
inline constexpr message output_dir_cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the output directory %s; nothing was converted\n",
};

// A write to, or the close of, an output file failed (%s is its name).
inline constexpr message cannot_write{
    "%s\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\n",
    "%sに書き込めません\n",
    "cannot write %s; it is incomplete\n",
};

// Memory cannot be had, or would exceed the limit.
inline constexpr message out_of_memory{
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "メモリが足りません\n",
    "out of memory, or over the 1 GiB limit for one image or file; entry skipped\n",
};

// -C names a directory that cannot be entered (on standard error).
inline constexpr message cannot_enter{
    "%s\x82\xc9\x88\xda\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sに移動できません\n",
    "cannot change to the directory %s; nothing was converted\n",
};

// --header: an array name that is not a C identifier, is a keyword or reserved,
// or would clash with the header's own macros, is left out of the header.
inline constexpr message name_left_out_of_header{
    "%s \x82\xcd\x83w\x83"
    "b\x83_\x81[\x82\xc9\x8f\x91\x82\xaf\x82\xc8\x82\xa2\x96\xbc\x91O\x82\xc5\x82\xb7\n",
    "%s はヘッダーに書けない名前です\n",
    "%s is left out of the header: C and C++ cannot declare that name there\n",
};

// A PNG of RGB, RGBA or grey with alpha: its pixels have colours, not the
// values colour indices name.
inline constexpr message full_colour{
    "%s \x82\xcd\x83t\x83\x8b\x83J\x83\x89\x81[\x82\xcc\x89\xe6\x91\x9c\x82\xc5\x82\xb7\n",
    "%s はフルカラーの画像です\n",
    "%s is a full-colour picture (RGB, RGBA or grey with alpha); give --palette, or save it with "
    "indexed colours or grey; entry skipped\n",
};

// --palette: a walked pixel's colour is not in the list (%d: its position
// and colour, "(3, 5) #ff00aa", or "index 17" for an index with no colour).
inline constexpr message colour_not_listed{
    "%s \x82\xcc %d \x82\xcd\x83p\x83\x8c\x83"
    "b\x83g\x82\xc9\x82\xc8\x82\xa2\x90"
    "F\x82\xc5\x82\xb7\n",
    "%s の %d はパレットにない色です\n",
    "%s: the pixel at %d has a colour that --palette does not list; entry skipped\n",
};

// --palette: a walked pixel is neither opaque nor transparent (%d: its
// position and alpha, "(3, 5) 128").
inline constexpr message half_transparent{
    "%s \x82\xcc %d \x82\xcd\x94\xbc\x93\xa7\x96\xbe\x82\xc5\x82\xb7\n",
    "%s の %d は半透明です\n",
    "%s: the pixel at %d (position, alpha) is neither opaque nor transparent; entry skipped\n",
};

inline constexpr const message* table[] = {
    &job_list_missing,  &bitmap_missing,         &not_bmp,      &not_256_colours,
    &not_multiple_of_8, &unsupported_format,     &corrupt_data, &region_outside,
    &cannot_create,     &listing_cannot_create,  &cannot_write, &out_of_memory,
    &cannot_enter,      &name_left_out_of_header, &output_dir_cannot_create,
    &full_colour, &colour_not_listed, &half_transparent};

}  // namespace tilecut::messages

namespace tilecut {

// Prints one message to standard output, its "%s" replaced by the name and
// its "%d" by the number. The name and the number are written byte for byte,
// whatever they hold. When standard output is a terminal, the message is in
// the person's language and encoding; otherwise it is the Shift_JIS bytes.
void report(const message& text, std::string_view name = {}, std::string_view number = {});

// The same, on standard error: for a failure before the run begins.
void report_error(const message& text, std::string_view name = {});

}  // namespace tilecut
