#include "reports/framework/ReportOptionsBase.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/BaseReport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ByteFixture.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

using reporttest::CNumberReportType;
using reporttest::CTestOptions;
using reporttest::SBytes;

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

struct Lists {
  CReportListBase prototypes;
  Lists() { reporttest::FillPrototypes(prototypes, {100, 102, 103, 104}); }
};

}  // namespace

// ---- Report objects ----

TEST(Report, MessagesFollowTheEnabledFlag) {
  CNumberReportType r(nullptr, 103);
  EXPECT_TRUE(r.AreMessagesEnabled());
  EXPECT_TRUE(r.AddMessage(CStr(u"one")));
  EXPECT_EQ(CStr(u"one\n"), r.JoinMessages());
  r.ClearMessages();
  r.EnableMessages(false);
  EXPECT_FALSE(r.AddNoDataError());
  EXPECT_FALSE(r.AddOutOfMemoryError());
  EXPECT_FALSE(r.AddMessageId(1001));
  EXPECT_FALSE(r.HasMessages());
  r.EnableMessages(true);
  r.AddMessage(CStr());
  r.AddMessage(CStr(u"  \t"));
  EXPECT_FALSE(r.HasMessages());
  EXPECT_EQ(CStr(u"\n  \t\n"), r.JoinMessages());
}

TEST(Report, NoDataErrorNamesTheClass) {
  CBaseReport b;
  ASSERT_TRUE(b.AddNoDataError());
  EXPECT_EQ(CStr(u"1001-  INTERNAL ERROR: No sample data items passed to classCBaseReport").Std().size() + 1,
            b.GetMessages()[0].Std().size());
  EXPECT_EQ(CStr(u"1001-  INTERNAL ERROR: No sample data items passed to class CBaseReport"), b.GetMessages()[0]);
}

TEST(Report, MessagesTableHoldsOneRowPerMessage) {
  CNumberReportType r(nullptr, 103);
  r.AddMessage(CStr(u"first"));
  r.AddMessage(CStr(u"second"));
  CReportPageData page(CStr(u"p"));
  CReportTableData* anchor = page.AddTable();
  CReportTableData* t = r.AddMessagesTable(page, anchor);
  EXPECT_EQ(anchor, t->GetAnchor());
  EXPECT_FALSE(t->GetShowColumnTitles());
  EXPECT_EQ(r.GetDisplayName(), t->GetTitleText());
  ASSERT_EQ(1u, t->GetColumnCount());
  EXPECT_EQ(500, t->GetColumn(0)->width);
  EXPECT_EQ(0, t->GetColumn(0)->alignment);
  EXPECT_EQ(CStr(u"second"), t->GetColumn(0)->GetCellText(1));
  EXPECT_EQ(75, t->GetRect().left);
  EXPECT_EQ(775, t->GetRect().right);
}

TEST(Report, BaseReportStoresOnlyItsEnabledFlag) {
  CBaseReport b;
  EXPECT_EQ(CStr(u"ERROR"), b.GetName());
  EXPECT_EQ(std::string("\x01\x01\x00", 3), Saved(b));
  b.SetEnabled(0);
  std::string bytes = Saved(b);
  CBaseReport c;
  std::istringstream in(bytes);
  ASSERT_TRUE(c.Load(in));
  EXPECT_EQ(0, c.GetEnabled());
  // A short record resets the object.
  std::istringstream shortIn(std::string("\x01\x00", 2));
  EXPECT_FALSE(c.Load(shortIn));
  EXPECT_EQ(1, c.GetEnabled());
}

TEST(Report, InteractiveViewsMapOntoTheReportTypes) {
  CNumberReportType a(nullptr, 100, 0, 0), b(nullptr, 102, 0, 2), c(nullptr, 103, 0, 1);
  std::vector<CReport*> list{&a, &b, &c};
  uint16_t own = 9;
  EXPECT_EQ(1, FindInteractiveView(list, 0, own));
  EXPECT_EQ(0, own);
  EXPECT_EQ(1, FindInteractiveView(list, 1, own));
  EXPECT_EQ(1, own);
  EXPECT_EQ(2, FindInteractiveView(list, 2, own));
  EXPECT_EQ(0, own);
  EXPECT_EQ(-1, FindInteractiveView(list, 3, own));
  EXPECT_EQ(b.ListName(), b.GetInteractiveViewName(5));
}

TEST(Report, NotebookReportsAreAlwaysEnabled) {
  GetDocumentShell().ClearAppFlag(0);
  CNumberReportType gas(nullptr, 103, CReportTypeBase::kGasAdsFlag);
  CNumberReportType notebook(nullptr, 103, CReportTypeBase::kAlwaysEnabled);
  EXPECT_FALSE(gas.IsOutputEnabled());
  EXPECT_TRUE(notebook.IsOutputEnabled());
  GetDocumentShell().SetAppFlag(0);
  EXPECT_TRUE(gas.IsOutputEnabled());
}

TEST(Report, LabelsOfScalesAndReportIds) {
  EXPECT_EQ(CStr(10400u), ScaleEnumLabel(4));
  EXPECT_EQ(CStr(3574u), ScaleEnumLabel(0));
  EXPECT_EQ(CStr(3575u) + u" (2)", ScaleEnumLabel(3));
  EXPECT_EQ(FormatTextWith(CStr(3432u), 3), ReportIdLabel(2009));
  EXPECT_FALSE(ReportIdLabel(2009).IsEmpty());
  EXPECT_EQ(CStr(10400u), ReportIdLabel(1009));
  EXPECT_EQ(CStr(10400u), ReportIdLabel(3000));
  EXPECT_EQ(CStr(3405u), ReportIdLabel(105));
  EXPECT_EQ(CStr(3645u), ReportIdLabel(1011));
  EXPECT_EQ(CStr(3430u), ReportIdLabel(2005));
}

TEST(Report, LegacyTitleBlockInBothTextForms) {
  SBytes b;
  b.Str(CStr(u"Title")).Ansi("Second", 80).U32(1).U16(2).U16(3).U16(0xBEEF);
  auto in = b.In();
  ASSERT_TRUE(ReadLegacyReportTitles(in));
  uint16_t next = 0;
  zad::ReadLE(in, next);
  EXPECT_EQ(0xBEEF, next);
  SBytes cut;
  cut.Ansi("A", 80).Ansi("B", 40);
  auto in2 = cut.In();
  EXPECT_FALSE(ReadLegacyReportTitles(in2));
}

// ---- Report lists ----

TEST(ReportList, LookupsCloneAndView) {
  Lists l;
  EXPECT_EQ(nullptr, l.prototypes.FindById(999));
  EXPECT_EQ(-1, l.prototypes.IndexOfId(999));
  EXPECT_EQ(2, l.prototypes.IndexOfId(103));
  CReportListBase clones;
  clones.CloneFrom(l.prototypes, nullptr, {102});
  EXPECT_TRUE(clones.OwnsItems());
  ASSERT_EQ(3, clones.GetCount());
  EXPECT_EQ(100, clones.GetAt(0)->GetReportListId());
  EXPECT_EQ(103, clones.GetAt(1)->GetReportListId());
  EXPECT_EQ(104, clones.GetAt(2)->GetReportListId());
  EXPECT_NE(l.prototypes.GetAt(0), clones.GetAt(0));
  EXPECT_EQ(nullptr, clones.GetAt(3));
  CReportListBase empty, cloneOfEmpty;
  cloneOfEmpty.CloneFrom(empty, nullptr);
  EXPECT_EQ(0, cloneOfEmpty.GetCount());
  EXPECT_TRUE(cloneOfEmpty.OwnsItems());
  auto view = CReportListBase::MakeView(clones);
  EXPECT_FALSE(view->OwnsItems());
  EXPECT_EQ(clones.GetAt(2), view->GetAt(2));
  view.reset();  // a view deletes nothing
  EXPECT_EQ(104, clones.GetAt(2)->GetReportListId());
  static_cast<CNumberReportType*>(clones.GetAt(0))->value = 1;
  clones.ResetReportTypes();
  EXPECT_EQ(7, static_cast<CNumberReportType*>(clones.GetAt(0))->value);
  EXPECT_TRUE(clones.RemoveAt(0));
  EXPECT_FALSE(clones.RemoveAt(5));
  EXPECT_EQ(103, clones.GetAt(0)->GetReportListId());
}

namespace {

// A type whose resets add up and whose constructions are counted, so that a
// clone made late shows whether it was made, and reset as often, as the one
// made at once; every other id uses the report pressures.
class CCountedType : public CNumberReportType {
 public:
  CCountedType(CCoordSubset* owner, ReportID id) : CNumberReportType(owner, id) { ++made; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CCountedType(owner, GetReportListId()); }
  void Reset() override { ++resets; }
  bool UsesReportPressures() const override { return GetReportListId() % 2 == 0; }
  int resets = 0;
  static inline int made = 0;
};

int ResetsOf(CReportTypeBase* t) { return t ? static_cast<CCountedType*>(t)->resets : -1; }

}  // namespace

TEST(ReportList, TypesClonedOnDemandAreTheClonesMadeAtOnce) {
  CReportListBase prototypes;
  for (ReportID id : {100, 102, 103, 104}) prototypes.Add(new CCountedType(nullptr, id));
  prototypes.SetOwnsItems(1);
  CReportListBase atOnce, onDemand;
  atOnce.CloneFrom(prototypes, nullptr, {102});
  CCountedType::made = 0;
  int madeCalls = 0;
  onDemand.CloneOnDemandFrom(prototypes, nullptr, [&](CReportTypeBase& t) { ++madeCalls, t.SetValid(true); }, {102});
  EXPECT_TRUE(onDemand.OwnsItems());
  ASSERT_EQ(atOnce.GetCount(), onDemand.GetCount());
  for (ReportID id : {100, 102, 103, 104, 999}) EXPECT_EQ(atOnce.IndexOfId(id), onDemand.IndexOfId(id)) << id;
  EXPECT_FALSE(onDemand.IsMade(1));
  EXPECT_EQ(nullptr, onDemand.PeekAt(1));
  EXPECT_EQ(103, onDemand.KindAt(1)->GetReportListId());
  EXPECT_EQ(0, CCountedType::made);

  // Resets before a type is made are made up when it is made.
  atOnce.ResetReportTypes();
  onDemand.ResetReportTypes();
  atOnce.ResetReportTypes();
  onDemand.ResetReportTypes();
  CReportTypeBase* third = onDemand.GetAt(1);
  ASSERT_NE(nullptr, third);
  EXPECT_EQ(1, CCountedType::made);
  EXPECT_EQ(1, madeCalls);
  EXPECT_TRUE(third->IsValid());
  EXPECT_EQ(ResetsOf(atOnce.GetAt(1)), ResetsOf(third));
  EXPECT_NE(prototypes.GetAt(2), third);
  EXPECT_EQ(third, onDemand.FindById(103));
  onDemand.ResetReportTypes();
  EXPECT_EQ(3, ResetsOf(third));

  // Views (a copy of the list, the places of the types that use the report
  // pressures) make nothing until they hand a type out, then hand out the
  // list's own; a reset through a view reaches a type not made yet.
  auto copy = CReportListBase::MakeView(onDemand);
  CReportListBase pressures;
  for (uint16_t i = 0; i < onDemand.GetCount(); ++i)
    if (onDemand.KindAt(i)->UsesReportPressures()) pressures.AddFrom(onDemand, i);
  EXPECT_EQ(1, CCountedType::made);
  ASSERT_EQ(2, pressures.GetCount());
  EXPECT_EQ(2, copy->IndexOfId(104));
  EXPECT_EQ(1, pressures.IndexOfId(104));
  auto copyOfCopy = CReportListBase::MakeView(*copy);
  copyOfCopy->ResetReportTypes();
  EXPECT_EQ(1, CCountedType::made);
  CReportTypeBase* fourth = pressures.GetAt(1);
  EXPECT_EQ(2, CCountedType::made);
  EXPECT_EQ(fourth, onDemand.PeekAt(2));
  EXPECT_EQ(fourth, copy->GetAt(2));
  EXPECT_EQ(fourth, copyOfCopy->GetAt(2));
  EXPECT_EQ(ResetsOf(atOnce.GetAt(2)) + 2, ResetsOf(fourth));

  // A view's place makes the type without reading it; the list reads it
  // when it hands it out itself.
  int reads = 0;
  onDemand.DeferLoading([&](CReportTypeBase&) { ++reads; });
  CReportListBase first;
  first.AddFrom(onDemand, 0);
  EXPECT_NE(nullptr, first.GetAt(0));
  EXPECT_EQ(0, reads);
  EXPECT_EQ(first.GetAt(0), onDemand.GetAt(0));
  EXPECT_EQ(1, reads);
  EXPECT_EQ(3, CCountedType::made);

  // Places taken out and the list emptied: only what was made goes.
  CReportListBase few;
  few.CloneOnDemandFrom(prototypes, nullptr, nullptr);
  EXPECT_TRUE(few.RemoveAt(1));
  EXPECT_EQ(103, few.GetAt(1)->GetReportListId());
  EXPECT_EQ(2, few.IndexOfId(104));
  few.Reset();
  EXPECT_EQ(0, few.GetCount());
  EXPECT_EQ(4, CCountedType::made);
}

TEST(BaseReportList, NullMiddleSlotRoundTrip) {
  CBaseReportList list(3, true);
  list.SetAt(0, new CBaseReport());
  auto* third = new CBaseReport();
  third->SetEnabled(0);
  list.SetAt(2, third);
  std::string bytes = Saved(list);
  SBytes want;
  want.U8(1).U16(3).U16(0).U8(1).U16(1).U16(1).U16(0).U8(1).U16(0);
  EXPECT_EQ(want.s, bytes);

  // A slot marked present but empty in the reader gets a new object first.
  CBaseReportList back(1, true);
  std::istringstream in(bytes);
  ASSERT_TRUE(back.Load(in));
  ASSERT_EQ(3, back.GetCount());
  EXPECT_EQ(nullptr, back.GetAt(1));
  ASSERT_NE(nullptr, back.GetAt(0));
  EXPECT_EQ(CStr(u"ERROR"), back.GetAt(0)->GetName());
  EXPECT_EQ(0, back.GetAt(2)->GetEnabled());
}

TEST(BaseReportList, DamagedAndNonOwningReadsFail) {
  SBytes huge;
  huge.U8(1).U16(60000).U16(0).U8(1).U16(1);
  CBaseReportList list(0, true);
  auto in = huge.In();
  EXPECT_FALSE(list.Load(in));
  EXPECT_EQ(0, list.GetCount());
  SBytes ok;
  ok.U8(1).U16(1).U16(1);
  CBaseReportList refs(0, false);
  auto in2 = ok.In();
  EXPECT_FALSE(refs.Load(in2));
  CBaseReportList owning(0, true);
  auto in3 = ok.In();
  EXPECT_TRUE(owning.Load(in3));
  EXPECT_EQ(1, owning.GetCount());
}

TEST(BaseReportList, OptionsTableRows) {
  CBaseReportList list(2, true);
  list.SetAt(0, new CBaseReport());
  auto* off = new CBaseReport();
  off->SetEnabled(0);
  off->SetName(CStr(u"Off"));
  list.SetAt(1, off);
  CReportPageData page(CStr(u"p"));
  auto* table = static_cast<CReportTableData*>(list.AddOptionsTable(page, true, nullptr));
  ASSERT_EQ(2u, table->GetColumnCount());
  EXPECT_EQ(CStr(u"Off:"), table->GetColumn(0)->GetCellText(1));
  EXPECT_EQ(CStr(10349u), table->GetColumn(1)->GetCellText(1));
  EXPECT_EQ(CStr(10348u), table->GetColumn(1)->GetCellText(0));
}

// ---- Overlay list ----

TEST(OverlayList, EveryStoredVersion) {
  struct Case {
    uint8_t version;
    int entries;
    bool strRecords;
    bool labels;
  };
  for (Case c : {Case{1, 3, false, false}, Case{2, 8, false, false}, Case{3, 8, false, true}, Case{4, 8, true, true},
                 Case{5, 25, true, true}}) {
    SCOPED_TRACE(int(c.version));
    SBytes b;
    b.U8(c.version);
    for (int i = 0; i < c.entries; ++i) {
      std::string f = "C:\\S\\f" + std::to_string(i) + ".smp", l = "L" + std::to_string(i);
      if (c.strRecords) b.Str(CStr(f.c_str())).Str(CStr(l.c_str()));
      else {
        b.Ansi(f, 80);
        if (c.labels) b.Ansi(l, 80);
      }
    }
    OverlayList o;
    o.SetLabel(24, CStr(u"kept"));
    o.SetFile(24, CStr(u"kept.smp"));
    o.SetLabel(0, CStr(u"old"));
    auto in = b.In();
    ASSERT_TRUE(o.Load(in));
    EXPECT_EQ(CStr(u"C:\\S\\f0.smp"), o.GetFile(0));
    EXPECT_EQ(c.labels ? CStr(u"L0") : CStr(), o.GetLabel(0));
    const int last = c.entries - 1;
    EXPECT_EQ(CStr(("C:\\S\\f" + std::to_string(last) + ".smp").c_str()), o.GetFile(last));
    if (c.entries < 25) {
      EXPECT_EQ(CStr(u"kept"), o.GetLabel(24));
    }
    // Written back as version 5: 50 records, read again alike.
    std::string bytes = Saved(o);
    EXPECT_EQ(5, bytes[0]);
    OverlayList back;
    std::istringstream in2(bytes);
    ASSERT_TRUE(back.Load(in2));
    for (int i = 0; i < 25; ++i) {
      EXPECT_EQ(o.GetFile(i), back.GetFile(i));
      EXPECT_EQ(o.GetLabel(i), back.GetLabel(i));
    }
  }
}

TEST(OverlayList, CountsModeAndChooser) {
  OverlayList o;
  o.SetFile(0, CStr(u"a"));
  o.SetFile(2, CStr(u"c"));
  EXPECT_EQ(1, o.GetCount());
  EXPECT_FALSE(o.IsEmpty());
  o.SetChooserMode(2, 0);
  EXPECT_EQ(8, o.GetChooserFlags());
  o.AddPattern(CStr(u"*.SMP"));
  o.AddPattern(CStr(u"*.SMP"));
  EXPECT_EQ(1u, o.GetPatterns().size());

  OverlayList::SetChooser(nullptr);
  EXPECT_FALSE(o.ChooseFiles());
  OverlayList::SChooserRequest seen;
  OverlayList::SetChooser([&](const OverlayList::SChooserRequest& r, std::vector<CStr>& chosen) {
    seen = r;
    for (int i = 0; i < 30; ++i) chosen.push_back(CStr(("f" + std::to_string(i)).c_str()));
    return true;
  });
  o.SetLabel(0, CStr(u"label"));
  ASSERT_TRUE(o.ChooseFiles());
  EXPECT_EQ(2u, seen.initial.size());
  EXPECT_EQ(2, seen.mode);
  EXPECT_EQ(25, o.GetCount());
  EXPECT_EQ(CStr(u"f24"), o.GetFile(24));
  EXPECT_EQ(CStr(), o.GetLabel(0));
  OverlayList::SetChooser([](const OverlayList::SChooserRequest&, std::vector<CStr>&) { return false; });
  EXPECT_FALSE(o.ChooseFiles());
  EXPECT_EQ(25, o.GetCount());
  OverlayList::SetChooser(nullptr);
}

// ---- Report options ----

TEST(ReportOptions, Selection) {
  Lists l;
  CTestOptions o(nullptr, l.prototypes);
  EXPECT_TRUE(o.SelectReport(103));
  EXPECT_FALSE(o.SelectReport(103));
  EXPECT_FALSE(o.SelectReport(999));
  EXPECT_TRUE(o.SelectReport(100));
  EXPECT_EQ(2, o.GetSelectedCount());
  // List order, not selection order.
  EXPECT_EQ(100, o.GetSelectedReport(0)->GetReportListId());
  EXPECT_EQ(103, o.GetSelectedReport(1)->GetReportListId());
  EXPECT_EQ(nullptr, o.GetSelectedReport(2));
  EXPECT_TRUE(o.IsSelectedAt(2));
  EXPECT_FALSE(o.IsSelectedAt(1));
  EXPECT_FALSE(o.IsSelectedAt(40));
  o.DeselectReport(103);
  EXPECT_EQ(1, o.GetSelectedCount());
  EXPECT_EQ(100, o.GetSelectedIds()[0]);
  EXPECT_EQ(0, o.GetSelectedIds()[1]);
  o.DeselectReport(555);
  EXPECT_EQ(1, o.GetSelectedCount());
  GetDocumentShell().SetAppFlag(0);
  EXPECT_EQ(1, o.CountSelectedReports());
  GetDocumentShell().ClearAppFlag(0);
  EXPECT_EQ(0, o.CountSelectedReports());
  GetDocumentShell().SetAppFlag(0);
  o.AddToSelectedIds(3);
  EXPECT_EQ(103, o.GetSelectedIds()[0]);
  EXPECT_EQ(CStr(), o.GetOverlayFile(25));
  o.ClearSelection();
  EXPECT_EQ(0, o.GetSelectedCount());
}

TEST(ReportOptions, AThirtyFirstSelectionIsRefused) {
  CReportListBase many;
  many.SetOwnsItems(1);
  for (ReportID id = 1000; id < 1031; ++id) many.Add(new CNumberReportType(nullptr, id));
  CTestOptions o(nullptr, many);
  for (ReportID id = 1000; id < 1030; ++id) EXPECT_TRUE(o.SelectReport(id));
  EXPECT_FALSE(o.SelectReport(1030));
  EXPECT_EQ(30, o.GetSelectedCount());
  EXPECT_FALSE(o.IsReportSelected(1030));
}

TEST(ReportOptions, RepeatedIdsKeepTheirFirstPlaceAndTheFreedPlacesHoldZero) {
  Lists l;
  // A record whose selection names 103 and 100 twice: its bytes patched
  // after the count (u16) and before the title.
  CTestOptions source(nullptr, l.prototypes);
  for (ReportID id : {103, 100, 104}) ASSERT_TRUE(source.SelectReport(id));
  std::string bytes = Saved(source);
  const std::vector<ReportID> stored = {103, 100, 103, 104, 100, 102};
  const size_t countAt = 3;
  ASSERT_EQ(3, static_cast<uint8_t>(bytes[countAt]));
  bytes[countAt] = static_cast<char>(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    bytes[countAt + 2 + 2 * i] = static_cast<char>(stored[i] & 0xFF);
    bytes[countAt + 3 + 2 * i] = static_cast<char>(stored[i] >> 8);
  }
  CTestOptions o(nullptr, l.prototypes);
  std::istringstream in(bytes);
  ASSERT_TRUE(o.Load(in));
  ASSERT_EQ(6, o.GetSelectedCount());
  o.KeepFirstOfRepeatedIds();
  // As the ids selected one by one in their stored order.
  CTestOptions oneByOne(nullptr, l.prototypes);
  for (ReportID id : stored) oneByOne.SelectReport(id);
  ASSERT_EQ(4, o.GetSelectedCount());
  EXPECT_EQ(oneByOne.GetSelectedIds(), o.GetSelectedIds());
  EXPECT_EQ(103, o.GetSelectedIds()[0]);
  EXPECT_EQ(102, o.GetSelectedIds()[3]);
  for (size_t i = 4; i < o.GetSelectedIds().size(); ++i) EXPECT_EQ(0, o.GetSelectedIds()[i]) << i;
  EXPECT_EQ(Saved(oneByOne), Saved(o));
  // Nothing repeated: nothing changes.
  o.KeepFirstOfRepeatedIds();
  EXPECT_EQ(Saved(oneByOne), Saved(o));
}

TEST(ReportOptions, CurrentRecordRoundTrip) {
  Lists l;
  CTestOptions o(nullptr, l.prototypes);
  o.SelectReport(103);
  o.SelectReport(100);
  o.SetDescription(CStr(u"My options"));
  o.SetOptionFlag(1);
  o.GetOverlayList()->SetFile(0, CStr(u"C:\\ov.smp"));
  o.GetOverlayList()->SetLabel(0, CStr(u"ov"));
  std::string bytes = Saved(o);
  EXPECT_EQ(4, bytes[0]);
  EXPECT_EQ(4, bytes[1]);  // inner version
  CTestOptions back(nullptr, l.prototypes);
  std::istringstream in(bytes);
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(2, back.GetSelectedCount());
  EXPECT_EQ(103, back.GetSelectedIds()[0]);
  EXPECT_EQ(100, back.GetSelectedIds()[1]);
  EXPECT_EQ(CStr(u"My options"), back.GetDescription());
  EXPECT_TRUE(back.HasExtraFlag());
  EXPECT_EQ(CStr(u"C:\\ov.smp"), back.GetOverlayFile(0));
  EXPECT_EQ(CStr(u"ov"), back.GetOverlayList()->GetLabel(0));
  EXPECT_EQ(0, back.convertCalls);
}

namespace {

// An options body of an older layout: frame version fv, inner version w (no
// inner version word when fv is 2 or less), ids 103, 999, 104.
SBytes OldOptions(uint8_t fv, uint16_t w, uint16_t count = 3, uint16_t oldListCount = 2) {
  SBytes b;
  b.U8(fv);
  if (fv > 2) b.U16(w);
  b.U16(count);
  b.U16(103).U16(999).U16(104);
  for (int i = 3; i < 30; ++i) b.U16(0);
  if (w <= 1) b.Ansi("Old title", 41).Ansi("dropped", 51);
  else {
    b.Str(CStr(u"Old title"));
    if (w <= 3) b.Str(CStr(u"dropped"));
  }
  b.U16(1).U16(0);
  if (w >= 1 && w <= 3) {
    b.U16(5).U16(6);
    if (w > 1) b.Str(CStr(u"obsolete"));
    else b.Ansi("obsolete", 256);
    b.F64(1.5).F64(2.5);
  }
  // The overlay list in the form of its time.
  const uint8_t ov = w <= 1 ? 1 : w == 2 ? 4 : 5;
  b.U8(ov);
  const int n = ov == 1 ? 3 : ov == 4 ? 8 : 25;
  for (int i = 0; i < n; ++i) {
    if (ov == 1) b.Ansi(i == 0 ? "C:\\o.smp" : "", 80);
    else b.Str(CStr(i == 0 ? u"C:\\o.smp" : u"")).Str(CStr());
  }
  if (w <= 2) {
    b.U8(1).U16(oldListCount).U16(0).Ansi("list title", 80);
    for (uint16_t i = 0; i < std::min<uint16_t>(oldListCount, 2); ++i) {
      if (i == 0) b.Str(CStr(u"BET"));
      else b.Ansi("Langmuir", 80);
    }
  }
  return b;
}

}  // namespace

TEST(ReportOptions, EveryOlderLayout) {
  struct Case {
    uint8_t frame;
    uint16_t w;
    bool converts;
  };
  for (Case c : {Case{2, 0, true}, Case{1, 0, true}, Case{3, 0, true}, Case{3, 1, true}, Case{3, 2, false},
                 Case{3, 3, false}, Case{4, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.frame) + "/" + std::to_string(c.w));
    Lists l;
    CTestOptions o(nullptr, l.prototypes);
    auto in = OldOptions(c.frame, c.w).In();
    ASSERT_TRUE(o.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(2, o.GetSelectedCount());
    EXPECT_EQ(103, o.GetSelectedIds()[0]);
    EXPECT_EQ(104, o.GetSelectedIds()[1]);
    EXPECT_EQ(CStr(u"Old title"), o.GetDescription());
    EXPECT_TRUE(o.HasExtraFlag());
    EXPECT_EQ(CStr(u"C:\\o.smp"), o.GetOverlayFile(0));
    EXPECT_EQ(c.converts ? 1 : 0, o.convertCalls);
  }
}

TEST(ReportOptions, DamagedCountsFailTheRead) {
  Lists l;
  CTestOptions o(nullptr, l.prototypes);
  o.SelectReport(100);
  {
    auto in = OldOptions(3, 3, 31).In();
    EXPECT_FALSE(o.Load(in));
    EXPECT_EQ(0, o.GetSelectedCount());  // reset by the frame
    EXPECT_EQ(CStr(CReportOptionsBase::IDS_DEFAULT_TITLE), o.GetDescription());
  }
  {
    auto in = OldOptions(2, 0, 3, 60000).In();
    EXPECT_FALSE(o.Load(in));
  }
  {
    SBytes cut = OldOptions(4, 4);
    cut.s.resize(cut.s.size() - 10);
    auto in = cut.In();
    EXPECT_FALSE(o.Load(in));
  }
}

TEST(ReportOptions, OptionsTableListsEveryReportType) {
  Lists l;
  CTestOptions o(nullptr, l.prototypes);
  o.SelectReport(104);
  o.SelectReport(100);
  o.GetOverlayList()->SetFile(0, CStr(u"C:\\o.smp"));
  CReportPageData page(CStr(u"p"));
  CReportDataItemBase* last = o.AddReportTable(page, true, nullptr);
  // The options table, then one line per report type.
  ASSERT_EQ(5u, page.GetItemCount());
  auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(CStr(CReportOptionsBase::IDS_NAME), table->GetColumn(0)->GetCellText(0));
  EXPECT_EQ(CStr(CReportOptionsBase::IDS_OVERLAY_FILE), table->GetColumn(0)->GetCellText(1));
  auto* line0 = dynamic_cast<CReportTextData*>(page.GetItem(1));
  auto* line1 = dynamic_cast<CReportTextData*>(page.GetItem(2));
  ASSERT_TRUE(line0 && line1);
  EXPECT_EQ(FormatTextWith(CStr(u"        %s: %s"), CStr(u"Report 100").ToWide(), CStr(10348u).ToWide()),
            line0->GetText());
  EXPECT_EQ(FormatTextWith(CStr(u"        %s: %s"), CStr(u"Report 102").ToWide(), CStr(10349u).ToWide()),
            line1->GetText());
  EXPECT_EQ(page.GetItem(4), last);
  EXPECT_EQ(30, line0->GetRect().left);
}

namespace {

class OptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(OptionsFileTest, ReportTypesAreRecordsOfTheSampleFile) {
  CReportListBase before, after;
  reporttest::FillPrototypes(before, {100, 103});
  reporttest::FillPrototypes(after, {100, 103, 104});
  {
    doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT);
    CTestOptions options(&sample, before);
    options.SelectReport(103);
    static_cast<CNumberReportType*>(options.GetReportList()->GetAt(1))->value = 55;
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  EXPECT_TRUE(Spec("s.smp").FileExists());
  doctest::CTestRecord sample(Spec("s.smp"), HRX_READER);
  EXPECT_TRUE(sample.IsValid()) << CFileManager::Get()->GetPendingError();
  // A report type added since the file was written starts at its defaults.
  CTestOptions options(&sample, after, false);
  static_cast<CNumberReportType*>(options.GetReportList()->GetAt(2))->value = 99;
  CSubsetFile* f = sample.GetSubsetFile();
  ASSERT_NE(nullptr, f);
  EXPECT_NE(0u, f->GetSubsetLength(304));
  EXPECT_NE(0u, f->GetSubsetLength(1703));
  EXPECT_EQ(0u, f->GetSubsetLength(1704));
  ASSERT_EQ(1, options.ReadFromFile(f));
  EXPECT_TRUE(options.IsReportSelected(103));
  EXPECT_EQ(55, static_cast<CNumberReportType*>(options.GetReportList()->GetAt(1))->value);
  EXPECT_EQ(7, static_cast<CNumberReportType*>(options.GetReportList()->GetAt(2))->value);
}

#include "core/Meta.h"

TEST(ReportOptions, MembersAreDescribed) {
  Lists l;
  CTestOptions o(nullptr, l.prototypes);
  o.SelectReport(103);
  NMeta::SMeta m = NMeta::Walk(static_cast<const CReportOptionsBase&>(o));
  ASSERT_EQ(6u, m.members.size());
  EXPECT_EQ(CStr(u"1"), m.members[0].value);
  ASSERT_EQ(30u, m.members[1].members.size());
  EXPECT_EQ(ReportIdLabel(103), m.members[1].members[0].text);
  EXPECT_EQ(CStr(CReportOptionsBase::IDS_DEFAULT_TITLE), m.members[2].value);
  EXPECT_EQ(CStr(3559u), m.members[4].label);
  EXPECT_EQ(CStr(3559u), NMeta::FindMetaData(typeid(OverlayList)).label());
  ASSERT_EQ(4u, m.members[5].members.size());
  EXPECT_EQ(CStr(u"Report 103"), m.members[5].members[2].value);
  // A report type of a registered class is described by its members, so a
  // changed setting shows in the options' description.
  NMeta::Register<CNumberReportType>({NMeta::MakeMemberMeta<CNumberReportType, int32_t>(
      NMeta::SMemberLabel(u"Value"), &CNumberReportType::value)});
  static_cast<CNumberReportType*>(o.GetReportList()->GetAt(2))->value = 42;
  m = NMeta::Walk(static_cast<const CReportOptionsBase&>(o));
  const NMeta::SMeta& third = m.members[5].members[2];
  EXPECT_EQ(CStr(u"3"), third.label);
  ASSERT_EQ(1u, third.members.size());
  EXPECT_EQ(CStr(u"Value"), third.members[0].label);
  EXPECT_EQ(CStr(u"42"), third.members[0].value);
  NMeta::GetRegistry().erase(std::type_index(typeid(CNumberReportType)));
}
