// CExperimentListInterrupt: the overlay samples' experiments added to an
// experiment list one sample per idle pass, so that the window answers while
// the files are read. The list field is disabled while the job runs.
//
// The job never deletes itself. Its last pass tells the observer that the
// list is complete and then touches nothing of the job: the observer may
// delete it there. The owner deletes it as well when it rebuilds its list or
// closes; a job still waiting in the idle queue is taken out of it then.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class CFlowChemSample;
class CQdField;
class CSelectedExperiments;

class CExperimentListInterrupt {
 public:
  class CObserver {
   public:
    virtual ~CObserver() = default;
    // The list is complete; the job has run its last pass.
    virtual void OnExperimentListFilled(CExperimentListInterrupt* job) = 0;
  };
  // Where the passes run: the program puts its idle queue here. push queues
  // a step (true: call it again) and answers a handle for cancel. Without a
  // queue every pass runs at once when the job is made.
  struct SQueue {
    std::function<void*(std::function<bool()> step)> push;
    std::function<void(void* handle)> cancel;
  };
  static void SetQueue(SQueue queue);

  // reload(count): the owner lists the selection's first count entries.
  // newFlag and newSetting go to every entry the overlays add.
  CExperimentListInterrupt(CObserver* observer, CQdField* list, CFlowChemSample* sample,
                           std::shared_ptr<CSelectedExperiments> selection, uint16_t newFlag, uint16_t newSetting,
                           std::function<void(size_t count)> reload);
  ~CExperimentListInterrupt();
  CExperimentListInterrupt(const CExperimentListInterrupt&) = delete;
  CExperimentListInterrupt& operator=(const CExperimentListInterrupt&) = delete;

  // One pass: one overlay sample read; false once the list is complete
  // (after the observer has heard it).
  bool Run();
  bool IsFinished() const { return finished_; }
  size_t GetEntryCount() const { return entryCount_; }

 private:
  CObserver* observer_;
  CQdField* list_;
  CFlowChemSample* sample_;
  std::shared_ptr<CSelectedExperiments> selection_;
  uint16_t nextOverlay_ = 0;
  size_t entryCount_ = 0;
  uint16_t newFlag_;
  uint16_t newSetting_;
  std::function<void(size_t)> reload_;
  // Shared with the queued step: false once the job is gone.
  std::shared_ptr<bool> alive_;
  void* handle_ = nullptr;
  bool finished_ = false;
};
