// Routines shared by the cashier, reception, room board, staff, card and
// report windows: numbering shortcuts, hand-tag activation, day-lock
// periods, room switch commands through the companion service, id and name
// lookups in the shared datasets, technician seniority, the ladder
// commission run, the helper programs, the two logs kept on the server and
// the shop selector. Server calls use CurrentShopID unless told otherwise.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/service_slot.h"
#include "platform/currency.h"
#include "platform/date_time.h"

class QComboBox;
class TCheckComboBox;
class TClientDataSet;
class TField;

// ---- Numbering and identity ----
QString GetNewJoinID();
QString GetNewStringIDByShop(int aTable);
// The computer's network name, at most 15 characters.
QString GetComputerNameStr();

// ---- Hand tags (only with the shop parameter EnableHandBrandActivate) ----
inline const QString HandBrandDataErrorText = QStringLiteral("CheckHandBrandActivated 手牌数据异常");
// Raises EWexoException HandBrandDataErrorText when a read gives several rows.
bool CheckHandBrandActivated(const QString& aHandBrand);
bool SetHandBrandActivated(const QString& aHandBrandID, bool aActivate, QString& aMsg);

// ---- Day lock ----
// Inside an open business-day period of cdsDayLockFreeTimes (bounds
// exclusive, an empty end open).
bool IsInDayLockFreeTime(TDateTime aDateTime);
// One item "start -> end" per closed period of cdsDayLockUsedTimes.
void FillDayLockUsedTimes(QComboBox* aComboBox);

// ---- Checkout types ----
bool IsCheckoutTypeNeedAuthorize(const QString& aName);

// ---- Room switches (room-device reminders to the companion service) ----
void SendRoomSwitchByOperation(const QString& aRoomID, const QString& aOperation);
void SendRoomSwitchCommand(const QString& aRoomID, const QString& aSwitchName, bool aOn);
void SendAllSwitchMenuCommand(const QString& aMenuItemName);
void CheckSpecialSwitchOff(const QString& aRoomID);
void SetSpecialSwitchAll(bool aOn);
QString GetRoomSwitchState(const QString& aRoomID);
void RequestAllSwitchState();

// ---- Lookups in the shared datasets (empty when not found) ----
QString GetWorkerArchivesID(const QString& aWorkerID);
QString GetWorkerIDByArchivesID(const QString& aArchivesID);
QString GetWorkerIDByArchives(const QString& aArchivesID);
QString GetWorkerOpenID(const QString& aArchivesID);
QString GetWorkerWexoUserID(const QString& aArchivesID);
QString GetWorkerHeadshipID(const QString& aArchivesID);
QString GetGoodsShowID(const QString& aGoodsID);
QString GetGoodsName(const QString& aGoodsID);
QString GetRoomShowID(const QString& aRoomID);
// Leaves cdsRoom filtered to the current shop.
QString GetRoomIDByShowID(const QString& aShowID);
QString GetHandBrandShowID(const QString& aHandBrandID);
QString GetHandBrandIDByShowID(const QString& aShowID);

// ---- Other server lookups ----
QString GetWorkerOnClockPlace(const QString& aWorkerID, bool aIsAll);
QString GetMasterIDBySlaveID(const QString& aSlaveID);
QString GetExpenseCardUniqueCode(const QString& aCardID);
QString GetExpenseCardIDByInternalID(const QString& aInternalID);
bool GetClientCanCostMoney(const QString& aClientID, QString& aName, QString& aMobile, QString& aCanCostMoney);

// ---- Id lists ----
// aField's "."-separated id list becomes the comma list of the F_NAME
// values of the aDataSet rows with those F_ID.
bool ConvertIDListToNames(TClientDataSet* aDataSet, TField* aField);

// ---- Shop selector ----
void FillShopCheckCombo(TCheckComboBox* aEditor);

// ---- Dates ----
TDateTime GetMonthCutoffDate(int aType, int aDay, TDateTime aDate);
// Fills "上岗日期" and "工龄" of each row of a report ("工号" the technician).
void FillWorkerSeniority(TClientDataSet* aReport, TClientDataSet* aLeaveDays);

// ---- Ladder commission ----
inline const QString LadderServiceTypeText =
    QStringLiteral("阶梯提成升级,请去除函数内与[VarServiceType]相关的代码,再重新打开报表.\r\n\r\n"
                   "注意：以前多小类同时计算的情况(主要为15.X版本之前),需要把各小类之和加起来才能得到正确的值.");
// The scripted wage calculation (slot filled by the script host).
class TCalMoneyScript {
 public:
  virtual ~TCalMoneyScript() = default;
  // The current report row's values into the parameter list.
  virtual void FillCalMoneyParams(TClientDataSet* aRow, TClientDataSet* aParams, const QString& aCategory,
                                  int aDefaultServerType, Currency aMaxDeduct) = 0;
  // Compiles and runs the script; aMessage the error, empty on success.
  virtual void RunCalMoneyScript(const QString& aScript, TClientDataSet* aParams, TClientDataSet* aRow,
                                 QString& aMessage) = 0;
  // The result rows of the parameter list back into the report row.
  virtual void ApplyCalMoneyResults(TClientDataSet* aParams, TClientDataSet* aRow, const QString& aCategory) = 0;
};
WEXO_SERVICE_SLOT(TCalMoneyScript);
// The shop's custom hand-over SMS script (slot filled by the script host):
// Run(main data, consumption, error, message) leaves the script's text in
// message, or the reason in error.
struct TMsgFunctionScript {
  std::function<void(TClientDataSet* aMainData, TClientDataSet* aConsume, QString& aError, QString& aMessage)> Run;
};
WEXO_SERVICE_SLOT(TMsgFunctionScript);
// Runs the shop's ladder script once per report row. A row whose run fails
// keeps its values (the error is logged).
// aFunctionKey is the quoted shop whose script runs.
void RunLadderDeduct(TClientDataSet* aReport, TClientDataSet* aCategories, const QString& aFunctionKey);

// ---- Helper programs ----
bool IsProcessRunning(const QString& aFileName);
void AutoRunHelperPrograms();
// The full path of aName when it is a plain file name of a file that lies in
// the program folder itself, else empty.
QString ProgramFolderFile(const QString& aName);
// Starts "OpenDoor.exe" of the program folder, when it lies there, as a plain
// program without a shell; the starter is replaceable (tests record the path).
void RunOpenDoor();
std::function<bool(const QString& aPath)>& OpenDoorStarter();

// ---- Server logs ----
bool SaveExpenseCardLog(const QString& aExpenseCardID, const QString& aUniqueCode, const QString& aContent,
                        QStringList& aErrorList);
bool SaveWeChatPushLog(const QString& aMsg, QStringList& aErrorList);
