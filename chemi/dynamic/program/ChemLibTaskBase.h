// CChemLibTaskBase: one step of a flow-chemisorption step program, and
// CChemLibTaskList, the ordered program that owns its steps and reads them
// through a prototype list (one default step of every type a program of the
// instrument family may hold). Also the numbering of a program's rows
// ("experiment.step"), the replay of the settings in force at a position, the
// set of the gases a program uses, and the base termination step that stands
// alone in programs of documents that name no step family.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "core/DataContainer.h"
#include "core/Str.h"

class CCoordSubset;
class CChemLibTaskList;
class CReportPageData;
class CReportDataItemBase;
class CReportItem;
class MetalTable;
class CSubsetOptions;

// The gases a program uses, without repeats (mnemonics compared without case).
class CGasDescriptionSet {
 public:
  void Add(const GasDescription& gas);
  int GetCount() const { return static_cast<int>(gases_.size()); }
  const GasDescription& Get(int i) const { return gases_[static_cast<size_t>(i)]; }
  // The report rows of every held gas, after last; the new last item.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* last,
                                      const CSubsetOptions& options) const;
  // The JSON text of the adsorptive property file of every held gas that
  // has one in the adsorptive folder, appended in the set's order.
  void GetAdsorptiveJson(std::vector<std::string>& texts) const;

 private:
  std::vector<GasDescription> gases_;
};

// What a step's dialog is opened with. The dialogs live in the window layer,
// which installs one runner per step type code at start-up.
struct SStepEditRequest {
  void* ownerForm = nullptr;  // the editor form the dialog is opened from
  int ownerTemplateId = 0;
  bool editable = true;
  bool justInserted = false;
  CChemLibTaskList* list = nullptr;
  int index = -1;
};

class CChemLibTaskBase : public CDataContainer {
 public:
  enum : unsigned { IDS_STATE_ON = 21000, IDS_STATE_OFF = 21001, IDS_STATE_ON2 = 21002, IDS_STATE_OFF2 = 21003 };
  enum : uint16_t { kCodeBase = 0xFFFF, kCodeBaseTermination = 0xFFFE, kModelNone = 3 };
  // The step's modal dialog: true when accepted. Answers false (the step
  // stays as it was) for a type whose dialog is not installed.
  using DialogRunner = std::function<bool(CChemLibTaskBase& step, const SStepEditRequest& request)>;

  explicit CChemLibTaskBase(CCoordSubset* owner) : owner_(owner) {}
  CChemLibTaskBase(const CChemLibTaskBase&) = delete;
  CChemLibTaskBase& operator=(const CChemLibTaskBase&) = delete;

  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CCoordSubset* GetOwner() const { return owner_; }
  void SetOwner(CCoordSubset* owner) { owner_ = owner; }
  uint16_t GetModel() const { return model_; }
  void SetModel(uint16_t m) { model_ = m; }
  // Whether a document option is on for the record that owns the list.
  bool IsOptionOn(int option) const;

  virtual bool HasEditor() const { return false; }
  virtual std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const { return nullptr; }
  virtual CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o);
  virtual int GetMarkerKind() const { return 0; }
  virtual uint16_t GetTypeCode() const { return kCodeBase; }
  virtual CStr GetNameId() const { return CStr(); }
  virtual CStr DescribeParameters(const CChemLibTaskList& list, int index) const { return GetParameterText(); }
  virtual CStr GetParameterText() const { return CStr(); }
  virtual CStr BuildDescriptionList(const CChemLibTaskList& list, int index) const { return BuildDescription(); }
  virtual CStr BuildDescription() const;
  virtual CStr GetExperimentName() const { return CStr(); }
  virtual int GetExperimentType() const { return 5; }
  virtual bool IsValidAtPosition(const CChemLibTaskList& list, int index) const { return false; }
  virtual bool CanRemove(const CChemLibTaskList& list, int index) const { return true; }
  // A step with a dialog opens it (see EditWithDialog); one without accepts
  // the edit at once.
  virtual bool Edit(const SStepEditRequest& request) { return HasEditor() ? EditWithDialog(request) : true; }
  virtual bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const { return false; }
  virtual bool InsertCompanion(CChemLibTaskList& list, int index) { return false; }
  virtual int FindPartner(const CChemLibTaskList& list, int index) const { return -1; }
  virtual bool StartsExperiment() const { return false; }
  virtual bool IsTermination() const { return false; }
  // The first generation's done step (code 14) ends the program and, with the
  // steps that start experiments, bounds the stored experiment subsets.
  bool EndsProgram() const { return GetTypeCode() == 14; }
  virtual void CollectGases(CGasDescriptionSet& set) const {}
  // The gases of the step added to the set (the gas tables of the reports).
  void AddGasDescriptions(CGasDescriptionSet& set) const { CollectGases(set); }
  virtual CReportDataItemBase* AddReportItems(CReportPageData* page, bool titles, int number,
                                              CReportDataItemBase* last) const {
    return last;
  }
  virtual MetalTable* GetMetalTable() { return nullptr; }
  virtual void SetMetalTable(const MetalTable& table) {}
  virtual bool IsOutsideModelLimits() const { return false; }

  // The dialog runners of the window layer, by type code.
  static void SetDialogRunner(uint16_t code, DialogRunner runner);
  static const DialogRunner* FindDialogRunner(uint16_t code);

  // Shared texts of the descriptions.
  static const CStr& GetStateTextOn();
  static const CStr& GetStateTextOff();
  static const CStr& GetStateTextOn2();
  static const CStr& GetStateTextOff2();

 protected:
  // The edit pattern of the families: a snapshot of the step, the dialog,
  // the snapshot put back on cancel; true when accepted and either just
  // inserted or changed.
  bool EditWithDialog(const SStepEditRequest& request);

 private:
  CCoordSubset* owner_ = nullptr;
  uint16_t model_ = kModelNone;
};

inline bool IsStartMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 1 || t.GetMarkerKind() == 3; }
inline bool IsStartRecordMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 1; }
inline bool IsStartRepeatMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 3; }
inline bool IsStopMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 2 || t.GetMarkerKind() == 4; }
inline bool IsStopRecordMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 2; }
inline bool IsStopRepeatMarker(const CChemLibTaskBase& t) { return t.GetMarkerKind() == 4; }

class CChemLibTaskList : public CDataContainer {
 public:
  using StepPtr = std::shared_ptr<CChemLibTaskBase>;
  using Prototypes = std::shared_ptr<CChemLibTaskList>;
  struct SModelEntry {
    uint16_t id;
    CStr label;
  };
  enum : int { kOptionCode18As19 = 6153 };

  CChemLibTaskList(CCoordSubset* owner, Prototypes prototypes);
  CChemLibTaskList(const CChemLibTaskList&) = delete;
  CChemLibTaskList& operator=(const CChemLibTaskList&) = delete;

  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CCoordSubset* GetOwner() const { return owner_; }
  int GetCount() const { return static_cast<int>(steps_.size()); }
  bool IsEmpty() const { return steps_.empty(); }
  CChemLibTaskBase* GetItem(int i) const;
  Prototypes GetPrototypes() const { return prototypes_; }
  const std::vector<SModelEntry>& GetModelEntries() const { return models_; }
  void AddModelEntry(uint16_t id, const CStr& label) { models_.push_back({id, label}); }
  void Append(StepPtr step);
  void InsertAt(StepPtr step, int index);
  void RemoveAt(int index);
  void Clear() { steps_.clear(); }
  std::vector<StepPtr>::const_iterator begin() const { return steps_.begin(); }
  std::vector<StepPtr>::const_iterator end() const { return steps_.end(); }
  StepPtr GetShared(int i) const;
  CChemLibTaskBase* FindByTypeCode(uint16_t code) const;
  bool StartsExperimentAt(int i) const;
  int CountExperimentsUpTo(int i) const;
  int StepsSinceExperimentStart(int i) const;
  // The step's number in the tables: experiment and step within it
  // ("2.03"); empty for the closing step.
  CStr GetStepTableLabel(int i) const;
  // The text a reader failure left (empty after a good read).
  const CStr& GetReadError() const { return readError_; }

 private:
  CCoordSubset* owner_;
  Prototypes prototypes_;
  std::vector<SModelEntry> models_;
  std::vector<StepPtr> steps_;
  CStr readError_;
};

// The position of the first step of the type after index (-1 for none, and
// for an index before the list) and of the last one before it: where a
// marker finds its partner.
int FindStepAfter(const CChemLibTaskList& list, int index, uint16_t code);
int FindStepBefore(const CChemLibTaskList& list, int index, uint16_t code);
// Puts a start marker's stop marker right after it, on the start's model.
void InsertStopMarker(CChemLibTaskList& list, int index, std::shared_ptr<CChemLibTaskBase> stop, uint16_t model);

// What the placement of a family's start markers asks of the family: the
// code of its experiment step, which codes are calibrations, and which
// steps a record bracket may run up to.
struct SMarkerPlacement {
  uint16_t experiment;
  bool (*isCalibration)(uint16_t code);
  bool (*closesRecord)(uint16_t code);
};
// A record start: neither the first step nor in a one-step program; back
// to the experiment no calibration and no record marker, and on, a step
// that closes the bracket before any record marker.
bool IsValidRecordStart(const CChemLibTaskList& list, int index, uint16_t start, uint16_t stop,
                        const SMarkerPlacement& family);
// A repeat start: looking back, the experiment or the last repeat's stop
// comes before any repeat start or calibration.
bool IsValidRepeatStart(const CChemLibTaskList& list, int index, uint16_t start, uint16_t stop,
                        const SMarkerPlacement& family);

// The name (the step's IDS_NAME), making and copying every step family's
// steps share, over the family's base: a new step of the same class is
// linked to its owner and takes this step's fields (CopyFields of the
// derived class, made by its MakeSibling, which a step with more to set up
// hides); a step of another class takes only the base part.
template <class D, class Base>
class TChemLibStep : public Base {
 public:
  using Base::Base;
  CStr GetNameId() const override { return CStr(static_cast<unsigned>(D::IDS_NAME)); }
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override {
    auto s = static_cast<const D*>(this)->MakeSibling(owner);
    s->AssignFrom(*this);
    return s;
  }
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override {
    if (&o == this) return *this;
    CChemLibTaskBase::AssignFrom(o);
    if (auto* same = dynamic_cast<const D*>(&o)) static_cast<D*>(this)->CopyFields(*same);
    return *this;
  }
  std::unique_ptr<D> MakeSibling(CCoordSubset* owner) const { return std::make_unique<D>(owner); }
};

// The record (kind 1) and repeat (kind 3) markers of a family come in
// pairs: the start marker opens a block, its stop marker (one kind higher)
// closes it. The user inserts the start marker and gets its stop marker
// right after it; each finds the other, the stop marker before itself.
// Each family keeps its own placement rules and texts.
template <class D, class Base, class Stop, uint16_t kStartCode, uint16_t kStopCode, int kKind>
class TStartMarker : public TChemLibStep<D, Base> {
 public:
  using TChemLibStep<D, Base>::TChemLibStep;
  uint16_t GetTypeCode() const override { return kStartCode; }
  int GetMarkerKind() const override { return kKind; }
  bool HasEditor() const override { return true; }
  bool InsertCompanion(CChemLibTaskList& list, int index) override {
    InsertStopMarker(list, index, std::make_shared<Stop>(list.GetOwner()), this->GetModel());
    return true;
  }
  int FindPartner(const CChemLibTaskList& list, int index) const override {
    return FindStepAfter(list, index, kStopCode);
  }
};

template <class D, class Base, uint16_t kStartCode, uint16_t kStopCode, int kKind>
class TStopMarker : public TChemLibStep<D, Base> {
 public:
  using TChemLibStep<D, Base>::TChemLibStep;
  uint16_t GetTypeCode() const override { return kStopCode; }
  int GetMarkerKind() const override { return kKind + 1; }
  int FindPartner(const CChemLibTaskList& list, int index) const override {
    return FindStepBefore(list, index, kStartCode);
  }
  // A stop marker has no fields and sets nothing for the steps after it.
  void CopyFields(const D&) {}
  bool CopyParametersTo(CChemLibTaskBase&, bool) const override { return false; }
};

// Labels the rows of a program: "E.SS  name", a termination by its name.
class CStepNumbering {
 public:
  CStr Next(const CChemLibTaskBase& step);
  // The label without the name ("1.02"), empty for a termination.
  CStr NextNumber(const CChemLibTaskBase& step);

 private:
  int experiment_ = 0;
  int step_ = 0;
};

// Gives a step about to be inserted at index the settings in force there.
void ApplyPrecedingSettings(const CChemLibTaskList& list, CChemLibTaskBase& step, int index);

// The stoichiometry table of an experiment's metals, after last.
CReportDataItemBase* AddStoichiometryTable(const MetalTable& metals, int number, CReportPageData* page,
                                           CReportDataItemBase* last, bool titles);

// The step of programs whose document names no step family.
class CBaseTermination : public CChemLibTaskBase {
 public:
  enum : unsigned { IDS_NAME = 22240 };
  using CChemLibTaskBase::CChemLibTaskBase;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }
  uint16_t GetTypeCode() const override { return kCodeBaseTermination; }
  CStr GetNameId() const override { return CStr(IDS_NAME); }
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override {
    return std::make_unique<CBaseTermination>(owner);
  }
  bool IsValidAtPosition(const CChemLibTaskList& list, int) const override { return list.IsEmpty(); }
  bool CanRemove(const CChemLibTaskList&, int) const override { return false; }
  bool IsTermination() const override { return true; }
};

// The (n+1)-th experiment opener of the list for the experiment numbered n;
// the count when there are fewer.
int FindExperimentStep(int experimentNumber, const CChemLibTaskList& list);
