// The room devices driven from the board: the room console (中控), the
// room's smart switches, the restart of the room-device companion program,
// the locker cards of the hand tags, the door locks (邦威锁) and the lock of
// a hand tag against further consumption. The locker cards go through the
// checkout engine, which the dispatch module puts in slot TRoomBoardLockers;
// while it is empty those items say "该功能暂未开放!".
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/service_slot.h"
#include "roomboard/board_worker_queue_log.h"

class QAction;
class QMenu;
class QWidget;
class TRoomBoardForm;

struct TRoomBoardLockers {
  // Issues / takes back one locker card (empty: the card on the device).
  std::function<void(const QString& aCardID)> IssuingCards, CollectCards;
  // Takes the card back with its locker box; answers the box's QR text.
  std::function<void(const QString& aCardID, const QString& aBoxID, QString& oQrCode)> CollectCardsWithBoxId;
  std::function<void(const QString& aQrText, const QString& aIdText)> PrintQrCodeTicket;
};
WEXO_SERVICE_SLOT(TRoomBoardLockers);

// 客人位置浏览: the RFID trail of a hand tag, opened with its shown number.
struct TRoomBoardTagTrail {
  std::function<void(QWidget* aOwner, const QString& aHandBrandShowID)> Open;
};
WEXO_SERVICE_SLOT(TRoomBoardTagTrail);

// Starting and ending the companion program, a slot the room boards fill
// with the system's (tests fill it with their own); while it is empty the
// restart does nothing.
struct TSmartProgramControl {
  std::function<bool(const QString& aName)> Kill;
  std::function<bool(const QString& aPath, const QStringList& aArguments)> Start;
};
WEXO_SERVICE_SLOT(TSmartProgramControl);
// The system's: ends the processes of the name, starts the program detached
// in its folder.
TSmartProgramControl SystemSmartProgramControl();

class TRoomDeviceCommands {
 public:
  explicit TRoomDeviceCommands(TRoomBoardForm& aBoard) : FBoard(aBoard) {}

  // 全房间开关控制 (plain board), 中控开关控制 (aAlone) and 房间中控设置.
  void AllRoomCenterConsole();
  void RoomCenterConsole(bool aAlone);
  // Rebuilds the switch submenu for the selected room.
  void BuildSwitchMenu(QMenu* aMenu);
  void SwitchClicked(QAction* aItem);
  void SpecialSwitchState();
  // 重启程序.
  void RestartSmart();
  void IssuingCards();
  void CollectCards();
  void CheckoutByCabinetLock();
  // 紧急打开 (aOpen) and 恢复正常.
  void BangWei(bool aOpen);
  // 手牌锁定 (aLock) and 手牌解锁.
  void HandBrandLocking(bool aLock);

 private:
  QString SelectedID() const;
  QString SelectedCaption() const;
  TRoomBoardForm& FBoard;
};

// The device items of the room menu: 中控 (with its three items), 智能开关控制
// (rebuilt each time the menu opens), 特殊开关状态, the locker items (shown
// only with lockers in use), 邦威锁 and 手牌锁定.
void AddRoomDeviceMenuItems(TRoomBoardForm& aBoard, QMenu* aRoomMenu);
// The worker menu's "重启沐铃匣/小岚2号" with its item "重启程序".
void AddRestartSmartWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed);
