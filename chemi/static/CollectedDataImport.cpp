// The text import of collected points: a header line naming one pressure unit
// and one amount unit, a block of "pressure amount" pairs, and optionally a
// second header with the same units and the block of the repeat analysis.
// Nothing is changed unless the whole text was read: a line that is too
// long, a block with too many points or a sample without mass each give
// their own code and leave both tables as they were.
#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

#include "chemi/static/CollectedData.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "services/DataImport.h"

namespace {

// The unit choices of the pressure and amount unit types (cm³ STP per gram
// is the amount type's choice 27 in this program's table).
enum EStatImportUnit : int {
  kStatMmHg = 34, kStatKPa = 32, kStatMbar = 33, kStatMmolPerGram = 26, kStatUmolPerGram = 28, kStatCcStpPerGram = 27,
};

double StatImportFromChoice(const CUnits& units, double value, int choice) {
  CUnitChoiceOverride overrides;
  for (const CUnits::SimplePtr& f : units.Factors())
    if (f->selection) overrides[f->selection] = choice;
  return units.FromDisplayWith(value, overrides);
}

struct SStatLineUnits {
  int pressureKinds = 0, amountKinds = 0;
  int pressure = CollectedData::kNoUnit, amount = CollectedData::kNoUnit;
  bool IsHeader() const { return pressureKinds == 1 && amountKinds == 1; }
};

// The units a lower-cased line names. Of several of one kind the one lower
// in the keyword table wins; naming two different ones of a kind makes the
// line no header.
SStatLineUnits StatUnitsOfLine(const std::string& lower) {
  SStatLineUnits u;
  auto has = [&](const char* k) { return lower.find(k) != std::string::npos; };
  for (auto [key, id] : {std::pair{"mmhg", kStatMmHg}, {"kpa", kStatKPa}, {"mbar", kStatMbar}})
    if (has(key)) {
      ++u.pressureKinds;
      u.pressure = id;
    }
  // µ as Latin-1 (0xB5) also matches its UTF-8 form, which ends in that byte.
  const bool micro = has("umol/g") || has("\xB5mol/g");
  const bool cc = (has("cm\xB3/g") || has("cm\xC2\xB3/g") || has("cm3/g")) && has("stp");
  if (has("mmol/g")) {
    ++u.amountKinds;
    u.amount = kStatMmolPerGram;
  }
  if (micro) {
    ++u.amountKinds;
    u.amount = kStatUmolPerGram;
  }
  if (cc) {
    ++u.amountKinds;
    u.amount = kStatCcStpPerGram;
  }
  return u;
}

// The first two tokens as numbers in the classic locale; characters after a
// number inside its token are ignored.
bool StatParsePair(const std::string& line, double& p, double& q) {
  double values[2];
  int found = 0;
  size_t i = 0;
  auto sep = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; };
  while (found < 2 && i < line.size()) {
    while (i < line.size() && sep(line[i])) ++i;
    if (i >= line.size()) break;
    size_t end = i;
    while (end < line.size() && !sep(line[end])) ++end;
    const char* first = line.data() + i;
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, line.data() + end, values[found]);
    // "nan" and "inf" read as numbers but are no point of an isotherm.
    if (r.ec != std::errc() || r.ptr == first || !std::isfinite(values[found])) return false;
    ++found;
    i = end;
  }
  if (found < 2) return false;
  p = values[0];
  q = values[1];
  return true;
}

CStr StatLine(unsigned id) { return CStr(id); }

CStr StatClosingText() { return CStr(u"\n\n") + StatLine(CollectedData::IDS_CLOSING).Std(); }

CStr StatFormatDescription() {
  std::u16string s = u"\n" + StatLine(CollectedData::IDS_FORMAT_1).Std() + u"\n" +
                     StatLine(CollectedData::IDS_FORMAT_0).Std() + u"\n" + StatLine(CollectedData::IDS_FORMAT_2).Std() +
                     u"\n\n" + StatLine(CollectedData::IDS_FORMAT_3).Std();
  for (unsigned id = CollectedData::IDS_FORMAT_LINE_FIRST; id <= CollectedData::IDS_FORMAT_LINE_LAST; ++id)
    s += u"\n" + StatLine(id).Std();
  return CStr(s + StatClosingText().Std());
}

}  // namespace

int CollectedData::ReadPointsText(const std::string& text) {
  std::istringstream in(text);
  return ReadPointsText(in);
}

int CollectedData::ReadPointsText(std::istream& is) {
  // Lines, each bounded: a longer one is not cut but ends the import.
  std::vector<std::string> lines;
  size_t overLong = SIZE_MAX;
  {
    std::string line;
    while (std::getline(is, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > kMaxImportLine) {
        overLong = lines.size();
        break;
      }
      lines.push_back(std::move(line));
    }
  }
  if (is.bad()) return kImportFormat;
  // The header scan.
  int pressureUnit = kNoUnit, amountUnit = kNoUnit;
  size_t firstStart = SIZE_MAX, secondStart = SIZE_MAX;
  int headerPressure = kNoUnit, headerAmount = kNoUnit;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::string lower = lines[i];
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const SStatLineUnits u = StatUnitsOfLine(lower);
    if (u.pressureKinds) pressureUnit = u.pressure;
    if (u.amountKinds) amountUnit = u.amount;
    if (u.IsHeader()) {
      if (firstStart == SIZE_MAX) {
        headerPressure = u.pressure;
        headerAmount = u.amount;
        firstStart = i + 1;
        continue;
      }
      if (u.pressure != headerPressure || u.amount != headerAmount) return kImportFormat;
      secondStart = i + 1;
      break;
    }
  }
  if (firstStart == SIZE_MAX) return overLong != SIZE_MAX ? kImportFirstBlock : kImportFormat;
  if (pressureUnit == kNoUnit) return kImportNoPressureUnit;
  if (amountUnit == kNoUnit) return kImportNoAmountUnit;
  const bool hasSecond = secondStart != SIZE_MAX;
  if (overLong != SIZE_MAX) return hasSecond && overLong >= secondStart ? kImportSecondBlock : kImportFirstBlock;
  // Numbers written with the decimal comma would be read as other numbers:
  // such a line anywhere in the blocks refuses the whole text.
  decimalCommaLine_.clear();
  for (size_t i = firstStart; i < lines.size(); ++i)
    if (NDataImport::IsDecimalCommaLine(lines[i])) {
      decimalCommaLine_ = lines[i];
      return kImportDecimalComma;
    }
  auto readBlock = [&](size_t from, size_t to, std::vector<std::pair<double, double>>& pairs) {
    for (size_t i = from; i < to && i < lines.size(); ++i) {
      double p = 0, q = 0;
      if (StatParsePair(lines[i], p, q)) {
        if (pairs.size() >= kMaxImportPairs) return false;
        pairs.emplace_back(p, q);
      }
    }
    return true;
  };
  std::vector<std::pair<double, double>> firstPairs, secondPairs;
  if (!readBlock(firstStart, hasSecond ? secondStart - 1 : lines.size(), firstPairs)) return kImportTooMany;
  if (hasSecond && !readBlock(secondStart, lines.size(), secondPairs)) return kImportSecondBlock;
  if (firstPairs.empty()) return kImportNoPoints;
  if (firstPairs.size() >= kMaxImportPairs) return kImportTooMany;
  if (secondPairs.size() >= kMaxImportPairs) return kImportSecondBlock;
  // Column 2 needs the mass of the sample; without one the amounts could not
  // be reduced back to what was imported.
  const double mass = GetSampleMass();
  if (!(mass > 0)) return kImportNoMass;
  // A sample's first points are reduced with the free space its conditions
  // give; points imported again replace the points only: the free space the
  // sample holds by then (its method and the values typed into its isotherm
  // editor) stays the one its reports compute with.
  if (first_.GetCount() == 0 && repeat_.GetCount() == 0) TakeImportedFreeSpace();
  const double cold = freeSpace_.GetColdFreeSpace().GetValue();
  auto fill = [&](CChemStatPressureTable& table, const std::vector<std::pair<double, double>>& pairs) {
    table.Clear();
    for (const auto& [p, q] : pairs) {
      const double mmHg = StatImportFromChoice(UT_GasPressure(), p, pressureUnit);
      const double amount = StatImportFromChoice(UT_GasAmountAdsorbed(), q, amountUnit);
      CPressureData row(mmHg, 0, amount, mmHg / 760 * cold + amount * mass, 0);
      table.Add(row);
    }
  };
  fill(first_, firstPairs);
  fill(repeat_, secondPairs);
  // The text carries no temperature: the points were taken at the one the
  // conditions give the analysis.
  analysisTemperature_ = TemperatureFromConditions();
  return kImportOk;
}

CStr CollectedData::GetImportErrorText(int code) {
  switch (code) {
    case kImportTooMany: return CStr(FormatFromStringId(IDS_TOO_MANY) % static_cast<unsigned>(kMaxImportPairs));
    case kImportNoText: return CStr(IDS_NO_TEXT);
    case kImportFormat: return StatFormatDescription();
    case kImportNoPoints: return CStr(CStr(IDS_NO_POINTS).Std() + StatClosingText().Std());
    case kImportFirstBlock: return CStr(CStr(IDS_FIRST_BLOCK).Std() + StatClosingText().Std());
    case kImportSecondBlock: return CStr(CStr(IDS_SECOND_BLOCK).Std() + StatClosingText().Std());
    case kImportNoPressureUnit: return CStr(CStr(IDS_NO_PRESSURE_UNIT).Std() + u"\n" + StatFormatDescription().Std());
    case kImportNoAmountUnit: return CStr(CStr(IDS_NO_AMOUNT_UNIT).Std() + u"\n" + StatFormatDescription().Std());
    case kImportNoMass: return CStr(IDS_NO_MASS);
    default: return CStr();
  }
}

std::string CollectedData::NarrowClipboardText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x100) {
      out.push_back(static_cast<char>(c));
    } else {
      // Outside Latin-1 the character cannot be a keyword; keep it readable.
      const std::string u8 = CStr(std::u16string(1, c)).ToUtf8();
      out += u8;
    }
  }
  return out;
}

int CollectedData::ImportPointsText(std::istream& is, const CStr& sourceName) {
  const int code = ReadPointsText(is);
  if (code == kImportDecimalComma) {
    LogMessageBox(CStr(CStr(FormatFromStringId(IDS_IMPORT_FAILED) % sourceName.ToWide()).Std() + u"\n\n" +
                       NDataImport::DecimalCommaMessage(decimalCommaLine_).Std()),
                  nullptr, 2);
    return code;
  }
  ReportImportResult(code, sourceName);
  return code;
}

void CollectedData::ReportImportResult(int code, const CStr& sourceName) {
  if (code == kImportOk) return;
  CStr message(CStr(FormatFromStringId(IDS_IMPORT_FAILED) % sourceName.ToWide()).Std() + u"\n\n" +
               GetImportErrorText(code).Std());
  LogMessageBox(message, nullptr, 2);
}
