#include "chemi/static/reports/ui/ChemiIsothermInteractive.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/dynamic/ui/MetalTableEditor.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "documents/SampleBase.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CChemiIsothermInteractive::FreeSpaceFileChooser& IsoFreeSpaceChooser() {
  static CChemiIsothermInteractive::FreeSpaceFileChooser chooser;
  return chooser;
}

bool IsoChooseFreeSpaceFile(CFileSpec& out) {
  if (IsoFreeSpaceChooser()) return IsoFreeSpaceChooser()(out);
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(CollectedData::IDS_IMPORT_TITLE);
  params.SetFilter(CStr(u"*.TXT"));
  params.SetMustExist(true);
  params.SetMultiSelect(false);
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.TXT");
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(1) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

CStr IsoTemperatureText(double celsius) { return DTaskTemperature(celsius).FormatWithUnit(); }

}  // namespace

int CChemiIsothermInteractive::TemplateFor(const CollectedData& data) {
  return data.IsOptionOn(CollectedData::kOptWarmFreeSpace) ? IDD_TWO_FREE_SPACES : IDD_ONE_FREE_SPACE;
}

void CChemiIsothermInteractive::SetFreeSpaceFileChooser(FreeSpaceFileChooser chooser) {
  IsoFreeSpaceChooser() = std::move(chooser);
}

bool CChemiIsothermInteractive::ReadFreeSpaceFile(const CFileSpec& file, double& value) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in) return false;
  std::string word;
  // The first word that is a whole number is the value; words around it
  // (a caption, a unit) are passed over. A file holds its number with a
  // point or a decimal comma whatever locale the program runs under.
  while (in >> word) {
    for (char& c : word)
      if (c == ',') c = '.';
    char* end = nullptr;
    const double v = ClassicStrtod(word.c_str(), &end);
    if (end && end != word.c_str() && *end == '\0' && v == v) {
      value = v;
      return true;
    }
  }
  return false;
}

CChemiIsothermInteractive::CChemiIsothermInteractive(CQdEditor& page, CChemiIsothermReport& report,
                                                     std::shared_ptr<CChemStatReportGen> gen, CSampleBase& sample,
                                                     ISettingsAccess* settings, SHooks hooks)
    : CChemStatInteractiveReport(&page, plat::Size{600, 400}, &report, &report, gen, settings, std::move(hooks)),
      page_(page), isotherm_(report), gen_(std::move(gen)), sample_(sample),
      data_(dynamic_cast<CollectedData*>(sample.GetCollectedData())),
      info_(dynamic_cast<CChemStatSampleInfo*>(sample.GetSampleInfo())),
      conditions_(dynamic_cast<CAnalysisConditions*>(sample.FindChild(CAnalysisConditions::kTypeId))) {
  if (data_) two_ = TemplateFor(*data_) == IDD_TWO_FREE_SPACES;
  if (info_) mass_.SetValue(info_->GetSampleMass().GetValue());
  if (gen_) isotherm_.DoPlotReport(*gen_);
}

CChemiIsothermInteractive::~CChemiIsothermInteractive() {
  if (data_) data_->RemoveListener(this);
}

bool CChemiIsothermInteractive::IsEnteredSample() const {
  return sample_.GetStatus() == kEnteredStatus;
}

CStr CChemiIsothermInteractive::OwnValueText(bool second) const {
  if (!data_) return CStr();
  const CChemStatCollFreespace& fs = data_->GetFreeSpace();
  const bool available = second ? fs.HasWarmMeasured() : fs.HasColdMeasured();
  const CStr value = available ? (second ? fs.GetWarmMeasured() : fs.GetColdMeasured()).FormatWithUnit() : CStr(u"-");
  if (!two_) return value;
  return CStr(static_cast<unsigned>(second ? IDS_SECOND_OWN : IDS_FIRST_OWN)) + CStr(u": ") + value;
}

void CChemiIsothermInteractive::Start() {
  const bool entered = IsEnteredSample();
  CAnalysisConditions* conditions = conditions_;
  if (data_) {
    CChemStatCollFreespace& fs = data_->GetFreeSpace();
    // A stored choice the form does not offer counts as the analysis's own.
    if (fs.GetMethod() > CChemStatCollFreespace::kEntered) fs.SetMethod(CChemStatCollFreespace::kMeasured);
    choice_ = static_cast<short>(fs.GetMethod());
    auto onFreeSpace = [this] {
      if (building_) return;
      if (data_) data_->GetFreeSpace().SetMethod(static_cast<uint16_t>(choice_));
      RefreshFreeSpaceTexts();
      MarkModified();
      OnCollectedDataChanged(*data_);
    };
    choiceField_ = page_.AddRadioField(choice_, IDC_CHOICE_OWN, IDC_CHOICE_ENTERED);
    if (choiceField_) {
      choiceField_->setNotifyClicked(onFreeSpace);
      // Entered data have no free space of their own to choose.
      if (entered) choiceField_->EnableChoice(IDC_CHOICE_OWN, false);
    }
    firstOwnText_ = page_.AddStaticField(IDC_FIRST_OWN, OwnValueText(false));
    if (firstOwnText_) page_.AddStatusField(firstOwnText_, kOwnValueMask);
    firstField_ = page_.AddNumericEditField(IDC_FIRST_ENTERED, fs.ColdEnteredMember(), IDC_FIRST_LABEL, IDC_FIRST_UNIT);
    if (two_) {
      secondField_ =
          page_.AddNumericEditField(IDC_SECOND_ENTERED, fs.WarmEnteredMember(), IDC_SECOND_LABEL, IDC_SECOND_UNIT);
      secondOwnText_ = page_.AddStaticField(IDC_SECOND_OWN, OwnValueText(true));
      if (secondOwnText_) page_.AddStatusField(secondOwnText_, kOwnValueMask);
    }
    for (CQdNumericEditField<double>* f : {firstField_, secondField_}) {
      if (!f) continue;
      f->updateImmediately = true;
      f->setNotifyChanged(onFreeSpace);
      if (choiceField_) choiceField_->EnableWhenSelected(f, IDC_CHOICE_ENTERED, false);
    }
    for (CQdStaticField* t : {firstOwnText_, secondOwnText_})
      if (t && choiceField_) choiceField_->EnableWhenSelected(t, IDC_CHOICE_OWN, false);
    sourceText_ = page_.AddStaticField(IDC_SOURCE_FILE, data_->GetCompressibilitySourceText());
    for (int id : {int(IDC_IMPORT_FIRST), int(IDC_IMPORT_SECOND)}) {
      if (id == IDC_IMPORT_SECOND && !two_) continue;
      if (CQdButtonField* b = page_.AddButtonField(id))
        b->setNotifyClicked([this, id] {
          if (ImportFreeSpace(id == IDC_IMPORT_FIRST ? 0 : 1)) OnCollectedDataChanged(*data_);
        });
    }
  }
  if (entered && conditions) {
    if (CQdField* gas = page_.AddField(new CGasDescriptionComboBox(IDC_GAS, &conditions->gas, false))) {
      page_.AddStatusField(gas, kEnteredDataMask);
      if (auto* combo = dynamic_cast<CGasDescriptionComboBox*>(gas))
        combo->setNotifySelChanged([this, conditions] {
          if (building_) return;
          // The reports compute with the analysis gas's record: the chosen
          // gas becomes that record, from its file where the folder has one.
          if (CAdsorptiveDataSubset* ads = conditions->analysisAdsorptive.get();
              ads && !LoadAdsorptiveByMnemonic(*ads, conditions->gas.GetMnemonic())) {
            ads->SetName(conditions->gas.GetName());
            ads->SetMnemonic(conditions->gas.GetMnemonic());
          }
          MarkModified();
          if (data_) OnCollectedDataChanged(*data_);
        });
    }
    if (CQdNumericEditField<double>* t = page_.AddNumericEditField(IDC_TEMPERATURE, conditions->taskTemperature,
                                                                    IDC_TEMPERATURE_LABEL, IDC_TEMPERATURE_UNIT)) {
      page_.AddStatusField(t, kEnteredDataMask);
      t->updateImmediately = true;
      t->setNotifyChanged([this, conditions] {
        if (building_) return;
        if (data_) data_->SetAnalysisTemperature(conditions->taskTemperature.GetValue());
        MarkModified();
        OnCollectedDataChanged(*data_);
      });
    }
  } else {
    temperatureText_ = page_.AddStaticField(IDC_TEMPERATURE_TEXT, CStr());
    // The gas the reports compute with: the analysis gas's record (the gas
    // description of measured data may still read "None").
    CStr gas = conditions ? conditions->gas.GetName() : CStr();
    if (conditions && conditions->analysisAdsorptive && !conditions->analysisAdsorptive->GetName().IsEmpty())
      gas = conditions->analysisAdsorptive->GetName();
    gasText_ = page_.AddStaticField(IDC_GAS_TEXT, gas);
  }
  if (CQdButtonField* b = page_.AddButtonField(IDC_METALS)) b->setNotifyClicked([this] { OpenMetalTable(); });
  if (CQdNumericEditField<double>* m = page_.AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT)) {
    m->updateImmediately = true;
    m->setNotifyChanged([this] { OnMassChanged(); });
  }
  RefreshFreeSpaceTexts();
  page_.InitFields();
  // What this sample does not have is not shown.
  const bool sourceShown = data_ && data_->IsOptionOn(CollectedData::kOptCompressibility);
  page_.ShowField(IDC_SOURCE_FILE, sourceShown);
  page_.ShowField(IDC_SOURCE_LABEL, sourceShown);
  page_.ShowField(IDC_IMPORT_FIRST, entered);
  page_.ShowField(IDC_IMPORT_SECOND, entered && two_);
  page_.ShowField(IDC_GAS, entered);
  page_.ShowField(IDC_TEMPERATURE, entered);
  page_.ShowField(IDC_TEMPERATURE_UNIT, entered);
  page_.ShowField(IDC_TEMPERATURE_TEXT, !entered);
  page_.ShowField(IDC_GAS_TEXT, !entered);
  if (data_) data_->AddListener(this);

  SetLayoutKind(1);
  CreateGraphWin(kLinearPane, true);
  CreateGraphWin(kLogPane, true);
  SetupTablePage(kTablePane, CStr(static_cast<unsigned>(entered ? IDS_TABLE_PAGE_ENTERED : IDS_TABLE_PAGE)));
  building_ = false;
  Recalculate();
}

void CChemiIsothermInteractive::RefreshFreeSpaceTexts() {
  if (!data_) return;
  const CChemStatCollFreespace& fs = data_->GetFreeSpace();
  const bool available = fs.HasColdMeasured() && (!two_ || fs.HasWarmMeasured());
  if (choiceField_)
    choiceField_->SetChoiceText(IDC_CHOICE_OWN,
                                CStr(static_cast<unsigned>(available ? IDS_OWN_AVAILABLE : IDS_OWN_MISSING)));
  if (firstOwnText_) firstOwnText_->SetText(OwnValueText(false));
  if (secondOwnText_) secondOwnText_->SetText(OwnValueText(true));
  if (sourceText_) sourceText_->SetText(data_->GetCompressibilitySourceText());
}

void CChemiIsothermInteractive::OnMassChanged() {
  if (building_) return;
  if (info_) info_->GetMass().SetSampleMass(mass_.GetValue());
  MarkModified();
  if (data_) OnCollectedDataChanged(*data_);
}

void CChemiIsothermInteractive::OnCollectedDataChanged(CollectedData&) {
  if (gen_) gen_->RefillSampleDataSet();
  Recalculate();
}

void CChemiIsothermInteractive::Recalculate() {
  if (gen_) isotherm_.DoPlotReport(*gen_);
  if (temperatureText_ && data_) temperatureText_->SetText(IsoTemperatureText(data_->GetAnalysisTemperature()));
  // The base computes the report again and refills both graphs and the
  // conditions page.
  UpdateViews();
}

bool CChemiIsothermInteractive::ImportFreeSpace(int which) {
  if (!data_) return false;
  CFileSpec file;
  if (!IsoChooseFreeSpaceFile(file)) return false;
  double value = 0;
  if (!ReadFreeSpaceFile(file, value)) {
    CollectedData::ReportImportResult(CollectedData::kImportFormat, file.GetFullPath());
    return false;
  }
  CChemStatCollFreespace& fs = data_->GetFreeSpace();
  (which == 0 ? fs.ColdEnteredMember() : fs.WarmEnteredMember()).SetValue(value);
  page_.UpdateFields();
  MarkModified();
  return true;
}

void CChemiIsothermInteractive::FillGraph(int pane, CReportGraphData& graph) {
  if (!gen_ || (pane != kLinearPane && pane != kLogPane)) return;
  isotherm_.BuildIsothermGraph(graph, *gen_, pane == kLinearPane);
  isotherm_.RefreshIsothermGraph(graph, *gen_);
}

void CChemiIsothermInteractive::RefreshGraph(int pane, CReportGraphData& graph) {
  if (!gen_ || (pane != kLinearPane && pane != kLogPane)) return;
  // The number of data sets follows the overlay choice: built again.
  if (graph.GetCurves().size() != 2u * isotherm_.GetDataSetCount(*gen_))
    isotherm_.BuildIsothermGraph(graph, *gen_, pane == kLinearPane);
  isotherm_.RefreshIsothermGraph(graph, *gen_);
}

std::shared_ptr<CReportStdTable> CChemiIsothermInteractive::CreateSecondPageTable(CReportPageData& page) {
  auto table = CReportStdTable::CreateTitled(false, &page, CFormattedText(CStr(u" ")), 4, 0, 450);
  // The captions get the room of the sources: at 70 units they broke into
  // syllables; a value with its unit ("1.0000 cm³") keeps to one line.
  for (auto [column, width] : {std::pair{0, 30}, std::pair{1, 145}, std::pair{2, 100}, std::pair{3, 170}})
    table->SetColumnWidth(static_cast<uint16_t>(column), width);
  table->RightAlignColumn(0);
  table->LeftAlignColumn(1);
  table->RightAlignColumn(2);
  table->RightAlignColumn(3);
  return table;
}

void CChemiIsothermInteractive::FillSecondPage(CReportStdTable& table) {
  if (!data_) return;
  const bool entered = IsEnteredSample();
  if (entered && !enteredRows_.empty()) {
    for (const std::array<CStr, 4>& r : enteredRows_)
      for (uint16_t c = 0; c < 4; ++c) table.AddColumnText(c, r[c]);
    return;
  }
  // Each row: its number, what it is, the value in the user's unit and
  // where the value comes from.
  int row = 0;
  auto add = [&](unsigned caption, const CStr& value, const CStr& source) {
    const std::array<CStr, 4> r = {FormatTextWith(CStr(u"%d"), ++row), CStr(caption), value, source};
    for (uint16_t c = 0; c < 4; ++c) table.AddColumnText(c, r[c]);
    if (entered) enteredRows_.push_back(r);
  };
  const CChemStatCollFreespace& fs = data_->GetFreeSpace();
  const bool typed = fs.GetMethod() == CChemStatCollFreespace::kEntered;
  const CStr how(static_cast<unsigned>(typed ? IDS_FREE_SPACE_ENTERED : IDS_FREE_SPACE_MEASURED));
  add(IDS_ROW_MASS, DSampleMass(data_->GetSampleMass()).FormatWithUnit(), CStr());
  add(IDS_ROW_FREE_SPACE, fs.GetColdFreeSpace().FormatWithUnit(), how);
  if (two_) add(IDS_ROW_WARM_FREE_SPACE, fs.GetWarmFreeSpace().FormatWithUnit(), how);
  add(IDS_ROW_TEMPERATURE, IsoTemperatureText(data_->GetAnalysisTemperature()), CStr());
  if (conditions_) add(IDS_ROW_ADSORPTIVE, conditions_->gas.GetName(), CStr());
}

void CChemiIsothermInteractive::OnUnitSelectionChange() {
  RefreshFreeSpaceTexts();
  page_.UpdateFields();
  Recalculate();
}

void CChemiIsothermInteractive::OpenMetalTable() {
  CChemStatSampleInfo* info = info_;
  auto* container = dynamic_cast<CDocumentContainer*>(page_.GetDocumentFrame());
  if (!info || !container) return;
  const int templateId = MetalTableEditor::GetTemplateId();
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    return;
  }
  if (!GetDialogTemplateSize(templateId).created) return;
  // A maximised window keeps its place: the table opens maximised over it.
  const bool maximised = container->IsMaximized();
  const int index = container->AddChild(&page_, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return;
  // The view corrects what the isotherm is computed from, the metals too.
  auto* editor = new MetalTableEditor(templateId, child, &info->GetMetalTable(), info->GetFileSpec(), false);
  child->SetTitle(editor->GetTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  // Moved to its place while the frame made it maximised, it is set
  // maximised again as its window was.
  if (maximised) {
    child->Restore();
    child->Maximize();
  }
  container->ActivateChild(index);
}

void InstallChemiIsothermInteractiveEditor() {
  CChemStatReportType::SetInteractiveEditor(
      CChemiIsothermReport::kListId,
      [](CChemStatReportType& report, plat::Window* parent, CChemiIsothermReport*, std::shared_ptr<CChemStatReportGen> gen,
         uint16_t) {
        auto* isotherm = dynamic_cast<CChemiIsothermReport*>(&report);
        CSampleBase* sample = gen ? &gen->GetSample() : nullptr;
        auto* data = sample ? dynamic_cast<CollectedData*>(sample->GetCollectedData()) : nullptr;
        if (!isotherm || !data) return false;
        return OpenChemStatInteractivePage(
            CChemiIsothermInteractive::TemplateFor(*data), report, parent, isotherm, std::move(gen),
            [isotherm, sample](CChemStatInteractivePage::SContext& c) {
              auto x = std::make_unique<CChemiIsothermInteractive>(c.page, *isotherm, c.data, *sample, c.settings,
                                                                   c.hooks);
              x->Start();
              return std::unique_ptr<CChemStatInteractiveReport>(std::move(x));
            });
      });
}
