#include "documents/SampleMassDataContext.h"

#include <gtest/gtest.h>

#include <typeindex>

TEST(SampleMassDataContext, RegistersThePromptsTheRecordLabelAndTheDifferenceRule) {
  InitSampleMassDataContext();
  InitSampleMassDataContext();  // a second call adds nothing
  const auto& members = NDataContext::GetMembers(typeid(CSampleMass));
  ASSERT_EQ(members.size(), 5u);
  EXPECT_EQ(NDataContext::GetRecordLabel(typeid(CSampleMass)), CStr(3440u));
  EXPECT_EQ(NDataContext::GetPrompt(NSampleMassContext::SampleMassKey()), CStr(3091u));
  EXPECT_EQ(NDataContext::GetPrompt(NSampleMassContext::DensityKey()), CStr(3097u));

  CSampleMass mass;
  mass.SetMassType(CSampleMass::kDirect);
  EXPECT_FALSE(NDataContext::IsRelevant(NSampleMassContext::TareMassKey(), &mass));
  EXPECT_TRUE(NDataContext::IsRelevant(NSampleMassContext::SampleMassKey(), &mass));
  mass.SetMassType(CSampleMass::kGrossMinusTare);
  EXPECT_TRUE(NDataContext::IsRelevant(NSampleMassContext::GrossMassKey(), &mass));
}
