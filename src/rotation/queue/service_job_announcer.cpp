/*
 * Brings announcements from job threads to the user-interface thread and looks up names for the
 * jobs. OnInterfaceThread either runs a message at once or appends it to one process-wide queue,
 * which DrainInterfaceQueue empties in order of arrival. The default announcer wraps its three
 * service calls in OnInterfaceThread, so a job can call it from its own thread.
 */
#include "rotation/queue/service_job_announcer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <deque>
#include <map>
#include <mutex>

#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "serverlink/wexo_service.h"

namespace rotation {

namespace {

// The messages waiting for the user-interface thread. They are sent a few
// at a time, one turn of its event loop after the other, so a pass's many
// announcements do not hold the thread up.
struct TInterfaceQueue {
  std::mutex Lock;
  std::deque<std::function<void()>> Waiting;
  // True from the moment a drain is scheduled until one finds the queue empty, so at most one is
  // pending. Lock guards it together with Waiting.
  bool Posted = false;
};

TInterfaceQueue& InterfaceQueue() {
  static TInterfaceQueue queue;
  return queue;
}

void DrainInterfaceQueue() {
  TInterfaceQueue& q = InterfaceQueue();
  QElapsedTimer spent;
  spent.start();
  for (int sent = 0;; ++sent) {
    std::function<void()> send;
    {
      std::lock_guard<std::mutex> lock(q.Lock);
      if (q.Waiting.empty()) {
        // Cleared under the same lock as the test for empty: a message pushed right afterwards
        // sees false and schedules a new drain, so none is stranded.
        q.Posted = false;
        return;
      }
      // At least one message goes out per turn, however slow. elapsed() counts whole milliseconds,
      // so with sends of 0.4 ms each the turn ends after the third, at 1.2 ms. Posted stays true,
      // as the next drain is already scheduled.
      if (sent > 0 && spent.elapsed() >= 1) {
        // The rest on the next turn.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &DrainInterfaceQueue, Qt::QueuedConnection);
        return;
      }
      // Taken out under the lock but sent after its release, so a slow send does not block threads
      // that add messages.
      send = std::move(q.Waiting.front());
      q.Waiting.pop_front();
    }
    try {
      send();
    } catch (...) {
      // A message that cannot be sent is dropped, as on this thread.
    }
  }
}

}  // namespace

void OnInterfaceThread(std::function<void()> aSend) {
  // Without an application object there is no event loop to post to, so the message runs on the
  // calling thread.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    aSend();
    return;
  }
  TInterfaceQueue& q = InterfaceQueue();
  std::lock_guard<std::mutex> lock(q.Lock);
  q.Waiting.push_back(std::move(aSend));
  if (!q.Posted) {
    q.Posted = true;
    QMetaObject::invokeMethod(app, &DrainInterfaceQueue, Qt::QueuedConnection);
  }
}

TServiceJobAnnouncer& ServiceJobAnnouncer() {
  static TServiceJobAnnouncer announcer{
      [](const QString& aVoice, const QString& aWorker, const QString& aRoom, const QString& aState,
         const QString& aGoods) {
        // The capture by value copies the texts; the references may be gone by the time the queued
        // message runs.
        OnInterfaceThread([=] { TWexoService::PlayVoice(aVoice, aWorker, aRoom, aState, aGoods, true); });
      },
      [](const QString& aRoom, const QString& aTypeName) {
        OnInterfaceThread([=] { TWexoService::SendXunLingRemindData(aRoom, aTypeName, QStringLiteral("F"), 0); });
      },
      [](const QString& aPrintType, const QString& aContent, const QString& aGoods, const QString& aRoom) {
        OnInterfaceThread([=] { TWexoService::SendMsgToPrint(aPrintType, QString(), aContent, aGoods, aRoom); });
      }};
  return announcer;
}

namespace {
QString FromCopy(const std::map<QString, QString>& aMap, const QString& aKey) {
  auto it = aMap.find(aKey);
  return it == aMap.end() ? QString() : it->second;
}
}  // namespace

QString JobRoomShowID(const TBackgroundJobContext& aContext, const QString& aRoomID) {
  // When the pass has copies they alone decide: an id missing there gives an empty text, with no
  // second try in the shared list. The two lookups below work alike.
  return aContext.Lookups ? FromCopy(aContext.Lookups->RoomShowID, aRoomID) : GetRoomShowID(aRoomID);
}

QString JobHandBrandShowID(const TBackgroundJobContext& aContext, const QString& aHandBrandID) {
  return aContext.Lookups ? FromCopy(aContext.Lookups->HandBrandShowID, aHandBrandID) : GetHandBrandShowID(aHandBrandID);
}

QString JobWorkerID(const TBackgroundJobContext& aContext, const QString& aArchivesID) {
  return aContext.Lookups ? FromCopy(aContext.Lookups->WorkerID, aArchivesID) : GetWorkerIDByArchivesID(aArchivesID);
}

}  // namespace rotation
