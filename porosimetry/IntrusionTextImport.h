// Intrusion data from a plain text table: a header line naming the pressure
// and the volume unit, then one pressure and one intrusion volume a line.
// Both columns go into the internal units; volumes given per gram ("mL/g",
// "mm³/g", "mL g-1", "mL per gram") are turned into the volumes intruded into the sample with its
// mass, since the reduction divides the stored volumes by that mass. The
// volumes become raw penetrometer readings, and the points replace the
// run's. Whatever goes wrong leaves the run's points as they were.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/Str.h"

class CIntrusionData;
struct SPenConstants;

class CIntrusionTextImport {
 public:
  // Result codes.
  static constexpr int kDone = 0;
  static constexpr int kLimitReached = 1;  // the first kMaxPairs pairs were taken
  static constexpr int kNoPairs = 3;
  static constexpr int kNoHeader = 5;
  static constexpr int kNoClipboardText = 6;
  // Volumes per gram for a sample whose mass is not known yet.
  static constexpr int kNoSampleMass = 7;
  // A volume unit per something other than the gram ("mL/kg", "mL cm-3").
  static constexpr int kUnknownVolumeUnit = 8;
  // The run counts its points in 16 bits.
  static constexpr size_t kMaxPairs = 65535;
  static constexpr int kNoUnit = 32767;
  static constexpr unsigned IDS_IMPORT_FAILED = 20100;
  static constexpr unsigned IDS_LIMIT = 20102;
  static constexpr unsigned IDS_NO_PAIRS = 20103;
  static constexpr unsigned IDS_NO_HEADER = 20104;
  static constexpr unsigned IDS_EXPECTED_FORM = 20105;
  static constexpr unsigned IDS_NO_SAMPLE_MASS = 20108;
  static constexpr unsigned IDS_READ_SUMMARY = 20109;
  static constexpr unsigned IDS_UNKNOWN_VOLUME_UNIT = 20113;

  enum class EColumn { Pressure, Volume };
  // How the lines' bytes are read: the clipboard's narrow text is
  // Windows-1252; a file may be UTF-8 (a byte-order mark, or lines that are
  // valid UTF-8) or Windows-1252; Utf8 reads every line as UTF-8.
  enum class EEncoding { Ansi, Detect, Utf8 };

  struct SUnitWord {
    int code = kNoUnit;
    int position = -1;
    // Where the unit ends: after the volume word, or after its per gram.
    int end = -1;
    // A volume word followed by a spelling of per gram: "/g", "/gram",
    // "per g", "g-1", "g^-1", "·g⁻¹" (blanks allowed between).
    bool perGram = false;
    // A volume word followed by a "per" of another unit ("/kg", "cm-3").
    bool unknownPer = false;
  };
  // The first word of the column (in the table's order) that starts the
  // lower-case line or follows a tab, a blank or "(".
  static SUnitWord FindUnitWord(std::u16string_view line, EColumn column);
  // Reads lines until one names a pressure unit before a volume unit; the
  // stream is then at the start of the next line. False when none does.
  static bool FindHeaderLine(std::istream& is, EEncoding encoding, int& pressureCode, int& volumeCode);
  // These two take a header whose volume unit is per another unit as none.
  static bool FindHeaderLine(std::istream& is, EEncoding encoding, int& pressureCode, int& volumeCode,
                             bool& volumePerGram);
  // unknownVolumeUnit: the volume unit as the header writes it when it is per
  // another unit than the gram; empty otherwise.
  static bool FindHeaderLine(std::istream& is, EEncoding encoding, int& pressureCode, int& volumeCode,
                             bool& volumePerGram, std::u16string& unknownVolumeUnit);
  // Converts the values from the unit of code into the internal unit; false
  // (values untouched) for a code that is not of the column.
  static bool ConvertColumn(std::vector<double>& values, int code, EColumn column);
  // One line's text, from the encoding's bytes.
  static std::u16string DecodeLine(std::string_view bytes, EEncoding encoding);

  // The whole import over a stream into a sample of sampleMass grams. The
  // points are replaced only for result 0 or 1; message is the text to show
  // the user (empty when all went well). Volumes per gram need a mass above
  // 0 (result kNoSampleMass otherwise). perGram, when given, tells whether
  // the header named volumes per gram.
  static int ImportStream(std::istream& is, EEncoding encoding, CIntrusionData& data, const SPenConstants& pen,
                          double sampleMass, CStr& message, bool* perGram = nullptr);
  // What came in: the points and segments now held, and from where.
  static CStr SummaryText(const CIntrusionData& data, const CStr& source);
  // The message box text naming the source, for a result that is not 0 or a
  // non-empty message; empty otherwise.
  static CStr FailureText(int result, const CStr& source, const CStr& message);
};
