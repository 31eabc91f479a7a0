// Helpers of the importers of text data (report scripts, instrument exports,
// number tables): line ends made uniform, bytes turned into our text, a word
// found in a byte stream, pairs of numbers read from lines.
//
// Numbers are read with the rules of the classic "C" locale whatever locale
// the program runs under: a point as the decimal mark, no digit grouping, an
// optional sign and exponent.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Str.h"
#include "services/TextEncoding.h"

namespace NDataImport {

// Copies the rest of the input to the output with every line end made CR LF:
// a lone LF gets a CR before it, a lone CR an LF after it. Codes 0 and 1 work
// on bytes, code 2 on UTF-16 little-endian units (a final odd byte is
// dropped). Other codes copy nothing and answer false; false also when the
// output could not be written.
bool CopyWithCrLf(std::ostream& out, std::istream& in, int32_t encoding);

// Fills text from bytes in encoding 0 (ANSI code page), 1 (UTF-8; invalid
// sequences become U+FFFD) or 2 (UTF-16 little-endian, a final odd byte
// dropped). False, with text untouched, for other codes and for empty UTF-8.
bool TextBytesToString(CStr& text, std::string_view bytes, int32_t encoding);

// UTF-16 units from their bytes in either order; a final odd byte is dropped.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian);

// The stream position just after the first occurrence of text at or after
// start (-1: the current position), or -1. Letters compare without regard to
// case, except that a capital first letter of text matches only a capital.
// Text is 1 to kMaxFindText bytes; other lengths answer -1. When nothing is
// found the stream is at its end with its error state cleared.
constexpr size_t kMaxFindText = 260;
int64_t FindInStream(std::istream& is, std::string_view text, int64_t start = -1);

// Reads lines and appends the first two numbers of each line that starts with
// two numbers to x and y, until maxCount pairs were read or the stream ends.
// With an end position, the first line that reaches past it ends the reading
// and the stream returns to just after the last line that gave a pair (or to
// where it started). Lines longer than kMaxNumberLine bytes still give their
// pair when both numbers lie within that length; the rest of such a line is
// skipped. False only for an unusable position (the stream cannot tell it, or
// end is below -1); a stream that is not good answers true at once.
// With decimalCommaLine, a line of decimal-comma numbers (IsDecimalCommaLine)
// ends the reading and is put there (it is left empty when there was none);
// the stream returns as it does at the end position.
constexpr size_t kMaxNumberLine = 999;
bool ReadNumberPairs(std::istream& is, std::vector<double>& x, std::vector<double>& y, int64_t maxCount,
                     int64_t end = -1, std::string* decimalCommaLine = nullptr);

// A line written with the decimal comma: its first two fields, apart by tabs
// or semicolons, each read whole as a number whose decimal mark is a comma,
// and one of them has that comma ("12,5<TAB>3,2", "12,5;3,2", "0,1<TAB>7").
// Read with the point such a line would give other numbers ("12" and "5"),
// so the readers refuse it. A line of numbers apart by commas ("0.1,2.3")
// is not one.
bool IsDecimalCommaLine(std::string_view line);

// The message for such a line (its text the one placeholder): the decimal
// comma named and nothing imported.
enum : unsigned { IDS_DECIMAL_COMMA_LINE = 3765 };
CStr DecimalCommaMessage(std::string_view line);

// The first two pieces of text (split at blanks, commas, tabs and line feeds)
// as numbers; x and y are set only when both read.
bool ParseNumberPair(std::string_view text, double& x, double& y);

// A number from the start of text (leading white space skipped, characters
// after the number ignored). False, value untouched, when there is no number,
// when an exponent mark has no digits, or when the number is too large for a
// double; a number too small for one reads as zero or the nearest subnormal.
bool ParseNumber(std::string_view text, double& value);

}  // namespace NDataImport
