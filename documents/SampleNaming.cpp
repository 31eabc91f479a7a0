#include "documents/SampleNaming.h"

#include <istream>
#include <ostream>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"

namespace {

constexpr unsigned kNoMethodText = 1833;
constexpr unsigned kSuffixText = 2557;

int CountChar(const CStr& s, char16_t c) {
  int n = 0;
  for (char16_t ch : s.Std())
    if (ch == c) ++n;
  return n;
}

}  // namespace

CStr GetSampleDirectory() { return g_pFileSubsystem ? g_pFileSubsystem->GetSampleDirectory() : CStr(); }

NewSampleIDControl::NewSampleIDControl(CCoordSubset* sample) : CCoordSubset(sample) { Register(); }

NewSampleIDControl::NewSampleIDControl() { InitNew(); }

void NewSampleIDControl::InitNew() {
  sequenceText_.Empty();
  reservations_.clear();
  sequence_ = 0;
  pattern_ = u"~~~-~~~";
  template_ = u"$";
  ownSequence_ = 0;
  ownDirectory_ = 0;
  directory_ = GetSampleDirectory();
}

bool NewSampleIDControl::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, sequence_)) return false;
  if (v <= 1) {
    pattern_.ReadAnsi(is, 9);
    CStr dropped;
    dropped.ReadAnsi(is, 51);
    dropped.ReadAnsi(is, 41);
    dropped.ReadAnsi(is, 41);
  } else {
    pattern_.Read(is);
    if (v == 2) {
      CStr dropped;
      for (int i = 0; i < 3; ++i) dropped.Read(is);
    }
  }
  if (v < 4) {
    template_ = u"$";
    ownSequence_ = 0;
    ownDirectory_ = 0;
    directory_ = GetSampleDirectory();
  } else {
    template_.Read(is);
    zad::ReadLE(is, ownSequence_);
    zad::ReadLE(is, ownDirectory_);
    directory_.Read(is);
  }
  return static_cast<bool>(is);
}

bool NewSampleIDControl::Write(std::ostream& os) {
  zad::WriteLE<uint32_t>(os, sequence_);
  pattern_.Write(os);
  template_.Write(os);
  zad::WriteLE<uint16_t>(os, ownSequence_);
  zad::WriteLE<uint16_t>(os, ownDirectory_);
  directory_.Write(os);
  return static_cast<bool>(os);
}

int NewSampleIDControl::Load(const CFileSpec& path, EHrxState mode) {
  const uint32_t keep = sequence_;
  int r = CCoordSubset::Load(path, mode);
  sequence_ = keep;
  return r;
}

CStr NewSampleIDControl::ExpandSequence() const {
  const int length = pattern_.GetLength();
  // The number zero-padded to at least the pattern's length.
  std::string digits = std::to_string(sequence_);
  if (static_cast<int>(digits.size()) < length) digits.insert(0, static_cast<size_t>(length) - digits.size(), '0');
  CStr out(pattern_);
  int next = static_cast<int>(digits.size()) - 1;
  for (int i = length - 1; i >= 0; --i) {
    if (pattern_.GetAt(i) != u'~') continue;
    out.SetAt(i, next >= 0 ? static_cast<char16_t>(digits[static_cast<size_t>(next)]) : u'0');
    --next;
  }
  return out;
}

CStr NewSampleIDControl::ExpandFileNameTemplate(const CStr& templ) const {
  CStr t = templ.IsEmpty() ? template_ : templ;
  if (t.Find(u'$') < 0) t += u" $";
  t.ReplaceAll(CStr(u"$"), ExpandSequence());
  return t;
}

uint64_t NewSampleIDControl::Capacity(const CStr& pattern) {
  // Ten or more digit places hold every 32-bit number: the counter then
  // wraps only where the number itself runs out.
  const int places = CountChar(pattern, u'~');
  if (places >= 10) return uint64_t{1} << 32;
  uint64_t c = 1;
  for (int i = 0; i < places; ++i) c *= 10;
  return c;
}

void NewSampleIDControl::AdvanceSequence() {
  const uint64_t next = static_cast<uint64_t>(sequence_) + 1;
  if (next >= Capacity(pattern_)) {
    LogMessageBoxId(IDS_SEQUENCE_OVERFLOW, nullptr, 2);
    sequence_ = 0;
    return;
  }
  sequence_ = static_cast<uint32_t>(next);
}

void NewSampleIDControl::ReserveName(const CFileSpec& path, uint32_t number) {
  CCoordSubset* parent = GetParent();
  if (!parent || !(path == parent->GetFileSpec())) {
    auto it = reservations_.find(path);
    if (it == reservations_.end()) it = reservations_.emplace(path, number).first;
    sequence_ = it->second;
  } else {
    sequence_ = number;
  }
}

void NewSampleIDControl::CopySettings(const NewSampleIDControl& other) {
  if (&other == this) return;
  sequence_ = other.sequence_;
  pattern_ = other.pattern_;
  template_ = other.template_;
  ownSequence_ = other.ownSequence_;
  ownDirectory_ = other.ownDirectory_;
  directory_ = other.directory_;
}

void NewSampleIDControl::ResetDirectory() { directory_ = GetSampleDirectory(); }

CStr NewSampleIDControl::GetTargetDirectory() const {
  const CStr samples = GetSampleDirectory();
  if (!ownDirectory_) return samples;
  CFileSpec dir;
  dir.SetFolder(directory_);
  if (dir.FolderExists()) return directory_;
  CFileSpec s;
  s.SetFolder(samples);
  LogWarning(FormatStringId(IDS_DIRECTORY_MISSING, {dir.GetCompactPath(32), s.GetCompactPath(32)}), 2);
  return samples;
}

int NewSampleIDControl::ValidateSequenceText(const CStr& text) {
  int digits = 0;
  for (char16_t c : text.Std())
    if (c >= u'0' && c <= u'9') ++digits;
  return digits < 3 ? kErrorSequenceDigits : 0;
}

void NewSampleIDControl::SetSequenceFromText(const CStr& text) {
  sequenceText_ = text;
  std::string digits;
  CStr pattern(text);
  for (int i = 0; i < pattern.GetLength(); ++i) {
    char16_t c = pattern.GetAt(i);
    if (c >= u'0' && c <= u'9') {
      digits += static_cast<char>(c);
      pattern.SetAt(i, u'~');
    }
  }
  // The field allows 25 characters; a longer run of digits than the number
  // holds keeps its last digits.
  uint64_t n = 0;
  for (char d : digits) n = (n * 10 + static_cast<uint64_t>(d - '0')) % (uint64_t{1} << 32);
  const uint32_t number = static_cast<uint32_t>(n);
  CCoordSubset* parent = GetParent();
  if (parent && parent->GetFileSpec() == GetFileSpec()) sequence_ = number;
  else ReserveName(GetFileSpec(), number);
  pattern_ = pattern;
}

int NewSampleIDControl::ValidateFileNameTemplate(const CStr& text) {
  return text.Find(u'$') < 0 ? kErrorTemplateDollar : 0;
}

uint32_t NextSampleFileName(CFileSpec& spec, CSampleBase* counter, CSampleBase* templ) {
  if (!counter) counter = GetDefaultSample(0);
  if (!templ) templ = GetDefaultSample(0);
  if (!counter || !templ) return 0;
  NewSampleIDControl& a = counter->GetNamingControl();
  const CStr& t = templ->GetNamingControl().GetFileNameTemplate();
  spec.SetStem(a.ExpandFileNameTemplate(t) + u".*");
  CDocumentShell& shell = GetDocumentShell();
  CFileSpec previous;
  const uint32_t start = a.GetSequence();
  while ((spec.FileExists() || shell.IsFileOpenInWindow(spec)) && !(spec == previous)) {
    previous = spec;
    a.AdvanceSequence();
    // Only the number goes to the file while the counter's window holds
    // edits not yet saved.
    counter->StoreNamingInPlace();
    spec.SetStem(a.ExpandFileNameTemplate(t) + u".*");
    // Every name the pattern can give is taken: stop instead of going round.
    if (a.GetSequence() == start) break;
  }
  if (a.GetSequence() != start && g_pFileSubsystem) g_pFileSubsystem->ShareSequence(counter);
  return a.GetSequence();
}

uint32_t ProposeSampleFileName(CFileSpec& spec, uint16_t dataId) {
  CSampleBase* d = GetDefaultSample(dataId);
  if (!d) return 0;
  NewSampleIDControl& a = d->GetNamingControl();
  const CStr& t = a.GetFileNameTemplate();
  // Only a look ahead: the counter is walked past the names in use and put
  // back, so a file selector that is cancelled takes no number from the
  // samples still to be made.
  const uint32_t start = a.GetSequence();
  const uint64_t capacity = NewSampleIDControl::Capacity(a.GetSequencePattern());
  spec.SetStem(a.ExpandFileNameTemplate(t) + u".*");
  CDocumentShell& shell = GetDocumentShell();
  CFileSpec previous;
  while ((spec.FileExists() || shell.IsFileOpenInWindow(spec)) && !(spec == previous)) {
    previous = spec;
    const uint64_t next = static_cast<uint64_t>(a.GetSequence()) + 1;
    a.SetSequence(next >= capacity ? 0 : static_cast<uint32_t>(next));
    spec.SetStem(a.ExpandFileNameTemplate(t) + u".*");
    if (a.GetSequence() == start) break;
  }
  const uint32_t proposed = a.GetSequence();
  a.SetSequence(start);
  return proposed;
}

uint32_t NextSampleFileNameForType(CFileSpec& spec, uint16_t dataId) {
  CSampleBase* d = GetDefaultSample(dataId);
  return NextSampleFileName(spec, d, d);
}

void ReplaceDollarInUserText(CSampleInformationBase* info, int n, const CStr& text) {
  if (!info || n < 1 || n > 3) return;
  CStr t = info->GetUserText(n);
  t.ReplaceAll(CStr(u"$"), text);
  info->SetUserText(n, t);
}

CStr RemoveSuffixText(const CStr& text) {
  CStr out(text);
  CStr suffix(kSuffixText);
  if (!suffix.IsEmpty()) out.RemoveFirst(suffix);
  return out;
}

// Naming operations of the sample.

void CSampleBase::SetSampleId(const CStr& text) {
  CStr name = text.IsEmpty() ? naming_->ExpandSequence() : text;
  CSampleInformationBase* info = GetSampleInfo();
  for (int n = 1; n <= 3; ++n) ReplaceDollarInUserText(info, n, name);
}

void CSampleBase::SetDefaultDescription() {
  CSampleInformationBase* info = GetSampleInfo();
  if (info && info->GetDescription().IsEmpty()) info->SetDescription(CStr(1833u));
}

CStr& CSampleBase::RenameWithTemplate(CStr& out, bool advance, const CStr& templ) {
  if (advance) {
    naming_->AdvanceSequence();
    StoreNamingInPlace();
    if (g_pFileSubsystem) g_pFileSubsystem->ShareSequence(this);
  }
  out = naming_->ExpandFileNameTemplate(templ);
  return out;
}

void CSampleBase::StoreNamingInPlace(bool onlyNaming) {
  // The sample is saved in place: the new number is in its file at once.
  // While its window holds edits not yet saved, only the naming record
  // goes to the file: a save in place would store those edits behind the
  // user's back, and a Close without saving could no longer drop them.
  CSubsetFile* own = GetSubsetFile();
  const EHrxState st = GetHubState();
  const bool editsPending = IsShownInContainer() && GetDocumentShell().IsOpenDocumentModified(GetFileSpec());
  const bool namingOnly = (editsPending || onlyNaming) && own && (st == HRX_EDIT || st == HRX_EDIT_OTHER) && !GetParent() &&
                          GetFileSpec().FileExists() && own->GetSubsetLength(naming_->GetTypeId()) > 0;
  if (namingOnly && IsValid()) {
    naming_->RefreshSequenceText();
    SaveInPlace(own, [&] { return naming_->WriteToFile(own) && own->Store() ? 1 : 0; });
  } else {
    SaveAs(CFileSpec());
  }
}

bool CSampleBase::SaveAsSample(const CFileSpec& path, bool ask) {
  if (LoadSetupFrom(path, 0) == 0) return false;
  CSampleInformationBase* info = GetSampleInfo();
  CSampleBase* def = GetDefaultSample(GetTypeId());
  if (def && def->GetFileSpec() == path) {
    if (info) info->SetMethodName(CStr(kNoMethodText));
    naming_->ReserveName(path, naming_->GetSequence());
  } else {
    CFileManager* fm = CFileManager::Get();
    if (info && fm) info->SetMethodName(fm->GetCachedAttribute(path, FATTR_SAMPLE_ID));
    CFileSpec spec;
    if (ask && !naming_->HasReservation(path)) spec.SetFileName(u"*.SMP");
    NewSampleIDControl made;
    MakeNamingControl(made, spec, path);
    naming_->CopySettings(made);
    // The number is reserved against the file the family's naming took it
    // from; a family that reserved nothing names by both method flags.
    const bool fromMethod = made.HasReservation(path) ||
                            (!(def && made.HasReservation(def->GetFileSpec())) && naming_->HasOwnDirectory() &&
                             naming_->HasOwnSequence());
    if (fromMethod) {
      naming_->ReserveName(path, naming_->GetSequence());
    } else if (def) {
      naming_->SetSequencePattern(def->GetNamingControl().GetSequencePattern());
      naming_->ReserveName(def->GetFileSpec(), naming_->GetSequence());
    }
  }
  SetSampleId(CStr());
  return true;
}

void CSampleBase::DetachFromSetup() {
  if (CSampleInformationBase* info = GetSampleInfo()) info->SetMethodName(CStr(kNoMethodText));
  CSampleBase* def = GetDefaultSample(GetTypeId());
  naming_->ReserveName(def ? def->GetFileSpec() : CFileSpec(), naming_->GetSequence());
}

void CSampleBase::AdoptSequence(const NewSampleIDControl& other) {
  naming_->SetSequencePattern(other.GetSequencePattern());
  naming_->ReserveName(GetFileSpec(), other.GetSequence());
}
