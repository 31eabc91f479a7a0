#include "chemi/dynamic/program/NexilServiceTestStep.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "documents/DocumentShell.h"
#include "tests/NexilStepBytes.h"
#include "tests/ServiceModeShell.h"

namespace {

namespace nb = zadtest::nexil;
namespace st = zadtest::steps;
using namespace NFlowNexil;

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = CreatePrototypeListForCode(0, nullptr, nullptr);
  CChemLibTaskList list{nullptr, protos};
  bool Load(const std::string& bytes) {
    std::istringstream is(bytes, std::ios::binary);
    return list.Load(is);
  }
  std::string Save() {
    std::ostringstream os(std::ios::binary);
    EXPECT_TRUE(list.Save(os));
    return os.str();
  }
  CServiceTest& At(int i) { return dynamic_cast<CServiceTest&>(*list.GetItem(i)); }
};

TEST(NexilServiceTest, CurrentAndOlderVersions) {
  nb::SServiceTest t;
  t.flags = {{{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
  t.reserved = 77;
  t.checks = {1, 0, 1};
  t.rates = {5, 6, 7, 8};
  t.secondAnalysis = 0;
  t.checkD = 1;
  t.checkE = 1;
  t.number = 42;
  const std::string current = st::StepList({{kCodeServiceTest, nb::ServiceTest(5, t)}});
  CProgram p;
  ASSERT_TRUE(p.Load(current));
  EXPECT_TRUE(p.Save() == current);
  EXPECT_EQ((std::array<uint16_t, 3>{2, 1, 3}), p.At(0).selections);
  EXPECT_EQ(42, p.At(0).number);
  EXPECT_EQ(77, p.At(0).reserved);

  // Version 4: the second analysis reads as 1; version 3: the d flags are
  // not stored, and group 3 with none of a-c set still gives selection 3.
  CProgram v4;
  ASSERT_TRUE(v4.Load(st::StepList({{kCodeServiceTest, nb::ServiceTest(4, t)}})));
  EXPECT_EQ(1, v4.At(0).secondAnalysis);
  CProgram v3;
  ASSERT_TRUE(v3.Load(st::StepList({{kCodeServiceTest, nb::ServiceTest(3, t)}})));
  EXPECT_EQ(3, v3.At(0).selections[2]);
  EXPECT_EQ(0, v3.At(0).flags[2][3]);
  CProgram v1;
  ASSERT_TRUE(v1.Load(st::StepList({{kCodeServiceTest, nb::ServiceTest(1, t)}})));
  EXPECT_EQ(0, v1.At(0).checkD);
  EXPECT_EQ(8, v1.At(0).rates[3].GetValue());
}

TEST(NexilServiceTest, SelectionsAndCopies) {
  CServiceTest a(nullptr);
  a.Select(0, 2);
  EXPECT_EQ((std::array<uint16_t, 4>{0, 0, 1, 0}), a.flags[0]);
  a.Select(1, 9);  // no such button: the first
  EXPECT_EQ(0, a.selections[1]);
  a.Select(7, 1);  // no such group: nothing
  CServiceTest b(nullptr);
  EXPECT_TRUE(a.CopyParametersTo(b, true));
  EXPECT_EQ(2, b.selections[0]);
  EXPECT_EQ(a.flags, b.flags);
}

// Offered only in service mode, and then only after a new experiment.
TEST(NexilServiceTest, OfferedOnlyInServiceMode) {
  CProgram p;
  p.list.Reset();
  p.list.InsertAt(std::shared_ptr<CChemLibTaskBase>(p.protos->FindByTypeCode(kCodeNewExperiment)->CreateNew(nullptr)), 0);
  CServiceTest t(nullptr);
  for (int i = 0; i <= p.list.GetCount(); ++i) EXPECT_FALSE(t.IsValidAtPosition(p.list, i)) << i;
  {
    zadtest::CServiceModeShell service;
    EXPECT_TRUE(t.IsValidAtPosition(p.list, 1));
    EXPECT_FALSE(t.IsValidAtPosition(p.list, 0));
  }
  EXPECT_FALSE(t.IsValidAtPosition(p.list, 1));
}

}  // namespace
