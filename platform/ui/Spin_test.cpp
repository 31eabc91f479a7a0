// The up-down control reads its buddy's typed number with the user's digit
// grouping before it steps: a thousands separator of the locale is no reason
// to step from an older position.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Spin.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

}  // namespace

TEST(SpinTest, ABuddysGroupedNumberIsReadInTheUsersLocale) {
  UiHarness ui;
  Dialog dlg(Id("IDD_LISTS_TABS"));
  ASSERT_TRUE(dlg.Create());
  Edit edit;
  Spin spin;
  ASSERT_TRUE(edit.Create(dlg, 901, Rect{10, 10, 110, 30}, 0));
  ASSERT_TRUE(spin.Create(dlg, Rect{110, 10, 130, 30}, 902, 0));
  spin.SetBuddy(&edit);
  spin.SetRange(0, 30000);
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const struct {
    const char* locale;
    const char16_t* typed;
    int read;
  } kCases[] = {{"de_DE.UTF-8", u"1.234", 1234}, {"en_US.UTF-8", u"12,345", 12345}, {"C", u"2345", 2345},
                // No grouping in "C": the text is no number and the position stays.
                {"C", u"1,234", 5}, {"de_DE.UTF-8", u"1,5", 5},
                // A grouping character only where it groups threes of digits.
                {"de_DE.UTF-8", u"1.5", 5}, {"de_DE.UTF-8", u"0.350", 5}, {"en_US.UTF-8", u"12,5", 5},
                {"de_DE.UTF-8", u"1.000", 1000}, {"de_DE.UTF-8", u"12.345", 12345}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.locale);
    if (!std::setlocale(LC_ALL, k.locale)) {
      std::setlocale(LC_ALL, saved.c_str());
      GTEST_SKIP() << k.locale << " is not installed";
    }
    spin.SetPos(5);
    edit.SetWindowText(k.typed);
    EXPECT_EQ(spin.GetPos(), k.read);
    edit.SetWindowText(k.typed);
    spin.StepUp();
    EXPECT_EQ(spin.GetPos(), k.read + 1);
    const std::string stepped = std::to_string(k.read + 1);
    EXPECT_EQ(edit.GetWindowText(), std::u16string(stepped.begin(), stepped.end()));
  }
  std::setlocale(LC_ALL, saved.c_str());
}
