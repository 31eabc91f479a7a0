#include "reports/spc/SPCLegacyImport.h"

#include <functional>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <memory>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/CoordSubset.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportDest.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

CFileSpec& DataDir() {
  static CFileSpec dir;
  return dir;
}

CStr FolderOf(const CFileSpec& spec) { return spec.GetFolder().IsEmpty() ? spec.GetFullPath() : spec.GetFolder(); }

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}

uint16_t PositiveId(int16_t raw) { return raw <= 0 ? 0 : static_cast<uint16_t>(raw); }

bool SkipDoubles(std::istream& is, int n) {
  for (int i = 0; i < n; ++i) {
    double d = 0;
    if (!Get(is, d)) return false;
  }
  return true;
}

// One record of the legacy file, read once through the hub and discarded.
// The file layer hands over the record's bytes as they are; the body is
// parsed here, so that an unreadable record is reported once, by the
// conversion, and not also as an error of the file.
class COldSPCRecord : public CCoordSubset {
 public:
  COldSPCRecord(const CFileSpec& path, EHrxState mode, uint16_t typeId)
      : CCoordSubset(path, mode, false), typeId_(typeId) {
    Register();
  }
  EFMDataID GetTypeId() const override { return typeId_; }
  void Reset() override { bytes_.clear(); }
  uint8_t GetVersion() const override { return 1; }
  bool Load(std::istream& is) override {
    bytes_.assign(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
    return true;
  }
  using CCoordSubset::Load;
  bool Write(std::ostream&) override { return false; }  // never written
  uint16_t ReadFromFile(CSubsetFile* file) override {
    read_ = CCoordSubset::ReadFromFile(file) != 0;
    return read_ ? 1 : 0;
  }
  // A container record of version 1 (0 and later versions are refused).
  bool Parse(const std::function<bool(std::istream&)>& body) const {
    if (!IsValid() || !read_ || bytes_.empty() || static_cast<uint8_t>(bytes_[0]) != 1) return false;
    std::istringstream is(bytes_.substr(1), std::ios::binary);
    return body(is) && !is.fail();
  }

 private:
  uint16_t typeId_;
  std::string bytes_;
  bool read_ = false;
};

bool ReadLegacyRecord(int32_t family, uint16_t typeId, EHrxState mode, const std::function<bool(std::istream&)>& body) {
  // The record's constructor would create a missing file: ask first.
  if (!LegacySPCFileExists(family)) return false;
  COldSPCRecord record(MakeLegacySPCFileSpec(family), mode, typeId);
  return record.Parse(body);
}

// The common part of the report records (regression, control, PSD history).
bool ReadCommon(std::istream& is, SSPCLegacyRecord& r) {
  CReportDest scratch;
  CReportDest& dest = r.destination ? *r.destination : scratch;
  dest.Load(is);
  Get(is, r.wordA);
  r.textA.Read(is);
  Get(is, r.wordB);
  r.textB.Read(is);
  Get(is, r.tabularSelected);
  Get(is, r.recalculateAlways);
  Get(is, r.valueA);
  Get(is, r.valueB);
  if (!is) return false;
  CSPCSampleList scratchList;
  CSPCSampleList& list = r.sampleList ? *r.sampleList : scratchList;
  return list.Load(is);
}

bool ReadAxis(std::istream& is, CGraphAxisOptions& axis) { return axis.Load(is); }

}  // namespace

void SetSPCDataDir(const CFileSpec& dataDir) { DataDir() = dataDir; }
CFileSpec GetSPCDataDir() { return DataDir().IsEmpty() ? GetDocumentShell().GetDataDir() : DataDir(); }

CFileSpec MakeLegacySPCFileSpec(int32_t family) {
  CFileSpec spec;
  spec.SetFolder(FolderOf(GetSPCDataDir()));
  spec.SetFileName(u"SPC_DATA.dat");
  CFileManager* fm = CFileManager::Get();
  if (family == 4 && fm && fm->IsProductFileType(0)) spec.SetStem(spec.GetStem() + CFileSpec(u"HG.dat").GetStem());
  return spec;
}

bool LegacySPCFileExists(int32_t family) { return MakeLegacySPCFileSpec(family).FileExists(); }

bool LegacySPCRecordPresent(int32_t family, uint16_t typeId) {
  if (!LegacySPCFileExists(family)) return false;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return false;
  CSubsetFile* f = fm->OpenSubsetFile(nullptr, MakeLegacySPCFileSpec(family), HRX_HOLDER, false, CSubsetFile::kReadOnly);
  if (!f) return false;
  const bool present = f->GetSubsetLength(typeId) != 0;
  fm->ReleaseSubsetFile(nullptr, f);
  return present;
}

bool ReadOldVarListBody(std::istream& is, std::vector<uint16_t>& read) {
  uint8_t ignored = 0;
  uint16_t n = 0;
  if (!Get(is, ignored) || !Get(is, n)) return false;
  // Every entry holds at least its marker.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * 2 > left) return false;
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t marker = 0;
    if (!Get(is, marker)) return false;
    if (marker != 0) continue;
    int16_t id = 0;
    if (!Get(is, id) || !SkipDoubles(is, 2)) return false;
    read.push_back(PositiveId(id));
  }
  return true;
}

std::vector<uint16_t> ReadOldVarListFile(int32_t family) {
  std::vector<uint16_t> ids;
  std::vector<uint16_t> read;
  const bool ok = ReadLegacyRecord(family, kOldVarListType, HRX_EDIT,
                                   [&read](std::istream& is) { return ReadOldVarListBody(is, read); });
  if (ok) ids = std::move(read);
  return ids;
}

bool ReadOldRegressionBody(std::istream& is, SSPCGraphSettings& settings, SSPCLegacyRecord& record) {
  if (!ReadCommon(is, record)) return false;
  int16_t x = 0;
  if (!Get(is, settings.labelPoints) || !Get(is, x) || !SkipDoubles(is, 2)) return false;
  settings.graph.xVariable = PositiveId(x);
  if (!ReadAxis(is, settings.xAxis)) return false;
  for (int i = 0; i < 3; ++i) {
    int16_t y = 0;
    if (!Get(is, y) || !SkipDoubles(is, 2)) return false;
    settings.graph.yVariables[i] = PositiveId(y);
    if (!ReadAxis(is, settings.yAxes[i])) return false;
  }
  return static_cast<bool>(is);
}

bool ReadOldRegressionFile(int32_t family, SSPCGraphSettings& settings, SSPCLegacyRecord& record) {
  return ReadLegacyRecord(family, kOldRegressionType, HRX_READER,
                          [&](std::istream& is) { return ReadOldRegressionBody(is, settings, record); });
}

bool ReadOldControlBody(std::istream& is, SSPCGraphSettings& settings, SSPCLegacyRecord& record) {
  if (!ReadCommon(is, record)) return false;
  if (!Get(is, settings.graph.sort)) return false;
  for (int i = 0; i < 3; ++i) {
    int16_t y = 0;
    if (!Get(is, y) || !SkipDoubles(is, 2)) return false;
    settings.graph.yVariables[i] = PositiveId(y);
    if (!ReadAxis(is, settings.yAxes[i])) return false;
    uint16_t centre = 0, limit = 0;
    double sigma = 0, centreValue = 0, l1 = 0, l2 = 0;
    if (!Get(is, centre) || !Get(is, limit) || !Get(is, sigma) || !Get(is, centreValue) || !Get(is, l1) ||
        !Get(is, l2))
      return false;
    CSPCControlData& c = settings.graph.control[i];
    c.SetCenterKind(centre);
    c.SetLimitKind(limit);
    c.SetSigmaMultiple(sigma);
    c.SetCenterValue(centreValue);
    c.SetLimit1(l1);
    c.SetLimit2(l2);
  }
  return static_cast<bool>(is);
}

bool ReadOldControlFile(int32_t family, SSPCGraphSettings& settings, SSPCLegacyRecord& record) {
  return ReadLegacyRecord(family, kOldControlType, HRX_READER,
                          [&](std::istream& is) { return ReadOldControlBody(is, settings, record); });
}

bool ReadOldPSDHistoryBody(std::istream& is, std::array<uint16_t, 4>& words, SSPCLegacyRecord& record) {
  if (!ReadCommon(is, record)) return false;
  std::array<uint16_t, 4> w{};
  for (auto& v : w)
    if (!Get(is, v)) return false;
  words = w;
  return true;
}

bool ReadOldPSDHistoryFile(std::array<uint16_t, 4>& words, SSPCLegacyRecord& record) {
  return ReadLegacyRecord(4, kOldPSDHistoryType, HRX_READER,
                          [&](std::istream& is) { return ReadOldPSDHistoryBody(is, words, record); });
}

bool ImportLegacySPCPart(CSPCReportOpt& options, int part, std::array<uint16_t, 4>* psdWords) {
  const int32_t family = options.GetFamilyCode();
  if (CBaseSPCVarList* vars = options.GetVarList())
    if (const CBaseSPCVariable* proto = vars->GetTable().GetPrototype())
      for (uint16_t id : ReadOldVarListFile(family)) {
        std::shared_ptr<CBaseSPCVariable> v = proto->Clone();
        if (!v) continue;
        v->Reset();
        v->SetId(id);
        vars->AddVariable(*v);
      }
  SSPCLegacyRecord record;
  record.sampleList = &options.GetSampleList();
  record.destination = &options.GetDefaultDestination();
  SSPCGraphSettings settings;
  bool ok = false;
  unsigned title = 0;
  if (part == 0) {
    ok = ReadOldRegressionFile(family, settings, record);
    title = IDS_SPC_LEGACY_REGRESSION_TITLE;
  } else if (part == 1) {
    ok = ReadOldControlFile(family, settings, record);
    title = IDS_SPC_LEGACY_CONTROL_TITLE;
  } else if (part == 2 && psdWords) {
    ok = ReadOldPSDHistoryFile(*psdWords, record);
    title = IDS_SPC_LEGACY_PSD_TITLE;
  }
  if (!ok) {
    options.SetDefaults();
    return false;
  }
  options.SetDescription(CStr(title));
  options.ImportLegacyOptions(family, part, record, settings);
  if (part == 2 && !options.GetSampleList().GetFiles().empty()) options.SelectReport(CSPCReportOpt::kPSDHistoryListId);
  return true;
}

void CSPCReportOpt::ImportLegacyOptions(int32_t /*family*/, int part, const SSPCLegacyRecord& record,
                                        const SSPCGraphSettings& settings) {
  SetRecalculateAlways(record.recalculateAlways != 0);
  if (part == 0) labelPoints_ = static_cast<int16_t>(settings.labelPoints);
  else labelPoints_ = 0;
  if (part == 2) return;
  auto* graph = dynamic_cast<CSPCGraphSet*>(GetReportList()->FindById(kGraphSetListId));
  auto* table = dynamic_cast<CSPCTabularReport*>(GetReportList()->FindById(kTabularListId));
  if (!graph || !table || !dest_) return;
  graph->ApplyLegacySettings(part == 0 ? CSPCGraphSet::kRegression : CSPCGraphSet::kControlChart, settings.graph);
  if (!graph->HasNoGraphVariable()) SelectReport(kGraphSetListId);
  if (record.tabularSelected == 0) return;
  SelectReport(kTabularListId);
  if (part == 0 && settings.graph.xVariable != 0) table->AddVariableId(settings.graph.xVariable);
  for (uint16_t y : settings.graph.yVariables)
    if (y != 0) table->AddVariableId(y);
}

CFileSpec LegacySPCTargetFile(int32_t family, int part) {
  const char16_t* suffix = part == 0 ? u"_Regress" : part == 1 ? u"_Control" : u"_PSDHistory";
  CFileSpec target;
  target.SetFolder(FolderOf(GetSPCDataDir()) + u"spc\\");
  target.SetStem(MakeSPCFileSpec(family).GetStem() + suffix);
  target.SetExtension(u".SPC");
  return target;
}

bool ConvertLegacySPCFile(uint16_t documentType, int part) {
  int32_t family = 0;
  if (documentType == 580) family = 2;
  else if (documentType == 581) family = 4;
  else if (documentType == 598) family = 6;
  else return false;
  const CFileSpec target = LegacySPCTargetFile(family, part);
  if (!target.FolderExists() || target.FileExists() || !LegacySPCFileExists(family)) return false;

  bool written = false, unreadable = false;
  {
    std::unique_ptr<CCoordSubset> doc = CreateSampleForType(documentType, target, HRX_EDIT, true);
    auto* options = dynamic_cast<CSPCReportOpt*>(doc.get());
    if (options && options->IsValid()) {
      if (!options->ImportLegacyPart(part)) {
        // A part the file never held converts to the default document, so
        // that it is not looked for again. A record that is there but
        // unreadable is said and leaves no target: a default standing in for
        // the user's settings would end their conversion for good, and a
        // repaired file converts at the next start.
        const uint16_t type = part == 0 ? kOldRegressionType : part == 1 ? kOldControlType : kOldPSDHistoryType;
        unreadable = LegacySPCRecordPresent(family, type);
      }
      if (!unreadable) written = options->SaveAs(target) != 0;
    }
  }
  // The document's file may have been laid out on disk when it was made.
  if (!written && target.FileExists()) plat::RemoveFile(target.NativePath());
  if (unreadable) {
    const CStr partName(part == 0 ? IDS_SPC_LEGACY_REGRESSION_TITLE
                                  : part == 1 ? IDS_SPC_LEGACY_CONTROL_TITLE : IDS_SPC_LEGACY_PSD_TITLE);
    const CFileSpec legacy = MakeLegacySPCFileSpec(family);
    const CStr text(FormatFromStringId(IDS_SPC_LEGACY_UNREADABLE) % legacy.GetDisplayPath().ToWide() %
                    partName.ToWide());
    // Said once for the file as it is: every later open finds the same damage
    // and notes it in the event log only, until the file changes (repaired,
    // it converts then).
    plat::FileStat st;
    const int stamp = plat::Stat(legacy.NativePath(), st) == 0 ? static_cast<int>(st.mtime & 0x7FFFFFFF) : 0;
    const CStr key = CStr::FromUtf8("SPCLegacyUnreadable" + std::to_string(family) + "-" + std::to_string(part));
    const CStr section(u"private");
    if (stamp != 0 && ReadProfileInt(section, key, 0) == stamp) {
      LogWarning(text);
    } else {
      LogMessageBox(text, nullptr, 2);
      if (stamp != 0) WriteProfileInt(section, key, stamp);
    }
  }
  return written;
}
