// Writes the seed corpus of the outside-files target: heat-of-adsorption
// state files of both layouts, pore-size texts of both forms, and each
// record kind in a stored form of the program's own writers. Not part of
// the normal run: scripts/fuzz.sh --seeds runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gasads/reports/AlsFile.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

void Seed(const std::string& name, char mode, char kind, const std::string& body) {
  const std::string folder = plat::JoinPath(plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus"), "outside_files");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string{mode, kind} + body), 0);
}

template <class T>
std::string Saved(T& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

const char kHOA[] =
    "3\n1.5 2.5 3.5 \n2\n/data/a.SMP\n0.75 1 0 1\n/data/b.SMP\n2 1 1 1\n3\nfirst text line\n-2 1.5 2.5\n"
    "second text line\n1 0 1\n7 9\n0.5 0.25 4\n";

}  // namespace

TEST(FuzzSeedsOutside, DISABLED_Write) {
  // Text readers: mode byte odd; kind 0 and 1 the two *.HOA layouts, 2 pore
  // text, 3 an alpha-s reference.
  Seed("hoa-gasads", 1, 0, kHOA);
  Seed("hoa-chemisorption", 1, 1, std::string(kHOA) + "1 0\n");
  Seed("pore-form-a", 1, 2, "Sample X (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n");
  Seed("pore-form-b", 1, 2,
       "Sample Y\nPore Radius (\xC3\x85)   Incremental Pore Volume (cm3/g)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n"
       "Z (\xB5m, ml/g, Incremental)\n1 1\n2 2\n");
  NAlsFile::SReference als;
  als.area = 40.0835;
  als.amountAt04 = 12.5;
  als.points = {{0.05, 0.3}, {0.2, 0.6}, {0.4, 1.0}, {0.8, 1.9}};
  Seed("als-reference", 1, 3, NAlsFile::Format(als));

  // Records: mode byte even, kind as the target numbers them.
  CNumVector<double> widths(3), values(2);
  widths[0] = 100, widths[1] = 50, widths[2] = 20;
  values[0] = 0.1, values[1] = 0.2;
  CImportedPoreDataSet set(widths, values, 0.01, 0.02, CStr(u"imported"));
  Seed("pore-set", 0, 0, Saved(set));
  CImportedPoreDataSetList list;
  list.Add(set);
  list.Add(set);
  Seed("pore-list", 0, 1, Saved(list));
  CSPCData data(CFileSpec(u"/data/a.SMP"));
  data.SetValue(3, 12.5);
  data.SetValue(9, -1);
  data.AssignText(CStr(u"run 1"));
  Seed("spc-data", 0, 2, Saved(data));
  CSPCAllData all;
  Seed("spc-all-data", 0, 3, Saved(all));
  CSPCSampleList samples;
  samples.SetFiles({CFileSpec(u"/data/a.SMP"), CFileSpec(u"/data/b.SMP")});
  Seed("spc-sample-list", 0, 4, Saved(samples));
  CSPCControlData control;
  Seed("spc-control", 0, 5, Saved(control));
  CSPCGraphSet graph(static_cast<CCoordSubset*>(nullptr), CSPCGraphSet::kFirstTypeId);
  Seed("spc-graph-set", 0, 6, Saved(graph));
  CSPCTabularReport table(CFileSpec(), HRX_NONE);
  Seed("spc-table", 0, 7, Saved(table));
}
