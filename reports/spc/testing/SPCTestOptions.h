// The SPC document of the tests' family over small fixture sample files of
// its own: text lines "key=value" (UTF-8) with "id" the identification text,
// "time" the end of the analysis (time_t) and one line per SPC variable id
// with its value; the status attribute 8 marks a sample never analysed.
#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <iterator>

#include "documents/FAttrGroup.h"
#include "documents/FileHrx.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/spc/testing/SPCTestFamily.h"

namespace spctest {

// The sample file of the tests' family: a record file with the family's
// application name and the status as attributes, and one record (type 950)
// holding the lines.
struct SSample {
  std::string id;
  long long time = -1;  // -1: no date
  int status = 0;
  std::map<uint16_t, double> values;
  std::string appName = "Zadoravo";
};

class CSampleLines : public CFileHrx {
 public:
  std::string text;
  EFMDataID GetTypeId() const override { return 950; }
  void Reset() override { text.clear(); }
  bool Read(std::istream& is) override {
    text.assign(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
    return true;
  }
  bool Write(std::ostream& os) override { return static_cast<bool>(os.write(text.data(), text.size())); }
};

inline void WriteSample(const std::string& path, const SSample& s) {
  std::ostringstream os;
  os << "id=" << s.id << "\n";
  if (s.time >= 0) os << "time=" << s.time << "\n";
  os.precision(17);
  for (const auto& [k, v] : s.values) os << k << "=" << v << "\n";
  CFileManager* fm = CFileManager::Get();
  const CFileSpec spec = CFileSpec::FromNative(path);
  plat::RemoveFile(path);
  CSubsetFile* f = fm ? fm->OpenSubsetFile(nullptr, spec, HRX_EDIT, false, CSubsetFile::kCreate) : nullptr;
  ASSERT_NE(f, nullptr) << path;
  f->SetAttribute(FATTR_APP_NAME, CStr::FromUtf8(s.appName));
  f->SetAttribute(FATTR_STATUS, CStr(std::to_wstring(s.status).c_str()));
  f->SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(s.id));
  CSampleLines lines;
  lines.text = os.str();
  ASSERT_TRUE(f->WriteSubset(lines));
  ASSERT_TRUE(f->Flush());
  fm->ReleaseSubsetFile(nullptr, f);
}

// Prototypes: the tabular report and three graph sets (3001 to 3003).
inline void FillSPCPrototypes(CReportListBase& list) {
  list.SetOwnsItems(1);
  list.Add(new CSPCTabularReport(CFileSpec(), HRX_NONE));
  for (uint16_t t = CSPCGraphSet::kFirstTypeId; t < CSPCGraphSet::kFirstTypeId + 3; ++t)
    list.Add(new CSPCGraphSet(CFileSpec(), HRX_NONE, t));
}

class CTestSPCOpt : public CSPCReportOpt {
 public:
  CTestSPCOpt(const CFileSpec& path, EHrxState mode, const CReportListBase* prototypes, uint16_t typeId = 580)
      : CSPCReportOpt(path, prototypes, mode, std::make_unique<CTestVarList>(), typeId) {
    Register();
    NumberDuplicateGraphSets();
  }
  int32_t GetFamilyCode() const override { return GetTypeId() == 598 ? 6 : GetTypeId() == 581 ? 4 : 2; }
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override {
    ++built;
    auto r = std::make_shared<CSPCData>(file);
    CFileManager* fm = CFileManager::Get();
    CSubsetFile* f = fm ? fm->OpenSubsetFile(nullptr, file, HRX_READER, false, CSubsetFile::kReadOnly) : nullptr;
    if (!f) return r;
    CSampleLines lines;
    const bool read = f->ReadSubset(lines, false);
    const CStr status = f->GetAttribute(FATTR_STATUS);
    fm->ReleaseSubsetFile(nullptr, f);
    if (!read || status == CStr(u"8")) return r;
    std::map<std::string, std::string> kv;
    std::istringstream is(lines.text);
    for (std::string line; std::getline(is, line);) {
      const auto eq = line.find('=');
      if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    r->AssignText(CStr::FromUtf8(kv["id"]));
    if (kv.count("time")) r->ResetWithTime(std::stoll(kv["time"]));
    for (const auto& v : vars) {
      auto it = kv.find(std::to_string(v->GetId()));
      if (v->GetId() != 0 && it != kv.end()) r->SetVariableValue(*v, std::stod(it->second));
    }
    return r;
  }
  bool ImportLegacyPart(int part) override {
    if (GetFamilyCode() == 6) return true;  // this family has no legacy settings
    std::array<uint16_t, 4> words{};
    const bool ok = ImportLegacySPCPart(*this, part, GetFamilyCode() == 4 ? &words : nullptr);
    psdWords = words;
    return ok;
  }
  CSPCGraphSet* Graph(int i) const {
    return dynamic_cast<CSPCGraphSet*>(GetReports().FindById(static_cast<ReportID>(CSPCGraphSet::kFirstListId + i)));
  }
  CSPCTabularReport* Table() const {
    return dynamic_cast<CSPCTabularReport*>(GetReports().FindById(CSPCTabularReport::kListId));
  }
  int built = 0;
  std::array<uint16_t, 4> psdWords{};
};

}  // namespace spctest
