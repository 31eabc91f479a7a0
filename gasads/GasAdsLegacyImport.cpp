#include "gasads/GasAdsLegacyImport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/FormatText.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/GasTable.h"
#include "gasads/ImportedAnalysis.h"
#include "gasads/IsothermImport.h"

namespace NGasAdsLegacyImport {
namespace {

using Bytes = std::span<const uint8_t>;
constexpr SampleStatus kStatusMeasured = 1;

Bytes AsBytes(const std::string& s) { return Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

uint16_t U16At(Bytes r, size_t at) { return static_cast<uint16_t>(r[at] | r[at + 1] << 8); }
float F32At(Bytes r, size_t at) {
  float f;
  std::memcpy(&f, r.data() + at, 4);
  return f;
}
void PutF32(std::string& r, size_t at, float f) { std::memcpy(&r[at], &f, 4); }

CStr Compact(const CFileSpec& source) { return source.GetCompactPath(54); }
void Append(CStr& messages, unsigned id, const CFileSpec& source) {
  messages = CStr(messages.Std() + FormatTextWith(CStr(id), Compact(source).ToWide()).Std());
}
void AppendPlain(CStr& messages, unsigned id) { messages = CStr(messages.Std() + CStr(id).Std()); }

// What differs between the three older sample kinds.
struct SKindLayout {
  EKind kind;
  size_t presentAt, countAt, valuesAt, valuesEnd;  // Po readings (their minutes follow them)
  size_t copyFrom, copyTo;              // the word copied unless the state is 1
  size_t analysisAt;                    // the analysis block
  size_t gasIndexAt;                    // 0: the kind names its gas otherwise
};
constexpr SKindLayout kSI{EKind::kSI, 695, 2950, 2952, 3032, 1746, 743, 656, 710};
constexpr SKindLayout kSM{EKind::kSM, 660, 2941, 2943, 3023, 1739, 727, 612, 655};
constexpr SKindLayout kSK{EKind::kSK, 694, 2950, 2952, 3032, 1746, 743, 655, 0};
constexpr size_t kReportBlockAt = 202;

CGasAdsCollectedData* Collected(CGasAdsSample& s) { return dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData()); }
CGasAdsAnalysisCond* Analysis(CGasAdsSample& s) { return dynamic_cast<CGasAdsAnalysisCond*>(s.GetAnalysisConditions()); }
CGasAdsReportOpt* Options(CGasAdsSample& s) { return dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions()); }
CGasAdsAdsorptiveData* Adsorptive(CGasAdsSample& s) { return dynamic_cast<CGasAdsAdsorptiveData*>(s.GetAdsorptive()); }
CGasAdsSmpInfo* Info(CGasAdsSample& s) { return dynamic_cast<CGasAdsSmpInfo*>(s.GetSampleInfo()); }

// The steps every import ends with: the collected data look at the
// conditions again and the collected pressures follow the report selection.
void FinishImport(CGasAdsSample& sample) {
  CGasAdsCollectedData* data = Collected(sample);
  CGasAdsReportOpt* options = Options(sample);
  if (data && options) data->GetPressTable().ConvertSelectionsToRanges(*options->GetReportList(), true);
}

bool ImportSampleRecord(CGasAdsSample& sample, CStr& messages, const CFileSpec& source, const SKindLayout& k) {
  std::string record = ReadLegacySampleRecord(source);
  const Bytes r = AsBytes(record);
  if (r[0] == kStateUnreadable) {
    AppendPlain(messages, IDS_CANNOT_READ);
    return false;
  }
  // Everything the record says about its own size is checked before the
  // sample is touched: a damaged record leaves the sample as it was.
  bool damaged = false;
  const double meanPo = MeanPo(r, k.presentAt, k.countAt, k.valuesAt, k.valuesEnd, damaged);
  // The gas tables name the site's own gas; the adsorptive import takes it.
  uint16_t gasIndex = 0;
  SGasDatRecord siTable;
  SGasDatMRecord smTable;
  if (k.kind == EKind::kSI) {
    ReadGasDat(siTable, CFileSpec(u"..\\GASDAT.DAT"));
    gasIndex = r[k.gasIndexAt];
    if (gasIndex >= SGasDatRecord::kGroups) damaged = true;
  } else if (k.kind == EKind::kSM) {
    ReadGasDatM(smTable, CFileSpec(u"..\\GASDATM.DAT"));
    gasIndex = r[k.gasIndexAt];
    if (gasIndex >= SGasDatMRecord::kEntries) damaged = true;
  }
  if (damaged) {
    Append(messages, IDS_RECORD_DAMAGED, source);
    return false;
  }
  const uint8_t state = r[0];
  if (state != 1) std::memmove(&record[k.copyTo], &record[k.copyFrom], 2);
  CGasAdsAnalysisCond* analysis = Analysis(sample);
  if (k.kind == EKind::kSM && analysis) {
    if (F32At(r, 686) == 0) PutF32(record, 686, static_cast<float>(analysis->FreeSpace.FreespaceVolume1));
    if (F32At(r, 690) == 0) PutF32(record, 690, static_cast<float>(analysis->FreeSpace.FreespaceVolume2));
  }
  if (CGasAdsSmpInfo* info = Info(sample)) info->CopyFromLegacyHeader(record);
  if (CGasAdsAdsorptiveData* gas = Adsorptive(sample)) {
    if (k.kind == EKind::kSI) gas->SetFromLegacyGasCode(messages, gasIndex, siTable);
    else if (k.kind == EKind::kSM) gas->SetFromLegacyGasCodeAndDiameter(messages, gasIndex, smTable, F32At(r, 232));
    else gas->SetFromLegacyMnemonic(messages, CStr(r[717] == 0 ? u"N2" : r[717] == 1 ? u"Kr" : u"OTH"));
  }
  if (analysis) {
    const Bytes block = r.subspan(k.analysisAt);
    const int signedState = static_cast<int8_t>(state);
    if (k.kind == EKind::kSI) analysis->SetFromSiRecord(block, meanPo, false, signedState, gasIndex, r[201], messages);
    else if (k.kind == EKind::kSM) analysis->SetFromSmRecord(block, meanPo, false, signedState, gasIndex, r[201]);
    else analysis->SetFromSkRecord(block, meanPo, false, signedState);
  }
  if (CGasAdsReportOpt* options = Options(sample)) {
    // The selection takes the sample name from the block's leading text; the
    // report converters key what the old block held per gas (the Dubinin
    // affinity, the Horvath-Kawazoe adsorbate row) by the gas just imported.
    CGasAdsAdsorptiveData* gas = Adsorptive(sample);
    const CStr mnemonic = gas ? gas->GetMnemonic() : CStr();
    const void* data = mnemonic.IsEmpty() ? nullptr : &mnemonic;
    if (k.kind == EKind::kSM) options->ImportSmReportSelection(&messages, r.subspan(kReportBlockAt), data);
    else options->ImportSiReportSelection(&messages, r.subspan(kReportBlockAt), data);
  }
  // The conditions the record filled reach the collected data before the
  // data are converted.
  sample.GiveCollectedDataAnalysisContext();
  CGasAdsCollectedData* data = Collected(sample);
  if (state == 3) {
    sample.SetStatus(kStatusMeasured);
    if (data) {
      if (k.kind == EKind::kSI) data->ConvertVorbKwezRecord(messages, r);
      else if (k.kind == EKind::kSM) data->ConvertVorbMRecord(messages, r);
      else data->ConvertPembRecord(messages, r);
    }
  } else if (state == 4) {
    sample.SetStatus(SAMPLE_STATUS_ENTERED);
    if (data) {
      if (k.kind == EKind::kSI) data->ConvertEnteredVorbKwezRecord(messages, r);
      else if (k.kind == EKind::kSM) data->ConvertEnteredVorbMRecord(messages, r);
    }
  }
  FinishImport(sample);
  return true;
}

}  // namespace

EKind KindOf(const CFileSpec& source) {
  const CStr& ext = source.GetExtension();
  if (ext.CollateNoCase(u".MGD") == 0) return EKind::kMgd;
  if (ext.CollateNoCase(u".HIsh") == 0) return EKind::kHelium;
  std::u16string prefix = source.GetStem().Std().substr(0, 2);
  for (char16_t& c : prefix)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (prefix == u"SI") return EKind::kSI;
  if (prefix == u"SM") return EKind::kSM;
  if (prefix == u"SK") return EKind::kSK;
  return EKind::kNone;
}

std::vector<size_t> TextIsothermHeaderStarts(std::string_view text) {
  std::vector<size_t> starts;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    NIsothermImport::SHeader header;
    if (end - at <= NIsothermImport::kMaxLineLength &&
        NIsothermImport::ParseTextIsothermHeader(text.substr(at, end - at), header))
      starts.push_back(at);
    at = end + 1;
  }
  return starts;
}

EKind ImportKindOf(const CFileSpec& source) {
  const EKind byName = KindOf(source);
  if (byName == EKind::kNone || byName == EKind::kMgd || byName == EKind::kHelium) return byName;
  // An older sample file is a binary record; its name alone does not make a
  // text file one. The record's length of the file's start is enough to tell.
  std::ifstream in(source.NativePath(), std::ios::binary);
  if (!in) return byName;
  std::string head(kSampleRecordBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  std::istringstream text(head);
  return TextIsothermHeaderStarts(NIsothermImport::ReadAsAnsi(text)).empty() ? byName : EKind::kNone;
}

uint16_t ImportLegacyFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source, int flag) {
  switch (KindOf(source)) {
    case EKind::kMgd: return ImportMgdFile(sample, messages, source) ? 1 : 0;
    case EKind::kHelium:
      // The flag is the run of a high-pressure file that holds several.
      if (flag < 0 || flag > 0xFFFF) flag = 0;
      // A run of the high-pressure line marks no points for any report: the
      // ranges its import chose (the Langmuir fit up to the run's highest
      // pressure) are the ones to keep, so no selections are converted.
      return NTarvex::ImportIntoSample(sample, messages, source, static_cast<uint16_t>(flag)) ? 1 : 0;
    case EKind::kSI: return ImportSiFile(sample, messages, source) ? 1 : 0;
    case EKind::kSM: return ImportSmFile(sample, messages, source) ? 1 : 0;
    case EKind::kSK: return ImportSkFile(sample, messages, source) ? 1 : 0;
    case EKind::kNone: break;
  }
  Append(messages, IDS_NOT_IMPORTABLE, source);
  return 0;
}

bool ImportMgdFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source) {
  std::string buffer(kMgdBytes, '\0');
  const std::string native = source.NativePath();
  std::ifstream in(native, std::ios::binary);
  if (native.empty() || !in || !in.read(buffer.data(), static_cast<std::streamsize>(kMgdBytes))) {
    AppendPlain(messages, IDS_CANNOT_READ);
    return false;
  }
  in.close();
  const Bytes r = AsBytes(buffer);
  if (CGasAdsSmpInfo* info = Info(sample)) info->CopyFromLegacyDataFile(buffer);
  if (CGasAdsAdsorptiveData* gas = Adsorptive(sample)) gas->SetFromLegacyProperties(messages, r);
  if (CGasAdsAnalysisCond* analysis = Analysis(sample)) analysis->SetFromMgdImage(r);
  if (CGasAdsReportOpt* options = Options(sample)) options->ImportMgdReportSelection(&messages, r);
  sample.SetStatus(kStatusMeasured);
  sample.GiveCollectedDataAnalysisContext();
  if (CGasAdsCollectedData* data = Collected(sample)) data->ConvertOldRecord(messages, r);
  FinishImport(sample);
  return true;
}

bool ImportSiFile(CGasAdsSample& s, CStr& m, const CFileSpec& f) { return ImportSampleRecord(s, m, f, kSI); }
bool ImportSmFile(CGasAdsSample& s, CStr& m, const CFileSpec& f) { return ImportSampleRecord(s, m, f, kSM); }
bool ImportSkFile(CGasAdsSample& s, CStr& m, const CFileSpec& f) { return ImportSampleRecord(s, m, f, kSK); }

std::string ReadLegacySampleRecord(const CFileSpec& source) {
  std::string record(kSampleRecordBytes, '\0');
  const std::string native = source.NativePath();
  std::ifstream in(native, std::ios::binary);
  if (native.empty() || !in || !in.read(record.data(), static_cast<std::streamsize>(kSampleRecordBytes)))
    record[0] = static_cast<char>(kStateUnreadable);
  return record;
}

double MeanPo(Bytes r, size_t presentAt, size_t countAt, size_t valuesAt, size_t valuesEnd, bool& damaged) {
  if (presentAt >= r.size() || countAt + 2 > r.size() || r[presentAt] == 0) return 0;
  const int16_t count = static_cast<int16_t>(U16At(r, countAt));
  if (count <= 0) return 0;
  const size_t end = std::min(valuesEnd, r.size());
  const size_t room = valuesAt < end ? (end - valuesAt) / 4 : 0;
  const size_t n = std::min<size_t>(static_cast<size_t>(count), room);
  if (n < static_cast<size_t>(count)) damaged = true;
  if (n == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += F32At(r, valuesAt + 4 * i);
  return sum / static_cast<double>(n);
}

}  // namespace NGasAdsLegacyImport

uint16_t CGasAdsSample::ImportForeignFile(CStr& message, const CFileSpec& source, int option) {
  return NGasAdsLegacyImport::ImportLegacyFile(*this, message, source, option);
}
