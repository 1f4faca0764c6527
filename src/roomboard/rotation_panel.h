// What the rotation panel of a room board keeps besides its grid: the base
// lists of LoadBoardBaseLists and the filter board's headship and
// worker-room choice.
#pragma once
#include <QString>
#include <memory>

#include "roomboard/rotation_panel_layout.h"

class TClientDataSet;

// The filter board's choice of its two tab rows.
struct TWorkerQueueFilter {
  bool IsSingleHeadship = false;
  QString SelectedHeadShipName;
  bool IsSingleWorkerRoom = false;
  QString SelectedWorkerRoomName;
  int GridShowWorkerType = 0;  // not used: the board's own field is in force
};

struct TRotationPanelLists {
  TRotationPanelLists();
  ~TRotationPanelLists();
  // The headships; cdsHeadShipTmp in the order of F_ORDERINDEX ("AscRecord").
  std::unique_ptr<TClientDataSet> cdsHeadShip, cdsHeadShipTmp, cdsGoodsTime;
  // Filter board: the technicians (twice: one for the hint) and the shop's
  // worker rooms.
  std::unique_ptr<TClientDataSet> cdsWorker, cdsWorkerHint, cdsWorkerRoom;
};

// True when the technician stands in the chosen worker room: always when
// the room list is closed or empty or the choice is "全部"; never when the
// technician or his room is unknown; else when the names match, trimmed.
bool IsInSelectedWorkerRoom(const TRotationPanelLists& aLists, const QString& aSelectedRoomName,
                            const QString& aWorkerID);
