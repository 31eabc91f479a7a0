#include "reports/framework/MemberOptionsTable.h"

#include <gtest/gtest.h>

#include "documents/SampleMassDataContext.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {
std::vector<CStr> Labels(CReportTableData* t) {
  std::vector<CStr> out;
  for (size_t i = 0; i < t->GetColumn(0)->GetData()->GetCount(); ++i) out.push_back(t->GetColumn(0)->GetCellText(i));
  return out;
}
}  // namespace

TEST(MemberOptionsTable, SampleMassRowsFollowRelevance) {
  InitSampleMassDataContext();
  InitSampleMassDataContext();  // once only
  ASSERT_EQ(5u, NDataContext::GetMembers(typeid(CSampleMass)).size());
  CReportPageData page(CStr(u"p"));
  CSampleMass direct(CSampleMass::kDirect, 0.25, 10, 2.5);
  CMemberOptionsTable a(page, nullptr, 3440, true);
  a.AddMemberRows(typeid(CSampleMass), &direct);
  EXPECT_EQ((std::vector<CStr>{CStr(3092u), CStr(3091u), CStr(3097u)}), Labels(a.GetItem()));
  EXPECT_EQ(CStr(3093u), a.GetItem()->GetColumn(1)->GetCellText(0));
  EXPECT_EQ(direct.GetSampleMass().FormatWithUnit(), a.GetItem()->GetColumn(1)->GetCellText(1));

  CSampleMass difference(CSampleMass::kGrossMinusTare, 0.25, 10, 2.5);
  CMemberOptionsTable b(page, a.GetItem(), 3440, true);
  b.AddHeadingRow(3440);
  b.AddMemberRows(typeid(CSampleMass), &difference);
  EXPECT_EQ((std::vector<CStr>{CStr(3440u), CStr(3092u), CStr(3091u), CStr(3096u), CStr(3095u), CStr(3097u)}),
            Labels(b.GetItem()));
  EXPECT_EQ(CStr(), b.GetItem()->GetColumn(1)->GetCellText(0));
  EXPECT_EQ(a.GetItem(), b.GetItem()->GetAnchor());
  EXPECT_FALSE(NDataContext::IsRelevant(NSampleMassContext::TareMassKey(), &direct));
  EXPECT_TRUE(NDataContext::IsRelevant(NSampleMassContext::GrossMassKey(), &difference));

  // A context whose report conditions refuse a member leaves it out.
  static int context = 0;
  NDataContext::AddReportCondition(NSampleMassContext::DensityKey(), [](const void* c) { return c != &context; });
  CMemberOptionsTable c(page, nullptr, 3440, true, &context);
  c.AddMemberRows(typeid(CSampleMass), &direct);
  EXPECT_EQ((std::vector<CStr>{CStr(3092u), CStr(3091u)}), Labels(c.GetItem()));
}
