// The gas-adsorption road of the end-to-end tests that start from a shared
// isotherm: the isotherm (bar) imported into a sample written by the
// family's own classes with the reports a test chooses, for the real
// program to open and report; and the numbers and texts read back from the
// report's outputs by their labels.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace zadtest::gasads {

constexpr double kP0Bar = 1.01325;

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// A shared isotherm (bar) as relative pressures with p0 = 1.01325 bar, under
// the import's own header; the number of lines.
inline std::string RelativeIsotherm(const std::string& name, int& lines, bool adsorptionOnly = false) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + name));
  std::string line, out = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  std::getline(in, line);
  lines = 0;
  while (std::getline(in, line)) {
    if (adsorptionOnly && line.find(",des") != std::string::npos) continue;
    const size_t comma = line.find(',');
    std::ostringstream v;
    v.precision(17);
    v << std::stod(line.substr(0, comma)) / kP0Bar;
    out += v.str() + line.substr(comma) + "\n";
    ++lines;
  }
  return out;
}

// A sample at path (in the program's data folder) of the shared isotherm
// file with the description; choose selects and sets its reports before
// the save (false: the sample is not written), and more, when given, sets
// the sample's other records. True when it was written.
// adsorptionOnly: the file's desorption branch is left out.
inline bool WriteIsothermSample(const std::string& folder, const std::string& path, const std::string& description,
                                const std::string& file, const std::function<bool(CGasAdsReportOpt&)>& choose,
                                bool adsorptionOnly = false, const std::function<bool(CGasAdsSample&)>& more = {}) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (ok) {
      s->SetStatus(1);
      auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
      ok = info && data && options;
      if (ok) {
        info->SetDescription(CStr::FromUtf8(description));
        int lines = 0;
        std::istringstream in(RelativeIsotherm(file, lines, adsorptionOnly));
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == lines;
        ok = choose(*options) && ok;
        ok = ok && (!more || more(*s));
        ok = ok && s->SaveAs(CFileSpec()) != 0;
      }
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The number after a label in a report's text (NaN without the label).
inline double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

// The digits and points after a label, as shown (empty without the label).
inline std::string TextAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::string();
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return text.substr(p, text.find_first_not_of("0123456789.", p) - p);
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

}  // namespace zadtest::gasads
