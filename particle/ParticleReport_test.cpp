#include "particle/ParticleReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/RecordBytes.h"

namespace {

using zadtest::CRecordBytes;

class CIdReport : public CParticleReport {
 public:
  explicit CIdReport(int id) : id_(id) {}
  int GetReportId() const override { return id_; }

 private:
  int id_;
};

CParticleReportList ThreeReports() {
  CParticleReportList list;
  for (int id : {3, 5, 6}) list.Add(std::make_shared<CIdReport>(id));
  return list;
}

bool ReadList(CParticleReportList& list, uint8_t version, const std::string& body) {
  std::istringstream is(CRecordBytes().U8(version).Raw(body).Get());
  return list.Load(is);
}

TEST(ParticleReportList, OldAndCurrentFormsAndDamagedRecords) {
  // The current form: each report's record in list order.
  {
    CParticleReportList list = ThreeReports();
    ASSERT_TRUE(ReadList(list, 2, CRecordBytes().U8(1).U16(0).U8(1).U16(1).U8(1).U16(0).Get()));
    EXPECT_EQ(list.Reports()[0]->GetEnabled(), 0);
    EXPECT_EQ(list.Reports()[1]->GetEnabled(), 1);
    std::ostringstream os;
    ASSERT_TRUE(list.Save(os));
    EXPECT_TRUE(os.str() == CRecordBytes().U8(2).U8(1).U16(0).U8(1).U16(1).U8(1).U16(0).Get());
    EXPECT_EQ(list.FindReport(5), list.Reports()[1]);
    EXPECT_EQ(list.FindReport(18), nullptr);
    list.SetAllDefaults();
    EXPECT_EQ(list.Reports()[0]->GetEnabled(), 1);
  }
  // The old form: a count (here one short of the list), then per position an
  // absent flag and, when present, the record.
  {
    CParticleReportList list = ThreeReports();
    ASSERT_TRUE(ReadList(list, 1, CRecordBytes().U16(2).U16(1).U16(0).U8(1).U16(0).Get()));
    ASSERT_EQ(list.Reports().size(), 2u);
    EXPECT_EQ(list.Reports()[0], nullptr);
    EXPECT_EQ(list.Reports()[1]->GetReportId(), 5);
    EXPECT_EQ(list.Reports()[1]->GetEnabled(), 0);
    EXPECT_EQ(list.FindReport(3), nullptr);
    // A longer old list gets plain reports in its new positions.
    CParticleReportList longer = ThreeReports();
    ASSERT_TRUE(ReadList(longer, 1, CRecordBytes().U16(4).U16(1).U16(1).U16(1).U16(0).U8(1).U16(0).Get()));
    ASSERT_EQ(longer.Reports().size(), 4u);
    ASSERT_NE(longer.Reports()[3], nullptr);
    EXPECT_EQ(longer.Reports()[3]->GetReportId(), 0);
  }
  // A damaged inner record, a cut record or a count the bytes cannot hold fails.
  const std::string damaged[] = {
      CRecordBytes().U8(2).U8(1).U16(0).U8(9).U16(1).U8(1).U16(0).Get(),
      CRecordBytes().U8(2).U8(1).U16(0).U8(1).Get(),
      CRecordBytes().U8(1).U16(60000).U16(0).Get(),
  };
  for (const std::string& bytes : damaged) {
    CParticleReportList list = ThreeReports();
    std::istringstream is(bytes);
    EXPECT_FALSE(list.Load(is));
  }
}

}  // namespace
