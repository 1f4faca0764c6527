// TCashBillCommands: the cashier window's bill operations without a window:
// saving the bill (SaveReceiveAndConsume), adding a line (AppendConsume),
// starting and saving a new bill (AppendAndSaveReceive), the add-clock start
// rule and the commands of the line menu (pmConsume). They work on the
// shared bill datasets of CdsDSSM and the engine; what needs the window goes
// through the TCashFormHost.
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "foundation/service_slot.h"
#include "platform/date_time.h"

class TBillSession;
class TCashFormHost;
class TClientDataSet;
struct TCashFormState;

// The line menu as pmConsumePopup leaves it.
struct TConsumeMenuState {
  bool IsPresentChecked = false;
  bool IsStorageChecked = false;
  bool IsPresentEnabled = false;
  bool IsStorageEnabled = false;
  bool PriceEnabled = false;
  bool AmountEnabled = false;
  bool DeleteEnabled = false;
  bool ReturnEnabled = false;
};

// The start of an add-clock line and the planned end of its base line.
struct TAddClockStart {
  std::optional<TDateTime> Start;       // none: the base line never started
  std::optional<TDateTime> PlannedEnd;  // none: not computed
};

class TCashBillCommands {
 public:
  explicit TCashBillCommands(TCashFormHost& aHost);

  // ---- Saving and adding lines ----
  // Completes the computed lines and saves reception and consumption; true
  // when both were saved. oIsAddReceive: the reception row was new.
  bool SaveReceiveAndConsume(bool aIsCheckOut, bool& oIsAddReceive, bool isNotCalLeast,
                             const QString& aStartGoodsStartDataTime);
  bool SaveReceiveAndConsume(bool aIsCheckOut);
  // Adds a line for aGoodsID (empty: the current row of the page shown), or
  // with aIsAdd false puts the goods on the selected line; the new line's
  // id, empty when nothing was added. aIsRoomCost is not used.
  QString AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID,
                        const QString& aFirstWorkerHeadShipID, bool aIsFirstWorkerNamed, bool aIsSelfCall,
                        bool aIsRoomCost, const QString& aSatisfyConsumeWorkerId);
  // Starts a new bill on the room, hand tag and group given and saves it
  // (TCashierHost's contract); true with the new id in oReceiveID.
  bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID, const QString& aStartTime,
                            QString& oReceiveID, const QString& aJoinID);
  // 换房/团体/人数: the reception dialog edits the row, then the bill is
  // saved and the rooms and hand tags it left or took follow; a room change
  // is written to the remark and announced.
  void ModifyReceiveInfo();
  // The add-clock start for the current line of cdsConsume; aHasEnded: the
  // caller found the line ended.
  TAddClockStart GetAddClockStartTime(bool aHasEnded);

  // ---- Stop records (the window's cdsConsumeStop) ----
  bool CheckIsStopByConusmeId(const QString& aConsumeId);
  void DeleteStopByConusmeId(const QString& aConsumeId);

  // ---- The line menu ----
  // The menu's checks and enabled items for the current line; none when
  // the bill has no lines (the menu stays as it was).
  std::optional<TConsumeMenuState> pmConsumePopup();
  void pmiJiaZhongClick();            // 开始
  void pmmiCanelStartTimeClick();     // 取消开始
  void pmiAddClockConsumeClick();     // 加钟
  void pmiEndConsumeClick();          // 完成项目
  void pmiAllDoneClick();             // 完成所有项目
  void pmiCannelEndConsumeClick();    // 取消完成项目
  void pmiWorkerConsumePrintClick();  // 打印提成单
  void pmiIsPresentClick();           // 赠送
  void pmiIsStorageClick();           // 算库存
  void pmiInputWorkerClick();         // 改员工
  void pmiPriceClick();               // 改单价
  void pmiAmountClick();              // 改数量
  void pmiDeleteClick();              // 删除消费
  void pmiReturnConsumeClick();       // 退消费
  // 确定 of the start-time panel: the line starts today (yesterday) at aTime.
  void bbtnUpdateDateClick(bool aIsYesterday, const QString& aTime);

  // Amount (false) or price (true) of the current line through the edit
  // dialog, with the checks and recalculation around it.
  void EditConsumeValue(bool aIsPrice);
  // The coupon column's button: the checks, then the coupon entry.
  void InputConsumeTicket();
  // False when the never-started free lines' dialog was cancelled.
  bool CheckNotStartIsFree();
  // "点钟", "加钟", "排钟" or "点加钟" of the current row of aWorkers.
  static QString GetClockTypeText(const TClientDataSet* aWorkers);
  // One item check sheet per technician of the line whose job title is
  // listed in WorkerConsumePrintHeadShipIDs.
  void PrintWorkerConsumeSheets();
  // The member pay QR code of the bill on the second screen.
  void RefreshPayQRCode();

  // Where item check sheets go (print type, encoded row, goods id); by
  // default the companion service. Tests put their own.
  static std::function<void(const QString& aPrintType, const QString& aContent, const QString& aGoodsID)>&
  SheetPrinter();

 private:
  TCashFormState& State();
  // Right n, or a temporary grant for it (false: refused, already told).
  bool HasRightOrGrant(int aPopedom);
  QString GrantSummary() const;
  bool LinesPresent() const;
  // The bill's lines.
  TClientDataSet* Lines() const;

  TCashFormHost& FHost;
};

// The technician entry's sources over the bill's datasets (the current line
// of cdsConsume); new rows take temporary ids.
struct TInputWorkerSources;
TInputWorkerSources CashierInputWorkerSources(TBillSession& aBill);
