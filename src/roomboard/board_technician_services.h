// What the board's technician commands (clocks, duty, calls and the
// consumption grid) share: the dispatch of a room's waiting lines and the
// offer of a freed technician to the automatic dispatch, both the board's
// own prior queue (tests replace them), and the small reads of the commands.
#pragma once
#include <QString>
#include <functional>

class TRoomBoardForm;
class TClientDataSet;

struct TBoardPriorQueueCalls {
  // Both start as the board's prior queue.
  TBoardPriorQueueCalls();
  // Dispatches the waiting lines of a room (mode 3: the room's lines).
  std::function<void(TRoomBoardForm& aBoard, int aMode, const QString& aRoomID, const QString& aRoomShowID)> DispatchFromPriorQueue;
  // Offers a technician who has just become free to the automatic dispatch.
  std::function<void(TRoomBoardForm& aBoard, const QString& aWorkerID)> OfferAutoPriorArrange;
};

TBoardPriorQueueCalls& BoardPriorQueueCalls();

namespace BoardTechnician {
// The board's rotation queue has the row (internal id, job title).
bool HasQueueRow(TRoomBoardForm& aBoard, const QString& aWorkerID, const QString& aHeadShipID);
// An information box with the system's caption.
void Info(const QString& aText);
// A question with Yes and No, No the default; true for Yes.
bool Ask(const QString& aText);
// Speaks the text aTimes times as a voice template.
void SpeakText(const QString& aText, int aTimes);
}  // namespace BoardTechnician
