#include "particle/TestListChoices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace NPartlib;

TEST(TestListChoices, PresentTestsThenFirstLastAndCombined) {
  CTestDataList list;
  for (unsigned i = 0; i < 6; ++i) list.SetTest(i, i == 0 || i == 5 ? std::make_shared<CBaseTestData>() : nullptr);
  const auto items = TestChoices(&list, false);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, CStr(u"Test 1"));
  EXPECT_EQ(items[1].text, CStr(u"Test 6"));
  EXPECT_EQ(items[1].selector, 5);
  EXPECT_EQ(items[2].selector, kFirstTestSelector);
  EXPECT_EQ(items[3].selector, kLastTestSelector);
  EXPECT_EQ(TestChoices(&list, true).back().selector, kCombinedTestsSelector);
  EXPECT_EQ(TestChoices(nullptr, false).size(), 2u);

  // A test position the present tests do not reach shows as the last test.
  struct SCase {
    const CTestDataList* list;
    uint16_t stored, shown;
  } cases[] = {{&list, 5, 9}, {&list, 1, 1}, {&list, 2, 9}, {&list, 8, 8}, {&list, 10, 10}, {nullptr, 0, 9}};
  for (const SCase& c : cases) EXPECT_EQ(ShownTestSelector(c.list, c.stored), c.shown) << c.stored;

  // Texts back to selectors: any entry of the list, present or not, then the rest.
  EXPECT_EQ(TestSelectorOfText(&list, CStr(u"Test 6"), 0), 5);
  EXPECT_EQ(TestSelectorOfText(&list, CStr(u"Test 3"), 0), 2);
  EXPECT_EQ(TestSelectorOfText(&list, CStr(u"Test 8"), 4), 4);  // beyond the entries
  EXPECT_EQ(TestSelectorOfText(&list, CStr(u"Last test"), 0), kLastTestSelector);
  EXPECT_EQ(TestSelectorOfText(nullptr, CStr(u"All tests combined"), 0), kCombinedTestsSelector);
}
