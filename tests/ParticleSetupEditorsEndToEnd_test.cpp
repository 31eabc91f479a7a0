// The set-up of a particle-sizing sample edited in the real program: the
// first page (quick set-up, a method's set-up taken over), the analysis
// conditions page with its estimates following every field, the liquid's
// details and the liquid folder, the material-properties update that
// reduces every test again, damaged conditions, liquid and report-options
// files chosen in the editors, and cumulative distributions imported from
// files (8-bit, UTF-16 either way round) and the clipboard, into merge or
// entered data, then reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"
#include "tests/RecordBytes.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  return run;
}

void Keep(const std::string& from, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(from));
}

// The text a control showed at its n-th read (0 first).
std::string ReadText(const std::string& out, int id, int n = 0) {
  const std::string key = "read: " + std::to_string(id) + " | ";
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = out.find(key, i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "(not read)";
  }
  const size_t end = out.find('\n', at);
  const std::string line = out.substr(at, end - at);
  const size_t t = line.find("text: ");
  if (t == std::string::npos) return "";
  std::string text = line.substr(t + 6);
  const size_t bar = text.find(" | ");
  return bar == std::string::npos ? text : text.substr(0, bar);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A file of one raw record with the attributes the family writes.
void WriteRawFile(const std::string& path, EFMDataID id, const char* kind, const std::string& name,
                  const std::string& bytes) {
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
    f.SetAttribute(FATTR_KIND, CStr::FromUtf8(kind));
    f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(name));
    CRawSubset raw(id);
    raw.SetBytes(bytes);
    EXPECT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  CFileManager::Destroy();
}

template <class F>
void WithSample(const std::string& path, F&& f) {
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(path), HRX_READER));
    auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    EXPECT_TRUE(s && s->IsValid()) << path;
    if (s && s->IsValid()) f(*s);
  }
  CFileManager::Destroy();
}

void RegisterTypes() {
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
}

}  // namespace

TEST(ParticleSetupEditorsEndToEnd, AnalysedSampleEstimatesFollowTheFieldsAndTheMaterialUpdateReducesEveryTest) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  // The baseline and full scale of the tests are taken as their periods.
  plat::WriteFileAtomic(box.Ini(), "[private]\nMeanBLFSMethod=1\n");
  RegisterTypes();
  const std::string sample = box.Data() + "/quartz.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7"));
  std::vector<std::vector<double>> before;
  WithSample(sample, [&](NPartlib::CVedezeSample& s) {
    for (unsigned k = 0; k < 3; ++k) before.push_back(s.GetVedezeCollectedData()->GetVedezeTests().GetVedezeTest(k)->GetReduced().GetCumulative().Values());
  });
  const std::string page = box.File("conditions.png"), details = box.File("details.png"), update = box.File("update.png");
  const std::string out = RunScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab " + zadtest::Text(18262) +
          "\nread 6769\nread 6768\nread 6770\n"
          "type 6759 100\nread 6768\nread 6770\n"
          "type 6762 0.3\nread 6770\n"
          "choose 6757 " + zadtest::Text(18211) + "\nread 6770\n"
          "type 6605 3.5\nread 6769\nread 6768\nread 6770\n"
          // An analysed sample's liquid is shown, not changed.
          "press 6615\nread 6692\nread 6693\nread 6700\ngrab " + details + "\npress 2\nread 6613\ngrab " + page +
          // The material update: a new density, every test reduced again.
          "\nreply yes\npress 6771\ntype 6605 4.2\ngrab " + update + "\npress 1\nread 6605\nread 6769\nclose\nreply yes\n",
      "conditions.out");
  Keep(page, "particle-conditions.png");
  Keep(details, "particle-liquid-details.png");
  Keep(update, "particle-material-update.png");
  // Quartz (2.65) in water (0.997 g/cm³, 0.89 mPa·s), 50 to 0.1 µm, type 0.
  EXPECT_EQ(ReadText(out, 6769, 0), "44.53") << out;
  EXPECT_EQ(ReadText(out, 6768, 0), "0.14") << out;
  EXPECT_EQ(ReadText(out, 6770, 0), "0 h 40 min") << out;
  // Each field moves what depends on it.
  EXPECT_EQ(ReadText(out, 6768, 1), "1.13") << out;
  const std::string times[] = {ReadText(out, 6770, 1), ReadText(out, 6770, 2), ReadText(out, 6770, 3),
                               ReadText(out, 6770, 4)};
  for (int i = 1; i < 4; ++i) EXPECT_NE(times[i], times[i - 1]) << i << "\n" << out;
  EXPECT_NE(ReadText(out, 6769, 1), "44.53") << out;
  EXPECT_NE(ReadText(out, 6768, 2), "1.13") << out;
  EXPECT_EQ(ReadText(out, 6692), "0.9970") << out;
  EXPECT_EQ(ReadText(out, 6693), "0.8900") << out;
  EXPECT_NE(out.find("read: 6700 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6613 | greyed | text: Water"), std::string::npos) << out;
  EXPECT_NE(out.find("box: " + zadtest::Text(18271)), std::string::npos) << out;
  EXPECT_EQ(ReadText(out, 6605, 0), "4.200") << out;

  WithSample(sample, [&](NPartlib::CVedezeSample& s) {
    EXPECT_NEAR(s.GetAnalysisCond()->GetSampleProperties().Density.GetValue(), 4.2, 1e-9);
    EXPECT_NEAR(s.GetAnalysisCond()->StartingSize.GetValue(), 100, 1e-9);
    EXPECT_EQ(s.GetAnalysisCond()->AnalysisType, 1);
    auto& tests = s.GetVedezeCollectedData()->GetVedezeTests();
    for (unsigned k = 0; k < 3; ++k) {
      auto t = tests.GetVedezeTest(k);
      ASSERT_TRUE(t);
      EXPECT_TRUE(t->IsReduced());
      EXPECT_NEAR(t->GetSampleDensity().GetValue(), 4.2, 1e-9) << k;
      EXPECT_NE(t->GetReduced().GetCumulative().Values(), before[k]) << k;
    }
  });
}
