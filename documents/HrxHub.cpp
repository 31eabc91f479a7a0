#include "documents/HrxHub.h"

#include <iterator>

#include "core/ThreadOwned.h"
#include "platform/Locale.h"

namespace {
CHrxHub* g_hub = nullptr;
}

namespace {

// The path of the last key made on this thread.
struct SLastFile {
  std::shared_ptr<const CFileSpec> file;
};

// A spec set from plain ASCII text is parsed from that text alone; other
// texts may parse as the locale has it, so they are copied each time.
std::shared_ptr<const CFileSpec> SharedFile(const CFileSpec& file) {
  const std::u16string& text = file.GetFullPath().Std();
  SLastFile* kept = IsPlainAsciiPath(text) ? CThreadOwned<SLastFile>::Get() : nullptr;
  if (!kept) return std::make_shared<const CFileSpec>(file);
  std::shared_ptr<const CFileSpec>& last = kept->file;
  if (!last || last->GetFullPath().Std() != text) last = std::make_shared<const CFileSpec>(file);
  return last;
}

}  // namespace

CHrxKey::CHrxKey(EFMDataID id, const CFileSpec& file) : id_(id), file_(SharedFile(file)) {}

const CHrxKey& CHrxKey::Null() {
  static const CHrxKey null;
  return null;
}

const CFileSpec& CHrxKey::EmptyFile() {
  static const CFileSpec empty;
  return empty;
}

uint64_t CHrxKey::PathHash() const {
  uint64_t h = hash_.load(std::memory_order_relaxed);
  if (h == 0) {
    h = plat::CollateNoCaseHash(GetFile().GetFullPath().Std()) | 1;  // never 0
    hash_.store(h, std::memory_order_relaxed);
  }
  return h;
}

CBaseHrx::~CBaseHrx() {
  if (CHrxHub* hub = CHrxHub::Get()) hub->UnregisterAll(this);
}

CHrxHub::CHrxHub() { g_hub = this; }

CHrxHub::~CHrxHub() {
  if (g_hub == this) g_hub = nullptr;
  byOwner_.clear();
  byId_.clear();
  regs_.clear();
  count_ = 0;
}

CHrxHub* CHrxHub::Get() { return g_hub; }

template <class F>
EHrxResponse CHrxHub::RequestWalk(CBaseHrx* asker, const CHrxKey& key, bool askerMustBeRegistered, F handler) {
  if (askerMustBeRegistered && !IsRegistered(asker, key)) return HRX_REFUSED;
  // The key is copied: a handler may not change registrations, but the key
  // passed in may well be a member of one.
  const CHrxKey k = key;
  EHrxResponse result = HRX_NO_OBJECTION;
  // By place, the bucket looked up again each time: a registration a
  // handler makes is visited as it was in the list.
  for (size_t i = 0;; ++i) {
    const auto bucket = byId_.find(k.GetId());
    if (bucket == byId_.end() || i >= bucket->second.size()) break;
    const RegIt it = bucket->second[i];
    if (it->owner == asker || it->key != k) continue;
    EHrxResponse r = handler(*it->owner, k);
    if (r == HRX_REFUSED) return HRX_REFUSED;
    if (r == HRX_ACCEPTED) result = HRX_ACCEPTED;
  }
  return result;
}

template <class F>
void CHrxHub::NotifyWalk(CBaseHrx* sender, const CHrxKey& key, F handler) {
  if (!IsRegistered(sender, key)) return;
  const CHrxKey k = key;
  for (size_t i = 0;; ++i) {
    const auto bucket = byId_.find(k.GetId());
    if (bucket == byId_.end() || i >= bucket->second.size()) break;
    const RegIt it = bucket->second[i];
    if (it->owner == sender || it->key != k) continue;
    handler(*it->owner, k);
  }
}

const std::vector<CHrxHub::RegIt>* CHrxHub::OwnRegistrations(const CBaseHrx* owner) const {
  const auto it = byOwner_.find(owner);
  return it == byOwner_.end() ? nullptr : &it->second;
}

CHrxHub::RegIt* CHrxHub::FindOwn(const CBaseHrx* owner, const CHrxKey& key) {
  const auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return nullptr;
  for (RegIt& r : it->second)
    if (r->key == key) return &r;
  return nullptr;
}

CHrxKey CHrxHub::HubRegister(CBaseHrx* owner, EFMDataID id, const CFileSpec& file, EHrxState state) {
  if (state == HRX_NONE) return CHrxKey::Null();
  CHrxKey key(id, file);
  EHrxResponse r = RequestWalk(owner, key, false,
                               [state](CBaseHrx& h, const CHrxKey& k) { return h.OnHubRegister(k, state); });
  if (r == HRX_REFUSED) return CHrxKey::Null();
  if (RegIt* own = FindOwn(owner, key)) {
    (*own)->state = state;
    return (*own)->key;
  }
  regs_.push_back({key, state, owner});
  byOwner_[owner].push_back(std::prev(regs_.end()));
  byId_[id].push_back(std::prev(regs_.end()));
  ++count_;
  return key;
}

void CHrxHub::HubUnregister(CBaseHrx* owner, const CHrxKey& key) {
  const auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  std::vector<RegIt>& own = it->second;
  for (auto r = own.begin(); r != own.end(); ++r) {
    if ((*r)->key == key) {
      Drop(*r);
      own.erase(r);
      if (own.empty()) byOwner_.erase(it);
      --count_;
      return;
    }
  }
}

void CHrxHub::UnregisterAll(CBaseHrx* owner) {
  const auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  const std::vector<RegIt> own = std::move(it->second);
  byOwner_.erase(it);
  for (const RegIt& r : own) {
    Drop(r);
    --count_;
  }
}

void CHrxHub::Drop(RegIt reg) {
  const auto bucket = byId_.find(reg->key.GetId());
  if (bucket != byId_.end()) {
    std::vector<RegIt>& same = bucket->second;
    for (auto it = same.begin(); it != same.end(); ++it) {
      if (*it == reg) {
        same.erase(it);
        break;
      }
    }
    if (same.empty()) byId_.erase(bucket);
  }
  regs_.erase(reg);
}

std::optional<CHrxHub::SRegistration> CHrxHub::FindRegistration(const CBaseHrx* owner, const CHrxKey& key) const {
  if (const auto* own = OwnRegistrations(owner))
    for (const RegIt& r : *own)
      if (r->key == key) return *r;
  return std::nullopt;
}

EHrxState CHrxHub::GetState(const CBaseHrx* owner, const CHrxKey& key) const {
  if (const auto* own = OwnRegistrations(owner))
    for (const RegIt& r : *own)
      if (r->key == key) return r->state;
  return HRX_NONE;
}

bool CHrxHub::IsRegistered(const CBaseHrx* owner, const CHrxKey& key) const {
  if (const auto* own = OwnRegistrations(owner))
    for (const RegIt& r : *own)
      if (r->key == key) return true;
  return false;
}

bool CHrxHub::SetState(const CBaseHrx* owner, const CHrxKey& key, EHrxState state) {
  if (RegIt* own = FindOwn(owner, key)) {
    (*own)->state = state;
    return true;
  }
  return false;
}

void CHrxHub::GetKeys(const CBaseHrx* owner, std::vector<CHrxKey>& keys) const {
  if (const auto* own = OwnRegistrations(owner))
    for (const RegIt& r : *own) keys.push_back(r->key);
}

CHrxKey CHrxHub::FindKey(EFMDataID id, const CFileSpec& file) const {
  CHrxKey key(id, file);
  const auto bucket = byId_.find(id);
  if (bucket != byId_.end())
    for (const RegIt& reg : bucket->second)
      if (reg->key == key) return reg->key;
  return CHrxKey::Null();
}

CHrxHub::SGetReadRequest CHrxHub::GetReadRequest(CBaseHrx* asker, const CHrxKey& key) {
  SGetReadRequest result;
  result.stream = std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
  std::stringstream* s = result.stream.get();
  result.response =
      RequestWalk(asker, key, false, [s](CBaseHrx& h, const CHrxKey& k) { return h.OnGetReadRequest(k, s); });
  return result;
}

CHrxHub::SGetStatusRequest CHrxHub::GetStatusRequest(CBaseHrx* asker, const CHrxKey& key) {
  SGetStatusRequest result;
  SampleStatus* st = &result.status;
  result.response =
      RequestWalk(asker, key, true, [st](CBaseHrx& h, const CHrxKey& k) { return h.OnGetStatusRequest(k, *st); });
  return result;
}

EHrxResponse CHrxHub::SetStatusRequest(CBaseHrx* asker, const CHrxKey& key, SampleStatus status) {
  return RequestWalk(asker, key, true,
                     [status](CBaseHrx& h, const CHrxKey& k) { return h.OnSetStatusRequest(k, status); });
}

EHrxResponse CHrxHub::EndAnalyzeWriteRequest(CBaseHrx* asker, const CHrxKey& key) {
  return RequestWalk(asker, key, true, [](CBaseHrx& h, const CHrxKey& k) { return h.OnEndAnalyzeWriteRequest(k); });
}

EHrxResponse CHrxHub::CDWriteAllRequest(CBaseHrx* asker, const CHrxKey& key, EHrxState state) {
  return RequestWalk(asker, key, true,
                     [state](CBaseHrx& h, const CHrxKey& k) { return h.OnCDWriteAllRequest(k, state); });
}

void CHrxHub::DataNewValueNotify(CBaseHrx* sender, const CHrxKey& key) {
  NotifyWalk(sender, key, [](CBaseHrx& h, const CHrxKey& k) { h.OnDataNewValueNotify(k); });
}

void CHrxHub::NewMassNotify(CBaseHrx* sender, const CHrxKey& key) {
  NotifyWalk(sender, key, [](CBaseHrx& h, const CHrxKey& k) { h.OnNewMassNotify(k); });
}

void CHrxHub::EditDisableNotify(CBaseHrx* sender, const CHrxKey& key, SampleStatus status) {
  NotifyWalk(sender, key, [status](CBaseHrx& h, const CHrxKey& k) { h.OnEditDisableNotify(k, status); });
}

void CHrxHub::CDWriteAllNotify(CBaseHrx* sender, const CHrxKey& key, EHrxState state) {
  NotifyWalk(sender, key, [state](CBaseHrx& h, const CHrxKey& k) { h.OnCDWriteAllNotify(k, state); });
}
