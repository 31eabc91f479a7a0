// The SPC road of the end-to-end tests: an SPC document over samples the
// program made, written as a family's records write it, following one
// variable on a control chart and listing others in its table, for the
// real program to open and report; and the chart's points read back from
// the report's text.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCTabularReport.h"

namespace zadtest::spc {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The document at spcPath (in the program's data folder) over the samples.
// makeDocument registers the family's SPC prototypes in the files and makes
// the empty document (null when it cannot); addVariables gives it the
// family's variables. The document follows chartVariable on a control chart
// (the mean its centre, limits at three sigma) and lists tableVariables in
// its table, both sorted by file. True when it was written.
inline bool WriteSPCDocument(const std::string& folder, const std::vector<CFileSpec>& samples,
                             const std::function<std::unique_ptr<CCoordSubset>(CFileSubsystem&)>& makeDocument,
                             const std::function<void(CSPCReportOpt&)>& addVariables, uint16_t chartVariable,
                             const std::vector<uint16_t>& tableVariables) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kSpcFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = false;
  if (std::unique_ptr<CCoordSubset> doc = makeDocument(*files)) {
    auto* opt = dynamic_cast<CSPCReportOpt*>(doc.get());
    auto* chart = opt ? dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId)) : nullptr;
    auto* table = opt ? dynamic_cast<CSPCTabularReport*>(opt->GetReports().FindById(CSPCTabularReport::kListId)) : nullptr;
    ok = chart && table;
    if (ok) {
      addVariables(*opt);
      opt->GetSampleList().SetFiles(samples);
      chart->SetCalcType(CSPCGraphSet::kControlChart);
      chart->SetSort(NSPC::kSortFile);
      chart->SetYVariable(0, chartVariable);
      chart->GetControlData(0).SetCenterKind(CSPCControlData::kCenterMean);
      chart->GetControlData(0).SetLimitKind(CSPCControlData::kLimitSigma);
      chart->GetControlData(0).SetSigmaMultiple(3);
      for (uint16_t id : tableVariables) table->AddVariableId(id);
      table->SetSort(NSPC::kSortFile);
      CLogQuietScope quiet;
      ok = opt->SelectReport(CSPCTabularReport::kListId) && opt->SelectReport(CSPCGraphSet::kFirstListId) &&
           opt->SaveAs(CFileSpec()) != 0;
    }
  }
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The command's standard output.
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The control chart's points as the report text lists them: rows
// "<sample number>\t<value>" with numbers 1 to n (a sample without the
// variable keeps its number and gives no point; the records of one sample
// share its number). The numbers go to xs when asked.
inline std::vector<double> ChartValues(const std::string& text, size_t n, std::vector<double>* xs = nullptr) {
  std::vector<double> out;
  std::istringstream in(text);
  double last = 0;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row.find('\t', tab + 1) != std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(row.c_str(), &end);
    if (end != row.c_str() + tab || x != std::floor(x) || x < last || x < 1 || x > static_cast<double>(n)) continue;
    const char* y = row.c_str() + tab + 1;
    const double v = std::strtod(y, &end);
    if (end == y || *end != '\0') continue;
    out.push_back(v);
    if (xs) xs->push_back(x);
    last = x;
  }
  return out;
}

}  // namespace zadtest::spc
