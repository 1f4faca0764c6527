// Drag and drop onto a board's tile list: the board's state of a room
// drag (a technician cell's payload is in board_worker_drag.h).
#pragma once
#include <QString>
#include <optional>

#include "roomboard/board_worker_drag.h"

class QMimeData;

// A room or hand tag with an open bill dragged onto another tile.
struct TBoardRoomDrag {
  static QString MimeType();
  bool IsDraging = false;
  QString BeginDragItem;  // the caption of the tile the drag began on
  QString FFromShowID, FToShowID;
  bool IsJoin = false;  // begun with another button than the left: groups
  void Reset() {
    IsDraging = false;
    BeginDragItem.clear();
  }
};
