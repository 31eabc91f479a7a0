#include "reports/python/ui/UDRDFTModelField.h"

#include <gtest/gtest.h>

#include <sstream>

#include "adsorptive/DFTModelSpec.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "models/DFTModel.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/UDRControlSet.h"
#include "reports/python/UDRScriptBase.h"

namespace {

class CMultiScript : public CUDRScriptBase {
 public:
  explicit CMultiScript(const std::string& text)
      : CUDRScriptBase(std::make_shared<CUDRSubReport>(), CStr(), CStr::FromUtf8(text)) {}
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override {
    WriteControlSets(params, GetMainSet(), GetSecondSet());
    return true;
  }
};

struct SEditor : IUDRControlEditor {
  int runs = 0;
  void Recalculate() override { ++runs; }
  plat::Window* GetControlParentWindow() override { return nullptr; }
};

// Classical slit models: a control declared without a model has no type
// choice and offers the models of the classical kind.
void WriteKernel(const std::string& path, const CStr& name, double t, const char16_t* gas) {
  CDFTModelSpecBase h;
  h.Set(0, 0, 0, t, CStr(gas), name);
  CNumMatrix<double> k(2, 3);
  for (uint32_t r = 0; r < 2; ++r)
    for (uint32_t c = 0; c < 3; ++c) k(r, c) = 10.0 * r + c;
  ASSERT_TRUE(CDFTModel::WriteFile(path, h, 0.015, CNumVector<double>{0.1, 0.5}, CNumVector<double>{2.0, 4.0, 8.0}, k));
}

// A model whose header reads but whose kernel does not.
void WriteBrokenKernel(const std::string& path, const CStr& name, double t) {
  CDFTModelSpecBase h;
  h.Set(0, 0, 0, t, CStr(u"N2"), name);
  std::ostringstream os(std::ios::binary);
  h.Write(os, 2);
  os << "no kernel here";
  ASSERT_EQ(plat::WriteFileAtomic(path, os.str()), 0);
}

TEST(UDRDFTModelField, TheChosenModelsKernelGoesIntoTheControlAndTheScriptRunsAgain) {
  plat::testing::TempDir dir;
  CDFTModelList::Instance().Clear();
  CDFTModel::ClearCache();
  WriteKernel(dir.File("a.DF2"), CStr(u"N2 slit 77"), 77.3, u"N2");
  WriteKernel(dir.File("b.DF2"), CStr(u"Ar slit 87"), 87.3, u"Ar");
  WriteBrokenKernel(dir.File("c.DF2"), CStr(u"N2 broken 77"), 77.3);
  CDFTModelList::Instance().ScanFolder(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  ASSERT_EQ(CDFTModelList::Instance().Size(), 3u);
  InstallUDRDFTModelField();

  ASSERT_TRUE(IsPythonUsable());
  auto task = std::make_shared<CMultiScript>(
      "import vqx\n"
      "vqx._control.append({'set id': 'main', 'control set': ["
      "{'type': 'sample', 'subtype': 'physisorption', 'id': 's', 'label': 'Sample', 'default description': '',"
      " 'value': {'average temperature': 77.35, 'analysis gas': 'N2'}},"
      "{'type': 'dft model', 'id': 'd', 'sample id': 's', 'value': {}}]})\n");
  GetPyManager().RunTask(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  CUDRControlSet& s = task->GetMainSet();
  CUDRDFTModel& d = s.dftModels.at(0);
  d.widths = {99.0};

  plat::testing::UiHarness ui;
  CMessageFormDlg dlg(nullptr, CUDRSubDialog::kTemplate);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  SEditor editor;
  s.Attach(&dlg, &editor);
  ASSERT_NE(d.modelEditor, nullptr);
  s.RefreshFields(&dlg);  // the sample's gas and temperature narrow the list
  auto* combo = dynamic_cast<CQdComboBoxField*>(dlg.FindField(d.formIds[3]));
  ASSERT_TRUE(combo);
  std::vector<std::u16string> names;
  for (int i = 0; i < combo->GetCount(); ++i) names.push_back(combo->GetText(i).Std());
  ASSERT_EQ(names.size(), 2u) << "nitrogen at 77 K only: " << CStr(names[0]).ToUtf8();

  const int good = names[0] == u"N2 slit 77" ? 0 : 1;
  dlg.SetModified(false);
  ui.SelectListItem(dlg, d.formIds[3], good);
  EXPECT_EQ(d.spec.name, CStr(u"N2 slit 77"));
  EXPECT_EQ(d.rhoMin, 0.015);
  EXPECT_EQ(d.pressures, (std::vector<double>{0.1, 0.5}));
  EXPECT_EQ(d.widths, (std::vector<double>{2.0, 4.0, 8.0}));
  EXPECT_EQ(d.kernel, (std::vector<std::vector<double>>{{0, 1, 2}, {10, 11, 12}}));
  EXPECT_EQ(editor.runs, 1);
  EXPECT_TRUE(dlg.IsModified());

  // An unreadable kernel leaves the data cleared and starts nothing.
  dlg.SetModified(false);
  ui.SelectListItem(dlg, d.formIds[3], 1 - good);
  EXPECT_TRUE(d.kernel.empty());
  EXPECT_TRUE(d.pressures.empty());
  EXPECT_EQ(d.rhoMin, 0.0);
  EXPECT_EQ(editor.runs, 1);
  s.Detach();
  EXPECT_EQ(d.modelEditor, nullptr);
  CUDRDFTModel::InstallField({});
  CDFTModelList::Instance().Clear();
}

}  // namespace
