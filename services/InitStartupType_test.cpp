#include "services/InitStartupType.h"

#include <gtest/gtest.h>

namespace {
class Unit : public CInstrumentSystemBase {
 public:
  std::vector<std::string>* log;
  explicit Unit(std::vector<std::string>* l) : log(l) {}
  void InsertMenu(int n, int pos, int base) override { log->push_back("insert " + std::to_string(n) + " at " + std::to_string(pos)); }
  void RemoveMenu(int pos) override { log->push_back("remove at " + std::to_string(pos)); }
  CStr GetName() const override { return u"Unit A"; }
  void WriteLog(int kind, std::time_t, const CStr& text, int flag) override { log->push_back("log " + text.ToUtf8()); }
};
}  // namespace

TEST(InitStartupTypeTest, EmptyRegistryAllowsTheCloseAndStopsNothing) {
  EXPECT_EQ(QueryCloseStartupUnits(0), 1);
  StopStartupUnits();
  EXPECT_EQ(GetInitStartupType(0).GetUnit(6), nullptr);
  EXPECT_EQ(GetInitStartupType(0).GetUnit(0), nullptr);
  EXPECT_EQ(GetInitStartupType(0).GetUnitKey(3), CStr(u"Unit 3"));
  EXPECT_EQ(GetInitStartupType(1).GetSectionName(), CStr(u"Ostrellixs"));
  // Without a slot count no unit is ever stored.
  std::vector<std::string> log;
  GetInitStartupType(0).AddUnit(0, std::make_shared<Unit>(&log), 5000);
  EXPECT_EQ(GetInitStartupType(0).GetUnit(0), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST(InitStartupTypeTest, RegisteredUnitPlacesItsMenuAndLogsTheClose) {
  std::vector<std::string> log;
  CInitStartupAnalyzer kind;
  kind.SetSlotCount(2);
  auto u = std::make_shared<Unit>(&log);
  kind.AddUnit(1, u, 5000);
  EXPECT_EQ(kind.GetUnit(1), u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "insert 2 at 1");
  kind.StopAll();
  EXPECT_EQ(kind.GetUnit(1), nullptr);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "log Unit A: program closed.");
}
