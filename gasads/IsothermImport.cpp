#include "gasads/IsothermImport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <iterator>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "gasads/GasAdsCollectedData.h"
#include "models/FreeSpace.h"
#include "models/GasLaw.h"
#include "models/PoAndT.h"
#include "platform/Text.h"
#include "services/DataImport.h"
#include "services/TextEncoding.h"

namespace NIsothermImport {

const std::vector<SKeyword>& PressureKeywords() {
  static const std::vector<SKeyword> k = {
      {"Relative", kUnitRelative}, {"mmHg", kUnitMmHg}, {"kPa", kUnitKPa}, {"mbar", kUnitMbar}};
  return k;
}

const std::vector<SKeyword>& QuantityKeywords() {
  static const std::vector<SKeyword> k = {
      {"cm3/g", kUnitCm3PerGram}, {"cm\xB3/g", kUnitCm3PerGram}, {"mmol/g", kUnitMmolPerGram}};
  return k;
}

namespace {
// ASCII letters fold; the other bytes of Windows-1252 compare as they are.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

int64_t FindInText(std::string_view text, std::string_view what, size_t start) {
  if (what.empty() || start > text.size()) return -1;
  auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), what.begin(), what.end(),
                        [](char a, char b) { return Fold(a) == Fold(b); });
  if (it == text.end()) return -1;
  return static_cast<int64_t>(it - text.begin()) + static_cast<int64_t>(what.size());
}

bool FindUniqueKeyword(std::string_view text, const std::vector<SKeyword>& table, int& id, int64_t& position) {
  int found = 0;
  for (const SKeyword& k : table) {
    const int64_t at = FindInText(text, k.text);
    if (at < 0) continue;
    ++found;
    id = k.id;
    position = at;
  }
  return found == 1;
}

bool ParseTextIsothermHeader(std::string_view text, SHeader& header) {
  int pressure = 0, quantity = 0;
  int64_t pressureAt = -1, quantityAt = -1;
  if (!FindUniqueKeyword(text, PressureKeywords(), pressure, pressureAt)) return false;
  if (!FindUniqueKeyword(text, QuantityKeywords(), quantity, quantityAt)) return false;
  const bool absolute = FindInText(text, "Absolute") >= 0;
  if (absolute == (pressure == kUnitRelative)) return false;
  // The rest of the header line, at most kMaxLineLength characters.
  size_t lineEnd = text.find('\n', static_cast<size_t>(pressureAt));
  const size_t limit = static_cast<size_t>(pressureAt) + kMaxLineLength;
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  if (lineEnd > limit) return false;
  const size_t next = std::min(text.size(), lineEnd + 1);
  if (!(pressureAt < quantityAt) || static_cast<size_t>(quantityAt) > lineEnd) return false;
  header.pressureUnit = pressure;
  header.quantityUnit = quantity;
  header.dataStart = next;
  return true;
}

std::string ReadAsAnsi(std::istream& is) {
  const std::istream::pos_type start = is.tellg();
  NDataImport::CTextEncoding detected(is);
  const int32_t encoding = detected.GetEncoding();
  is.clear();
  // With a byte-order mark the detection leaves the stream after the bytes
  // it examined: the text starts after the mark.
  if (start != std::istream::pos_type(-1)) is.seekg(start + static_cast<std::streamoff>(detected.GetMarkLength()));
  const std::string bytes((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  switch (encoding) {
    case NDataImport::kEncodingUtf8:
      return plat::Utf16ToAnsi(plat::Utf8ToUtf16(bytes));
    case NDataImport::kEncodingUtf16Le:
    case NDataImport::kEncodingUtf16Be:
      return plat::Utf16ToAnsi(NDataImport::Utf16BytesToText(bytes, encoding == NDataImport::kEncodingUtf16Be));
    default:
      return bytes;
  }
}

void ReadDataLines(std::string_view text, size_t start, std::vector<double>& first, std::vector<double>& second,
                   uint32_t& tooLongLine, std::string* decimalCommaLine) {
  tooLongLine = 0;
  if (decimalCommaLine) decimalCommaLine->clear();
  // Line numbers count from the start of the text.
  uint32_t line = 1 + static_cast<uint32_t>(std::count(text.begin(), text.begin() + std::min(start, text.size()), '\n'));
  size_t pos = start;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.size() > kMaxLineLength) {
      tooLongLine = line;
      return;
    }
    if (decimalCommaLine && NDataImport::IsDecimalCommaLine(l)) {
      *decimalCommaLine = std::string(l);
      return;
    }
    double x = 0, y = 0;
    if (NDataImport::ParseNumberPair(l, x, y)) {
      first.push_back(x);
      second.push_back(y);
    }
    pos = end + 1;
    ++line;
  }
}

bool ParseTextIsothermHeader(std::istream& is, int& pressureUnit, int& quantityUnit) {
  const std::istream::pos_type start = is.tellg();
  std::string text((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  SHeader h;
  is.clear();
  const bool ok = ParseTextIsothermHeader(text, h);
  if (ok) {
    pressureUnit = h.pressureUnit;
    quantityUnit = h.quantityUnit;
  }
  if (start != std::istream::pos_type(-1))
    is.seekg(start + static_cast<std::streamoff>(ok ? h.dataStart : 0));
  return ok;
}

namespace {
// Two digits at a position; a missing or non-digit character counts as 0.
int TwoDigits(std::string_view s, size_t at) {
  int v = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = i < s.size() ? s[i] : '0';
    v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return v;
}
}  // namespace

int64_t ParseOldDateTime(std::string_view date, std::string_view time, bool dayFirst) {
  std::tm t{};
  t.tm_hour = TwoDigits(time, 0);
  t.tm_min = TwoDigits(time, 3);
  t.tm_sec = TwoDigits(time, 6);
  int day = 0, month = 1, year = 0;
  if (!date.empty() && std::isalpha(static_cast<unsigned char>(date[0]))) {
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string name(date.substr(0, 3));
    for (size_t i = 0; i < name.size(); ++i)
      name[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(name[i]))
                                         : std::tolower(static_cast<unsigned char>(name[i])));
    const size_t at = name.size() == 3 ? kMonths.find(name) : std::string_view::npos;
    month = at == std::string_view::npos || at % 3 != 0 ? 1 : static_cast<int>(at / 3) + 1;
    day = TwoDigits(date, 4);
    year = TwoDigits(date, 7);
  } else {
    year = TwoDigits(date, 6);
    day = TwoDigits(date, dayFirst ? 0 : 3);
    month = TwoDigits(date, dayFirst ? 3 : 0);
  }
  year += year < 80 ? 2000 : 1900;
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  t.tm_isdst = 0;
  const std::time_t r = std::mktime(&t);
  return r == static_cast<std::time_t>(-1) || r < 0 ? 0 : static_cast<int64_t>(r);
}

}  // namespace NIsothermImport

using namespace NIsothermImport;

namespace {

// A value read in the unit of the header's choice, in the stored unit.
double FromChoice(const CUnits& units, double value, int choice) {
  CUnitChoiceOverride overrides;
  for (const CUnits::SimplePtr& f : units.Factors())
    if (f->selection) overrides[f->selection] = choice;
  return units.FromDisplayWith(value, overrides);
}

CStr Line(unsigned id) { return CStr(id); }
CStr Formatted(unsigned id, const std::wstring& a) { return CStr(FormatFromStringId(id) % a); }
CStr Formatted(unsigned id, unsigned v) { return CStr(FormatFromStringId(id) % v); }

// A zero-terminated narrow text of the record at an offset, bounded by the
// record and by max bytes.
CStr RecordText(COldRecord r, size_t at, size_t max = 64) {
  if (at >= r.size()) return CStr();
  size_t n = 0;
  while (at + n < r.size() && n < max && r[at + n] != 0) ++n;
  return CStr(plat::AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(r.data() + at), n)));
}
std::string RecordAnsi(COldRecord r, size_t at, size_t max = 16) {
  if (at >= r.size()) return std::string();
  size_t n = 0;
  while (at + n < r.size() && n < max && r[at + n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(r.data() + at), n);
}
// The free space of an SM record: its analysis block (at 612) holds the
// measured flag (block byte 0x49, the one the analysis conditions' import
// reads for their free-space kind) and the two values after it (a value of 0
// is filled from the analysis conditions by the sample's import before the
// data arrive here).
constexpr size_t kSmFreeSpaceMeasuredAt = 685, kSmFreeSpaceColdAt = 686, kSmFreeSpaceWarmAt = 690;

template <class T>
bool RecordValue(COldRecord r, size_t at, T& v) {
  if (at > r.size() || r.size() - at < sizeof(T)) return false;
  std::memcpy(&v, r.data() + at, sizeof(T));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text isotherms

uint16_t CGasAdsCollectedData::ImportTextIsotherm(std::istream& stream, const CFileSpec* source) {
  const std::string text = ReadAsAnsi(stream);
  SHeader header;
  const bool accepted = ParseTextIsothermHeader(text, header);
  std::vector<double> pressures, quantities;
  uint32_t tooLong = 0;
  std::string decimalComma;
  if (accepted) ReadDataLines(text, header.dataStart, pressures, quantities, tooLong, &decimalComma);
  const CStr sourceName = source ? source->GetFullPath() : CStr(IDS_CLIPBOARD);
  // Numbers written with a decimal comma would be read as other numbers:
  // the whole text is refused and the isotherm kept as it was.
  if (!decimalComma.empty()) {
    CStr message = Formatted(IDS_NOT_IMPORTED, sourceName.ToWide());
    message += u"\n\n" + NDataImport::DecimalCommaMessage(decimalComma).Std();
    LogMessageBox(message, nullptr, 2);
    return 0;
  }
  // A line too long to be a data line ends the reading; the points read
  // before it are kept and the user is told where the reading stopped.
  const CStr stopped =
      tooLong ? CStr(FormatFromStringId(IDS_LINE_TOO_LONG) % tooLong % static_cast<unsigned>(kMaxLineLength))
              : CStr();
  const bool relative = header.pressureUnit == kUnitRelative;
  for (double& p : pressures)
    if (!relative) p = FromChoice(UT_GasPressure(), p, header.pressureUnit);
  for (double& q : quantities) q = FromChoice(UT_GasAmountAdsorbed(), q, header.quantityUnit);
  const uint16_t imported = static_cast<uint16_t>(std::min<size_t>(pressures.size(), 0xFFFF));
  if (accepted && !pressures.empty()) SetIsothermPoints(relative, pressures, quantities);
  const uint16_t rows = GetRowCount();
  const uint16_t difference = static_cast<uint16_t>(imported - rows);
  CStr counts = Formatted(IDS_COUNT_READ, imported);
  counts += u"\n";
  counts += Formatted(IDS_COUNT_ROWS, rows);
  counts += u"\n";
  counts += Formatted(IDS_COUNT_DIFFERENCE, difference);
  if (!accepted || rows == 0) {
    CStr message = Formatted(IDS_NOT_IMPORTED, sourceName.ToWide());
    message += u"\n\n";
    if (accepted) {
      message += Line(IDS_COUNTS_INTRO) + u"\n\n" + counts + u"\n\n" + Line(IDS_NO_ROWS);
    } else {
      message += Line(8132) + u"\n" + Line(8133) + u"\n\n";
      for (unsigned id = 8134; id <= IDS_FORMAT_LAST; ++id) message += Line(id) + u"\n";
    }
    if (tooLong) message += u"\n\n" + stopped;
    LogMessageBox(message, nullptr, 2);
  } else if (difference >= 2) {
    CStr message = Formatted(IDS_PARTLY_IMPORTED, sourceName.ToWide());
    message += u"\n\n" + Line(IDS_COUNTS_INTRO) + u"\n\n" + counts + u"\n\n" + Line(IDS_MISMATCH_1) + u"\n" +
               Line(IDS_MISMATCH_2);
    if (tooLong) message += u"\n\n" + stopped;
    LogMessageBox(message, nullptr, 2);
  } else if (tooLong) {
    CStr message = Formatted(IDS_PARTLY_IMPORTED, sourceName.ToWide());
    message += u"\n\n" + stopped + u"\n\n" + counts;
    LogMessageBox(message, nullptr, 2);
  }
  return imported;
}

bool CGasAdsCollectedData::SetIsothermPoints(bool relative, const std::vector<double>& pressures,
                                             const std::vector<double>& quantities) {
  if (pressures.size() != quantities.size() || pressures.empty() || pressures.size() > 0xFFFF) return false;
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  std::shared_ptr<CFreeSpace> fs = GetFreeSpaceModel(source.get());
  if (!source || !fs) return false;
  const size_t n = pressures.size();
  const std::vector<uint32_t> times(n, 0);
  // The pressures not given, from the Po at each point's time; a Po that is
  // not positive leaves the table as it was.
  const CNumVector<double> given(static_cast<uint32_t>(n), pressures.data());
  const CNumVector<uint32_t> timesMs(static_cast<uint32_t>(n), uint32_t{0});
  CNumVector<double> other;
  const bool converted = relative ? AbsolutePressuresFromPo(other, given, timesMs, *source)
                                  : RelativePressuresFromPo(other, given, timesMs, *source);
  if (!converted) return false;
  const std::vector<double> computed(other.GetData(), other.GetData() + other.GetCount());
  const std::vector<double>& absolute = relative ? computed : pressures;
  const std::vector<double>& rel = relative ? pressures : computed;
  // The doses are those from which the reduction gives these quantities
  // back, whichever computation it uses.
  std::vector<double> dosed;
  const double mass = GetSampleMass();
  if (!ComputeDoses(dosed, absolute, quantities, times, *source, mass) || dosed.size() != n) return false;
  size_t peak = 0, valley = 0;
  FindBranchTurns(rel, 0, true, peak, valley);
  pressTable_->FillFromLists(absolute, rel, quantities, dosed, static_cast<uint16_t>(peak));
  // The table says which pressures were given: relative ones stay as they
  // are whatever Po is set later, and the absolute ones follow that Po.
  pressTable_->Points().SetPressureMode(relative ? 0 : 1);
  // The quantities are per gram: the doses give them back with this mass,
  // whatever mass is typed later.
  SetPerGramDoseMass(mass);
  if (relative) return true;
  // With the transpiration correction on, a report run corrects what is
  // recorded: record the pressures that it corrects to the imported ones.
  const std::vector<double> recorded = RecordedPressures(absolute, *source);
  CPressureTable& rows = pressTable_->Points();
  for (uint16_t i = 0; i < rows.GetCount() && i < recorded.size(); ++i) rows.GetRow(i).ValueRef(0) = recorded[i];
  return true;
}

// ---------------------------------------------------------------------------
// Older instrument records

void CGasAdsCollectedData::SetCommonImportFields() {
  // The older records hold measured amounts: the sample mass reduces them.
  SetPerGramDoseMass(0);
  fsFactor_ = kConstructedFSFactor;
  nonidealityCorrection_ = 0;
  comment_.Empty();
}

void CGasAdsCollectedData::ConvertOldRecord(const CStr&, COldRecord record) {
  poAndT_->ClearForImport();
  int16_t kind = 0;
  RecordValue(record, 144, kind);
  driverName_ = RecordText(record, 148);
  origin_ = RecordText(record, 8381);
  flagWord_ = 1;
  dataCode_ = kind == 0 ? 21 : kind == 1 ? 20 : kind == 2 ? 19 : 18;
  mode_ = 0;
  count_ = 0;
  startTime_.FromTime(ParseOldDateTime(RecordAnsi(record, 8566), RecordAnsi(record, 8556), true));
  endTime_.FromTime(ParseOldDateTime(RecordAnsi(record, 8586), RecordAnsi(record, 8576), true));
  SetCommonImportFields();
  pressTable_->ImportRecordKind1(record);
  ComputeDosedQuantities(pressTable_->Points(), GetSampleMass());
}

void CGasAdsCollectedData::ConvertSpecialInstrumentRecord(const CStr&, const SLegacyConditions& conditions,
                                                          const std::vector<double>& pressures,
                                                          const std::vector<double>& doses, uint16_t lastAdsorption,
                                                          int64_t startTime, const CStr& propertySource) {
  poAndT_->FillFromLegacyConditions(conditions);
  pressTable_->FillFromPressureDoseLists(pressures, doses, lastAdsorption);
  driverName_ = CStr(IDS_SPECIAL_INSTRUMENT);
  // The report says where the run's gas properties came from: this
  // program's own equations of state unless the import names another source.
  origin_ = propertySource.IsEmpty() ? CStr(IDS_OWN_EQUATIONS_OF_STATE) : propertySource;
  startTime_.FromTime(startTime);
  compressibility_->CorrectFreeSpace = 0;
  SetPerGramDoseMass(0);
}

void CGasAdsCollectedData::ConvertKind2To4(COldRecord record, int kind, bool entered) {
  // The Po list: a kind byte, a count and the values and minutes it
  // indexes, bounded by the record whatever the count says.
  const size_t countAt = kind == 4 ? 2941 : 2950, valuesAt = kind == 4 ? 2943 : 2952;
  const size_t minutesAt = kind == 4 ? 3023 : 3032;
  const size_t listRoom = (minutesAt - valuesAt) / 4;
  uint16_t count = 0;
  RecordValue(record, countAt, count);
  std::vector<float> po;
  std::vector<uint16_t> minutes;
  for (size_t i = 0; i < std::min<size_t>(count, listRoom); ++i) {
    float v = 0;
    uint16_t m = 0;
    if (!RecordValue(record, valuesAt + 4 * i, v) || !RecordValue(record, minutesAt + 2 * i, m)) break;
    po.push_back(v);
    minutes.push_back(m);
  }
  SLegacyPoList list;
  list.kind = record.empty() ? 0 : record[0];
  list.count = count;
  list.po = po;
  list.minutes = minutes;
  if (kind == 3) {
    uint8_t measured = 0;
    RecordValue(record, 694, measured);
    poAndT_->FillFromLegacyMeasured(measured != 0, list);
  } else {
    poAndT_->FillFromLegacyPoList(list);
  }
  if (kind == 4) {
    // The free space of these records sits in their analysis block: a
    // measured flag and the two values; entered data (state 4) carry none.
    NLegacyFreeSpace::SLayout5 fs;
    fs.kind = record.empty() ? 0 : record[0];
    uint8_t measured = 0;
    RecordValue(record, kSmFreeSpaceMeasuredAt, measured);
    fs.measured = measured;
    RecordValue(record, kSmFreeSpaceColdAt, fs.f1);
    RecordValue(record, kSmFreeSpaceWarmAt, fs.f2);
    freespace_->ImportLegacy(fs);
  } else if (kind == 2 && !record.empty() && record[0] == 4) {
    // Entered data of these records measured no free space: the import
    // marks both values absent. Records of a measured analysis keep the free
    // space of their conditions, as the cold factor's place in them is not
    // known.
    NLegacyFreeSpace::SLayout3 fs;
    fs.kind = record[0];
    freespace_->ImportLegacy(fs);
  }
  if (entered) {
    driverName_ = CStr(u"OskavelDriver");
    origin_ = CStr(u"ENTERED");
    flagWord_ = 1;
    dataCode_ = 0;
    mode_ = 9;
    count_ = 0;
  } else {
    static const char16_t* kNames[] = {u"", u"", u"Vorb/Kwez", u"Pemb", u"VorbM"};
    driverName_ = CStr(kNames[kind]);
    origin_ = driverName_;
    uint16_t option = 0;
    RecordValue(record, 155, option);
    uint8_t code = 0;
    RecordValue(record, 201, code);
    count_ = 0;
    if (kind == 2) {
      flagWord_ = option;
      const int8_t signedCode = static_cast<int8_t>(code);
      dataCode_ = signedCode == 2 ? 15 : signedCode == 3 ? 14 : 16;
      mode_ = 1;
    } else if (kind == 3) {
      flagWord_ = option;
      dataCode_ = 17;
      mode_ = option;
    } else {
      flagWord_ = 1;
      dataCode_ = code;
      mode_ = 1;
    }
    startTime_.FromTime(ParseOldDateTime(RecordAnsi(record, 166), RecordAnsi(record, 157), false));
    endTime_.FromTime(ParseOldDateTime(RecordAnsi(record, 184), RecordAnsi(record, 175), false));
  }
  SetCommonImportFields();
  const double saturation = GetSaturationPressure();
  if (kind == 2) pressTable_->ImportRecordKind2(record, saturation);
  else if (kind == 3) pressTable_->ImportRecordKind3(record);
  else pressTable_->ImportRecordKind4(record, saturation);
  ComputeDosedQuantities(pressTable_->Points(), GetSampleMass());
}

void CGasAdsCollectedData::ConvertVorbKwezRecord(const CStr&, COldRecord record) { ConvertKind2To4(record, 2, false); }
void CGasAdsCollectedData::ConvertPembRecord(const CStr&, COldRecord record) { ConvertKind2To4(record, 3, false); }
void CGasAdsCollectedData::ConvertVorbMRecord(const CStr&, COldRecord record) { ConvertKind2To4(record, 4, false); }
void CGasAdsCollectedData::ConvertEnteredVorbKwezRecord(const CStr&, COldRecord record) {
  ConvertKind2To4(record, 2, true);
}
void CGasAdsCollectedData::ConvertEnteredVorbMRecord(const CStr&, COldRecord record) {
  ConvertKind2To4(record, 4, true);
}

// ---------------------------------------------------------------------------
// Upgrades of older stored versions

void CGasAdsCollectedData::UpgradeQuantitiesFromDoses() {
  if (!IsOptionOn(kOptionNonIdealDoses) || GetStoredVersion() >= 5) return;
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  std::shared_ptr<CFreeSpace> fs = GetFreeSpaceModel(source.get());
  if (!source || !fs) return;
  CPressureTable& rows = pressTable_->Points();
  const uint32_t n = rows.GetCount();
  // A stored row keeps the recorded pressure (column 0); the absolute
  // pressure the reduction works with (column 3) is computed from it.
  CPressureTable reduced(rows);
  RecomputeFromOptions(reduced);
  CNumVector<double> d(n), p(n), q;
  for (uint16_t i = 0; i < n; ++i) {
    d[i] = rows.GetRow(i).Value(2);
    p[i] = reduced.GetRow(i).Value(3);
  }
  // The quantities of the older computation (the 298 K / 170 K rules without
  // a non-ideality correction), turned into the doses the option-1031
  // reduction reads. They go where the reduction reads doses (column 2): the
  // columns above 2 are not stored.
  SQuantitiesAdsorbedInputs in = QuantitiesInputs(GetSampleMass(), *fs, *source);
  in.nonIdealDoses = false;
  in.alphaRules = true;
  in.correction = 0;
  if (!ComputeQuantitiesAdsorbed(q, d, p, in)) return;
  in.nonIdealDoses = true;
  CNumVector<double> doses;
  if (!ComputeQuantitiesDosed(doses, q, p, in)) return;
  for (uint16_t i = 0; i < n; ++i) rows.GetRow(i).ValueRef(2) = doses[i];
}

void CGasAdsCollectedData::UpgradeDosesForFreeSpace(uint16_t conditionsFreeSpaceType) {
  if (!IsOptionOn(kOptionNonIdealDoses) || GetStoredVersion() >= 7 ||
      conditionsFreeSpaceType != kFreeSpaceCalculatedCorrection)
    return;
  std::shared_ptr<CPoAndT> source = poAndT_->GetTemperatureSource();
  if (!source) return;
  std::shared_ptr<CFreeSpace> fs = freespace_->MakeFreeSpaceForMethod(
      kFreeSpaceCalculatedCorrection, GetSampleMass(), GetSampleDensity(), EffectiveFSFactor(), *source);
  if (!fs) return;
  const double v = fs->GetWarm(true);
  const double k = adsorptive_ ? adsorptive_->GetNonIdeality() : 0.0;
  CPressureTable& rows = pressTable_->Points();
  CPressureTable reduced(rows);
  RecomputeFromOptions(reduced);
  for (uint16_t i = 0; i < rows.GetCount(); ++i) {
    const double p = reduced.GetRow(i).Value(3);
    rows.GetRow(i).ValueRef(2) += v * p * (1 + p * k) / 760 * 759 / 760;
  }
}
