#include "platform/ui/ProgressDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/DesktopStandIn.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

// Holds the windows' repaint requests back while what was posted runs.
class CRepaintsHeld : public QObject {
 public:
  std::vector<QPointer<QObject>> held;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest || !receiver->isWidgetType()) return false;
    held.emplace_back(receiver);
    return true;
  }
};

// Runs what was posted (a report window's close and its deletion) but the
// repaints of the windows: each window that asked is asked again for later,
// so its repaint comes with the dialog's next showing (or the loop's next
// turn) instead of at every short step. A closing report window touches
// the main window (its menu bar, its client area), whose repaint cost more
// than a small file's step itself. The toolkit asks a window once until
// the repaint is done, so no repaint is lost or doubled.
void SendPostedLeavingRepaints() {
  CRepaintsHeld filter;
  QCoreApplication::instance()->installEventFilter(&filter);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::instance()->removeEventFilter(&filter);
  for (const QPointer<QObject>& w : filter.held)
    if (w) QCoreApplication::postEvent(w.data(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

}  // namespace

// Steps aside for another modal window: a dialog a step opens (a file
// dialog, a question) comes while the progress dialog is up, and would wait
// behind it, taking no input, as long as the progress dialog holds its
// parent's window. The progress dialog hides; the next step shows it again
// once no other modal window is up.
class CStepAside : public QObject {
 public:
  explicit CStepAside(QProgressDialog* dialog) : dialog_(dialog) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Show || !dialog_ || receiver == dialog_.data() || !receiver->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(receiver);
    if (w->isWindow() && w->isModal() && dialog_->isVisible()) dialog_->hide();
    return false;
  }

 private:
  QPointer<QProgressDialog> dialog_;
};

// Whether a modal window other than the progress dialog is up.
bool OtherModalShown(const QProgressDialog* dialog) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != dialog && w->isVisible() && w->isModal()) return true;
  return false;
}

struct ProgressDialog::Impl {
  QPointer<QProgressDialog> dialog;
  std::unique_ptr<CStepAside> stepAside;
  std::u16string title, label;
  int steps = 0;
  int value = 0;
  bool cancelled = false;
  // When the dialog last showed a step: a run of short steps (a batch of
  // small files) repaints it a few times a second, not at every step.
  QElapsedTimer shown;
};

ProgressDialog::ProgressDialog(Window* parent, std::u16string_view title, int steps) : impl_(std::make_unique<Impl>()) {
  impl_->title = std::u16string(title);
  impl_->steps = steps < 0 ? 0 : steps;
  if (!HasGuiApplication()) return;
  QWidget* pw = WidgetOf(parent);
  if (!pw && GetMainWindow()) pw = WidgetOf(GetMainWindow());
  auto* d = new QProgressDialog(pw ? pw->window() : nullptr);
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  d->setWindowTitle(ToQ(title));
  d->setWindowModality(Qt::WindowModal);
  d->setRange(0, impl_->steps);
  // Up from the second step, shown by Step itself: it keeps the other
  // windows from the input it lets through between the steps. It never
  // shows itself on a timer, which would put it up (at 0 %) in the middle
  // of whatever the run does next, over a dialog the run opened.
  d->setMinimumDuration(std::numeric_limits<int>::max());
  d->setAutoReset(false);
  d->setAutoClose(false);
  // The toolkit's dialog arms a timer of its own on construction that puts
  // it up a few seconds later: stopped.
  for (QTimer* t : d->findChildren<QTimer*>()) t->stop();
  impl_->dialog = d;
  impl_->stepAside = std::make_unique<CStepAside>(d);
  QCoreApplication::instance()->installEventFilter(impl_->stepAside.get());
}

ProgressDialog::~ProgressDialog() {
  if (impl_->stepAside) QCoreApplication::instance()->removeEventFilter(impl_->stepAside.get());
  if (impl_->dialog) delete impl_->dialog.data();
}

bool ProgressDialog::Step(int done, std::u16string_view label) {
  impl_->value = done < 0 ? 0 : done > impl_->steps ? impl_->steps : done;
  impl_->label = std::u16string(label);
  if (QProgressDialog* d = impl_->dialog) {
    // A modal progress dialog lays itself out, repaints and runs the queue
    // at every new value; between two showings less than a tenth of a second
    // apart only what was posted runs (a window's close), and a press of
    // Cancel waits for the next showing.
    if (d->isVisible() && impl_->shown.isValid() && !impl_->shown.hasExpired(100) &&
        impl_->value < impl_->steps) {
      SendPostedLeavingRepaints();
      if (const auto& standIn = GetDesktopStandIn().progress) standIn(*this);
      return !impl_->cancelled;
    }
    d->setLabelText(ToQ(label));
    // Shows the dialog from the second step on, unless a window the run
    // opened is still up.
    if (impl_->value > 0 && !d->isVisible() && !OtherModalShown(d)) d->show();
    d->setValue(impl_->value);
    if (d->isVisible()) impl_->shown.start();
    // What waits in the queue runs between two steps: a press of Cancel,
    // the repaint of the bar, and what the last step posted for later (a
    // window's close). The dialog, being modal, keeps the input from the
    // other windows; before it is up, only what was posted runs, so that no
    // command can start in the middle of the run.
    if (d->isVisible()) ProcessPendingEvents();
    else QCoreApplication::sendPostedEvents();
    if (d->wasCanceled()) impl_->cancelled = true;
  }
  if (const auto& standIn = GetDesktopStandIn().progress) standIn(*this);
  return !impl_->cancelled;
}

void ProgressDialog::Finish() {
  impl_->value = impl_->steps;
  if (QProgressDialog* d = impl_->dialog) {
    d->setValue(impl_->steps);
    d->hide();
  }
}

void ProgressDialog::Cancel() {
  impl_->cancelled = true;
  if (QProgressDialog* d = impl_->dialog) d->cancel();
}

bool ProgressDialog::WasCancelled() const {
  return impl_->cancelled || (impl_->dialog && impl_->dialog->wasCanceled());
}

int ProgressDialog::GetValue() const { return impl_->value; }
int ProgressDialog::GetSteps() const { return impl_->steps; }
std::u16string ProgressDialog::GetTitle() const { return impl_->title; }
std::u16string ProgressDialog::GetLabel() const { return impl_->label; }

}  // namespace plat
