// Reading collected data from outside the instrument software: text
// isotherms (pressure and quantity pairs under one header line that names
// the pressure kind and unit first and the quantity unit after it), the
// date and time texts of older instrument records, and the helpers of both.
// The import itself and the conversions of older records are operations of
// CGasAdsCollectedData.
//
// The parser works on narrow Windows-1252 text. A file in another encoding
// is decoded first (the byte-order mark or the bytes tell which), so that a
// "cm³/g" typed in a UTF-8 editor matches the keyword with the byte B3.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace NIsothermImport {

enum : unsigned {
  IDS_CLIPBOARD = 8128,
  IDS_NOT_IMPORTED = 8129,
  IDS_PARTLY_IMPORTED = 8130,
  IDS_COUNTS_INTRO = 8131,
  IDS_FORMAT_FIRST = 8132,  // 8132 to 8140: the format description
  IDS_FORMAT_LAST = 8140,
  IDS_COUNT_READ = 8141,
  IDS_COUNT_ROWS = 8142,
  IDS_COUNT_DIFFERENCE = 8143,
  IDS_MISMATCH_1 = 8144,
  IDS_MISMATCH_2 = 8145,
  IDS_NO_ROWS = 8146,
  IDS_LINE_TOO_LONG = 8147,
};

// Unit choice ids of the "GasPressure" and "GasAdsorbed" selections; the
// relative pressure has none.
enum : int {
  kUnitRelative = 32767,
  kUnitKPa = 32,
  kUnitMbar = 33,
  kUnitMmHg = 34,
  kUnitMmolPerGram = 26,
  kUnitCm3PerGram = 27,
};

constexpr size_t kMaxLineLength = 999;

struct SKeyword {
  std::string_view text;
  int id;
};
const std::vector<SKeyword>& PressureKeywords();
const std::vector<SKeyword>& QuantityKeywords();

// The position just after the first occurrence of what at or after start,
// letters compared without regard to case; -1 when it does not occur.
int64_t FindInText(std::string_view text, std::string_view what, size_t start = 0);
// Exactly one keyword of the table occurs in the text (one that occurs
// several times counts once): its id and the position after its first
// occurrence. False for none or two different ones.
bool FindUniqueKeyword(std::string_view text, const std::vector<SKeyword>& table, int& id, int64_t& position);

struct SHeader {
  int pressureUnit = 0;
  int quantityUnit = 0;
  size_t dataStart = 0;  // the start of the line after the header
};
bool ParseTextIsothermHeader(std::string_view text, SHeader& header);
// The stream form: reads the stream (from its position) and leaves it at the
// first data line when the header is accepted.
bool ParseTextIsothermHeader(std::istream& is, int& pressureUnit, int& quantityUnit);

// The text of a stream as Windows-1252 bytes, whatever its encoding (a
// byte-order mark, UTF-8, UTF-16 either way, or 8-bit text as it is).
// Characters that have no Windows-1252 byte become '?'.
std::string ReadAsAnsi(std::istream& is);

// The points of the data lines after the header: lines whose first two
// tokens both read as numbers; other lines are skipped. A line longer than
// kMaxLineLength ends the reading: tooLongLine is then its 1-based number
// in the whole text (0 when none was met). So does, with decimalCommaLine,
// a line written with the decimal comma, which it then receives.
void ReadDataLines(std::string_view text, size_t start, std::vector<double>& first, std::vector<double>& second,
                   uint32_t& tooLongLine, std::string* decimalCommaLine = nullptr);

// The moment of an older record's date and time texts, local time without
// daylight saving, in seconds since 1970 (0 before that). dayFirst: numeric
// dates are day/month/year, else month/day/year.
int64_t ParseOldDateTime(std::string_view date, std::string_view time, bool dayFirst);

}  // namespace NIsothermImport
