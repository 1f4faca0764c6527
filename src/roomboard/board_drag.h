// Drag and drop onto a board's tile list: what a technician cell of the
// rotation grid carries, and the board's state of a room drag.
#pragma once
#include <QString>
#include <optional>

class QMimeData;

// The technician a rotation-grid cell carries when it is dragged.
struct TBoardWorkerDrag {
  QString ShowWorkerID;  // the number shown
  QString HeadShipID;    // the headship of the cell's block
  bool IsNamed = false;  // picked by name
  static QString MimeType();
  // A new payload for QDrag (owned by the caller).
  QMimeData* ToMime() const;
  static std::optional<TBoardWorkerDrag> FromMime(const QMimeData* aData);
};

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
