#include "chemi/dynamic/calibration/ui/CalibrationEditor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "chemi/dynamic/calibration/CalibrationReport.h"
#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"
#include "documents/CollectedDataBase.h"
#include "core/Log.h"
#include "core/ProgramLocale.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdGridField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemSampleFile.h"

using plat::testing::UiHarness;

namespace {

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

class CalibrationEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    if (!CHrxHub::Get()) hub = std::make_unique<CHrxHub>();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1200, 800});
    plat::SetMainWindow(&main);
    ui.Show(main);
    plat::MakeDirs(dir.File("param"));
    directory = std::make_unique<CNexilCalibrationDirectory>(CStr(u"Zadoravo"), 0, CStr(u"4321"),
                                                            CFileSpec::FromNative(dir.File("param") + "/"));
    // The amounts are typed and shown in the user's unit of gas
    // quantities: the tests type cm³ STP, the unit they are stored in.
    gasUnit = UnitSelection_GasAdsorbed()->GetCurrent();
    UnitSelection_GasAdsorbed()->Select(27);
  }
  void TearDown() override {
    if (frame && frame->Exists()) frame->DestroyWindow();
    ui.Process();
    directory.reset();
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    hub.reset();
    ResetLogFrontEndForTests();
    UnitSelection_GasAdsorbed()->Select(gasUnit);
  }
  // A new user calibration of three points on an editor.
  CCalibrationEditView* Open() {
    file = directory->CreateCalibrationFile(2, false);
    if (!file) return nullptr;
    for (auto [x, y] : {std::pair{1.0, 3.0}, {2.0, 5.0}, {4.0, 9.5}}) {
      CNexilNewPeakInfo p;
      p.x = x;
      p.y = y;
      file->GetPoints().push_back(p);
    }
    file->FitCurve();
    frame = OpenCalibrationEditor(*directory, file);
    ui.Process();
    return frame ? frame->GetEditView() : nullptr;
  }
  void TypeCell(CQdGridField& g, int row, int col, std::u16string_view text) {
    g.TakeFocus();
    g.SetFocusCellTo(row, col);
    ASSERT_TRUE(g.EditCell(row, col));
    ui.TypeKeys(text);
    g.EndEditing(true);
    ui.Process();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CHrxHub> hub;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CNexilCalibrationDirectory> directory;
  std::shared_ptr<CNexilCalibrationFile> file;
  CTCDCalibrationEditFrame* frame = nullptr;
  int32_t gasUnit = 0;
};

// A typed amount is read as the grid shows it, in the program locale:
// point, sign, exponent, blanks around it, large and small alike; where the
// locale's mark is a point, "1,5" is refused (wtof would store 1) and the
// amount stays; where it is a comma, "1,5" is one and a half, whatever the
// C library's locale.
TEST_F(CalibrationEditorTest, TypedAmountIsReadAsTheGridShowsIt) {
  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  CQdGridField* grid = view->GetGrid() ? view->GetGrid()->GetGrid() : nullptr;
  ASSERT_NE(grid, nullptr);
  // A user's locale that writes decimal commas.
  const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct SCase {
    std::u16string text;
    bool taken;
    double value;
  } cases[] = {{u"2.5", true, 2.5},      {u" 7 ", true, 7.0},       {u"+4", true, 4.0},
               {u"-0.25", true, -0.25},  {u"1e-3", true, 1e-3},     {u"1.5E2", true, 150.0},
               {u".5", true, 0.5},       {u"250", true, 250.0},     {u"1,5", false, 0.0},
               {u"12 mg", false, 0.0},   {u"--1", false, 0.0},      {u"inf", false, 0.0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.text.c_str()).ToUtf8());
    const double before = file->GetPoints()[1].y;
    TypeCell(*grid, 2, 4, c.text);
    EXPECT_DOUBLE_EQ(file->GetPoints()[1].y, c.taken ? c.value : before);
  }
  if (comma) std::setlocale(LC_NUMERIC, "C");
  std::locale german;
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    return;
  }
  const std::locale saved = ProgramLocale();
  SetProgramLocale(german);
  for (const SCase& c : {SCase{u"1,5", true, 1.5}, SCase{u" -0,25 ", true, -0.25}, SCase{u"12 mg", false, 0.0}}) {
    SCOPED_TRACE(CStr(c.text.c_str()).ToUtf8());
    const double before = file->GetPoints()[1].y;
    TypeCell(*grid, 2, 4, c.text);
    EXPECT_DOUBLE_EQ(file->GetPoints()[1].y, c.taken ? c.value : before);
  }
  SetProgramLocale(saved);
}

// A typed amount that is no number is refused and the point keeps its old
// amount (it was read as 0 before); a number replaces it and the curve is
// fitted again, the graph's fit line with it.
TEST_F(CalibrationEditorTest, TypedAmountIsCheckedAndRefitsTheCurve) {
  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  CQdGridField* grid = view->GetGrid() ? view->GetGrid()->GetGrid() : nullptr;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(view->GetGrid()->GetDataRowCount(), 3);
  const double c1 = file->GetCalibration().GetCoefficient(1);
  const std::vector<double> fitBefore = view->GetGraph().GetFitY();
  ASSERT_FALSE(fitBefore.empty());

  TypeCell(*grid, 1, 4, u"abc");
  EXPECT_DOUBLE_EQ(file->GetPoints()[0].y, 3.0);
  EXPECT_DOUBLE_EQ(file->GetCalibration().GetCoefficient(1), c1);

  EXPECT_FALSE(view->GetGrid()->SetAmount(1, CStr(u"12x")));
  EXPECT_DOUBLE_EQ(file->GetPoints()[1].y, 5.0);
  EXPECT_TRUE(seltest::Contains(*log.shown, CStr(21756u).ToUtf8()));

  // 9 at x = 4 puts the three points on y = 1 + 2x.
  TypeCell(*grid, 3, 4, u"9");
  EXPECT_DOUBLE_EQ(file->GetPoints()[2].y, 9.0);
  EXPECT_NEAR(file->GetCalibration().GetCoefficient(0), 1.0, 1e-9);
  EXPECT_NEAR(file->GetCalibration().GetCoefficient(1), 2.0, 1e-9);
  EXPECT_NEAR(file->GetFitQuality(), 1.0, 1e-12);
  EXPECT_NE(view->GetGraph().GetFitY(), fitBefore);
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("chemi-calibration-editor.png")));
}

// Closing a calibration that was never saved removes its new file; once
// saved, closing keeps it.
TEST_F(CalibrationEditorTest, NeverSavedFileGoesWithItsWindowASavedOneStays) {
  ASSERT_NE(Open(), nullptr);
  const std::string first = file->GetFileSpec().NativePath();
  frame->DestroyWindow();
  frame = nullptr;
  ui.Process();
  file.reset();
  EXPECT_FALSE(Exists(first));

  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  const std::string second = file->GetFileSpec().NativePath();
  ASSERT_TRUE(view->Save());
  frame->DestroyWindow();
  frame = nullptr;
  ui.Process();
  file.reset();
  EXPECT_TRUE(Exists(second));
}

// A file that was there before the editor opened it is never deleted when
// the editor closes unsaved, also when it carries no date (as a converted
// older file does).
TEST_F(CalibrationEditorTest, AnExistingFileWithoutADateStaysWhenClosedUnsaved) {
  const std::string path = dir.File("param/Zadoravo-4321/Old.TCD");
  {
    CNexilCalibrationFile old(CFileSpec::FromNative(path), HRX_EDIT, 2, false, CStr(u"4321"));
    ASSERT_TRUE(old.GetDate().IsZero());
    ASSERT_TRUE(old.SaveToOwnFile());
  }
  ASSERT_TRUE(Exists(path));
  directory->Refresh();
  file = directory->OpenCalibrationFile(CStr(u"Old.TCD"), HRX_EDIT);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->GetDate().IsZero());
  frame = OpenCalibrationEditor(*directory, file);
  ASSERT_NE(frame, nullptr);
  ui.Process();
  frame->DestroyWindow();
  frame = nullptr;
  ui.Process();
  file.reset();
  EXPECT_TRUE(Exists(path));
}

// The graph's fit line: 32 samples from the smallest to the largest x, the
// origin put in front when the fit goes through it or rests on one point;
// no points, no line.
// Add Samples picks sample files through the program's file selector, then
// the experiments through the type dialog: the chosen experiments' peaks
// become points and the sample is named as a source.
TEST_F(CalibrationEditorTest, AddSamplesTakesTheTickedExperimentsOfAChosenFile) {
  // Samples of this program, kept in the test's folder.
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 1));
  CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
  fs->GetFileTypeDirectoryInfo(1).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  const std::string path = dir.File("add.SMP");
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.points = 50;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.type = 0;
    e.channel = u"4321";
    e.useCalibration = 0;
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.peaks[0].area = 2.0 + static_cast<double>(i);
    e.peaks[1].area = 4.0 + static_cast<double>(i);
  };
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(path, c));
  {
    // Measured on this editor's unit.
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
    ASSERT_TRUE(s && s->GetCollectedData());
    s->GetCollectedData()->SetOrigin(CStr(u"4321"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  const size_t before = file->GetPoints().size();
  bool typeDialog = false;
  ui.AnswerNextFileDialog(spec.GetFullPath().Std());
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* list = dynamic_cast<plat::ListBox*>(ui.Control(d, CCalTypeSelectionBaseDlg::IDC_EXPERIMENTS));
    typeDialog = list != nullptr;
    if (list) plat::SimulateListCheckToggle(*list, 1);
    ui.Process();
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*view, CCalibrationEditView::IDC_ADD);
  ui.Process();
  EXPECT_TRUE(typeDialog);
  // The second experiment's two peaks, labelled with the sample's stem.
  ASSERT_EQ(file->GetPoints().size(), before + 2);
  for (size_t k = before; k < file->GetPoints().size(); ++k)
    EXPECT_EQ(file->GetPoints()[k].label1, CStr(u"add")) << k;
  EXPECT_DOUBLE_EQ(file->GetPoints()[before].x, 3.0);
  EXPECT_DOUBLE_EQ(file->GetPoints()[before + 1].x, 5.0);
  ASSERT_EQ(file->GetSourceFiles().size(), 1u);
  EXPECT_EQ(file->GetSourceFiles()[0].GetFileName(), CStr(u"add.SMP"));
}

TEST(CalibrationGraph, FitSamplesSpanThePointsAndTakeTheOriginWhenForced) {
  CNexilCalibrationFile f;
  for (auto [x, y] : {std::pair{1.0, 3.0}, {2.0, 5.0}, {4.0, 9.0}}) {
    CNexilNewPeakInfo p;
    p.x = x;
    p.y = y;
    f.GetPoints().push_back(p);
  }
  f.FitCurve();
  CTCDCalGraph g;
  g.Update(f, 2);
  // Both axes wear the family's style: grey titles, black labels.
  for (int id : {200, 210}) {
    const CReportGraphAxis* a = g.GetData().GetAxis(id);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_EQ(a->titleColour, 0x808080u) << id;
    EXPECT_EQ(a->labelColour, 0u) << id;
  }
  ASSERT_EQ(g.GetFitX().size(), 32u);
  EXPECT_DOUBLE_EQ(g.GetFitX().front(), 1.0);
  EXPECT_DOUBLE_EQ(g.GetFitX().back(), 4.0);
  EXPECT_NEAR(g.GetFitX()[31] - g.GetFitX()[30], 3.0 / 31.0, 1e-12);
  for (size_t i = 0; i < 32; ++i) EXPECT_NEAR(g.GetFitY()[i], 1.0 + 2.0 * g.GetFitX()[i], 1e-9) << i;

  f.SetForceZero(true);
  g.Update(f, 2);
  ASSERT_EQ(g.GetFitX().size(), 33u);
  EXPECT_DOUBLE_EQ(g.GetFitX()[0], 0.0);
  EXPECT_DOUBLE_EQ(g.GetFitY()[0], 0.0);
  EXPECT_DOUBLE_EQ(g.GetFitX()[1], 1.0);

  f.SetForceZero(false);
  ASSERT_TRUE(f.RemovePeak(2));
  ASSERT_TRUE(f.RemovePeak(1));
  g.Update(f, 2);
  EXPECT_EQ(g.GetFitX().size(), 33u);
  ASSERT_TRUE(f.RemovePeak(0));
  g.Update(f, 2);
  EXPECT_TRUE(g.GetFitX().empty());
  EXPECT_TRUE(g.GetFitY().empty());
}

// The grid and the graph name the unit of every value. A user
// calibration's peak areas are in mV·min, its gas quantities in the user's
// unit: shown and typed in it, stored in cm³ STP, the coefficients shown
// for it, and the editor follows a change of the user's units. A gas calibration's signal levels are in mV
// against concentrations in percent.
TEST_F(CalibrationEditorTest, ValuesNameTheirUnitsInTheUsersUnits) {
  CCalibrationEditView* view = Open();  // in cm³ STP
  ASSERT_NE(view, nullptr);
  CQdGridField* grid = view->GetGrid() ? view->GetGrid()->GetGrid() : nullptr;
  ASSERT_NE(grid, nullptr);
  CReportGraphAxis* x = view->GetGraph().GetData().GetAxis(200);
  CReportGraphAxis* y = view->GetGraph().GetData().GetAxis(210);
  ASSERT_TRUE(x && y);
  const CStr area = CStr(21704u) + u" (" + CStr(21389u) + u"\u00B7" + CStr(10065u) + u")";
  EXPECT_EQ(CStr(grid->GetItemText(0, 3)), area);
  EXPECT_EQ(x->FormatTitle(true), area);
  const CStr quantity = CStr(21705u);
  EXPECT_EQ(CStr(grid->GetItemText(0, 4)), quantity + u" (" + CStr(10100u) + u")");
  EXPECT_EQ(y->FormatTitle(true), quantity + u" (" + CStr(10100u) + u")");
  EXPECT_EQ(CStr(grid->GetItemText(1, 4)), GetCalibrationAmountFormat(2).Format(3.0));

  const double perCc = 44.614773736174996;  // µmol per cm³ STP
  UnitSelection_GasAdsorbed()->Select(28);
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_EQ(CStr(grid->GetItemText(0, 4)), quantity + u" (" + CStr(10187u) + u")");
  EXPECT_EQ(y->FormatTitle(true), quantity + u" (" + CStr(10187u) + u")");
  EXPECT_EQ(CStr(grid->GetItemText(1, 4)), GetCalibrationAmountFormat(2).Format(3.0 * perCc));
  EXPECT_DOUBLE_EQ(y->ToDisplay(3.0), 3.0 * perCc);
  // The curve shown runs through the points shown: its slope in µmol.
  EXPECT_EQ(CStr(ui.Text(*view, CCalibrationEditView::IDC_C0 + 1)),
            CalibrationCoefficientText(perCc * file->GetCalibration().GetCoefficient(1)));
  TypeCell(*grid, 2, 4, u"100");
  EXPECT_NEAR(file->GetPoints()[1].y, 100.0 / perCc, 1e-12);
  UnitSelection_GasAdsorbed()->Select(27);
  NotifyUnitSelectionChange();
  frame->DestroyWindow();
  frame = nullptr;
  ui.Process();

  file = directory->CreateCalibrationFile(0, false);
  ASSERT_NE(file, nullptr);
  for (auto [px, py] : {std::pair{0.5, 10.0}, {1.0, 20.0}}) {
    CNexilNewPeakInfo p;
    p.x = px;
    p.y = py;
    file->GetPoints().push_back(p);
  }
  file->FitCurve();
  frame = OpenCalibrationEditor(*directory, file);
  ui.Process();
  ASSERT_TRUE(frame && frame->GetEditView());
  view = frame->GetEditView();
  grid = view->GetGrid()->GetGrid();
  const CStr signal = CStr(21703u) + u" (" + CStr(21389u) + u")";
  const CStr concentration = TitleWithUnit(GetCalibrationYTitle(0, file->GetCalibration().IsPlainInverted()), UT_Percentage());
  EXPECT_EQ(CStr(grid->GetItemText(0, 3)), signal);
  EXPECT_EQ(CStr(grid->GetItemText(0, 4)), concentration);
  EXPECT_NE(concentration.Find(CStr(10014u)), -1);
  EXPECT_EQ(view->GetGraph().GetData().GetAxis(200)->FormatTitle(true), signal);
  EXPECT_EQ(view->GetGraph().GetData().GetAxis(210)->FormatTitle(true), concentration);
}

// A mass spectrometer's signal is on a scale of its own: its axis names
// no unit, the amounts keep theirs.
TEST(CalibrationGraph, AMassSpectrometersSignalHasNoUnit) {
  CNexilCalibrationFile f;
  CNexilNewPeakInfo p;
  p.x = 2;
  p.y = 4;
  f.GetPoints().push_back(p);
  f.FitCurve();
  CTCDCalGraph g;
  g.SetMassSpec(true);
  for (uint16_t type : {0, 2}) {
    g.Update(f, type);
    EXPECT_EQ(g.GetData().GetAxis(200)->FormatTitle(true), GetCalibrationXTitle(type)) << type;
    EXPECT_EQ(g.GetData().GetAxis(210)->FormatTitle(true),
              TitleWithUnit(GetCalibrationYTitle(type, false), GetCalibrationYUnits(type)))
        << type;
  }
}

// Closing with unsaved changes asks (the path shortened to 54 characters):
// Cancel keeps the window, Yes saves before the window goes.
TEST_F(CalibrationEditorTest, CloseQuestionCancelKeepsTheWindowYesSaves) {
  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(frame->CanClose());  // nothing changed: no question
  EXPECT_TRUE(log.shown->empty());
  ASSERT_TRUE(view->GetGrid()->SetAmount(0, CStr(u"3.5")));
  view->RefreshResults(true);
  ASSERT_TRUE(view->IsSaveEnabled());
  log.answers->push_back(2);
  EXPECT_FALSE(frame->CanClose());
  ASSERT_EQ(log.shown->size(), 1u);
  EXPECT_NE(log.shown->back().text.find(file->GetFileSpec().GetCompactPath(54).ToUtf8()), std::string::npos);
  EXPECT_TRUE(frame->Exists());
  log.answers->push_back(0);
  EXPECT_TRUE(frame->CanClose());
  EXPECT_FALSE(view->IsSaveEnabled());
  EXPECT_FALSE(file->GetDate().IsZero());
  EXPECT_TRUE(frame->CanClose());  // nothing left to save: no question
  EXPECT_EQ(log.shown->size(), 2u);
}

// Two source samples whose names differ only in case are two files: the
// last point taken from one, removed in the editor, drops that one from the
// sources and keeps the other.
TEST_F(CalibrationEditorTest, RemovingTheLastPointOfASourceKeepsTheSourceNamedAlikeButForCase) {
  CCalibrationEditView* view = Open();
  ASSERT_NE(view, nullptr);
  const char16_t* labels[] = {u"run", u"run", u"RUN"};
  for (size_t i = 0; i < 3; ++i) file->GetPoints()[i].label1 = CStr(labels[i]);
  file->AddSourceFile(CFileSpec::FromNative(dir.File("run.SMP")));
  file->AddSourceFile(CFileSpec::FromNative(dir.File("RUN.SMP")));
  ASSERT_EQ(file->GetSourceFiles().size(), 2u);
  view->GetGrid()->FillGrid();
  CQdGridField* grid = view->GetGrid()->GetGrid();
  ASSERT_NE(grid, nullptr);
  grid->TakeFocus();
  grid->SetFocusCellTo(3, 1);
  ui.Process();
  ui.Click(*view, CCalibrationEditView::IDC_REMOVE);
  ui.Process();
  ASSERT_EQ(file->GetPoints().size(), 2u);
  ASSERT_EQ(file->GetSourceFiles().size(), 1u);
  EXPECT_EQ(file->GetSourceFiles()[0].GetFileName(), CStr(u"run.SMP"));
}

}  // namespace
