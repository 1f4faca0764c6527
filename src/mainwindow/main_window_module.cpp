/*
 * Hands the module registry the callbacks and jobs by which other modules reach the main window:
 * the screen lock, three main-window jobs, the welcome hooks and the program's end. The lock and
 * end callbacks look the window up through the global MainForm when they run, so they may be
 * registered before a window exists. The lock's fingerprint search keeps its template cache in one
 * static handle, which its start and end callbacks share.
 */
#include "mainwindow/main_window_module.h"

#include <QCoreApplication>
#include <QPointer>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/zk_finger_engine.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/program_end.h"
#include "foundation/shared/lock_form.h"
#include "mainwindow/awoke_checkout_form.h"
#include "mainwindow/complaint_notices.h"
#include "mainwindow/http_destine_notice_form.h"
#include "mainwindow/main_form.h"
#include "foundation/start_up_values.h"
#include "mainwindow/welcome_form.h"

namespace {

// Null when no main window is open or MainForm holds another class, so callers test the result
// each time.
TMainForm* OpenMainForm() { return qobject_cast<TMainForm*>(::MainForm); }

// The cache of the lock's fingerprint templates while its search runs.
int LockFingerCache = 0;

void FillLockScreen(TLockScreenMainWindow& aLock) {
  aLock.SetMainUnlock = [](bool aValue) {
    if (TMainForm* form = OpenMainForm()) form->SetIsUnlock(aValue);
  };
  aLock.UpdateUser = [] {
    if (TMainForm* form = OpenMainForm()) form->UpdateUser();
  };
  // The fingerprint unlock searches the lock's templates (index = row) with
  // the member-fingerprint window.
  aLock.StartFingerSearch = [](const QStringList& aTemplates, std::function<void(bool, int)> aFound) {
    if (!OpenMainForm()) return;
    // 0 means no cache. A search started again without an end in between would otherwise lose the
    // earlier handle and leak its cache.
    if (LockFingerCache) TZKFingerEngine::FreeFPCacheDB(LockFingerCache);
    LockFingerCache = TZKFingerEngine::CreateFPCacheDB();
    for (int i = 0; i < aTemplates.size(); ++i)
      TZKFingerEngine::AddRegTemplateStrToFPCacheDB(LockFingerCache, i, aTemplates[i]);
    TClientFingerVerifyZKForm::GetInstance()->LoadFingerEngine(true);
    TClientFingerVerifyZKForm::FindOtherBackGround(
        LockFingerCache, [aFound](bool found, const TFingerVerifyResult& r) { aFound(found, r.rtnIndex); });
  };
  aLock.EndFingerSearch = [] {
    if (!OpenMainForm()) return;
    // The search works on this cache, so it is ended before the cache is freed.
    TClientFingerVerifyZKForm::EndFingerVerify();
    if (LockFingerCache) TZKFingerEngine::FreeFPCacheDB(LockFingerCache);
    LockFingerCache = 0;
  };
}

}  // namespace

void RegisterMainWindowModule(TModuleRegistry& aRegistry) {
  FillLockScreen(aRegistry.Fill<TLockScreenMainWindow>());
  // The in-room checkout requests, hidden till one waits; the main window
  // owns it.
  aRegistry.AddJob(TMainFormPoint::CreateAwokeCheckout, [](TMainFormContext& aContext) {
    // QPointer turns null when the owner deletes the form, so the next run builds a new one
    // instead of using a dangling pointer.
    static QPointer<TAwokeCheckoutForm> form;
    if (!form) form = new TAwokeCheckoutForm(aContext.Owner);
  });
  // The online reservations, polled every room-call hint interval.
  aRegistry.AddJob(TMainFormPoint::StartWeiXinDestine, [](TMainFormContext& aContext) {
    static QPointer<THttpDestineNoticeForm> form;
    if (!form) form = new THttpDestineNoticeForm(aContext.Owner);
    form->CheckHttpDestine(aContext.Seconds);
  });
  // The complaint reply and handler notice, while either is switched on.
  aRegistry.AddJob(TMainFormPoint::ComplaintMessages, [](TMainFormContext& aContext) {
    const TMainForm* form = qobject_cast<TMainForm*>(aContext.Owner);
    if (!form) return;
    ProcessComplaintSMS({form->IsSendMemberIdea, form->IsSendHandle}, CurrentShopID);
  });
  aRegistry.Fill<TWelcomeHooks>(ProgramWelcomeHooks());
  aRegistry.Fill<TProgramEnd>().End = [] {
    // Without a main window the quit is queued, so it takes effect when events are next processed
    // and not inside the caller.
    if (TMainForm* form = OpenMainForm()) form->EndWithoutAsking();
    else QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  };
}
