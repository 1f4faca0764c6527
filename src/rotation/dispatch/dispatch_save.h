// The save of a dispatch: the new bill (or the open one), one line of the
// item per selected technician or unfilled slot, their technicians from the
// item's commission details and the rotation statistics, all in one server
// call, so a failed save leaves neither a bill nor lines.
#pragma once
#include <QString>

class TClientDataSet;

struct TDispatchBill {
  QString ReceiveID;  // the open bill; empty: a new bill
  QString RoomID, HandBrandID, JoinID;  // internal ids; the group number
  QString GoodsID;
  QString StartTime;  // "HH:mm": the lines start today at it; empty: not started
  int LevelBit = 0;   // F_HEADSHIPLEVEL of the lines; 0: none
};

struct TDispatchSaveResult {
  bool Ok = false;
  QString ReceiveID;
  QString Message;  // why it failed (not shown here)
};

// The job titles of the queues (F_ID, F_NAME, F_TYPE) from the server.
void LoadQueueHeadShips(TClientDataSet& aHeadShips);

class TDispatchSave {
 public:
  // aSelection: the rows to dispatch, in the order of the present view.
  static TDispatchSaveResult Save(const TDispatchBill& aBill, TClientDataSet& aSelection);
};
