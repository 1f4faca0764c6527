// The dispatch windows' entries in the module registry: the room board's
// commands 派工, 新单派工, 智能派工 (four modes) and 换员工.
#pragma once
#include <QString>

class TModuleRegistry;
class TRoomBoardForm;

namespace DispatchCommand {
inline const QString Dispatch = QStringLiteral("pmiDispatch");          // 派工: the selected tile's open bill
inline const QString NewDispatch = QStringLiteral("pmiNewDispatch");    // 新单派工(&-), the "-" key
inline const QString DispatchButton = QStringLiteral("bbtnDispatch");   // 派工(-)
inline const QString ChangeWorker = QStringLiteral("pmiChangeWorker");  // 换员工
inline const QString SmartSingle = QStringLiteral("pmiDispatchWorkerSingle");
inline const QString SmartInOrder = QStringLiteral("pmiDispatchWorkerInOrder");
inline const QString SmartByHeadShip = QStringLiteral("pmiDispatchWorkerByHeadShip");
inline const QString SmartByRoom = QStringLiteral("pmiDispatchWorkerByRoom");
}  // namespace DispatchCommand

void RegisterRotationDispatchModule(TModuleRegistry& aRegistry);

// The waiting lines of the board for a smart-dispatch mode (at most ten),
// as a packet of the board's consumption rows.
class TClientDataSet;
void CollectWaitingLines(TRoomBoardForm& aBoard, const QString& aMode, TClientDataSet& aOut);
