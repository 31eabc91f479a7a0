// The set-up of a particle-sizing sample edited in the real program: the
// first page (quick set-up, a method's set-up taken over), the analysis
// conditions page with its estimates following every field, the liquid's
// details and the liquid folder, the material-properties update that
// reduces every test again, damaged conditions, liquid and report-options
// files chosen in the editors, and cumulative distributions imported from
// files (8-bit, UTF-16 either way round) and the clipboard, into merge or
// entered data, then reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "documents/SampleNaming.h"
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
      "open " + sample + "\nwindow\nread 6000\nread 6620\nread 6027\nview 1\ntab " + zadtest::Text(18262) +
          "\nread 6769\nread 6768\nread 6770\n"
          "type 6759 100\nread 6768\nread 6770\n"
          "type 6762 0.3\nread 6770\n"
          "choose 6757 " + zadtest::Text(18211) + "\nread 6770\n"
          // An analysed sample's material and liquid are shown, not changed.
          "read 6605\n"
          "press 6615\nread 6692\nread 6693\nread 6700\ngrab " + details + "\npress 2\nread 6613\ngrab " + page +
          // The material update: a new density, every test reduced again.
          "\nreply yes\npress 6771\ntype 6605 4.2\ngrab " + update + "\npress 1\nread 6605\nread 6769\nclose\nreply yes\n",
      "conditions.out");
  Keep(page, "particle-conditions.png");
  Keep(details, "particle-liquid-details.png");
  Keep(update, "particle-material-update.png");
  // The first page of an analysed sample takes no other set-up.
  for (const char* id : {"6000", "6620", "6027"})
    EXPECT_NE(out.find(std::string("read: ") + id + " | greyed"), std::string::npos) << id << "\n" << out;
  // Quartz (2.65) in water (0.997 g/cm³, 0.89 mPa·s), 50 to 0.1 µm, type 0.
  EXPECT_EQ(ReadText(out, 6769, 0), "44.53 \xc2\xb5m") << out;
  EXPECT_EQ(ReadText(out, 6768, 0), "0.14") << out;
  EXPECT_EQ(ReadText(out, 6770, 0), "0 h 40 min") << out;
  // Each field moves what depends on it.
  EXPECT_EQ(ReadText(out, 6768, 1), "1.13") << out;
  const std::string times[] = {ReadText(out, 6770, 1), ReadText(out, 6770, 2), ReadText(out, 6770, 3)};
  for (int i = 1; i < 3; ++i) EXPECT_NE(times[i], times[i - 1]) << i << "\n" << out;
  EXPECT_NE(out.find("read: 6605 | greyed"), std::string::npos) << "the material of the analysis\n" << out;
  EXPECT_EQ(ReadText(out, 6692), "0.9970 g/cm\xc2\xb3") << out;
  EXPECT_EQ(ReadText(out, 6693), "0.8900") << out;
  EXPECT_NE(out.find("read: 6700 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6613 | greyed | text: Water"), std::string::npos) << out;
  EXPECT_NE(out.find("box: " + zadtest::Text(18271)), std::string::npos) << out;
  // The material update is the way to another material.
  EXPECT_EQ(ReadText(out, 6605, 1), "4.200") << out;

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

TEST(ParticleSetupEditorsEndToEnd, NewSampleLiquidSavedAndDamagedFilesChangeNothing) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  plat::MakeDirs(box.Docs() + "/param");
  RegisterTypes();
  const std::string sample = box.Data() + "/new.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Not yet run", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetVedezeCollectedData()->Reset();
    s.SetStatus(8);
  }));
  // Files that do not read: a liquid in the liquid folder, conditions and
  // report options chosen through the combos' browse entries.
  WriteRawFile(box.Docs() + "/param/broken.LIQ", 652, "LiqProp", "Broken", std::string("\x03\x05\x00", 3));
  WriteRawFile(box.Data() + "/damaged.ANC", 651, "AnlCond", "Damaged", std::string("\x03\x01", 2));
  WriteRawFile(box.Data() + "/damaged.RPO", 653, "ROpts", "Damaged", std::string("\x07", 1));
  // Conditions that read: 80 to 0.5 µm.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    NPartlib::CVedezeAnalysisCond cond(CFileSpec::FromNative(box.Data() + "/coarse.ANC"), HRX_EDIT);
    cond.Description = CStr(u"Coarse powders");
    cond.StartingSize.SetValue(80);
    cond.EndingSize.SetValue(0.5);
    ASSERT_TRUE(cond.SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();

  const std::string page = box.File("liquid.png"), details = box.File("details.png");
  const std::string browse = "\xe2\x80\xa2 Browse...";
  const std::string out = RunScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab " + zadtest::Text(18262) +
          "\nread 6769\nread 6770\npress 6615\ntype 6700 1.2\nread 6692\ngrab " + details + "\npress 1\nread 6769\nread 6770\n"
          "type 6613 Glycol mix\nread 6611\npress 6611\nread 6610\nread 6612\ngrab " + page +
          "\nchoose 6610 Broken\nread 6613\n"
          "answer " + box.Data() + "/damaged.ANC\nchoose 6755 " + browse + "\nread 6759\nread 6613\nread 6755\n"
          "answer " + box.Data() + "/coarse.ANC\nchoose 6755 " + browse + "\nread 6759\nread 6755\n"
          // The options: the rinse settings open with the rinse switch.
          "tab " + zadtest::Text(18347) + "\nread 6745\nread 6747\ncheck 6744 on\nread 6745\nread 6747\n"
          "tab " + zadtest::Text(15866) + "\nread 6101\nanswer " + box.Data() + "/damaged.RPO\nchoose 6101 " + browse +
          "\nread 6101\nclose\nreply yes\n",
      "liquid.out");
  Keep(page, "particle-liquid-list.png");
  Keep(details, "particle-liquid-details-editable.png");
  EXPECT_NE(out.find("read: 6745 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6745 | enabled"), std::string::npos) << out;
  EXPECT_EQ(out.find("read: 6747 | enabled"), std::string::npos) << "rinse cycles need the cycles choice\n" << out;
  // A denser liquid: a smaller largest size, a longer analysis.
  EXPECT_EQ(ReadText(out, 6692), "1.2000 g/cm\xc2\xb3") << out;
  EXPECT_NE(ReadText(out, 6769, 1), ReadText(out, 6769, 0)) << out;
  EXPECT_NE(ReadText(out, 6770, 1), ReadText(out, 6770, 0)) << out;
  // Saved under its name into the liquid folder, then listed and deletable.
  EXPECT_NE(out.find("read: 6611 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6610 | enabled | text:  | selected: 1 | entries: [ ] Broken; [ ] Glycol mix"), std::string::npos)
      << out;
  EXPECT_NE(out.find("read: 6612 | enabled"), std::string::npos) << out;
  // Each damaged file: one message naming it, the editor's values kept.
  EXPECT_EQ(ReadText(out, 6613, 0), "Glycol mix") << out;
  EXPECT_EQ(ReadText(out, 6613, 1), "Glycol mix") << out;
  EXPECT_EQ(ReadText(out, 6759, 0), "50.00") << out;
  EXPECT_EQ(ReadText(out, 6759, 1), "80.00") << out;
  EXPECT_EQ(ReadText(out, 6101, 1), ReadText(out, 6101, 0)) << out;
  EXPECT_EQ(ReadText(out, 6755, 0), zadtest::Text(15011)) << out;
  for (const char* name : {"broken.LIQ", "damaged.ANC", "damaged.RPO"}) {
    int shown = 0;
    for (const char* kind : {"box: ", "popup: "})
      for (size_t at = out.find(kind); at != std::string::npos; at = out.find(kind, at + 1))
        shown += out.substr(at, out.find('\n', at) - at).find(name) != std::string::npos;
    EXPECT_EQ(shown, 1) << name << "\n" << out;
  }

  std::string saved;
  std::vector<std::string> names;
  plat::ListDir(box.Docs() + "/param", names);
  for (const std::string& n : names)
    if (n.rfind("LIQP", 0) == 0) saved = box.Docs() + "/param/" + n;
  ASSERT_FALSE(saved.empty()) << "the liquid file";
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    NPartlib::CLiquidProperties liquid(CFileSpec::FromNative(saved), HRX_READER);
    EXPECT_EQ(liquid.Name, CStr(u"Glycol mix"));
    EXPECT_NEAR(liquid.FixedDensity.GetValue(), 1.2, 1e-9);
  }
  CFileManager::Destroy();
  WithSample(sample, [&](NPartlib::CVedezeSample& s) {
    EXPECT_NEAR(s.GetAnalysisCond()->StartingSize.GetValue(), 80, 1e-9);
    EXPECT_EQ(s.GetAnalysisCond()->Description, CStr(u"Coarse powders"));
  });
}

TEST(ParticleSetupEditorsEndToEnd, FirstPageTakesTheSetupOfAMethod) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  plat::MakeDirs(box.Docs() + "/param");
  RegisterTypes();
  const std::string method = box.Docs() + "/param/basalt.MTH", sample = box.Data() + "/basalt 1.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeMethod(CFileSpec::FromNative(method), HRX_EDIT));
    auto* m = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    ASSERT_TRUE(m && m->IsValid());
    NPartlib::CVedezeAnalysisCond& cond = *m->GetAnalysisCond();
    cond.Description = CStr(u"Basalt run");
    cond.StartingSize.SetValue(77);
    cond.GetSampleProperties().Name = CStr(u"Basalt");
    cond.GetSampleProperties().Density.SetValue(3.0);
    cond.GetLiquidProperties().Name = CStr(u"Glycerol 20 %");
    m->GetReportDesc()->Description = CStr(u"Basalt reports");
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string shot = box.File("first.png");
  const std::string out = RunScript(
      box,
      "family 650\ncommand 1293\nwindow\nread 6626\nread 6000\nanswer " + method + "\nchoose 1169 \xe2\x80\xa2 Browse...\n"
          "read 6620\nread 6626\nread 6628\nread 6635\nread 6027\nread 1221\ntype 6640 3\ngrab " + shot +
          "\nsaveas " + sample + "\nclose\n",
      "first.out");
  Keep(shot, "particle-first-page.png");
  EXPECT_NE(ReadText(out, 6626, 0), "Basalt") << out;
  EXPECT_NE(out.find("read: 6000 | enabled"), std::string::npos) << "a new sample takes a set-up\n" << out;
  EXPECT_EQ(ReadText(out, 6620), "Basalt run") << out;
  EXPECT_EQ(ReadText(out, 6626, 1), "Basalt") << out;
  EXPECT_EQ(ReadText(out, 6628), "Glycerol 20 %") << out;
  EXPECT_EQ(ReadText(out, 6635), "3.000") << out;
  EXPECT_EQ(ReadText(out, 6027), "Basalt reports") << out;
  EXPECT_NE(out.find("read: 1221 | enabled"), std::string::npos) << out;
  // The method's own first page: where its samples go.
  const std::string page = RunScript(box, "open " + method + "\nwindow\nread 2400\nread 6620\nclose\n", "method.out");
  EXPECT_NE(page.find("read: 2400 | enabled"), std::string::npos) << page;
  EXPECT_NE(page.find("read: 6620 | enabled"), std::string::npos) << page;
  WithSample(sample, [&](NPartlib::CVedezeSample& s) {
    EXPECT_NEAR(s.GetAnalysisCond()->StartingSize.GetValue(), 77, 1e-9);
    EXPECT_EQ(s.GetAnalysisCond()->GetSampleProperties().Name, CStr(u"Basalt"));
    EXPECT_EQ(s.GetAnalysisCond()->GetOptions().NumberOfTests.GetValue(), 3);
    EXPECT_EQ(s.GetReportDesc()->Description, CStr(u"Basalt reports"));
  });
}

// The first page and the full pages edit the same records: what is typed
// or ticked on one page is what the others show when they come to the
// front, and what is saved.
TEST(ParticleSetupEditorsEndToEnd, AChangeOnOnePageIsShownOnTheOthers) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  RegisterTypes();
  const std::string sample = box.Data() + "/pages.SMP";
  std::string info = zadtest::Text(1723), first = zadtest::Text(18363);
  for (std::string* t : {&info, &first}) t->erase(std::remove(t->begin(), t->end(), '&'), t->end());
  const std::string out = RunScript(
      box,
      "family 650\ncommand 1293\nwindow\ntype 1012 Typed first\ntype 6635 2.650\ntab " + info + "\nread 1012\n"
          "type 1012 Typed on the information\ntab " + zadtest::Text(18262) + "\nread 6605\ntype 6605 2.500\n"
          "tab " + zadtest::Text(15866) + "\ncheck 1221 " + zadtest::Text(15900) + " on\ntab " + first +
          "\nread 1012\nread 6635\nread 1221\nsaveas " + sample + "\nclose\n",
      "pages.out");
  EXPECT_EQ(ReadText(out, 1012, 0), "Typed first") << out;
  EXPECT_EQ(ReadText(out, 6605, 0), "2.650") << out;
  EXPECT_EQ(ReadText(out, 1012, 1), "Typed on the information") << out;
  EXPECT_EQ(ReadText(out, 6635, 0), "2.500") << out;
  EXPECT_NE(out.find("[x] " + zadtest::Text(15900) + ";"), std::string::npos) << out;
  WithSample(sample, [&](NPartlib::CVedezeSample& s) {
    EXPECT_EQ(s.GetParticleSampleInfo()->GetDescription(), CStr(u"Typed on the information"));
    EXPECT_NEAR(s.GetAnalysisCond()->GetSampleProperties().Density.GetValue(), 2.5, 1e-9);
  });
}

// Two new samples' conditions pages open at once, each with its material
// list: a material saved on the second and then another saved on the first
// are both in the material file, and each list shows both.
TEST(ParticleSetupEditorsEndToEnd, TwoOpenMaterialListsKeepBothSavedMaterials) {
  CProgramSandbox box;
  RegisterTypes();
  const std::string tab = "tab " + zadtest::Text(18262) + "\n";
  const std::string out = RunScript(box,
                                    "family 650\ncommand 1293\n" + tab + "family 650\ncommand 1293\n" + tab +
                                        "type 6603 Mica\ntype 6605 2.800\npress 6601\n"
                                        "command 65280\nwindow\ntype 6603 Talc\ntype 6605 2.700\npress 6601\nread 6600\n"
                                        "command 65281\nwindow\nread 6600\nreply no\nreply no\nclose\n",
                                    "materials.out");
  // No message before the windows close (their save questions).
  EXPECT_EQ(out.substr(0, out.find("step: reply no")).find("box:"), std::string::npos) << out;
  std::vector<CStr> names;
  std::vector<double> densities;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CParticleAppData::CSubset file(CFileSpec::FromNative(box.Docs() + "/matrlVedeze.dat"), HRX_READER);
    for (const NPartlib::CSampleProperties& m : file.GetMaterials().Items) {
      names.push_back(m.Name);
      densities.push_back(m.Density.GetValue());
    }
  }
  CFileManager::Destroy();
  const auto at = [&](const char16_t* name) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == CStr(name)) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at(u"Mica"), 0) << out;
  ASSERT_GE(at(u"Talc"), 0) << out;
  EXPECT_NEAR(densities[static_cast<size_t>(at(u"Mica"))], 2.8, 1e-9);
  EXPECT_NEAR(densities[static_cast<size_t>(at(u"Talc"))], 2.7, 1e-9);
  // Both lists, read after the second save, name both materials.
  const std::vector<std::string> lists = zadtest::LinesStarting(out, "read: 6600 ");
  ASSERT_EQ(lists.size(), 2u) << out;
  for (int n = 0; n < 2; ++n) {
    const std::string& list = lists[static_cast<size_t>(n)];
    EXPECT_NE(list.find("Mica"), std::string::npos) << n << "\n" << out;
    EXPECT_NE(list.find("Talc"), std::string::npos) << n << "\n" << out;
  }
}

// A method opened in the program shows its own conditions, and what is
// changed there is what the method holds when it opens again.
TEST(ParticleSetupEditorsEndToEnd, AMethodOpensWithItsOwnConditionsAndKeepsWhatWasSaved) {
  CProgramSandbox box;
  plat::MakeDirs(box.Docs() + "/param");
  RegisterTypes();
  const std::string method = box.Docs() + "/param/kaolin.MTH";
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeMethod(CFileSpec::FromNative(method), HRX_EDIT));
    auto* m = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    ASSERT_TRUE(m && m->IsValid());
    m->GetParticleSampleInfo()->SetDescription(CStr(u"Kaolin method"));
    NPartlib::CVedezeAnalysisCond& cond = *m->GetAnalysisCond();
    cond.Description = CStr(u"Kaolin fines");
    cond.StartingSize.SetValue(20);
    cond.GetSampleProperties().Name = CStr(u"Kaolin");
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string tab = "\nview 1\ntab " + zadtest::Text(18262) + "\nread 6755\nread 6759\nread 6603\n";
  const std::string shot = box.File("method-conditions.png");
  const std::string first =
      RunScript(box, "open " + method + "\nwindow" + tab + "type 6759 30\ngrab " + shot + "\ncommand 1002\ncommand 1003\nclose\n", "first.out");
  Keep(shot, "particle-method-conditions.png");
  // The window is named after its path and the program that wrote the
  // file, where the path leaves room for it.
  const std::string title = zadtest::ShownAfter(first, "window: ", " | ");
  EXPECT_TRUE(zadtest::ShowsPath(title, method)) << first;
  if (title.rfind(method + " ", 0) == 0) {
    EXPECT_EQ(title, method + " " + zadtest::Text(2161) + " Vizi") << first;
  }
  EXPECT_EQ(ReadText(first, 6755), "Kaolin fines") << first;
  EXPECT_EQ(ReadText(first, 6759), "20.00") << first;
  EXPECT_EQ(ReadText(first, 6603), "Kaolin") << first;
  const std::string again = RunScript(box, "open " + method + tab + "close\n", "again.out");
  EXPECT_EQ(ReadText(again, 6755), "Kaolin fines") << again;
  EXPECT_EQ(ReadText(again, 6759), "30.00") << again;
  EXPECT_EQ(ReadText(again, 6603), "Kaolin") << again;
}

namespace {

std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out.push_back(bigEndian ? '\0' : c);
    out.push_back(bigEndian ? c : '\0');
  }
  return out;
}

const char kHeader[] = "Particle Size Data\r\nVolume Basis\r\nDiameter (um), Cumulative coarser (Fraction)\r\n";

}  // namespace

// The import case table through the merge dialog's two buttons: a file in
// each encoding and the clipboard; an entered sample takes the
// distribution as its data, a measured one as its merge data.
TEST(ParticleSetupEditorsEndToEnd, CumulativeImportFromFilesAndTheClipboard) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  RegisterTypes();
  const std::string entered = box.Data() + "/typed.SMP", measured = box.Data() + "/measured.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(entered, "Typed in", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetVedezeCollectedData()->Reset();
    s.GetParticleSampleInfo()->SetEntryMode(1);
    s.SetStatus(4);
  }));
  ASSERT_TRUE(zadtest::WriteParticleSample(measured, "Measured"));
  const std::string le = box.Data() + "/le.TXT", be = box.Data() + "/be.TXT", utf8 = box.Data() + "/utf8.TXT",
                    bare = box.Data() + "/bare.TXT", clip = box.File("clip.txt"), bad = box.File("bad.txt");
  plat::WriteFileAtomic(be, Utf16(std::string(kHeader) + "2 0.8\r\n20 0.4\r\n200 0\r\n", true));
  plat::WriteFileAtomic(le, Utf16(std::string(kHeader) + "1 0.9\r\n10 0.5\r\n100 0\r\n", false));
  plat::WriteFileAtomic(utf8, "\xEF\xBB\xBF" + std::string(kHeader) + "1 0.9\n");
  plat::WriteFileAtomic(bare, "1 0.9\n10 0.5\n");
  plat::WriteFileAtomic(clip, std::string(kHeader) + "150 0.04\n300 0\n");
  plat::WriteFileAtomic(bad, "just some text\n");
  std::string info = zadtest::Text(1723);
  info.erase(std::remove(info.begin(), info.end(), '&'), info.end());
  const std::string screen = box.File("screen.txt"), shot = box.File("report.png");
  const std::string typed = RunScript(
      box,
      "open " + entered + "\nwindow\ntab " + info + "\nread 6001\nview 2\nanswer " + be + "\nanswer " + utf8 + "\nanswer " +
          bare + "\nanswer " + le + "\npress 7133\npress 7133\npress 7133\npress 7133\nclick 1428\nreportshown\n"
          "grab " + shot + "\nreporttext " + screen + "\nclose\nreply yes\n",
      "typed.out");
  Keep(shot, "particle-imported-report.png");
  const std::string changed = "box: " + zadtest::Text(18441);
  // Entered data take their distribution on the interactive report, not
  // through the merge data.
  EXPECT_NE(typed.find("read: 6001 | greyed"), std::string::npos) << typed;
  EXPECT_EQ(Count(typed, changed), 0) << typed;
  // The file dialog is the import's, in the sample folder.
  const auto dialogs = zadtest::LinesStarting(typed, "dialog: " + zadtest::Text(18445) + " |");
  ASSERT_EQ(dialogs.size(), 4u) << typed;
  const std::string folder = box.Data().substr(box.Data().find_last_of('/') + 1);
  EXPECT_NE(dialogs[0].find("/" + folder + "/ | name: *.TXT"), std::string::npos) << dialogs[0];
  // The entered sample took the distribution as its data: nothing says its
  // merge data changed.
  EXPECT_EQ(typed.find("box: The merge data"), std::string::npos) << typed;
  EXPECT_EQ(Count(typed, "box: " + zadtest::Text(18442).substr(0, 20)), 1) << typed;
  // The text that is no distribution: the file named, then what it lacks.
  const size_t refused = typed.find("bare.TXT is not a cumulative");
  ASSERT_NE(refused, std::string::npos) << typed;
  EXPECT_NE(typed.find(zadtest::Text(18439).substr(0, 30), refused), std::string::npos) << typed;
  const std::string report = Slurp(screen);
  EXPECT_EQ(report.find(zadtest::Text(16686).substr(0, 10)), std::string::npos) << report;
  // The size table of the last file imported (1 µm: 0.9 coarser, 10 µm:
  // 0.5, 100 µm: none): 0.9 below 1 µm, 0.5 from 10 µm, 0 from 100 µm.
  EXPECT_NE(report.find("0.900"), std::string::npos) << report;
  EXPECT_NE(report.find("0.500"), std::string::npos) << report;

  const std::string merged = RunScript(
      box,
      "open " + measured + "\nwindow\ntab " + info + "\nclipboard " + bad + "\npress 6001\ncheck 6043 on\npress 7132\npress 1\n"
          "clipboard " + clip + "\npress 6001\npress 7132\npress 1\nclose\nreply yes\n",
      "merged.out");
  EXPECT_EQ(Count(merged, changed), 1) << merged;
  EXPECT_NE(merged.find("box: " + zadtest::Text(18432) + " is not"), std::string::npos) << merged;

  WithSample(entered, [&](NPartlib::CVedezeSample& s) {
    const auto& t = s.GetEnteredData()->GetTable();
    ASSERT_EQ(t.GetCount(), 3u);
    EXPECT_NEAR(t.GetSize(0).GetValue(), 1, 1e-9);
    EXPECT_NEAR(t.GetSize(2).GetValue(), 100, 1e-9);
    EXPECT_EQ(s.GetVedezeCollectedData()->GetMergeData().GetTable().GetCount(), 0u);
  });
  WithSample(measured, [&](NPartlib::CVedezeSample& s) {
    const auto& t = s.GetVedezeCollectedData()->GetMergeData().GetTable();
    ASSERT_EQ(t.GetCount(), 2u);
    EXPECT_NEAR(t.GetSize(0).GetValue(), 150, 1e-9);
  });
}

// Decimal commas in each layout of columns (tabs, blanks, semicolons), every
// size at least 1 µm and percent values: each file refused with its first
// data line, number and text, and the sample's merge data keep no point.
TEST(ParticleSetupEditorsEndToEnd, DecimalCommaFilesOfEveryLayoutAreRefusedWithTheirLine) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  RegisterTypes();
  const std::string measured = box.Data() + "/measured.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(measured, "Measured"));
  const std::string header = "Particle Size Data\r\nVolume Basis\r\nDiameter (um)\tCumulative finer (Percent)\r\n";
  const struct {
    const char* name;
    const char* first;
    const char* rest;
  } layouts[] = {{"tabs.TXT", "1,25\t45,3", "2,5\t60,1\r\n12,5\t99,9\r\n"},
                 {"blanks.TXT", "1,25 45,3", "2,5 60,1\r\n12,5 99,9\r\n"},
                 {"semicolons.TXT", "1,25;45,3", "2,5;60,1\r\n12,5;99,9\r\n"}};
  std::string info = zadtest::Text(1723);
  info.erase(std::remove(info.begin(), info.end(), '&'), info.end());
  std::string script = "open " + measured + "\nwindow\ntab " + info + "\n";
  bool first = true;
  for (const auto& l : layouts) {
    plat::WriteFileAtomic(box.Data() + "/" + l.name, header + l.first + "\r\n" + l.rest);
    // The merge data are taken in once their box is ticked.
    script += "answer " + box.Data() + "/" + l.name + "\npress 6001\n" + (first ? "check 6043 on\n" : "") +
              "press 7133\npress 1\n";
    first = false;
  }
  const std::string run = RunScript(box, script + "reply no\nclose\n", "decimal.out");
  EXPECT_EQ(run.find("box: " + zadtest::Text(18441)), std::string::npos) << "nothing changed\n" << run;
  const std::string lineText = zadtest::Text(18762);
  const std::string said = lineText.substr(0, lineText.find('%'));
  size_t at = 0;
  for (const auto& l : layouts) {
    at = run.find("box: ", at);
    ASSERT_NE(at, std::string::npos) << l.name << "\n" << run;
    const std::string box1 = run.substr(at, run.find("\nbox: ", at + 1) - at);
    EXPECT_NE(box1.find(l.name), std::string::npos) << box1;
    EXPECT_NE(box1.find(said + "4 "), std::string::npos) << box1;
    EXPECT_NE(box1.find(l.first), std::string::npos) << box1;
    ++at;
  }
  WithSample(measured, [&](NPartlib::CVedezeSample& s) {
    EXPECT_EQ(s.GetVedezeCollectedData()->GetMergeData().GetTable().GetCount(), 0u);
  });
}

// A method that names its samples itself (its own folder and sequence, a
// name template): a new sample that takes the method on its first page is
// proposed under the method's next name in the method's folder when saved.
TEST(ParticleSetupEditorsEndToEnd, ANewSampleFromAMethodIsProposedUnderTheMethodsName) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  plat::MakeDirs(box.Docs() + "/param");
  const std::string lots = box.Docs() + "/lots";
  plat::MakeDirs(lots);
  RegisterTypes();
  const std::string method = box.Docs() + "/param/quartz.MTH";
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeMethod(CFileSpec::FromNative(method), HRX_EDIT));
    auto* m = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    ASSERT_TRUE(m && m->IsValid());
    NewSampleIDControl& naming = m->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"QZ-$"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(true);
    naming.SetSequence(41);
    naming.SetDirectory(CFileSpec::FromNative(lots + "/").GetFolder());
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string out = RunScript(box,
                                    "family 650\ncommand 1293\nwindow\nanswer " + method +
                                        "\nchoose 1169 \xe2\x80\xa2 Browse...\nanswer cancel\ncommand 1000\nreply no\nclose\n",
                                    "named.out");
  const size_t at = out.find("dialog: Save As");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string dialog = out.substr(at, out.find('\n', at) - at);
  EXPECT_NE(dialog.find("folder: " + lots + "/"), std::string::npos) << out;
  // The template with the method's sequence in place of "$".
  EXPECT_NE(dialog.find("name: QZ-"), std::string::npos) << out;
  EXPECT_NE(dialog.find("041"), std::string::npos) << out;
  EXPECT_EQ(dialog.find("$"), std::string::npos) << out;
}

// The program started on a decimal-comma desktop (LC_ALL=de_DE.UTF-8)
// imports a distribution file, whose numbers have a point, to the very
// values a run in the C locale takes, and shows them with the desktop's
// comma; before, every line of the file was refused there.
TEST(ParticleSetupEditorsEndToEnd, ADistributionFileImportsAlikeUnderADecimalCommaLocale) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  struct SRun {
    std::vector<double> sizes, values;
    std::string run, report;
  };
  auto importIn = [](const char* locale) {
    SRun r;
    CProgramSandbox box;
    box.SetLocale(locale);
    plat::MakeDirs(box.Data());
    RegisterTypes();
    const std::string entered = box.Data() + "/typed.SMP", file = box.Data() + "/decimals.TXT";
    EXPECT_TRUE(zadtest::WriteParticleSample(entered, "Typed in", false, CStr(), [](NPartlib::CVedezeSample& s) {
      s.GetVedezeCollectedData()->Reset();
      s.GetParticleSampleInfo()->SetEntryMode(1);
      s.SetStatus(4);
    }));
    plat::WriteFileAtomic(file, std::string(kHeader) + "1.5 0.925\r\n10.25 0.5\r\n100.75 0\r\n");
    const std::string screen = box.File("screen.txt");
    r.run = RunScript(box,
                      "open " + entered + "\nwindow\nview 2\nanswer " + file +
                          "\npress 7133\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\nreply yes\n",
                      "import.out");
    r.report = Slurp(screen);
    WithSample(entered, [&](NPartlib::CVedezeSample& s) {
      const auto& t = s.GetEnteredData()->GetTable();
      for (unsigned i = 0; i < t.GetCount(); ++i) {
        r.sizes.push_back(t.GetSize(i).GetValue());
        r.values.push_back(t.GetCumulative(i).GetValue());
      }
    });
    return r;
  };
  const SRun c = importIn("C.UTF-8"), german = importIn("de_DE.UTF-8");
  EXPECT_EQ(german.run.find("box: " + zadtest::Text(18762).substr(0, 12)), std::string::npos) << german.run;
  EXPECT_EQ(c.sizes, (std::vector<double>{1.5, 10.25, 100.75})) << c.run;
  EXPECT_EQ(german.sizes, c.sizes) << german.run;
  EXPECT_EQ(german.values, c.values) << german.run;
  ASSERT_EQ(c.values.size(), 3u);
  // The report is the desktop's: its comma, where the C run has a point.
  EXPECT_NE(c.report.find("0.925"), std::string::npos) << c.report;
  EXPECT_NE(german.report.find("0,925"), std::string::npos) << german.report;
}
