#include "reports/crosssample/Notebook.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"

TEST(NotebookRecord, ThreeBytesVersionOneThenTheReportListId) {
  CNotebookRecord r;
  r.reportListId = 1011;
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), std::string("\x01\xf3\x03", 3));

  struct Case {
    std::string bytes;
    bool ok;
    uint16_t id;
  };
  const Case cases[] = {
      {std::string("\x01\x7f\x00", 3), true, 127},
      {std::string("\x00\x7f\x00", 3), false, 0},  // version 0 refused
      {std::string("\x02\x7f\x00", 3), false, 0},  // a later version refused
      {std::string("\x01\x7f", 2), false, 0},      // cut short
  };
  for (const Case& c : cases) {
    CNotebookRecord back;
    back.reportListId = 999;
    std::istringstream is(c.bytes);
    EXPECT_EQ(back.Load(is), c.ok);
    EXPECT_EQ(back.reportListId, c.id);
  }
}

TEST(NotebookKinds, RegistrationOrderDetectionAndTheInvalidPrototype) {
  ResetLogFrontEndForTests();
  CNotebookKinds& kinds = CNotebookKinds::Get();
  kinds.ResetForTests();
  const CFileSpec proto = NotebookPrototypeFile(CFileSpec(u"/docs/"), CStr(u"zadoravo"));
  EXPECT_EQ(proto.GetFileName(), CStr(u"zadoravo.NBK"));
  EXPECT_TRUE(kinds.Register({1010, 520, CStr(u"Heats")}, true, proto));
  EXPECT_TRUE(kinds.Register({1011, 521, CStr(u"Heats VT")}, true, proto));
  EXPECT_FALSE(kinds.Register({5, 5, CStr(u"Broken")}, false, proto));
  EXPECT_TRUE(kinds.Register({127, 344, CStr(u"IAST")}, true, proto));
  ASSERT_EQ(LogStartupQueue().size(), 1u);  // message 1560 with the file name
  EXPECT_NE(LogStartupQueue()[0].text.Std().find(u"zadoravo.NBK"), std::u16string::npos);

  const auto choices = kinds.Choices();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1].reportListId, 1011);
  EXPECT_EQ(choices[2].name, CStr(u"IAST"));
  EXPECT_EQ(kinds.Detect({252, 521}), 1011);
  EXPECT_EQ(kinds.Detect({252, 520, 344}), 127);
  EXPECT_EQ(kinds.Detect({252}), 0);
  EXPECT_EQ(kinds.Find(5), nullptr);
  kinds.ResetForTests();
  ResetLogFrontEndForTests();
}
