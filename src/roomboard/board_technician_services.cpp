/*
 * Links the technician commands to the prior queue, the message boxes and the voice service. The
 * two prior-queue calls are function objects in one shared instance, so a replacement set there
 * holds for all boards until it is set back.
 */
#include "roomboard/board_technician_services.h"

#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "foundation/board_fields.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_board_form.h"
#include "serverlink/wexo_service.h"

TBoardPriorQueueCalls::TBoardPriorQueueCalls()
    : DispatchFromPriorQueue([](TRoomBoardForm& aBoard, int aMode, const QString& aRoomID, const QString&) {
        aBoard.PriorQueuePage->DispatchFromPriorQueue(aMode, aRoomID, aRoomID);
      }),
      OfferAutoPriorArrange([](TRoomBoardForm& aBoard, const QString& aWorkerID) {
        aBoard.PriorQueuePage->OfferAutoPriorArrange(aWorkerID);
      }) {}

TBoardPriorQueueCalls& BoardPriorQueueCalls() {
  static TBoardPriorQueueCalls calls;
  return calls;
}

// Moves the queue's cursor as a side effect: it stays on the row when found and returns to its
// former place when not.
bool BoardTechnician::HasQueueRow(TRoomBoardForm& aBoard, const QString& aWorkerID, const QString& aHeadShipID) {
  TClientDataSet* queue = aBoard.Data().cdsVWorkerQueue.get();
  if (!BoardFields::IsOpen(queue) || aWorkerID.isEmpty()) return false;
  const TBookmark mark = queue->GetBookmark();
  // Both fields are needed, since the same technician may be queued under more than one job title.
  const bool found = queue->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(aWorkerID), Variant(aHeadShipID)});
  if (mark.IsValid() && queue->BookmarkValid(mark) && !found) queue->GotoBookmark(mark);
  return found;
}

void BoardTechnician::Info(const QString& aText) { AppInfo(aText); }

bool BoardTechnician::Ask(const QString& aText) { return AppAsk(aText, true); }

// A count of zero or less speaks nothing.
void BoardTechnician::SpeakText(const QString& aText, int aTimes) {
  for (int i = 0; i < aTimes; ++i) TWexoService::PlayVoice(aText, QString(), QString(), QString(), QString(), true);
}
