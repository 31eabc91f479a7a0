#include "gasads/GasAdsMethod.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"

uint16_t CGasAdsMethod::ReadFromFile(CSubsetFile* file) {
  // The naming settings come first; when they cannot be read nothing else
  // of the method is taken from the file and the method is left as a
  // failed read of a sample leaves it.
  if (!GetNamingControl().ReadFromFile(file)) {
    Reset();
    return 0;
  }
  return CGasAdsSample::ReadFromFile(file) != 0 ? 1 : 0;
}

int CGasAdsMethod::WriteToFile(CSubsetFile* file) {
  return WriteNamingControl(file) && CGasAdsSample::WriteToFile(file) ? 1 : 0;
}

void CGasAdsMethod::InitNew() {
  CGasAdsSample::InitNew();
  CSubsetFile* f = GetSubsetFile();
  if (f && !GetParent() && GetHubState() == HRX_EDIT) f->SetAttribute(FATTR_KIND, CStr(u"Method"));
}

namespace {

constexpr unsigned IDS_CURVE_OF_UNREAD_SAMPLE = 7367;

CGasAdsSample::CurveExporter& CurveWriter() {
  static CGasAdsSample::CurveExporter writer;
  return writer;
}

bool IsCurveFile(const CFileSpec& path) {
  return path.SameExtension(CFileSpec(CStr(u"*.ALS"))) || path.SameExtension(CFileSpec(CStr(u"*.THK")));
}

}  // namespace

void CGasAdsSample::SetCurveExporter(CurveExporter exporter) { CurveWriter() = std::move(exporter); }

std::vector<int32_t> CGasAdsSample::GetSubfileKinds() const {
  std::vector<int32_t> kinds = MethodKindsOfSample(GetTypeId());
  // Only a sample holds the data a curve is made of.
  if (GetTypeId() == GASADS_SUBSET_SAMPLE && !IsDefaultSample())
    for (const char16_t* pattern : {u"*.THK", u"*.ALS"})
      if (const SFileKindRow& row = FindFileKindByPath(CFileSpec(CStr(pattern))); row.kind != 0)
        kinds.push_back(row.kind);
  return kinds;
}

bool CGasAdsSample::SaveSubfile(const CFileSpec& path) {
  if (!HasSubfileKindFor(path)) return false;
  if (IsCurveFile(path)) {
    // The curve export speaks for itself, so a sample that could not be read
    // whole must say why nothing was written; its points cannot be trusted.
    if (!IsValid()) {
      LogMessageBox(FormatTextWith(CStr(IDS_CURVE_OF_UNREAD_SAMPLE), path.GetDisplayPath().ToWide()), nullptr, 2);
      return false;
    }
    return CurveWriter() && CurveWriter()(*this, path);
  }
  if (!IsValid()) return false;
  const CSubsetFile* own = GetSubsetFile();
  if (own && path == own->GetPath()) return false;
  // The method's reader takes the naming settings first, as a method writes them.
  return SaveOnto(path, true, [this](CSubsetFile* f) { return WriteNamingControl(f) && WriteToFile(f) ? 1 : 0; }) != 0;
}
