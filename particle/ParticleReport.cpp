#include "particle/ParticleReport.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CParticleReport::EditorOpener& Opener() {
  static CParticleReport::EditorOpener opener;
  return opener;
}

CParticleReport::InteractiveOpener& ViewOpener() {
  static CParticleReport::InteractiveOpener opener;
  return opener;
}

}  // namespace

void CParticleReport::SetInteractiveOpener(InteractiveOpener opener) { ViewOpener() = std::move(opener); }

bool CParticleReport::OpenInteractive(plat::Window* window, uint16_t view) {
  if (!window || view >= GetInteractiveViewCount() || !ViewOpener()) return false;
  return ViewOpener()(*this, window, view);
}

void CParticleReport::SetEditorOpener(EditorOpener opener) { Opener() = std::move(opener); }
bool CParticleReport::HasEditorOpener() { return static_cast<bool>(Opener()); }

bool CParticleReport::OpenEditor(CContainer* container) {
  if (!container || GetEditorTemplateId() == 0 || !Opener()) return false;
  return Opener()(*this, container);
}

CFileSpec CParticleReport::GetLinkedFileSpec() const {
  const CSubsetFile* file = GetSubsetFile();
  return file ? file->GetPath() : CFileSpec();
}

namespace {
CParticleReportList::SubEditorFactory& ListSubEditors() {
  static CParticleReportList::SubEditorFactory factory;
  return factory;
}
}  // namespace

void CParticleReportList::SetSubEditorFactory(SubEditorFactory factory) { ListSubEditors() = std::move(factory); }

CSubEditor* CParticleReportList::AddListSubEditor(CQdEditorBase* editor, int buttonId, int listId) {
  return ListSubEditors() ? ListSubEditors()(*this, editor, buttonId, listId) : nullptr;
}

CParticleReportList::Entry CParticleReportList::FindReport(int id) const {
  for (const Entry& r : reports_)
    if (r && r->GetReportId() == id) return r;
  return nullptr;
}

CReportDataItemBase* CParticleReportList::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                           CReportDataItemBase* after) const {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(3067u)), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  for (const Entry& r : reports_)
    if (r) table->AddBoolTextRow(r->GetDisplayName(), r->GetEnabled() != 0);
  for (const Entry& r : reports_)
    if (r && r->GetEnabled()) last = r->BuildOptionsTable(page, showLabels, last);
  return last;
}

void CParticleReportList::SetAllDefaults() {
  for (const Entry& r : reports_)
    if (r) r->SetDefaults();
}

bool CParticleReportList::Read(std::istream& is) {
  if (GetStoredVersion() == 1) return ReadOldList(is);
  for (const Entry& r : reports_)
    if (r && !r->Load(is)) return false;
  return !is.fail();
}

bool CParticleReportList::ReadOldList(std::istream& is) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  // Every position takes at least its absent flag.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && int64_t(count) * 2 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<Entry> got(reports_);
  got.resize(count);
  for (Entry& r : got) {
    uint16_t absent = 0;
    if (!zad::ReadLE(is, absent)) return false;
    if (absent != 0) {
      r.reset();
      continue;
    }
    if (!r) r = std::make_shared<CParticleReport>();
    if (!r->Load(is)) return false;
  }
  reports_ = std::move(got);
  return true;
}

bool CParticleReportList::Write(std::ostream& os) {
  for (const Entry& r : reports_)
    if (r && !r->Save(os)) return false;
  return os.good();
}
