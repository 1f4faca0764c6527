// TRoomMenu: the room menu (pmFunction) of a board's tile list and the
// board's bill buttons: the menu's items, the rules that prepare it at each
// opening, the bill, room-state, call, reminder and tea commands, the
// selection summary, and the drops onto the tile list (a technician from
// the rotation grid, a room or hand tag onto another). Windows of the
// modules above the board are reached through the module registry by the
// item's name; they read what the command is about from Args.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "roomboard/board_drag.h"

class QAction;
class QMenu;
class QMimeData;
class QPoint;
class TRoomBoardForm;
class TRoomDeviceCommands;

// What a command run through the registry is about.
struct TRoomMenuArgs {
  bool HandBrandView = false;  // the hand-tag view is on
  QString TileID;              // the selected tile's id (GetSelectedID)
  QString TileCaption;         // its number as shown
  QString ReceiveID;           // the bill chosen (free items, dispatch)
  // A room drag: the source and target numbers and ids.
  QString FromShowID, ToShowID, FromID, ToID;
  QString JoinCaption;  // the grouping window's caption
};

// The registry names of the windows the board opens above itself.
namespace RoomMenuCommand {
inline const QString DragTransfer = QStringLiteral("lvRoomDragTransfer");  // 转单 window preset with both tiles
inline const QString DragJoin = QStringLiteral("lvRoomDragJoin");          // 组团 of both tiles' bills
inline const QString DragSplit = QStringLiteral("lvRoomDragSplit");        // 拆单 with the target on the new bill
}  // namespace RoomMenuCommand

class TRoomMenu : public QObject {
  Q_OBJECT

 public:
  explicit TRoomMenu(TRoomBoardForm& aBoard);
  ~TRoomMenu() override;

  QMenu* pmFunction;
  // The per-bill submenus of 开单/消费, 派工 and 免费项目 (set on their
  // items while the room has two or more open bills), and 房间附加状态.
  QMenu *pmiEditItems, *pmiInputWorkerItems, *pmmiGratistItems, *pmiRoomStatePlus;
  // Generated item name -> bill id, refilled at each opening over a room.
  std::map<QString, QString> Dictionary;
  // 1 after an opening: the next press on the tile list starts no drag.
  int MenuTag = 0;
  TRoomMenuArgs Args;
  TBoardRoomDrag Drag;

  QAction* Item(const QString& aName) const;
  // The rights applied once when the board initialises.
  void ApplyRights();
  // pmFunctionPopup: prepares the items for the selected tile.
  void Prepare();
  void Popup(const QPoint& aGlobalPos);

  // ---- bills and transfers ----
  void bbtnEditClick();
  void pmiNewClick();
  void bbtnFastInvoiceClick();
  void pmmiGratistConsumeEditClick();
  void pmmiModifyReceiveClick();
  void mniDestineRoomClick();
  void pmmiCaseHistoryClick();
  void bbtnCheckOutClick();
  void btnOpenCheckoutClick();
  void pmmiTurnReceiveClick();
  void pmmiDisconnectReceiveClick();
  void pmiReceiveBrowseClick();
  // A member or reservation window: the right (0: none), then the window.
  void RightAndWindow(int aRight, const QString& aName);
  void ReceiveMenuItemClick(const QString& aItemName);
  void GratistMenuItemClick(const QString& aItemName);
  void InputWorkerMenuItemClick(const QString& aItemName);
  // The summary of the selected tile: hint, caption, grid filter.
  void ShowSelectedConsume();

  // ---- room states, calls, reminders and tea ----
  void SetStatePlusClick(const QString& aCaption);
  void pmmiCustomRoomStateClick();
  void pmiCancelRoomStatePlusClick();
  void pmiSetFreeClick();
  void pmiEndRoomcallClick();
  void pmiCancelTeaBillClick();
  void pmiCancelRemindBillClick();
  void pmiStopRemindBillClick();
  void pmiDepurateSpeakClick();
  void pmiRoomAudioMutingClick();
  void pmiRoomHanstenClick();
  void pmmiHandbrandOverTimeClick();
  void pmmiReceiveLockingClick();
  void pmmiCoustorSeatClick();

  // ---- drag and drop ----
  // A press on a tile: starts a room drag when the tile has an open bill.
  bool BeginRoomDrag(int aIndex, Qt::MouseButton aButton);
  // lvRoomDragDrop: the payload dropped at aPos of the tile list's viewport.
  void DropOnTiles(const QPoint& aPos, const QMimeData* aData);
  void DispatchWorkerToRoom(const QString& aWorkerID, const QString& aHeadShipID, bool aNamed);
  void DragReceiveToRoom();

 private:
  void Build();
  void AddStatePlusItems();
  void ApplyShopParameters();
  QAction* Add(QMenu* aMenu, const char* aName, const QString& aCaption, std::function<void()> aCommand = {});
  // The window of a module above the board; false when none is registered
  // (the operator was told).
  bool RunWindow(const QString& aName);
  void FillArgs();
  bool Selected() const;
  QString SelectedID() const;
  QString SelectedCaption() const;
  bool RoomView() const;
  // The room id of the extra-state commands.
  QString StatePlusRoomID() const;
  void SetLocalStatePlus(const QString& aRoomID, const QString& aName);
  void RefreshPass();
  // The tile's open bills (first F_ID, count).
  QString FirstOpenBill(const QString& aTileID, int* oCount = nullptr) const;
  void ResetGenerated(QMenu* aMenu, QAction* aOwnAction);
  // The bill of a generated item, when the board shows its own shop and
  // the bill is still open; else empty.
  QString BillOfItem(const QString& aItemName);

  TRoomBoardForm& FBoard;
  // The room devices' items (中控, switches, lockers, door and tag locks).
  std::unique_ptr<TRoomDeviceCommands> FDevices;
};
