#include "porosimetry/JaxtilReportParams.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/StreamUtil.h"
#include "documents/SubsetTypeIds.h"
#include "documents/testing/SampleTestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

// The nested pieces of a stored body, each in its own record form.
std::string Text(const char16_t* s) {
  std::ostringstream os;
  SStreamRef ref(&os);
  CStr text(s);
  ::Serialize(ref, text);
  return os.str();
}
std::string Narrow(const char* s, int n) {
  std::string b(s);
  b.resize(static_cast<size_t>(n), '\0');
  return b;
}
std::string Overlays(const char16_t* first) {
  OverlayList list;
  list.Reset();
  if (first) list.SetFile(0, CStr(first));
  std::ostringstream os;
  list.Save(os);
  return os.str();
}
std::string Files(size_t rows, const char16_t* first) {
  CJaxtilFileTable t(rows);
  t.Reset();
  if (first && rows > 0) t.GetRow(0).File = CFileSpec(CStr(first));
  std::ostringstream os;
  t.Save(os);
  return os.str();
}
void U16(std::string& b, uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void F64(std::string& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }

// A stored body of version v: keep on, smooth off, correct on, source 1,
// legacy kind 1 with its ranges, an overlay, a reference file.
std::string Stored(uint8_t v) {
  std::string b(1, static_cast<char>(v));
  if (v <= 7) b += v >= 3 ? Text(u"old title") : Narrow("old title", 51);
  U16(b, 1);
  U16(b, 0);
  if (v >= 4) {
    U16(b, 1);
    U16(b, 1);
    if (v == 4 || v == 5) {
      F64(b, -2.7e-7);
      F64(b, 2.8e-13);
    }
  }
  if (v < 7) {
    U16(b, 1);
    F64(b, 2.5);
    F64(b, 30000);
    F64(b, 60);
    F64(b, 900000);
  }
  if (v >= 5) b += Overlays(u"C:\\DATA\\OVER1.SMP");
  else b += Files(8, u"C:\\DATA\\OVER1.SMP");
  if (v <= 1) return b;
  b += Files(2, nullptr);
  b += Files(1, u"C:\\DATA\\REF.SMP");
  if (v < 7) {
    F64(b, 15);
    F64(b, 4e6);
  }
  if (v <= 7) {
    U16(b, 3);
    U16(b, 4);
    b += v >= 3 ? Text(u"trailer") : Narrow("trailer", 41);
    F64(b, 1);
    F64(b, 2);
  }
  return b;
}

}  // namespace

TEST(JaxtilReportParams, StoredVersionsZeroToEight) {
  // The first sets were stored with version byte 0, which other records
  // refuse.
  for (uint8_t v = 0; v <= 8; ++v) {
    CJaxtilReportParams p;
    std::istringstream in(Stored(v));
    if (!p.Load(in)) {
      ADD_FAILURE() << "version " << int(v) << " not read";
      continue;
    }
    EXPECT_TRUE(p.KeepNonMonotonicVolumes) << int(v);
    EXPECT_FALSE(p.SmoothDistributions) << int(v);
    EXPECT_EQ(p.CorrectCompressibility, v >= 4) << int(v);
    EXPECT_EQ(p.CompressibilitySource, v >= 4 ? 1 : 0) << int(v);
    EXPECT_EQ(p.OverlayFiles.GetFile(0), CStr(u"C:\\DATA\\OVER1.SMP")) << int(v);
    EXPECT_EQ(p.HasLegacyRanges, v < 7) << int(v);
    if (v < 7) {
      EXPECT_EQ(p.LegacyRangeKind, 1);
      EXPECT_EQ(p.LegacyPressureHigh.GetValue(), 30000);
      EXPECT_EQ(p.LegacyPoreLow.GetValue(), 60);
    }
    if (v >= 2) {
      EXPECT_EQ(p.ReferenceFiles.GetRow(0).File.GetFullPath(), CStr(u"C:\\DATA\\REF.SMP")) << int(v);
      if (v < 7) {
        EXPECT_EQ(p.LegacyParticleHigh, 4e6) << int(v);
      }
    }
  }
}

TEST(JaxtilReportParams, VersionSixRereadEqualAndVersionEightWrittenAsRead) {
  CJaxtilReportParams six;
  std::istringstream in(Stored(6));
  ASSERT_TRUE(six.Load(in));
  std::ostringstream first;
  ASSERT_TRUE(six.Save(first));
  CJaxtilReportParams again;
  std::istringstream back(first.str());
  ASSERT_TRUE(again.Load(back));
  EXPECT_FALSE(again.HasLegacyRanges) << "the old ranges are not written again";
  std::ostringstream second;
  ASSERT_TRUE(again.Save(second));
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(first.str(), Stored(8));
  // A new set: 0, 1, 0, source 0, no overlays, two and one empty rows.
  CJaxtilReportParams fresh;
  std::ostringstream os;
  ASSERT_TRUE(fresh.Save(os));
  std::string want(1, '\x08');
  U16(want, 0);
  U16(want, 1);
  U16(want, 0);
  U16(want, 0);
  want += Overlays(nullptr) + Files(2, nullptr) + Files(1, nullptr);
  EXPECT_EQ(os.str(), want);
  // A body cut short is refused.
  const std::string eight = Stored(8);
  CJaxtilReportParams cut;
  std::istringstream shortIn(eight.substr(0, eight.size() - 4));
  EXPECT_FALSE(cut.Load(shortIn));
}

// The overlay chooser lists the porosimetry samples of the statuses the main
// window gives that type, not those of another family's type.
TEST(JaxtilReportParamsOverlays, TheChooserTakesTheMainWindowsFlagsForPorosimetrySamples) {
  auto shell = std::make_shared<samptest::CTestShell>();
  InstallDocumentShell(shell);
  struct SCase {
    std::map<uint16_t, uint16_t> perType;
    uint16_t combined;
    int32_t expected;
  };
  const SCase cases[] = {
      {{}, 0, 54},                                      // no main window
      {{{SUBSET_HGPORO_SAMPLE, 6}}, 7, 6},              // the porosimetry type's own
      {{{626, 2}, {SUBSET_HGPORO_SAMPLE, 0x26}}, 0xFF, 0x26},
      {{{626, 2}}, 0xFF, 54},                           // only another type named
  };
  for (const SCase& c : cases) {
    shell->fileTypeFlagsOf = c.perType;
    shell->fileTypeFlags = c.combined;
    CJaxtilReportParams params;
    params.Reset();
    EXPECT_EQ(4, params.OverlayFiles.GetChooserMode());
    // The list itself always adds flag 8.
    EXPECT_EQ(c.expected | 8, params.OverlayFiles.GetChooserFlags()) << c.combined;
  }
  InstallDocumentShell(nullptr);
}

// The options table names the chosen source of the compressibility
// coefficients by the dialog's own words for each of its three choices.
TEST(JaxtilReportParams, TheOptionsTableNamesEachCompressibilitySource) {
  for (uint16_t source = 0; source < 3; ++source) {
    SCOPED_TRACE(source);
    CJaxtilReportParams p;
    p.CorrectCompressibility = true;
    p.CompressibilitySource = source;
    auto model = std::make_shared<CReportModel>(CStr(u"Options"));
    std::shared_ptr<CReportPageData> page = model->AddPage(CStr(u"Options"));
    ASSERT_NE(nullptr, p.AddOptionsTable(page.get(), nullptr));
    const std::string text = CStr(BuildReportModelText(*model)).ToUtf8();
    const char* expected[] = {"From the intrusion data", "From the material properties", "From the material file"};
    EXPECT_NE(text.find(expected[source]), std::string::npos) << text;
    EXPECT_EQ(text.find("Reports"), std::string::npos) << text;
  }
}
