#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "chemi/static/ChemStatAnalysisTask.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/StatChemQuantities.h"
#include "chemi/static/TaskBase.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/testing/SampleTestSupport.h"
#include "models/GasCompressibilityTable.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using samptest::Bytes;

// The oldest gas form: a 41-byte name and a 4-byte mnemonic.
std::string Gas(const char* name, const char* mnemonic) {
  std::string n(name), m(mnemonic);
  n.resize(41, '\0');
  m.resize(4, '\0');
  return n + m;
}

// Common task body of the given version.
std::string Common(uint8_t v, double temperature, double rate, uint16_t id) {
  Bytes b;
  b.Blob(Gas("Argon", "Ar"));
  if (v <= 5) b.U16(0xBEEF);
  if (v == 1) b.I16(static_cast<int16_t>(temperature));
  else b.F64(temperature);
  b.F64(rate);
  if (v >= 7) b.U16(id);
  return b.str();
}

template <class T>
bool ReadRecord(T& t, const std::string& bytes) {
  std::istringstream is(bytes);
  return t.Load(is);
}

TEST(StatChemQuantities, DefaultsAndLimits) {
  DTaskTemperature t;
  EXPECT_DOUBLE_EQ(50, t.GetValue());
  EXPECT_DOUBLE_EQ(1100, t.SetLimited(1500));
  EXPECT_DOUBLE_EQ(-200, t.SetLimited(-250));
  UEvacuationTime e;
  EXPECT_EQ(60, e.GetValue());
  EXPECT_EQ(5, e.SetLimited(2));
  EXPECT_EQ(1440, e.SetLimited(2000));
  EXPECT_DOUBLE_EQ(0.05, DTargetPressure().GetValue());
  EXPECT_EQ(11, TargetPressureFmt().editSpec.width);
  EXPECT_EQ(6, TargetPressureFmt().displaySpec.decimals);
  EXPECT_EQ(6, DoseAmountFmt().displaySpec.width);
  EXPECT_DOUBLE_EQ(60, DTaskDuration().GetValue());
  EXPECT_DOUBLE_EQ(0.004, DLeakOutgasRate().GetValue());
  // Outgas rates span decades: scientific with one decimal, typed and shown.
  for (const SNumFormatSpec* spec : {&LeakOutgasRateFmt().editSpec, &LeakOutgasRateFmt().displaySpec}) {
    EXPECT_EQ(1, spec->notation);
    EXPECT_EQ(1, spec->decimals);
  }
  EXPECT_NE(DLeakOutgasRate(0.004).Format().ToUtf8().find("e-0"), std::string::npos)
      << DLeakOutgasRate(0.004).Format().ToUtf8();
}

TEST(StatChemQuantities, TaskNamesComeFromTheStringTable) {
  EXPECT_FALSE(CachedTaskName(IDS_EVAC_NAME).IsEmpty());
  EXPECT_TRUE(CachedTaskName(IDS_EVAC_NAME) == CStr(IDS_EVAC_NAME));
  EvacuationTask evac(nullptr);
  SoakTask soak(nullptr);
  EXPECT_TRUE(evac.GetShortName() == CStr(IDS_EVAC_SHORT));
  EXPECT_TRUE(soak.GetName() == CStr(IDS_SOAK_NAME));
  // The evacuation task brings its own gas; the others keep the common one.
  EXPECT_TRUE(evac.Gas().GetName() == CStr(IDS_EVAC_GAS_NAME));
  EXPECT_TRUE(soak.Gas().GetMnemonic() == CStr(IDS_TASK_GAS_MNEMONIC));
}

TEST(TaskList, IdRule) {
  struct Case {
    uint32_t next;
    uint16_t expectId;
    uint32_t expectNext;
  };
  for (const Case& c : {Case{20, 20, 21}, Case{65519, 65519, 65520}, Case{65520, 65520, 65521},
                        Case{65521, 65521, 65521}}) {
    CTaskList list(&TaskPrototypeList());
    list.SetNextId(c.next);
    ASSERT_TRUE(list.Add(std::make_unique<LeakTask>(nullptr)));
    EXPECT_EQ(c.expectId, list.GetAt(0)->GetId()) << c.next;
    EXPECT_EQ(c.expectNext, list.GetNextId()) << c.next;
  }
  CTaskList list(&TaskPrototypeList());
  list.SetNextId(65520);
  for (int i = 0; i < 3; ++i) list.Add(std::make_unique<SoakTask>(nullptr));
  EXPECT_EQ(65520, list.GetAt(0)->GetId());
  EXPECT_EQ(65521, list.GetAt(1)->GetId());
  EXPECT_EQ(65521, list.GetAt(2)->GetId());
  EXPECT_EQ(65521u, list.GetNextId());
  // Removing never lowers the counter.
  EXPECT_TRUE(list.RemoveAt(2));
  EXPECT_FALSE(list.RemoveAt(2));
  EXPECT_EQ(65521u, list.GetNextId());
}

TEST(TaskList, InsertPositionsAndCopy) {
  CTaskList list(&TaskPrototypeList());
  list.Add(std::make_unique<EvacuationTask>(nullptr));
  list.Add(std::make_unique<SoakTask>(nullptr));
  EXPECT_TRUE(list.InsertAt(std::make_unique<LeakTask>(nullptr), 1));
  EXPECT_TRUE(list.InsertAt(std::make_unique<FlowTask>(nullptr), 3));  // the count appends
  EXPECT_FALSE(list.InsertAt(std::make_unique<FlowTask>(nullptr), 9));
  ASSERT_EQ(4, list.GetCount());
  const uint16_t codes[] = {1, 2, 4, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(codes[i], list.GetAt(i)->GetTypeCode());
  EXPECT_EQ(nullptr, list.GetAt(4));
  // The refused insert still used a number.
  EXPECT_EQ(25u, list.GetNextId());

  CTaskList other(&TaskPrototypeList());
  other.Add(std::make_unique<SoakTask>(nullptr));
  other.SetNextId(900);
  list.CopyTo(other);
  ASSERT_EQ(4, other.GetCount());
  EXPECT_EQ(25u, other.GetNextId());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.GetAt(i)->GetId(), other.GetAt(i)->GetId());
    EXPECT_EQ(list.GetAt(i)->GetTypeCode(), other.GetAt(i)->GetTypeCode());
  }
  // Copies are deep: editing one list leaves the other.
  static_cast<SoakTask*>(other.GetAt(2))->duration = DTaskDuration(5);
  EXPECT_DOUBLE_EQ(60, static_cast<SoakTask*>(list.GetAt(2))->duration.GetValue());
}

TEST(TaskBodies, OlderVersions) {
  {  // Evacuation v3: inline form with set point and rate, flag off.
    EvacuationTask t(nullptr);
    Bytes b;
    b.U8(3).Blob(Common(3, 150, 5, 0)).F64(7.5).U16(45).F64(20).F64(12);
    ASSERT_TRUE(ReadRecord(t, b.str()));
    EXPECT_DOUBLE_EQ(150, t.Temperature().GetValue());
    EXPECT_EQ(0, t.evacuation.flag);
    EXPECT_EQ(CEvacuationOptions::kMinutes, t.evacuation.timeUnit);
    EXPECT_DOUBLE_EQ(12, t.evacuation.rate.GetValue());
    EXPECT_DOUBLE_EQ(7.5, t.evacuation.pressure.GetValue());
    EXPECT_DOUBLE_EQ(0.02, t.evacuation.vacuumLevel.GetValue());
    EXPECT_DOUBLE_EQ(20, t.evacuation.vacuumSetPoint.GetValue());
    EXPECT_DOUBLE_EQ(45, t.evacuation.time);
    EXPECT_EQ(0, t.GetId());
  }
  {  // Evacuation v1: flag, pressure, minutes; the set point keeps its default.
    EvacuationTask t(nullptr);
    Bytes b;
    b.U8(1).Blob(Common(1, -40, 2, 0)).U16(1).F64(3).U16(30);
    ASSERT_TRUE(ReadRecord(t, b.str()));
    EXPECT_DOUBLE_EQ(-40, t.Temperature().GetValue());
    EXPECT_EQ(1, t.evacuation.flag);
    EXPECT_DOUBLE_EQ(0.01, t.evacuation.vacuumLevel.GetValue());
    EXPECT_DOUBLE_EQ(30, t.evacuation.time);
  }
  {  // Evacuation v7 whose settings were kept in hours: read back in minutes.
    EvacuationTask t(nullptr);
    Bytes b;
    b.U8(7).Blob(Common(7, 200, 10, 31)).U8(4).F64(5).F64(5).F64(0.001).F64(1.5).I16(1).U16(0);
    ASSERT_TRUE(ReadRecord(t, b.str()));
    EXPECT_EQ(31, t.GetId());
    EXPECT_DOUBLE_EQ(90, t.evacuation.time);
    EXPECT_EQ(CEvacuationOptions::kMinutes, t.evacuation.timeUnit);
    EXPECT_DOUBLE_EQ(1, t.evacuation.vacuumSetPoint.GetValue());
  }
  {  // Leak test: both old forms hold the rate a thousand times larger.
    LeakTask v2(nullptr), v1(nullptr), v7(nullptr);
    Bytes b2, b1, b7;
    b2.U8(2).Blob(Common(2, 50, 10, 0)).F64(4.0);
    b1.U8(1).Blob(Common(1, 50, 10, 0)).I16(4);
    b7.U8(7).Blob(Common(7, 50, 10, 22)).F64(0.002);
    ASSERT_TRUE(ReadRecord(v2, b2.str()));
    ASSERT_TRUE(ReadRecord(v1, b1.str()));
    ASSERT_TRUE(ReadRecord(v7, b7.str()));
    EXPECT_DOUBLE_EQ(0.004, v2.outgasRate.GetValue());
    EXPECT_DOUBLE_EQ(0.004, v1.outgasRate.GetValue());
    EXPECT_DOUBLE_EQ(0.002, v7.outgasRate.GetValue());
  }
  {  // Flow v4: 16-bit minutes and a rate, no flag; v2 keeps the default rate.
    FlowTask v4(nullptr), v2(nullptr), v7(nullptr);
    Bytes b4, b2, b7;
    b4.U8(4).Blob(Common(4, 50, 10, 0)).U16(90).F64(25);
    b2.U8(2).Blob(Common(2, 50, 10, 0)).U16(15);
    b7.U8(7).Blob(Common(7, 50, 10, 40)).F64(12.5).F64(30).U16(1);
    ASSERT_TRUE(ReadRecord(v4, b4.str()));
    ASSERT_TRUE(ReadRecord(v2, b2.str()));
    ASSERT_TRUE(ReadRecord(v7, b7.str()));
    EXPECT_DOUBLE_EQ(90, v4.duration.GetValue());
    EXPECT_DOUBLE_EQ(25, v4.flowRate.GetValue());
    EXPECT_EQ(0, v4.flowOption);
    EXPECT_DOUBLE_EQ(15, v2.duration.GetValue());
    EXPECT_DOUBLE_EQ(50, v2.flowRate.GetValue());
    EXPECT_DOUBLE_EQ(12.5, v7.duration.GetValue());
    EXPECT_EQ(1, v7.flowOption);
    EXPECT_EQ(40, v7.GetId());
  }
  {  // Soak v1: i16 pressure only, the duration stays 60; v6 has no id.
    SoakTask v1(nullptr), v3(nullptr), v6(nullptr);
    Bytes b1, b3, b6;
    b1.U8(1).Blob(Common(1, 50, 10, 0)).I16(100);
    b3.U8(3).Blob(Common(3, 50, 10, 0)).U16(20).F64(300);
    b6.U8(6).Blob(Common(6, 50, 10, 0)).F64(45).F64(10);
    ASSERT_TRUE(ReadRecord(v1, b1.str()));
    ASSERT_TRUE(ReadRecord(v3, b3.str()));
    ASSERT_TRUE(ReadRecord(v6, b6.str()));
    EXPECT_DOUBLE_EQ(60, v1.duration.GetValue());
    EXPECT_DOUBLE_EQ(100, v1.minimumPressure.GetValue());
    EXPECT_DOUBLE_EQ(20, v3.duration.GetValue());
    EXPECT_DOUBLE_EQ(45, v6.duration.GetValue());
    EXPECT_EQ(0, v6.GetId());
    EXPECT_TRUE(v6.Gas().GetName() == CStr(u"Argon"));
  }
  {  // The narrow gas name of old tasks is Windows-1252 and ends at its field.
    SoakTask t(nullptr);
    Bytes b;
    b.U8(6).Blob(Gas("Gem\xE4\xDF", "\x80")).F64(50).F64(10).F64(45).F64(10);
    std::string bytes = b.str();
    bytes[41] = 'X';  // what follows the first zero of the field is not part of the name
    ASSERT_TRUE(ReadRecord(t, bytes));
    EXPECT_TRUE(t.Gas().GetName() == CStr(u"Gem\u00E4\u00DF")) << t.Gas().GetName().ToUtf8();
    EXPECT_TRUE(t.Gas().GetMnemonic() == CStr(u"\u20AC")) << t.Gas().GetMnemonic().ToUtf8();
  }
}

TEST(TaskBodies, TruncatedAndNewerRecordsFail) {
  Bytes full;
  full.U8(7).Blob(Common(7, 50, 10, 21)).F64(10).F64(20);
  for (size_t cut : {size_t{1}, size_t{30}, full.str().size() - 1}) {
    SoakTask t(nullptr);
    EXPECT_FALSE(ReadRecord(t, full.str().substr(0, cut))) << cut;
  }
  SoakTask t(nullptr);
  std::string newer = full.str();
  newer[0] = 8;
  EXPECT_FALSE(ReadRecord(t, newer));
}

// A list of the current form as the instrument software stores it.
Bytes CurrentList() {
  Bytes b;
  b.U8(2).U16(4);
  b.U16(1).U8(7).Blob(Common(7, 300, 10, 20)).U8(4).F64(5).F64(5).F64(0.01).F64(120).I16(0).U16(0);
  b.U16(2).U8(7).Blob(Common(7, 300, 10, 21)).F64(0.004);
  b.U16(3).U8(7).Blob(Common(7, 150, 5, 22)).F64(30).F64(50).U16(0);
  b.U16(4).U8(7).Blob(Common(7, 35, 5, 23)).F64(60).F64(100);
  b.U32(24);
  return b;
}

TEST(TaskList, StoredForms) {
  {  // Current form: read, then written back byte for byte.
    CTaskList list(&TaskPrototypeList());
    const Bytes b = CurrentList();
    ASSERT_TRUE(ReadRecord(list, b.str()));
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(24u, list.GetNextId());
    EXPECT_EQ(22, list.GetAt(2)->GetId());
    std::ostringstream os;
    ASSERT_TRUE(list.Save(os));
    // The gas goes out in its current form; compare everything after it.
    CTaskList again(&TaskPrototypeList());
    ASSERT_TRUE(ReadRecord(again, os.str()));
    std::ostringstream os2;
    again.Save(os2);
    EXPECT_EQ(os.str(), os2.str());
    EXPECT_DOUBLE_EQ(120, static_cast<EvacuationTask*>(again.GetAt(0))->evacuation.time);
  }
  {  // Version 1: no counter, numbering starts at 20 again.
    CTaskList list(&TaskPrototypeList());
    Bytes b;
    b.U8(1).U16(1).U16(2).U8(6).Blob(Common(6, 50, 10, 0)).F64(0.005);
    ASSERT_TRUE(ReadRecord(list, b.str()));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(20u, list.GetNextId());
    EXPECT_EQ(0, list.GetAt(0)->GetId());
  }
  {  // An empty list keeps its stored counter.
    CTaskList list(&TaskPrototypeList());
    Bytes b;
    b.U8(2).U16(0).U32(77);
    ASSERT_TRUE(ReadRecord(list, b.str()));
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(77u, list.GetNextId());
    std::ostringstream os;
    list.Save(os);
    EXPECT_EQ(b.str(), os.str());
  }
}

TEST(TaskList, RefusedEntriesStopTheRead) {
  {  // The second entry names a kind no prototype has: one task stays.
    CTaskList list(&TaskPrototypeList());
    Bytes b;
    b.U16(2).U16(2).U8(7).Blob(Common(7, 50, 10, 20)).F64(0.004).U16(9);
    list.SetStoredVersion(2);
    std::istringstream is(b.str());
    EXPECT_FALSE(list.Read(is));
    EXPECT_EQ(1, list.GetCount());
  }
  {  // An analysis task cannot be read with the preparation kinds.
    CTaskList list(&TaskPrototypeList());
    Bytes b;
    b.U8(2).U16(1).U16(5).U8(4);
    EXPECT_FALSE(ReadRecord(list, b.str()));
  }
  {  // No prototypes at all.
    CTaskList list(nullptr);
    Bytes b;
    b.U8(2).U16(0).U32(20);
    EXPECT_FALSE(ReadRecord(list, b.str()));
  }
  {  // A truncated task ends the read with one failure; a newer list is refused.
    Bytes b = CurrentList();
    CTaskList list(&TaskPrototypeList());
    EXPECT_FALSE(ReadRecord(list, b.str().substr(0, b.str().size() - 30)));
    std::string newer = b.str();
    newer[0] = 3;
    EXPECT_FALSE(ReadRecord(list, newer));
  }
}

TEST(TaskBodies, WholeMinutesAndDescriptions) {
  EvacuationTask t(nullptr);
  t.evacuation.time = 1.5;
  EXPECT_EQ(1u, t.WholeMinutes());
  const std::string evacRow = t.GetListRow().ToUtf8();
  EXPECT_EQ("     1", evacRow.substr(evacRow.rfind('\t') + 1)) << evacRow;
  EXPECT_DOUBLE_EQ(1.5, t.evacuation.time);
  t.evacuation.timeUnit = 7;  // damaged
  EXPECT_EQ(0u, t.evacuation.GetTimeMs());
  t.evacuation.timeUnit = 0;
  t.evacuation.time = 1e300;
  EXPECT_EQ(0u, t.evacuation.GetTimeMs());
  // Reset and construction give level 0.05 and set point 10.
  t.evacuation.Reset();
  EXPECT_DOUBLE_EQ(0.05, t.evacuation.vacuumLevel.GetValue());
  EXPECT_DOUBLE_EQ(10, t.evacuation.vacuumSetPoint.GetValue());

  SoakTask soak(nullptr);
  const std::string row = soak.GetListRow().ToUtf8();
  EXPECT_EQ(5, std::count(row.begin(), row.end(), '\t'));
  EXPECT_NE(std::string::npos, soak.Describe().ToUtf8().find(CStr(IDS_TASK_GAS_NAME).ToUtf8()));
  LeakTask leak(nullptr);
  const std::string leakRow = leak.GetListRow().ToUtf8();
  EXPECT_EQ(3, std::count(leakRow.begin(), leakRow.end(), '\t'));
  // The analysis task of older files names its gas and each of its
  // switches: a new one doses at low pressure, the other two are off.
  CChemStatAnalysisTask analysis(nullptr);
  const std::string said = analysis.Describe().ToUtf8();
  EXPECT_NE(std::string::npos, said.find(analysis.Gas().GetName().ToUtf8())) << said;
  EXPECT_EQ(2, [&] {
    int n = 0;
    for (size_t at = said.find(CStr(IDS_DESCR_ANALYSIS_OFF).ToUtf8()); at != std::string::npos;
         at = said.find(CStr(IDS_DESCR_ANALYSIS_OFF).ToUtf8(), at + 1))
      ++n;
    return n;
  }()) << said;
  analysis.flag = 1;
  EXPECT_NE(std::string::npos, analysis.Describe().ToUtf8().find(CStr(IDS_TASK_ON).ToUtf8()));
}

TEST(TaskBodies, ReservedGases) {
  SoakTask soak(nullptr);
  FlowTask flow(nullptr);
  const CStr reserved = CStr(IDS_TASK_RESERVED_GAS_1);
  EXPECT_TRUE(CheckReservedGasName(reserved, false));
  EXPECT_TRUE(CheckReservedGasName(CStr::FromUtf8(CStr(IDS_TASK_RESERVED_GAS_2).ToUtf8()), false));
  EXPECT_FALSE(CheckReservedGasName(CStr(u"Hydrogen"), false));
  EXPECT_TRUE(EvacuationTask(nullptr).AcceptGas(reserved));
  EXPECT_TRUE(soak.AcceptGas(CStr(u"Hydrogen")));
}

// A flow task's gas is looked up by its mnemonic among the adsorptive
// files: one whose compressibility factor is not positive is refused (with
// its message); a gas without a file, or with a usable factor, is taken
// unless its name is reserved.
TEST(TaskBodies, FlowGasNeedsAUsableCompressibility) {
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    plat::testing::TempDir dir;
    CFileSubsystem files(CStr(u"Zadoravo"));
    files.RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    plat::MakeDirs(dir.File("ads"));
    files.GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    auto write = [&](const char* file, const char16_t* name, const char16_t* mnemonic, double factor) {
      CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File(std::string("ads/") + file)), HRX_EDIT);
      f.SetName(CStr(name));
      f.SetMnemonic(CStr(mnemonic));
      f.GetCompressibilityTable().valueA_ = factor;
      ASSERT_TRUE(f.SaveAs(CFileSpec()));
    };
    write("Bad.ADP", u"Broken gas", u"Bg", 0.0);
    write("Ar.ADP", u"Argon", u"Ar", 1.0);
    struct {
      const char16_t* name;
      const char16_t* mnemonic;
      bool accepted;
    } cases[] = {{u"Broken gas", u"Bg", false}, {u"Argon", u"Ar", true}, {u"Xenon", u"Xe", true},
                 {u"Vacuum", u"", false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(CStr(c.name).ToUtf8());
      FlowTask flow(nullptr);
      flow.Gas().SetName(CStr(c.name));
      flow.Gas().SetMnemonic(CStr(c.mnemonic));
      EXPECT_EQ(flow.AcceptGas(CStr(c.name)), c.accepted);
    }
    g_pFileSubsystem = nullptr;
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

}  // namespace
