/*
 * Names the payload format that identifies a room drag's mime data.
 */
#include "roomboard/board_drag.h"

QString TBoardRoomDrag::MimeType() { return QStringLiteral("application/x-wexo-board-room"); }
