// A breakthrough log with three gases (a blend among them) and the
// mass-spectrometer file of its run imported into a breakthrough sample:
// every recorded channel takes the share of each gas that its adsorptive
// file gives at its mass-to-charge ratio, and the exported active-gas flow
// of each channel is the one numpy computes from the log and the gases'
// compositions.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/ui/BreakthroughImport.h"
#include "chemi/dynamic/ui/FlowChemExport.h"
#include "chemi/dynamic/ui/FlowChemExportOptions.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportSpreadsheetExport.h"

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class BreakthroughFlowOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
    plat::MakeDirs(dir.File("ads"));
    fs->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  }
  void TearDown() override {
    sample.reset();
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  void Adsorptive(const char16_t* mnemonic, const char16_t* name, int mz, bool blend = false) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + CStr(mnemonic).ToUtf8() + ".ADP")), HRX_EDIT);
    BuildStandardAdsorptive(blend ? CStr(u"He") : CStr(mnemonic), f.Data());
    SAdsorptiveData& d = f.Data();
    d.mnemonic = CStr(mnemonic);
    d.name = CStr(name);
    d.massSpectrumMZ = {IMSMZRatio(static_cast<short>(mz)), IMSMZRatio(static_cast<short>(mz / 2))};
    d.massSpectrumIntensity = {IMSIntensity(100), IMSIntensity(11)};
    if (blend) {
      d.isBlend = 1;
      d.balanceGas = CStr(u"Helium");
      d.activeGas = CStr(u"Carbon dioxide");
      d.activeGasConcentration.SetValue(10);
    }
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CFlowChemSample> sample;
};

TEST_F(BreakthroughFlowOracleTest, ActiveGasFlowOfEachChannelAgreesWithNumpy) {
  Adsorptive(u"He", u"Helium", 4);
  Adsorptive(u"Ar", u"Argon", 40);
  Adsorptive(u"CO2", u"Carbon dioxide", 44);
  Adsorptive(u"CO2He", u"CO2 in He", 4, true);
  // Three controllers: the blend, argon and helium, each with its grade;
  // flows that change from row to row.
  std::string log =
      "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tFIC03 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\n"
      "USER LABEL\tInject\tCO2 in He 5.0\tArgon 5.0\tHelium 6.0\tOven\tLoop\tPressure\tValve\n";
  for (int i = 0; i < 20; ++i) {
    char row[256];
    std::snprintf(row, sizeof row, "14:00:%02d\t%d\t%.2f\t%.2f\t%.2f\t35.5\t30\t1.0\t%d\n", 10 + i, i == 3 ? 1 : 0,
                  20.0 + 0.5 * i, 5.0 + 0.25 * (i % 4), 2.0 + 0.1 * i, i >= 8 ? 1 : 0);
    log += row;
  }
  plat::WriteFileAtomic(dir.File("run.MWelkar"), log);
  std::string ms = "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\t[He]: m/z 4\tT inC\n";
  for (int k = 0; k < 10; ++k) {
    char row[160];
    std::snprintf(row, sizeof row, "%.1f\t1\t%.3f\t%.3f\t%.3f\t%.1f\n", 1.5 * k, 0.1 * k, 0.2, 0.3 + 0.01 * k, 30.0 + k);
    ms += row;
  }
  plat::WriteFileAtomic(dir.File("run.DAT"), ms);

  sample.reset(dynamic_cast<CFlowChemSample*>(NewSelectiveAdsSample(Spec("run.SMP"), HRX_EDIT)));
  ASSERT_TRUE(sample && sample->IsValid());
  sample->SetSubsetOptions({{6158, true}});
  CStr message;
  const std::vector<CFileSpec> files{Spec("run.DAT")};
  ASSERT_EQ(NFlowChem::ImportBreakthroughLog(*sample, message, Spec("run.MWelkar"), &files), 1) << message;
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  ASSERT_EQ(data->GetGasInfos().size(), 3u);
  EXPECT_EQ(data->GetGasInfos()[0].name, CStr(u"CO2 in He"));
  ASSERT_EQ(data->GetMassSpecExperimentCount(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const CMSExperiment* e = data->GetMassSpecExperiment(k);
    for (double p : e->GetComponentPercent()) EXPECT_GE(p, 0.0);
  }

  CFlowChemExportOptions o;
  o.SetFlag(4, true);
  CReportDest file;
  file.kind = CReportDest::kFile;
  std::shared_ptr<CReportModel> model = NFlowChem::BuildExportModel(*sample, o, file);
  ASSERT_TRUE(model);
  const std::string xls = dir.File("bt.XLS");
  ASSERT_TRUE(WriteReportModelWorkbook(*model, CStr::FromUtf8(xls)).written);

  // The oracle knows the gases only as the adsorptive files above give them:
  // (m/z, percent) of each gas, in the controllers' order.
  const std::string script =
      "import sys, xlrd, numpy as np\n"
      "gases = [[(4, 90.0), (44, 10.0)], [(40, 100.0)], [(4, 100.0)]]\n"
      "lines = open(sys.argv[2]).read().splitlines()\n"
      "tags = lines[0].split('\\t')\n"
      "rows = [l.split('\\t') for l in lines[2:] if l]\n"
      "inj = tags.index('GC01 INJ')\n"
      "first = next(i for i, r in enumerate(rows) if float(r[inj]) != 0)\n"
      "clock = lambda s: sum(int(x) * m for x, m in zip(s.split(':'), (3600, 60, 1)))\n"
      "t0 = clock(rows[first][0])\n"
      "kept = rows[first:]\n"
      "tms = np.array([(clock(r[0]) - t0) * 1000.0 for r in kept])\n"
      "flows = [np.array([float(r[tags.index('FIC0%d PV' % (g + 1))]) for r in kept]) for g in range(3)]\n"
      "b = xlrd.open_workbook(sys.argv[1]); s = b.sheet_by_index(0)\n"
      "heads = [(r, c) for r in range(s.nrows) for c in range(s.ncols) if s.cell(r, c).value == 'Active gas flow']\n"
      "mzs = [44, 40, 4]\n"
      "bad = 0; nonzero = 0; n = 0\n"
      "for k, (r0, c0) in enumerate(heads):\n"
      "  share = [sum(p for m, p in g if m == mzs[k]) for g in gases]\n"
      "  active = sum(f * sh / 100.0 for f, sh in zip(flows, share))\n"
      "  r = r0 + 1\n"
      "  while r < s.nrows and isinstance(s.cell(r, c0 - 4).value, float):\n"
      "    t = s.cell(r, c0 - 4).value * 60000.0\n"
      "    want = float(np.interp(t, tms, active))\n"
      "    got = s.cell(r, c0).value\n"
      "    bad += int(abs(got - want) > 5e-6 + 1e-9 * abs(want))\n"
      "    nonzero += int(abs(got) > 1e-3); n += 1; r += 1\n"
      "print(len(heads), n, nonzero, bad)\n";
  plat::WriteFileAtomic(dir.File("oracle.py"), script);
  const std::string result = Shell("/usr/bin/python3 '" + dir.File("oracle.py") + "' '" + xls + "' '" +
                                   dir.File("run.MWelkar") + "' 2>&1");
  int tables = -1, points = -1, nonzero = -1, bad = -1;
  std::istringstream(result) >> tables >> points >> nonzero >> bad;
  EXPECT_EQ(tables, 3) << result;
  EXPECT_EQ(points, 30) << result;
  EXPECT_EQ(nonzero, 30) << result;
  EXPECT_EQ(bad, 0) << result;
}

}  // namespace
