#include "particle/TestListChoices.h"

#include <algorithm>

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_TEST_N = 15258,  // every second id: 15258 test 1 ... 15272 test 8
  IDS_FIRST_TEST = 15274,
  IDS_LAST_TEST = 15276,
  IDS_COMBINED_TESTS = 15278,
};

}  // namespace

CStr TestSelectorText(uint16_t selector) {
  if (selector < 8) return CStr(static_cast<unsigned>(IDS_TEST_N + 2 * selector));
  switch (selector) {
    case kFirstTestSelector: return CStr(static_cast<unsigned>(IDS_FIRST_TEST));
    case kLastTestSelector: return CStr(static_cast<unsigned>(IDS_LAST_TEST));
    case kCombinedTestsSelector: return CStr(static_cast<unsigned>(IDS_COMBINED_TESTS));
    default: return CStr();
  }
}

std::vector<STestChoice> TestChoices(const CTestDataList* list, bool offerCombination) {
  std::vector<STestChoice> out;
  if (list) {
    for (unsigned i = 0; i < list->GetCount() && i < 8; ++i) {
      if (list->GetTest(i)) out.push_back({static_cast<uint16_t>(i), TestSelectorText(static_cast<uint16_t>(i))});
    }
  }
  out.push_back({kFirstTestSelector, TestSelectorText(kFirstTestSelector)});
  out.push_back({kLastTestSelector, TestSelectorText(kLastTestSelector)});
  if (offerCombination) out.push_back({kCombinedTestsSelector, TestSelectorText(kCombinedTestsSelector)});
  return out;
}

uint16_t ShownTestSelector(const CTestDataList* list, uint16_t selector) {
  if (selector >= 8) return selector;
  if (!list || selector >= list->CountPresent()) return kLastTestSelector;
  return selector;
}

uint16_t TestSelectorOfText(const CTestDataList* list, const CStr& text, uint16_t current) {
  const unsigned n = list ? std::min(list->GetCount(), 8u) : 0u;
  for (unsigned i = 0; i < n; ++i) {
    if (TestSelectorText(static_cast<uint16_t>(i)) == text) return static_cast<uint16_t>(i);
  }
  for (uint16_t s : {kFirstTestSelector, kLastTestSelector, kCombinedTestsSelector}) {
    if (TestSelectorText(s) == text) return s;
  }
  return current;
}

}  // namespace NPartlib
