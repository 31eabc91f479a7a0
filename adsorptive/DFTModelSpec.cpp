#include "adsorptive/DFTModelSpec.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "platform/FileSystem.h"

void CDFTModelSpec::Reset() {
  const CStr keep = path;
  CDFTModelSpecBase::Reset();
  path = keep;
}

bool CDFTModelSpec::Read(std::istream& is) { return ReadBody(is, GetStoredVersion() >= 2 ? 2 : 1); }

bool CDFTModelSpec::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint16_t>(category));
  zad::WriteLE(os, static_cast<uint16_t>(type));
  zad::WriteLE(os, static_cast<uint16_t>(geometry));
  zad::WriteLE(os, temperature);
  for (const CStr* s : {&adsorptive, &name, &text3, &text4}) s->Write(os);
  return os.good();
}

CStr CDFTModelSpec::GetCategoryText() const {
  return CStr(category == 0 ? IDS_DFT_CATEGORY_PORE_SIZE : IDS_DFT_CATEGORY_OTHER);
}

CDFTModelList& CDFTModelList::Instance() {
  static CDFTModelList list;
  return list;
}

int DFTModelFileKind(const CFileSpec& file) {
  if (file.IsEmpty()) return 0;
  std::string ext = file.GetExtension().ToUtf8();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  if (ext.size() < 4 || ext.compare(0, 3, ".DF") != 0) return 0;
  return ext[3] == '2' ? 1 : ext[3] == '3' ? 2 : 0;
}

bool CDFTModelList::ScanFolder(const CStr& folder) {
  CFileSpec dir;
  dir.SetFolder(folder);
  const std::string native = dir.NativePath();
  std::vector<std::string> names;
  if (native.empty() || plat::ListDir(native, names) != 0) return false;
  bool all = true;
  for (const std::string& n : names) {
    const CFileSpec file = CFileSpec::FromNative(plat::JoinPath(native, n));
    const int kind = DFTModelFileKind(file);
    if (kind == 0) continue;
    auto spec = std::make_unique<CDFTModelSpec>();
    static_cast<CDFTModelSpecBase&>(*spec) = CDFTModelSpecBase(file.GetFullPath());
    spec->kernelKind = kind;
    if (!spec->valid) {
      all = false;
      continue;
    }
    entries_.push_back(std::move(spec));
  }
  return all;
}

int CDFTModelList::Find(const CDFTModelSpec& spec) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->SameModel(spec)) return static_cast<int>(i);
  return -1;
}

CStr CDFTModelList::EmptyListText() const {
  const bool missing = folder_.IsEmpty() || !folder_.FolderExists();
  return FormatTextWith(CStr(missing ? IDS_DFT_MODELS_MISSING : IDS_DFT_FOLDER_EMPTY), GetFolderText().ToWide());
}

void LoadDFTModelFolder(const CFileSpec& folder) {
  CDFTModelList::Instance().SetFolder(folder);
  if (folder.IsEmpty() || !folder.FolderExists()) {
    LogMessageBox(CDFTModelList::Instance().EmptyListText(), nullptr, 2);
    return;
  }
  // A folder that cannot be listed, or a file system error on the way, is
  // logged: the program goes on without the models it could not see.
  try {
    CFileSpec dir;
    dir.SetFolder(folder.GetFolder());
    std::vector<std::string> names;
    if (plat::ListDir(dir.NativePath(), names) != 0) {
      LogError(CStr(FormatFromStringId(IDS_DFT_MODELS_UNREADABLE) % CFileSpec(folder.GetFolder()).GetDisplayPath()));
      return;
    }
    CDFTModelList::Instance().ScanFolder(folder.GetFolder());
  } catch (const std::exception& e) {
    LogError(CStr(FormatFromStringId(IDS_DFT_MODELS_UNREADABLE) % CFileSpec(folder.GetFolder()).GetDisplayPath()) + CStr(u" ") +
             CStr::FromUtf8(e.what()));
  }
}

void LoadDFTModelList(const CFileSpec& dataDir) {
  CFileSpec models;
  models.SetFolder(dataDir.GetFolder() + u"models\\");
  LoadDFTModelFolder(models);
}

int InstallShippedDFTModels(const CFileSpec& shippedFolder, const CFileSpec& modelsFolder) {
  const std::string from = shippedFolder.NativePath();
  const std::string to = modelsFolder.NativePath();
  std::vector<std::string> shipped, present;
  if (from.empty() || to.empty() || plat::ListDir(from, shipped) != 0 || plat::ListDir(to, present) != 0) return 0;
  std::vector<CDFTModelSpecBase> have;
  for (const std::string& n : present) {
    const CFileSpec file = CFileSpec::FromNative(plat::JoinPath(to, n));
    if (DFTModelFileKind(file) == 0) continue;
    CDFTModelSpecBase spec(file.GetFullPath());
    if (spec.valid) have.push_back(spec);
  }
  std::sort(shipped.begin(), shipped.end());
  int copied = 0;
  for (const std::string& n : shipped) {
    const CFileSpec source = CFileSpec::FromNative(plat::JoinPath(from, n));
    if (DFTModelFileKind(source) == 0) continue;
    const CDFTModelSpecBase spec(source.GetFullPath());
    if (!spec.valid) continue;
    if (std::any_of(have.begin(), have.end(), [&](const CDFTModelSpecBase& h) { return h.SameModel(spec); }))
      continue;
    std::string bytes;
    if (plat::ReadFile(source.NativePath(), bytes) != 0) continue;
    const size_t dot = n.rfind('.');
    std::string target = plat::JoinPath(to, n);
    plat::FileStat st;
    for (int k = 1; plat::Stat(target, st) == 0 && st.exists; ++k)
      target = plat::JoinPath(to, n.substr(0, dot) + "-" + std::to_string(k) + n.substr(dot));
    if (plat::WriteFileAtomic(target, bytes) != 0) continue;
    have.push_back(spec);
    ++copied;
  }
  return copied;
}

void CDFTModelSpec::RegisterMeta() {
  using C = CDFTModelSpec;
  using B = CDFTModelSpecBase;
  using NMeta::SMemberLabel;
  // Codes 0 and 1 by their string ids; other values by the text of an absent label.
  auto codeText = [](unsigned zero, unsigned one) {
    return NMeta::TextConv<int32_t>([zero, one](const int32_t& v) {
      return v == 0 ? CStr(zero) : v == 1 ? CStr(one) : NMeta::DefaultLabelText();
    });
  };
  // Members of the base, placed within this class.
  auto code = [](int32_t B::*m) { return static_cast<int32_t C::*>(m); };
  auto text = [](CStr B::*m) { return static_cast<CStr C::*>(m); };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, int32_t>(SMemberLabel(uint16_t{3617}), code(&B::category), codeText(3622, 3627)),
      NMeta::MakeMemberMeta<C, int32_t>(SMemberLabel(uint16_t{3465}), code(&B::type), codeText(3620, 3621)),
      NMeta::MakeMemberMeta<C, int32_t>(SMemberLabel(uint16_t{3618}), code(&B::geometry), codeText(3623, 3624)),
      NMeta::MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{3469}), text(&B::adsorptive)),
      NMeta::MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{3464}), text(&B::name)),
      NMeta::MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{3465}), text(&B::text3)),
      NMeta::MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{3531}), text(&B::text4)),
      NMeta::MakeDoubleMemberMeta<C>(static_cast<double C::*>(&B::temperature),
                                     NMeta::ParenLabel(SMemberLabel(uint16_t{3509}), SMemberLabel(uint16_t{3619}))),
  });
}

namespace {
[[maybe_unused]] const bool g_dftModelSpecMeta = (CDFTModelSpec::RegisterMeta(), true);
}  // namespace
