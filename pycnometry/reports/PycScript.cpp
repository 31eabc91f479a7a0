#include "pycnometry/reports/PycScript.h"

#include <algorithm>

#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportEntries.h"
#include "reports/framework/OverlayList.h"

namespace NPyc {

namespace {

constexpr int kCupOnInstrument = 7169;

template <class List>
std::vector<double> Wide(const List& v) {
  return std::vector<double>(v.begin(), v.end());
}

template <class List>
std::vector<int64_t> Ints(const List& v) {
  return std::vector<int64_t>(v.begin(), v.end());
}

void PutInts(CPyDict d, const char* key, const std::vector<int64_t>& v) {
  CPyList l = d.AddList(key);
  for (int64_t x : v) l.AppendInt(x);
}

void PutCurves(CPyDict d, const char* key, const std::vector<std::vector<double>>& curves) {
  CPyList l = d.AddList(key);
  for (const auto& c : curves) l.AppendFloatList(c);
}

void PutPart(CPyDict into, const char* key, const SPycScriptSource::SPart& part) {
  CPyDict d = into.AddDict(key);
  d.SetText("name", part.name);
  d.SetFloat("volume", part.volume);
  d.SetFloat("temperature", part.temperature);
  d.SetFloat("thermal expansion", part.thermalExpansion);
}

}  // namespace

SPycScriptSource SPycScriptSource::FromSample(const CSampleZiri& sample) {
  SPycScriptSource s;
  const CSampleInfoZiri* info = sample.GetPycSampleInfo();
  const CCollectedDataZiri* c = sample.GetPycCollectedData();
  if (!info || !c) return s;
  s.description = info->GetDescription();
  s.mass = info->GetMass().GetSampleMass();
  s.cupChosen = !const_cast<CSampleZiri&>(sample).GetSubsetOptions().IsOn(kCupOnInstrument);
  s.cupMass = info->GetCupProperties().GetMass().GetValue();
  s.cupDensity = info->GetCupProperties().GetDensity().GetValue();
  const SMaterialProperties& m = info->Material;
  s.envelopeDensity = m.envelopeDensity;
  s.bulkDensity = m.bulkDensity;
  s.liquidDensity = m.liquidDensity;
  s.solidsDensity = m.solidsDensity;
  s.expansionFill = c->IsReverseFill();
  s.nominalVolume = c->GetCellSize();
  s.cellVolume = c->GetCellVolume().GetValue();
  s.expansionVolume = c->GetExpansionVolume().GetValue();
  s.absolute = c->IsNetworkResult();
  auto part = [](const SPycPartVolume& p) -> std::optional<SPart> {
    if (p.volume == 0) return std::nullopt;
    return SPart{p.name, p.volume, p.temperature, p.thermalExpansion};
  };
  if (s.absolute) {
    s.thermalCup = part(c->GetCup());
    s.thermalInsert = part(c->GetInsertPart());
  }
  s.times = Ints(c->GetCycleTimes());
  s.p1 = Wide(c->GetP1List());
  s.p2 = Wide(c->GetP2List());
  s.temperature = Wide(c->GetAnalysisBlockTemps());
  s.exclude = Ints(c->GetExcludeStates());
  s.p1Raw = Wide(c->GetP1Pressures());
  s.p2Raw = Wide(c->GetP2Pressures());
  if (s.absolute) s.p0Raw = Wide(c->GetP0Pressures());
  if (c->HasEquilibrationStream()) {
    // With kinds the curves go by their pressure; without, every curve is
    // one of the expansion pressure.
    const bool kinds = c->HasEquilibrationKinds();
    for (uint16_t kind : kinds ? std::vector<uint16_t>{1, 2} : std::vector<uint16_t>{0}) {
      auto stream = c->OpenEquilibrationStream();
      auto& into = kind == 1 ? s.p1Equil : s.p2Equil;
      for (SEquilibrationSet set = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind); set.valid;
           set = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind)) {
        into.push_back(Wide(set.pressures));
        if (into.size() > 2u * CCollectedDataZiri::kMaxCycles) break;
      }
    }
  }
  return s;
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText,
                     const CSampleZiri& sample)
    : CUDRScriptBase(std::move(outputs), titlePrefix, scriptText) {
  sources_.push_back(SPycScriptSource::FromSample(sample));
  CReportOptionsZiri* options = sample.GetReportOptions();
  if (!options) return;
  OverlayList& overlays = options->GetOverlayList();
  const int n = std::min<int>(overlays.GetCount(), OverlayList::kMaxFiles);
  for (int i = 0; i < n; ++i) {
    // Each overlay is read once, here; the values stay with the script.
    if (auto other = OpenPycOverlay(overlays.GetFile(i))) sources_.push_back(SPycScriptSource::FromSample(*other));
  }
}

CPyScript::~CPyScript() = default;

bool CPyScript::FillParams(CPyDict params) {
  CPyList pyc = params.AddList("Pycnometry");
  CPyList info = params.AddList("SampleInfo");
  CPyList material = params.AddList("MaterialProperties");
  for (const SPycScriptSource& s : sources_) {
    CPyDict p = pyc.AppendDict();
    CPyDict si = info.AppendDict();
    CPyDict m = material.AppendDict();
    p.SetText("sample description", s.description);
    p.SetFloat("sample mass", s.mass);
    si.SetText("sample description", s.description);
    si.SetFloat("sample mass", s.mass);
    if (s.cupChosen) {
      CPyDict cup = p.AddDict("cup");
      cup.SetFloat("mass", s.cupMass);
      cup.SetFloat("density", s.cupDensity);
      si.SetFloat("cup mass", s.cupMass);
      si.SetFloat("cup density", s.cupDensity);
    }
    CPyDict mat = p.AddDict("material");
    for (CPyDict d : {mat, m}) {
      d.SetFloat("envelope density", s.envelopeDensity);
      d.SetFloat("bulk density", s.bulkDensity);
      d.SetFloat("liquid density", s.liquidDensity);
      d.SetFloat("solids density", s.solidsDensity);
    }
    CPyDict data = p.AddDict("data");
    for (CPyDict d : {data, si}) {
      d.SetUtf8("fill", s.expansionFill ? "expansion" : "cell");
      d.SetFloat("nominal volume", s.nominalVolume);
      d.SetFloat("cell volume", s.cellVolume);
      d.SetFloat("expansion volume", s.expansionVolume);
    }
    // A thermal-expansion cup takes the cup's place among the keys.
    if (s.thermalCup) PutPart(p, "cup", *s.thermalCup);
    if (s.thermalInsert) PutPart(p, "insert", *s.thermalInsert);
    data.SetBool("is raw gauge", !s.absolute);
    PutInts(data, "time", s.times);
    data.SetFloatList("p1", s.p1);
    data.SetFloatList("p2", s.p2);
    data.SetFloatList("temperature", s.temperature);
    PutInts(data, "exclude", s.exclude);
    data.SetFloatList("p1 raw", s.p1Raw);
    data.SetFloatList("p2 raw", s.p2Raw);
    if (s.absolute) data.SetFloatList("p0 raw", s.p0Raw);
    PutCurves(data, "p1 equil", s.p1Equil);
    PutCurves(data, "p2 equil", s.p2Equil);
  }
  return true;
}

}  // namespace NPyc
