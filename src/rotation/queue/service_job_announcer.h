// Where the background service's jobs send their announcements (voice
// prompts, pager reminders, print jobs) and the names they look up.
#pragma once
#include <QString>
#include <functional>

struct TBackgroundJobContext;

namespace rotation {

// Where the service jobs' announcements go: voice prompts, pager reminders
// and print jobs of the companion service (TWexoService by default).
struct TServiceJobAnnouncer {
  std::function<void(const QString& aVoice, const QString& aWorker, const QString& aRoom, const QString& aState,
                     const QString& aGoods)>
      Voice;
  std::function<void(const QString& aRoom, const QString& aTypeName)> Pager;
  std::function<void(const QString& aPrintType, const QString& aContent, const QString& aGoods, const QString& aRoom)>
      Print;
};
// Runs aSend now on the user-interface thread, else queued to it.
void OnInterfaceThread(std::function<void()> aSend);

// The default sends from the user-interface thread: a job on another
// thread posts its message there.
TServiceJobAnnouncer& ServiceJobAnnouncer();

// Names looked up from the pass's copies when it has them, else from the
// shared lists.
QString JobRoomShowID(const TBackgroundJobContext& aContext, const QString& aRoomID);
QString JobHandBrandShowID(const TBackgroundJobContext& aContext, const QString& aHandBrandID);
QString JobWorkerID(const TBackgroundJobContext& aContext, const QString& aArchivesID);

}  // namespace rotation
