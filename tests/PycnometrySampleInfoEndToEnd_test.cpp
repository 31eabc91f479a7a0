// A pycnometer sample's information page in the real program, driven by its
// script: two samples made and saved by the program; the first reopened,
// its material page opened from its button with fields enabled by the
// choice made on it, a damaged sample file refused by the
// take-over with one message and the values kept, the other sample taken
// over, saved and reopened with what was taken and edited.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>
#include <string>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "platform/testing/TestSupport.h"
#include "tests/LoopbackHttpServer.h"
#include "tests/ProgramSandbox.h"

using zadtest::CLoopbackHttpServer;
using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunProgram(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectNoFailedStep(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PycnometrySampleInfoEndToEnd, MaterialGeometryAndTakeOverSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string mine = box.Data() + "/mine.SMP", source = box.Data() + "/source.SMP",
                    damaged = box.Data() + "/damaged.SMP";
  for (const auto& [path, id, mass] : {std::tuple{mine, "Mine", "2.5"}, std::tuple{source, "Source", "4.75"}}) {
    const std::string out = RunProgram(box,
                                "family 1401\ncommand 1293\nwindow\ntype 1012 " + std::string(id) + "\ntype 1111 " +
                                    mass + "\nsaveas " + path + "\ncommand 1003\nclose\n",
                                "new.out");
    ExpectNoFailedStep(out);
  }
  {
    const std::string whole = Slurp(source);
    ASSERT_GT(whole.size(), 200u);
    ASSERT_EQ(plat::WriteFileAtomic(damaged, whole.substr(0, whole.size() / 2)), 0);
  }

  const std::string out = RunProgram(
      box,
      "open " + mine + "\nwindow\npress 222\n"
          "answer " + damaged + "\npress 1200\nread 1012\nread 1111\n"
          "answer " + source + "\npress 1200\nread 1012\nread 1111\ngrab " + box.File("info.png") +
          "\npress 221\nwindow\ncheck 229 on\nread 230\nread 232\ngrab " + box.File("material.png") + "\npress 1422"
          "\npress 1422\nclose\n",
      "edit.out");
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (const char* name : {"info.png", "material.png"})
      plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
  // Every step but the geometry button's is taken.
  std::string rest = out;
  if (const size_t at = rest.find("greyed: press 222"); at != std::string::npos) rest.erase(at, 17);
  ExpectNoFailedStep(rest);
  EXPECT_NE(out.find("window: Material Properties"), std::string::npos) << out;
  // Bulk density chosen: the envelope density is greyed, the bulk one open.
  EXPECT_NE(out.find("read: 230 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 232 | enabled"), std::string::npos) << out;
  // The program's own model has no foam specimens: no geometry button.
  EXPECT_NE(out.find("greyed: press 222"), std::string::npos) << out;
  // The damaged file: one message, the values as they were; then the other
  // sample's taken over.
  EXPECT_EQ(Count(out, "popup:") + Count(out, "box:"), 1u) << out;
  EXPECT_NE(out.find("damaged.SMP"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1012 | enabled | text: Mine"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1111 | enabled | text: 2.5000"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1012 | enabled | text: Source"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1111 | enabled | text: 4.7500"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(mine);
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(spec, HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    const NPyc::CSampleInfoZiri& info = *s->GetPycSampleInfo();
    EXPECT_EQ(info.GetDescription(), u"Source");
    EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass(), 4.75);
    EXPECT_EQ(info.Material.densityType, NPyc::SMaterialProperties::Bulk);
  }
  CFileManager::Destroy();
}

// A model with foam specimens: a result imported from a networked instrument
// by the program opens with the geometry button; the page's fields follow
// the choices and the typed dimension is saved with the sample.
TEST(PycnometrySampleInfoEndToEnd, TheGeometryOfAnImportedFoamSampleIsEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  std::string result;
  ASSERT_EQ(plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", result), 0);
  CLoopbackHttpServer server;
  server.Json("/rest/api-v1/instruments_with_results/",
              R"({"instruments":[{"model":"Zeze","serial":"77","first":1,"last":1}]})");
  server.Json("/rest/api-v1/get_results_between/?model=Zeze&serial=77&first_id=1&last_id=1",
              R"({"results":[{"id":1,"start_time":1700000000}]})");
  server.Json("/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=77&result_id=1", result);
  const CStr folder = CFileSpec::FromNative(box.Data() + "/").GetFolder();
  const std::string imported = RunProgram(box,
                                          "command 50001\nimportdialog type 103 " + folder.ToUtf8() +
                                              "\nimportdialog type 104 " + server.Address() +
                                              "\nimportdialog press 105\nimportdialog press 108\nimportdone"
                                              "\nimportdialog press 2\nclose\n",
                                          "import.out");
  std::vector<std::string> names, samples;
  plat::ListDir(box.Data(), names);
  for (const std::string& n : names)
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".SMP") == 0) samples.push_back(n);
  ASSERT_EQ(samples.size(), 1u) << imported;
  const std::string sample = box.Data() + "/" + samples.front();

  const std::string out = RunProgram(
      box,
      "open " + sample + "\nwindow\npress 222\nwindow\ncheck 236 on\ncheck 240 on\nread 243\nread 249\nread 279\n"
          "check 235 on\ncheck 238 on\nread 249\nread 257\ntype 254 2.5\ncheck 241 on\nread 279\nread 282\ngrab " +
          box.File("geometry.png") + "\npress 1422\npress 1422\nclose\n",
      "geometry.out");
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/geometry.png", Slurp(box.File("geometry.png")));
  ExpectNoFailedStep(out);
  EXPECT_NE(out.find("window: Sample Geometry"), std::string::npos) << out;
  // Volume entered: the volume open, the dimensions greyed, the cell size
  // still open.
  EXPECT_NE(out.find("read: 243 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 249 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 279 | enabled"), std::string::npos) << out;
  // A cylinder from dimensions: the cube side greyed, the length open; the
  // other cell measure takes over from the cell size.
  EXPECT_EQ(Count(out, "read: 249 | greyed"), 2u) << out;
  EXPECT_NE(out.find("read: 257 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 279 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 282 | enabled"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    const NPyc::SSampleGeometry& g = s->GetPycSampleInfo()->Geometry;
    EXPECT_EQ(g.computeVolume, NPyc::FromDimensions);
    EXPECT_EQ(g.shape, NPyc::Cylinder);
    EXPECT_EQ(g.measureBy, NPyc::ByCellSizeAlt);
    EXPECT_DOUBLE_EQ(g.cylinderDiameter, 2.5);
  }
  CFileManager::Destroy();
}
