#include "reports/framework/ui/ExportOptions.h"

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ui/ExportOptionsEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

namespace {

bool IsExtension(const CFileSpec& f, const char16_t* ext) { return f.GetExtension().CollateNoCase(ext) == 0; }

}  // namespace

SExportFileKinds ClassifyExportFiles(const std::vector<CFileSpec>& files) {
  // A method or conditions file counts only before the first record file of
  // any of the three kinds (the order of the list matters, as it always has).
  SExportFileKinds k;
  for (const CFileSpec& f : files) {
    if (k.samples && k.samplesOrMethods && k.samplesMethodsOrConditions) break;
    if (IsExtension(f, u".SMP")) {
      k.samples = k.samplesOrMethods = k.samplesMethodsOrConditions = true;
    } else if (IsExtension(f, u".MTH")) {
      if (!k.samplesMethodsOrConditions) k.samplesOrMethods = k.samplesMethodsOrConditions = true;
    } else if (IsExtension(f, u".ANC")) {
      if (!k.samplesMethodsOrConditions) k.samplesMethodsOrConditions = true;
    }
  }
  return k;
}

namespace NExportOptions {

CFileSpec ExportOutputPath(const CFileSpec& record, const CReportDest& destination) {
  CFileSpec out = record;
  if (destination.kind == CReportDest::kFile) out.SetStem(out.GetStem() + CStr(IDS_EXPORT_FILE_SUFFIX));
  return out;
}

ExportFn GetExportFn(int templateId, const CStr& title) {
  return [templateId, title = CStr(title)](const std::vector<CFileSpec>& files, CReportDest* dest,
                                           CExportOptions* options) -> bool {
    if (!dest || !options) return false;
    const SExportFileKinds kinds = ClassifyExportFiles(files);
    options->Load(*dest);
    if (!kinds.samplesOrMethods) {
      // Conditions alone: the description flags of a sample make no sense;
      // what was stored for samples stays stored.
      options->SetFlag(0, true);
      options->SetFlag(2, true);
      options->SetFlag(3, false);
      options->SetFlag(4, false);
      options->SetFlag(5, kinds.samplesMethodsOrConditions);
      options->SetValue(0);
    }
    CExportOptionsEditor editor(plat::GetMainWindow(), *dest, *options, kinds.samples,
                                kinds.samplesMethodsOrConditions, templateId);
    if (!title.IsEmpty()) editor.SetTitle(title);
    if (!editor.RunModal()) return false;
    if (kinds.samplesOrMethods) options->Save(*dest);

    if (!dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) return false;
    CDocumentShell& shell = GetDocumentShell();
    for (const CFileSpec& file : files) {
      std::unique_ptr<CCoordSubset> record = OpenSampleFile(file, HRX_READER, false);
      if (!record) continue;  // skipped without a message
      const CStr title = FormatStringId(IDS_EXPORT_PAGE_TITLE, {file.GetFileName()});
      auto model = shell.CreateReportModel(title, false);
      if (!model) continue;
      model->AddPage(title);
      record->AddExportReportTable(model.get(), nullptr, *options);
      // The report window of the family whose application made the file.
      CSubsetFile* f = record->GetSubsetFile();
      const int32_t category = g_pFileSubsystem && f ? g_pFileSubsystem->GetKindCategory(f->GetAttribute(0)) : 0;
      const unsigned frame = ReportFrameResourceId(category);
      shell.OutputReportModel(frame, model, *dest, ExportOutputPath(record->GetFileSpec(), *dest));
    }
    return true;
  };
}

}  // namespace NExportOptions
