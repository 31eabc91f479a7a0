// Script controls: the input elements a multi-type report script declares
// (a number field, a check box, a button that chooses a sample file ...),
// kept in control sets that live as long as the script task. After each run
// the script's control list is read into the sets (ReadControls/AddControl);
// before the next run the sets are written into the parameter dictionary
// (WriteToDict), so a value travels from the form to the script and back.
//
// The controls of a set are held by value in one list per kind. The lists are
// deques: a control declared by a later run while the editor is open is
// appended without moving the earlier ones, so the fields bound to their
// values stay valid, and every control keeps pointing at its own set, whose
// field container and editor links a run never touches.
//
// Ids, set ids, subtypes and sample keys are kept as UTF-8 both ways, so
// non-ASCII names arrive unchanged (plain ASCII passes as before).
//
// Python objects are passed as the interpreter's _object*; every function
// that takes one runs on the interpreter thread with the script's lock held.
// A function answering false with a Python error pending ends the run.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "models/DFTModelSpecBase.h"
#include "reports/python/PyBridge.h"

struct _object;
namespace plat {
class Window;
}
class CQdEditorBase;
class CQdField;
class CUDRControlSet;
class CScriptParameters;

// How a chosen sample file is read into the dictionary handed to the next
// run (tests replace the program's sample opener).
using CUDRSampleFileOpener = std::function<bool(const CFileSpec& path, CScriptParameters& into)>;

// The editor that shows a main set: the multi-type report's interactive
// editor. It re-runs the script after user actions and lends its window to
// the sub-dialogs.
class IUDRControlEditor {
 public:
  virtual ~IUDRControlEditor() = default;
  virtual void Recalculate() = 0;
  virtual plat::Window* GetControlParentWindow() = 0;
};

enum EUDRControlKind : int32_t {
  UDR_CONTROL_TEXT = 1,
  UDR_CONTROL_SAMPLE = 2,
  UDR_CONTROL_FILE_SELECT = 3,
  UDR_CONTROL_XBAR = 4,
  UDR_CONTROL_NUMERIC = 5,
  UDR_CONTROL_STATIC = 6,
  UDR_CONTROL_SUBDIALOG = 7,
  UDR_CONTROL_CHECKBOX = 8,
  UDR_CONTROL_LISTBOX = 9,
  UDR_CONTROL_DFT_MODEL = 10,
};

// The "type" text of a kind ("text", "sample", ...); empty for no kind.
CStr UDRControlTypeText(int32_t kind);
// The kind of a type text (exact, case-sensitive), 0 when none.
int32_t UDRControlKindOf(const CStr& typeText);

class CUDRControl {
 public:
  CUDRControl(CUDRControlSet* set, int32_t kind, const CStr& id, int32_t controlId)
      : controlId(controlId), set(set), kind(kind), id(id) {}
  virtual ~CUDRControl() = default;
  CUDRControl(const CUDRControl&) = default;
  CUDRControl& operator=(const CUDRControl&) = default;

  // Creates the control's field(s) on the set's field container; null when
  // the set has no container, the container no window or the window no item
  // with the control's id.
  virtual CQdField* CreateField() = 0;
  // Shows what a run may have changed (labels, descriptions).
  virtual void Refresh(CQdEditorBase& container) {}
  // Puts what the field shows onto its live item once the form has bound
  // it (captions, descriptions, list entries).
  virtual void FillField(CQdEditorBase& container) { Refresh(container); }

  int32_t controlId = 0;
  CUDRControlSet* set = nullptr;  // the owning set; re-pointed when a set is copied
  int32_t kind = 0;
  CStr id;

 protected:
  // The container, when it has a window holding this control's item.
  CQdEditorBase* ContainerWithItem(int itemId) const;
  void MarkModifiedAndRecalculate() const;
};

class CUDRStringField : public CUDRControl {
 public:
  using CUDRControl::CUDRControl;
  CQdField* CreateField() override { return nullptr; }
  CStr value;
};

class CUDRTextField : public CUDRStringField {
 public:
  static constexpr int kMaxLength = 200;
  static constexpr uint32_t kEditStyle = 0x10020;
  using CUDRStringField::CUDRStringField;
  CQdField* CreateField() override;
};

class CUDRStaticField : public CUDRStringField {
 public:
  using CUDRStringField::CUDRStringField;
  CQdField* CreateField() override;
};

class CUDRFileSelect : public CUDRStringField {
 public:
  static constexpr int kDescriptionLength = 54;
  CUDRFileSelect(CUDRControlSet* set, const CStr& id, int32_t buttonId, int32_t descriptionId)
      : CUDRStringField(set, UDR_CONTROL_FILE_SELECT, id, buttonId), descriptionId(descriptionId) {}
  CQdField* CreateField() override;
  void FillField(CQdEditorBase& container) override;
  // The default description while no file is chosen, else the path
  // shortened to 54 characters.
  CStr GetDescription() const;
  // The button's handler: chooses a file and re-runs (0: event goes on).
  int OnClicked();

  CStr label;
  CStr defaultDescription;
  int32_t descriptionId = 0;
};

class CUDRNumericField : public CUDRControl {
 public:
  static constexpr double kDefaultMin = -1000.0, kDefaultMax = 1000.0;
  CUDRNumericField(CUDRControlSet* set, const CStr& id, int32_t editId, int32_t labelId)
      : CUDRControl(set, UDR_CONTROL_NUMERIC, id, editId), labelId(labelId) {}
  CQdField* CreateField() override;
  void FillField(CQdEditorBase& container) override;
  void Refresh(CQdEditorBase& container) override;

  CStr label;
  CStr units;  // kept, not shown
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  int32_t labelId = 0;
  double lastRunValue = 0.0;  // the value the last recalculation saw
};

class CUDRSample : public CUDRControl {
 public:
  enum : unsigned { IDS_CHOOSE_SAMPLE = 1613 };
  CUDRSample(CUDRControlSet* set, const CStr& id, int32_t buttonId, int32_t descriptionId)
      : CUDRControl(set, UDR_CONTROL_SAMPLE, id, buttonId), descriptionId(descriptionId) {}
  CQdField* CreateField() override;
  void FillField(CQdEditorBase& container) override;
  void Refresh(CQdEditorBase& container) override;
  int OnClicked();

  // The script's "value" dict taken over; false with a Python error pending.
  bool ReadData(_object* dict, const CStr& labelText, const CStr& defaultDescriptionText);
  // The sample dict handed to the next run: the chosen file's own data when
  // a file was chosen since the last run, else the kept maps.
  void WriteData(CPyDict dict) const;
  // An empty opener restores the program's: OpenSampleFile, ExportToDict.
  static void SetFileOpenerForTests(CUDRSampleFileOpener opener);

  CStr description;
  CStr label;
  CStr subtype;  // "physisorption" or "mercury"
  CStr filePath;
  int32_t descriptionId = 0;
  std::map<std::string, double> numbers;        // keys UTF-8, byte order
  std::map<std::string, CStr> texts;
  std::map<std::string, std::vector<double>> lists;
};

class CUDRGraphBars : public CUDRControl {
 public:
  enum EMode : int32_t { kNoBars = 0, kRange = 1, kPosition = 2 };
  CUDRGraphBars(CUDRControlSet* set, const CStr& id) : CUDRControl(set, UDR_CONTROL_XBAR, id, 0) {}
  CQdField* CreateField() override { return nullptr; }
  bool ShowsBars() const { return mode == kRange; }

  double minimum = 0.0;
  double maximum = 0.0;
  int32_t mode = kNoBars;
};

class CUDRSubDialog : public CUDRControl {
 public:
  static constexpr int kTemplate = 1354;
  CUDRSubDialog(CUDRControlSet* set, const CStr& id, int32_t buttonId)
      : CUDRControl(set, UDR_CONTROL_SUBDIALOG, id, buttonId) {}
  CQdField* CreateField() override;
  void Refresh(CQdEditorBase& container) override;
  // Opens the linked set on template 1354; Cancel puts every value back.
  int OnClicked();

  CStr label;
  CStr setName;
  CUDRControlSet* linkedSet = nullptr;  // not owned
  plat::Window* parentWindow = nullptr;
};

class CUDRCheckBoxField : public CUDRControl {
 public:
  CUDRCheckBoxField(CUDRControlSet* set, const CStr& id, int32_t checkId)
      : CUDRControl(set, UDR_CONTROL_CHECKBOX, id, checkId) {}
  CQdField* CreateField() override;
  bool value = false;
};

class CUDRListBox : public CUDRControl {
 public:
  struct SEntry {
    CStr text;
    bool checked = false;
    bool operator==(const SEntry&) const = default;
  };
  CUDRListBox(CUDRControlSet* set, const CStr& id, int32_t listId) : CUDRControl(set, UDR_CONTROL_LISTBOX, id, listId) {}
  CQdField* CreateField() override;
  void FillField(CQdEditorBase& container) override;
  CStr label;  // kept, not shown
  std::vector<SEntry> entries;
};

// The field a DFT-model control shows lives with the model editor, in a
// layer above this one; it installs how to make it. The maker creates the
// editor on the container for the control, answers the field (or null) and
// keeps the control's model description in step with the user's choice, calling
// OnModelChanged after each.
class CUDRDFTModel;
struct SUDRDFTModelField {
  std::function<CQdField*(CUDRDFTModel& control, CQdEditorBase& container)> create;
  // Gives the editor the sample's temperature and gas.
  std::function<void(CUDRDFTModel& control, double temperature, const CStr& gas)> setConditions;
  // Loads the chosen model's kernel into the control; false when it cannot
  // be read (the control then stays cleared).
  std::function<bool(CUDRDFTModel& control)> loadKernel;
};

class CUDRDFTModel : public CUDRControl {
 public:
  CUDRDFTModel(CUDRControlSet* set, const CStr& id, int32_t firstDftId, int32_t staticId, int32_t secondDftId)
      : CUDRControl(set, UDR_CONTROL_DFT_MODEL, id, secondDftId), formIds{0, firstDftId, staticId, secondDftId} {}
  CQdField* CreateField() override;
  void Refresh(CQdEditorBase& container) override;

  static void InstallField(SUDRDFTModelField maker);
  static const SUDRDFTModelField& GetFieldMaker();

  // The user chose another model: clears the model data, loads the chosen
  // kernel, marks modified and re-runs (nothing when the kernel is unreadable).
  void OnModelChanged();
  bool ReadModel(_object* dict);  // false with a Python error pending
  void WriteModel(CPyDict dict) const;
  bool HasModel() const { return !spec.name.IsEmpty(); }

  CDFTModelSpecBase spec;     // the chosen model's identity; empty name = none
  std::array<int, 4> formIds;  // 0, first DFT id, static id, second DFT id
  void* modelEditor = nullptr;  // the editor shown while the form is open; not owned
  CStr sampleId;
  double rhoMin = 0.0;
  std::vector<double> pressures;
  std::vector<double> widths;
  std::vector<std::vector<double>> kernel;
};

class CUDRControlSet {
 public:
  static constexpr int kMainTemplate = 1353;
  static constexpr int32_t kFirstButtonId = 2570, kFirstEditId = 2550, kFirstLabelId = 2555, kFirstStaticId = 2575,
                           kFirstDftId = 2586, kFirstCheckBoxId = 2580, kFirstListBoxId = 2585;

  CUDRControlSet() = default;
  virtual ~CUDRControlSet() = default;
  // Copies the set id, the order and every list; the copy has no field
  // container and no editor, and its controls point at it.
  CUDRControlSet(const CUDRControlSet& o);
  CUDRControlSet& operator=(const CUDRControlSet& o);

  // Python exchange. ReadControls: false with a Python error pending.
  bool ReadControls(_object* list, const CStr& setId);
  // True when the declaration was taken; false for an unknown type or a
  // rejected value, and false with a Python error pending for a missing or
  // ill-typed key (check NPyBridge::ErrorPending()).
  bool AddControl(_object* dict);
  void WriteToDict(CPyDict dict) const;

  CUDRControl* FindControl(const CStr& id);
  const CUDRControl* FindControl(const CStr& id) const;

  // Binds the set to a form: creates the fields of every control in order.
  // Nothing when the set is bound to another container already.
  void Attach(CQdEditorBase* container, IUDRControlEditor* editor);
  // Forgets the form; the editor calls it before its fields go.
  void Detach();
  // On the second set: links the main set's sub-dialogs named after it.
  void LinkSubDialogs(CUDRControlSet& mainSet);
  void RefreshFields(CQdEditorBase* container);
  // The user dragged the x-bars of a graph bound to control id.
  bool OnXBarsMoved(const CStr& id, double minimum, double maximum);

  CQdEditorBase* GetFieldContainer() const { return container_; }
  IUDRControlEditor* GetEditor() const { return editor_; }
  void SetFieldContainer(CQdEditorBase* c) { container_ = c; }
  const CStr& GetSetId() const { return setId_; }
  const std::vector<CStr>& GetOrder() const { return order_; }
  bool IsEmpty() const { return order_.empty(); }

  // The controls of the order, in order.
  std::vector<CUDRControl*> OrderedControls();

  // Counters (read for a new control, then incremented; never reset).
  int32_t nextButtonId = kFirstButtonId, nextEditId = kFirstEditId, nextLabelId = kFirstLabelId,
          nextStaticId = kFirstStaticId, nextDftId = kFirstDftId, nextCheckBoxId = kFirstCheckBoxId,
          nextListBoxId = kFirstListBoxId;

  std::deque<CUDRSample> samples;
  std::deque<CUDRTextField> textFields;
  std::deque<CUDRNumericField> numericFields;
  std::deque<CUDRStaticField> staticFields;
  std::deque<CUDRFileSelect> fileSelects;
  std::deque<CUDRGraphBars> graphBars;
  std::deque<CUDRSubDialog> subDialogs;
  std::deque<CUDRCheckBoxField> checkBoxes;
  std::deque<CUDRListBox> listBoxes;
  std::deque<CUDRDFTModel> dftModels;

  // File choosers of the sample and file-select buttons (tests replace them;
  // an empty function restores the program's file selector).
  using SampleChooser = std::function<bool(const CStr& subtype, CFileSpec& chosen)>;
  using FileChooser = std::function<bool(CFileSpec& chosen)>;
  static void SetChoosersForTests(SampleChooser sample, FileChooser file);
  static bool ChooseSample(const CStr& subtype, CFileSpec& chosen);
  static bool ChooseFile(CFileSpec& chosen);

 private:
  void Rebind();
  CUDRControl* Create(int32_t kind, const CStr& id, const CStr& subtype);

  std::vector<CStr> order_;
  CQdEditorBase* container_ = nullptr;
  IUDRControlEditor* editor_ = nullptr;
  CStr setId_;
};

// The parameter entry "control": both sets, the main set first.
void WriteControlSets(CPyDict params, const CUDRControlSet& mainSet, const CUDRControlSet& secondSet);
