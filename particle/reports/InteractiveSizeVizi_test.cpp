#include "particle/reports/InteractiveSizeVizi.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Str.h"
#include "services/SettingsAccess.h"

namespace {

class CMemorySettings : public ISettingsAccess {
 public:
  int ReadSectionInt(int, const CStr&, int def) override { return def; }
  CStr ReadSectionString(int section, const CStr& key, int, const CStr& def) override {
    auto it = values.find({section, key.ToUtf8()});
    return it == values.end() ? def : it->second;
  }
  void WriteSectionString(int section, const CStr& key, const CStr& value) override {
    values[{section, key.ToUtf8()}] = value;
    ++writes;
  }
  std::map<std::pair<int, std::string>, CStr> values;
  int writes = 0;
};

TEST(InteractiveSizeVizi, DefaultSizeUntilSizedThenTheStoredOne) {
  CMemorySettings settings;
  {
    NPartlib::CInteractiveSizeVizi size(&settings);
    EXPECT_EQ(size.GetInitialSize().cx, 950);
    EXPECT_EQ(size.GetInitialSize().cy, 700);
    size.RecordSize(1200, 800);
  }
  EXPECT_EQ(settings.ReadSectionString(1, CStr(u"PartlibReportSize"), 64, CStr()), CStr(u"1200 800"));
  {
    NPartlib::CInteractiveSizeVizi size(&settings);
    EXPECT_EQ(size.GetInitialSize().cx, 1200);
    EXPECT_EQ(size.GetInitialSize().cy, 800);
  }
  // Unchanged: nothing written again. A stored size that does not read
  // gives the default.
  EXPECT_EQ(settings.writes, 1);
  settings.values[{1, "PartlibReportSize"}] = CStr(u"wide");
  NPartlib::CInteractiveSizeVizi garbled(&settings);
  EXPECT_EQ(garbled.GetInitialSize().cx, 950);
}

}  // namespace
