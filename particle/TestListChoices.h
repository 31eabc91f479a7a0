// The choices of a box that selects one test of a test list: each present
// test by its position, the first and the last test (selectors 8 and 9) and,
// where the caller allows it, the combination of the tests (10). The items
// are matched back to a selector by their texts, as the box shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Str.h"
#include "particle/TestData.h"

namespace NPartlib {

enum : uint16_t { kFirstTestSelector = 8, kLastTestSelector = 9, kCombinedTestsSelector = 10 };

struct STestChoice {
  uint16_t selector;
  CStr text;
};

// The item text of a selector: "Test n" for 0 to 7, then first, last and
// combined.
CStr TestSelectorText(uint16_t selector);

// The items in the order the box lists them.
std::vector<STestChoice> TestChoices(const CTestDataList* list, bool offerCombination);

// The selector the box shows for a stored one: a test position the present
// tests do not reach (or any test position without a list) becomes the last
// test.
uint16_t ShownTestSelector(const CTestDataList* list, uint16_t selector);

// The selector of an item text: test 1 to n (n = the list's entries, present
// or not), then 8, 9 and 10; the first equal text wins. Unchanged when no
// text matches.
uint16_t TestSelectorOfText(const CTestDataList* list, const CStr& text, uint16_t current);

}  // namespace NPartlib
