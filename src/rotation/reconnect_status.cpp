/*
 * Shows, updates or hides a single reconnect window that is built on the first lost heartbeat and
 * then reused. Each further report looks for the saved picture again, so its link can appear while
 * the link is still down.
 */
#include "rotation/reconnect_status.h"

#include <QFile>
#include <QPointer>

#include "foundation/module_registry.h"
#include "rotation/wating_form.h"

namespace {

// Turns null by itself if the window is destroyed; the next attempt then builds a new one.
QPointer<TWatingForm> StatusForm;

}  // namespace

TWatingForm* ReconnectStatusForm() { return StatusForm.data(); }

void ShowReconnectStatus(QWidget* aOwner, int aAttempt) {
  if (aAttempt <= 0) {
    if (StatusForm) StatusForm->hide();
    return;
  }
  if (!StatusForm) StatusForm = new TWatingForm(aOwner);
  StatusForm->SetWorkerQueue(QFile::exists(TWatingForm::WorkerQueuePicture()) ? QStringLiteral(u"排班表已保存")
                                                                                 : QString());
  StatusForm->SetDegree(aAttempt);
  StatusForm->show();
  StatusForm->raise();
}

void RegisterReconnectStatus(TModuleRegistry& aRegistry) {
  aRegistry.AddJob(TMainFormPoint::ReconnectStatus,
                   [](TMainFormContext& c) { ShowReconnectStatus(c.Owner, c.Seconds); });
}
