#include "documents/SampleNaming.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/testing/SampleTestSupport.h"

using samptest::Bytes;

namespace {

std::unique_ptr<NewSampleIDControl> Control(const char16_t* pattern, uint32_t n) {
  auto c = std::make_unique<NewSampleIDControl>();
  c->SetSequencePattern(pattern);
  c->SetSequence(n);
  return c;
}

size_t MessagesQueued() { return LogStartupQueue().size(); }

TEST(SampleNaming, SequenceExpansion) {
  struct {
    const char16_t* pattern;
    uint32_t n;
    const char16_t* expected;
  } cases[] = {
      {u"~~~-~~~", 0, u"000-000"},     {u"~~~-~~~", 42, u"000-042"},   {u"~~~-~~~", 999999, u"999-999"},
      {u"AB-~~~~", 42, u"AB-0042"},    {u"~~", 123, u"23"},            {u"RUN", 5, u"RUN"},
      {u"", 7, u""},                   {u"~~~~~~~~~~~~", 4294967295u, u"004294967295"},
      {u"A~B~C~", 123, u"A1B2C3"},
  };
  for (auto c : cases) EXPECT_EQ(Control(c.pattern, c.n)->ExpandSequence(), CStr(c.expected)) << CStr(c.pattern);
}

TEST(SampleNaming, FileNameTemplates) {
  auto c = Control(u"~~~-~~~", 42);
  EXPECT_EQ(c->ExpandFileNameTemplate(), CStr(u"000-042"));
  EXPECT_EQ(c->ExpandFileNameTemplate(u"Run $ of $"), CStr(u"Run 000-042 of 000-042"));
  EXPECT_EQ(c->ExpandFileNameTemplate(u"Run"), CStr(u"Run 000-042"));
}

TEST(SampleNaming, AdvancingWrapsWithAMessageWhenTheDigitsRunOut) {
  ResetLogFrontEndForTests();
  struct {
    const char16_t* pattern;
    uint32_t from;
    uint32_t to;
    bool message;
  } cases[] = {
      {u"~~~-~~~", 41, 42, false},       {u"~~~-~~~", 999999, 0, true},     {u"NONE", 0, 0, true},
      {u"~~~~~~~~~~", 9999999999u % 4294967296u, 1410065408u, false},
      // Ten or more places hold every 32-bit number: no early wrap, no
      // division by an overflowed capacity.
      {u"~~~~~~~~~~", 4000000000u, 4000000001u, false},  {u"~~~~~~~~~~", 4294967295u, 0, true},
      {u"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", 123, 124, false},
  };
  for (auto c : cases) {
    size_t before = MessagesQueued();
    auto ctl = Control(c.pattern, c.from);
    ctl->AdvanceSequence();
    EXPECT_EQ(ctl->GetSequence(), c.to) << CStr(c.pattern) << " from " << c.from;
    EXPECT_EQ(MessagesQueued() > before, c.message) << CStr(c.pattern);
  }
  ResetLogFrontEndForTests();
}

TEST(SampleNaming, TypedSequenceText) {
  EXPECT_EQ(NewSampleIDControl::ValidateSequenceText(u"AB-12"), NewSampleIDControl::kErrorSequenceDigits);
  EXPECT_EQ(NewSampleIDControl::ValidateSequenceText(u""), NewSampleIDControl::kErrorSequenceDigits);
  EXPECT_EQ(NewSampleIDControl::ValidateSequenceText(u"A1B2C3"), 0);
  struct {
    const char16_t* typed;
    const char16_t* pattern;
    uint32_t n;
  } cases[] = {{u"A1B2C3", u"A~B~C~", 123}, {u"AB-0042", u"AB-~~~~", 42}, {u"000-000", u"~~~-~~~", 0}};
  for (auto c : cases) {
    NewSampleIDControl ctl;
    ctl.SetSequenceFromText(c.typed);
    EXPECT_EQ(ctl.GetSequencePattern(), CStr(c.pattern));
    EXPECT_EQ(ctl.GetSequence(), c.n);
    EXPECT_EQ(ctl.ExpandSequence(), CStr(c.typed));
  }
  EXPECT_EQ(NewSampleIDControl::ValidateFileNameTemplate(u"Run"), NewSampleIDControl::kErrorTemplateDollar);
  EXPECT_EQ(NewSampleIDControl::ValidateFileNameTemplate(u"Run $"), 0);
}

TEST(SampleNaming, FirstReservationOfAPathWins) {
  NewSampleIDControl c;
  c.ReserveName(CFileSpec(u"Z:\\m\\a.mth"), 10);
  EXPECT_EQ(c.GetSequence(), 10u);
  c.ReserveName(CFileSpec(u"Z:\\m\\b.mth"), 20);
  EXPECT_EQ(c.GetSequence(), 20u);
  c.ReserveName(CFileSpec(u"Z:\\m\\a.mth"), 30);
  EXPECT_EQ(c.GetSequence(), 10u);
  EXPECT_TRUE(c.HasReservation(CFileSpec(u"Z:\\m\\b.mth")));
  NewSampleIDControl d;
  d.CopySettings(c);  // settings, not the table
  EXPECT_EQ(d.GetSequence(), 10u);
  EXPECT_FALSE(d.HasReservation(CFileSpec(u"Z:\\m\\a.mth")));
}

TEST(SampleNaming, StoredVersions) {
  struct Case {
    uint8_t v;
    std::string body;
  };
  std::vector<Case> cases;
  cases.push_back({1, Bytes().U32(42).Ansi(u"~~-~~", 9).Ansi(u"", 51).Ansi(u"", 41).Ansi(u"", 41).str()});
  cases.push_back({2, Bytes().U32(42).Str(u"~~-~~").Strs(3, u"gone").str()});
  cases.push_back({3, Bytes().U32(42).Str(u"~~-~~").str()});
  cases.push_back({4, Bytes().U32(42).Str(u"~~-~~").Str(u"S $").U16(1).U16(1).Str(u"Z:\\new\\").str()});
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    NewSampleIDControl ctl;
    auto s = samptest::Stream(std::string(1, static_cast<char>(c.v)) + c.body);
    ASSERT_TRUE(ctl.Load(s));
    EXPECT_EQ(ctl.GetSequence(), 42u);
    EXPECT_EQ(ctl.GetSequencePattern(), CStr(u"~~-~~"));
    EXPECT_EQ(ctl.GetFileNameTemplate(), CStr(c.v >= 4 ? u"S $" : u"$"));
    EXPECT_EQ(ctl.HasOwnDirectory(), c.v >= 4);
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(ctl.Save(os));
    EXPECT_EQ(os.str()[0], 4);
    if (c.v == 4) {
      EXPECT_EQ(os.str().substr(1), c.body);
    }
  }
}

}  // namespace
