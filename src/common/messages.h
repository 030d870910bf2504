#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tilecut {

// One message in the forms tilecut writes it. The run without arguments
// writes the Shift_JIS (code page 932) bytes to a pipe or a file, and the same
// Japanese text in UTF-8 or an English line to a person at a terminal. "%s"
// stands for the name the message is about (usually the bitmap name), "%d"
// for a figure; a form may leave them out.
//
// Every other run writes the build forms to standard error, after
// "FILE:LINE: error: " or "tilecut: error: ": the text alone, without its
// line end, in Japanese or English. There "%s" is the name with its control
// bytes escaped, and "%1" to "%9" (or "%d" for "%1") the figures the caller
// gives.
struct message {
  std::string_view cp932;
  std::string_view japanese;
  std::string_view english;
  std::string_view build_japanese = {};
  std::string_view build_english = {};
};

// A figure put into a build form: the same text in both languages, or one
// for each.
struct figure {
  constexpr figure(std::string_view both) : japanese(both), english(both) {}  // NOLINT: implicit on purpose
  figure(const std::string& both) : japanese(both), english(both) {}  // NOLINT: implicit on purpose
  constexpr figure(const char* both) : japanese(both), english(both) {}  // NOLINT: implicit on purpose
  constexpr figure(std::string_view japanese_text, std::string_view english_text)
      : japanese(japanese_text), english(english_text) {}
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
    "ジョブリスト %s が開けません: %1",
    "cannot open the job list %s: %1",
};

// The bitmap cannot be opened; the run stops.
inline constexpr message bitmap_missing{
    "%s\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが見つかりません\n",
    "cannot open the bitmap %s; the run stops here\n",
    "%s: 画像が開けません: %1。ここで止まります",
    "%s: cannot open the picture: %1; the run stops here",
};

// The file does not start with BM.
inline constexpr message not_bmp{
    "%s \x82\xcd BMP file\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s は BMP fileではありません\n",
    "%s is not a BMP file; entry skipped\n",
    "%s: BMP でも PNG でもありません",
    "%s: neither a BMP nor a PNG file",
};

// The bit count is not 1, 4 or 8.
inline constexpr message not_256_colours{
    "\x82Q\x82T\x82U\x90"
    "F\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "２５６色ではありません\n",
    "%s has neither 1, 4 nor 8 bits per pixel; entry skipped\n",
    "%s: 1 画素 %1 ビットの画像です。読めるのは 1, 4, 8 ビット（--palette では 16, 24, 32 ビットも）です",
    "%s: %1 bits per pixel; tilecut reads 1, 4 and 8 (and 16, 24 and 32 with --palette)",
};

// Binary mode: the region's height is not a multiple of 8.
inline constexpr message not_multiple_of_8{
    "\x89\xe6\x91\x9c\x82\xaa\x82W\x82\xcc\x94{"
    "\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "画像が８の倍数ではありません\n",
    "%s: the region's height is not a multiple of 8, as an FR tile file needs; entry skipped\n",
    "%s: 切り出し範囲の高さ %1 が 8 の倍数ではありません。FR タイルファイルには 8 の倍数が必要です",
    "%s: the region's height, %1, is not a multiple of 8, as an FR tile file needs",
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
    "%s: 対応していない形式の BMP です（%1）",
    "%s: a kind of BMP that tilecut does not read (%1)",
};

// The file is shorter than its headers or its pixel data, or its sizes or
// run-length stream are broken.
inline constexpr message corrupt_data{
    "%s \x82\xcc\x83"
    "f\x81[\x83^\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
    "%s のデータが壊れています\n",
    "%s is damaged (cut short, impossible size or broken run-length data); entry skipped\n",
    "%s: データが壊れています（%1）",
    "%s: damaged (%1)",
};

// A tile of the region lies outside the bitmap.
inline constexpr message region_outside{
    "%s "
    "\x82\xcc\x90\xd8\x82\xe8\x8fo\x82\xb5\x94\xcd\x88\xcd\x82\xaa\x89\xe6\x91\x9c\x82\xa9\x82\xe7"
    "\x82\xcd\x82\xdd\x8fo\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
    "%s の切り出し範囲が画像からはみ出しています\n",
    "%s: the region reaches outside the bitmap; entry skipped\n",
    "%s: 切り出し範囲 (%1, %2) %3 × %4 はタイル単位で (%5, %6) まで読むため、%7 × %8 の画像からはみ出しています",
    "%s: the region at (%1, %2), %3 x %4, read in whole tiles to (%5, %6), reaches outside the %7 x %8 picture",
};

// An FR or raw tile file cannot be created (%s is the output name).
inline constexpr message cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the tile file %s; entry skipped\n",
    "%s: タイルファイルが作成できません: %1",
    "%s: cannot create the tile file: %1",
};

// The listing (%s: output.txt, or the name --listing gives) cannot be
// created; the run stops.
inline constexpr message listing_cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the listing %s; nothing was converted\n",
    "リスト %s が作成できません: %1",
    "cannot create the listing %s: %1",
};

// --output-dir names a directory that cannot be made; the run stops.
inline constexpr message output_dir_cannot_create{
    "%s\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sが作成できません\n",
    "cannot create the output directory %s; nothing was converted\n",
    "出力ディレクトリー %s が作成できません: %1",
    "cannot create the output directory %s: %1",
};

// A write to, or the close of, an output file failed (%s is its name).
inline constexpr message cannot_write{
    "%s\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\n",
    "%sに書き込めません\n",
    "cannot write %s; it is incomplete\n",
    "%s に書き込めません: %1",
    "cannot write %s: %1",
};

// Memory cannot be had, or would exceed the limit.
inline constexpr message out_of_memory{
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "メモリが足りません\n",
    "out of memory, or over the 1 GiB limit for one image or file; entry skipped\n",
    "メモリが足りないか、1 つの画像またはファイルの上限 1 GiB を超えます",
    "out of memory, or over the 1 GiB limit for one picture or file",
};

// -C names a directory that cannot be entered (on standard error).
inline constexpr message cannot_enter{
    "%s\x82\xc9\x88\xda\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n",
    "%sに移動できません\n",
    "cannot change to the directory %s; nothing was converted\n",
    "ディレクトリー %s に移動できません: %1",
    "cannot change to the directory %s: %1",
};

// --header: an array name that is not a C identifier, is a keyword or reserved,
// or would clash with the header's own macros, is left out of the header.
inline constexpr message name_left_out_of_header{
    "%s \x82\xcd\x83w\x83"
    "b\x83_\x81[\x82\xc9\x8f\x91\x82\xaf\x82\xc8\x82\xa2\x96\xbc\x91O\x82\xc5\x82\xb7\n",
    "%s はヘッダーに書けない名前です\n",
    "%s is left out of the header: C and C++ cannot declare that name there\n",
    "%s: ヘッダーに書けない名前なので、ヘッダーから外しました",
    "%s: left out of the header: C and C++ cannot declare that name there",
};

// A PNG of RGB, RGBA or grey with alpha: its pixels have colours, not the
// values colour indices name.
inline constexpr message full_colour{
    "%s \x82\xcd\x83t\x83\x8b\x83J\x83\x89\x81[\x82\xcc\x89\xe6\x91\x9c\x82\xc5\x82\xb7\n",
    "%s はフルカラーの画像です\n",
    "%s is a full-colour picture (RGB, RGBA or grey with alpha); give --palette, or save it with "
    "indexed colours or grey; entry skipped\n",
    "%s: フルカラーの画像です（RGB、RGBA、アルファ付きグレー）。--palette を指定するか、インデックスカラーかグレーで保存してください",
    "%s: a full-colour picture (RGB, RGBA or grey with alpha); give --palette, or save it with indexed colours or grey",
};

// --palette: a walked pixel's colour is not in the list (%d: its position
// and colour, "(3, 5) #ff00aa", or "index 17" for an index with no colour).
inline constexpr message colour_not_listed{
    "%s \x82\xcc %d \x82\xcd\x83p\x83\x8c\x83"
    "b\x83g\x82\xc9\x82\xc8\x82\xa2\x90"
    "F\x82\xc5\x82\xb7\n",
    "%s の %d はパレットにない色です\n",
    "%s: the pixel at %d has a colour that --palette does not list; entry skipped\n",
    "%s: %1 の色は --palette にありません",
    "%s: the pixel at %1 has a colour that --palette does not list",
};

// --palette: a walked pixel is neither opaque nor transparent (%d: its
// position and alpha, "(3, 5) 128").
inline constexpr message half_transparent{
    "%s \x82\xcc %d \x82\xcd\x94\xbc\x93\xa7\x96\xbe\x82\xc5\x82\xb7\n",
    "%s の %d は半透明です\n",
    "%s: the pixel at %d (position, alpha) is neither opaque nor transparent; entry skipped\n",
    "%s: %1（位置、アルファ）の画素は不透明でも透明でもありません",
    "%s: the pixel at %1 (position, alpha) is neither opaque nor transparent",
};

// A map run (--tileset): an entry named as an FR or raw tile file is skipped, and that file is not created.
inline constexpr message names_tiles{
    "%s \x82\xcd\x83}\x83" "b\x83v\x82\xc5\x82\xcd\x82\xc8\x82\xad\x83^\x83" "C\x83\x8b\x82\xcc\x96\xbc\x91O\x82\xc5\x82\xb7\n",
    "%s はマップではなくタイルの名前です\n",
    "%s names tiles, not a map: a run with --tileset writes maps to .tilemap files and arrays; entry skipped\n",
    "%s: マップではなくタイルの名前です（--tileset の実行のマップは .tilemap ファイルか配列）",
    "%s: names tiles, not a map (a run with --tileset writes maps to .tilemap files and arrays)",
};

// A map run: the distinct tiles the entry would add pass --max-tiles; the entry
// is skipped whole (%1: the set's tiles, %2: the entry's new ones, %3: the capacity).
inline constexpr message tile_set_full{
    "%s \x82\xcc\x83^\x83" "C\x83\x8b\x82\xaa\x83^\x83" "C\x83\x8b\x83Z\x83" "b\x83g\x82\xc9\x93\xfc\x82\xe8\x82\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
    "%s のタイルがタイルセットに入りきりません\n",
    "%s: the entry's new tiles do not fit the tile set; entry skipped\n",
    "%s: 新しいタイル %2 個がタイルセットに入りきりません（%1 個入り、上限 %3 個）",
    "%s: its %2 new tiles do not fit the tile set, which holds %1 of at most %3",
};

inline constexpr const message* table[] = {
    &job_list_missing,  &bitmap_missing,         &not_bmp,      &not_256_colours,
    &not_multiple_of_8, &unsupported_format,     &corrupt_data, &region_outside,
    &cannot_create,     &listing_cannot_create,  &cannot_write, &out_of_memory,
    &cannot_enter,      &name_left_out_of_header, &output_dir_cannot_create,
    &full_colour, &colour_not_listed, &half_transparent, &names_tiles, &tile_set_full};

}  // namespace tilecut::messages

// Which part of a file is damaged, for corrupt_data's build form.
namespace tilecut::damage {

inline constexpr figure headers{"ヘッダーが途中で切れています", "its headers are cut short"};
inline constexpr figure size{"幅か高さがありえない値です", "an impossible width or height"};
inline constexpr figure rows{"画素データが途中で切れています", "its pixel rows are cut short"};
inline constexpr figure run_length{"ランレングスデータが壊れています", "broken run-length data"};
inline constexpr figure png_chunks{"PNG のチャンク: CRC、順序、IHDR の値、PLTE のどれか",
                                   "its PNG chunks: a CRC, their order, IHDR's values or PLTE"};
inline constexpr figure png_image_data{"画像データ: zlib ストリーム、フィルター、長さのどれか",
                                       "its image data: the zlib stream, a filter type or its "
                                       "length"};

}  // namespace tilecut::damage

// Texts only runs with arguments write (see `message`'s build forms).
namespace tilecut {

struct build_message {
  std::string_view japanese;
  std::string_view english;
};

}  // namespace tilecut

namespace tilecut::build_messages {

// -k: the picture cannot be opened; its entry is skipped and the run goes on.
inline constexpr build_message bitmap_skipped{"%s: 画像が開けません: %1",
                                              "%s: cannot open the picture: %1"};

// At the end of a run that skipped entries: how many of those read.
inline constexpr build_message entries_skipped{"%1 件中 %2 件のエントリーを飛ばしました",
                                               "%2 of %1 entries skipped"};

// The command line was not understood.
inline constexpr build_message usage{"%1。--help を見てください", "%1; see --help"};

// The warnings, each with its name in `warnings.h`.
inline constexpr build_message unmapped{"%s: どの色番号も指さない値の画素があります: %1",
                                        "%s: pixels whose value no colour index names: %1"};
inline constexpr build_message partial_tile{
    "%s: 切り出し範囲 %1 × %2 は 8 の倍数でないため、最後のタイルに範囲外の画素 %3 個が入ります",
    "%s: the region, %1 x %2, is not a multiple of 8: its last tiles take %3 pixels from outside "
    "it"};
inline constexpr build_message empty{
    "%s: タイルがないので空の配列になります。C23 より前の C コンパイラーは受け付けません",
    "%s: no tile, so the listing gets an empty array, which C compilers before C23 refuse"};
inline constexpr build_message duplicate_output{"%s: %1 行目のエントリーも同じ出力名です",
                                                "%s: the entry on line %1 names this output too"};
inline constexpr build_message bad_name{
    "%s: C と C++ で宣言できない配列名です（識別子でない、キーワード、予約された名前）",
    "%s: an array name C and C++ cannot declare (not an identifier, a keyword, or a reserved "
    "name)"};
inline constexpr build_message fields_short{
    "エントリーのフィールドが 10 個中 %1 個しかありません。前のエントリーの値のまま: %2",
    "the entry fills %1 of its 10 fields; these keep the previous entry's values: %2"};
inline constexpr build_message fields_digits{"%1 は 32 ビットに収まりません。%2 として読みます",
                                             "%1 has more digits than 32 bits hold; it is read as %2"};
inline constexpr build_message fields_trailing{
    "%1 の数は '%2' の前で終わり、残りは次のフィールドとして読まれます",
    "the number in %1 ends before '%2'; the rest is read as the next field"};
inline constexpr build_message bom{
    "ジョブリストが UTF-8 の BOM で始まっています。最初の画像名の一部になります",
    "the job list begins with a UTF-8 byte-order mark, which becomes part of the first "
    "picture's name"};

}  // namespace tilecut::build_messages

namespace tilecut {

// Prints one message, its "%s" replaced by the name and its "%d" by the
// number. Without arguments, to standard output: when it is a terminal, in
// the person's language and encoding, otherwise the Shift_JIS bytes, the name
// and the number written byte for byte. Once use_build_messages has been
// called, the build form to standard error, at the entry's place when one is
// set.
void report(const message& text, std::string_view name = {}, std::string_view number = {});
void report(const message& text, std::string_view name, std::initializer_list<figure> figures);

// The same about the run's own files (the job list, the listing, the header,
// the dependency file), never at an entry's place.
void report_run(const message& text, std::string_view name = {},
                std::initializer_list<figure> figures = {});

// The same, on standard error: for a failure before the run begins.
void report_error(const message& text, std::string_view name = {},
                  std::initializer_list<figure> figures = {});

// How a build sees messages: in the style of the locale (or the console),
// coloured or not, on standard error (or, for the fuzzer, another stream).
void use_build_messages(bool colour, std::FILE* stream = stderr);
// Back to the messages of the run without arguments.
void use_legacy_messages();
bool build_messages_on();

// Standard output or standard error is a terminal (on Windows, a console).
bool standard_output_is_terminal();
bool standard_error_is_terminal();

// The place the next messages are about: the job list's name and the line an
// entry begins on; line 0 for none.
void set_message_place(std::string_view job_list, long line);

// note: a line of its own, with no word after the place.
enum class severity { error, warning, note };

// Writes a build message at the current place: "PLACE: error: TEXT TAG",
// "PLACE: warning: TEXT TAG" or "PLACE: TEXT". Does nothing unless
// use_build_messages was called.
void write_build_message(severity level, const build_message& text, std::string_view name,
                         std::initializer_list<figure> figures, std::string_view tag = {},
                         bool at_place = true);

// "(x, y)": where a pixel is, as messages show it.
std::string place_text(std::int64_t x, std::int64_t y);

// The name with control bytes written as \xHH, as build messages show names.
std::string escaped_name(std::string_view name);

}  // namespace tilecut
