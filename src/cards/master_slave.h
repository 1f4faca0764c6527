// Master and slave consumption cards: the windows' rules without the
// windows. TMasterSlaveEditor checks a master card, collects new slave
// cards with their limits and saves the bindings with the slaves' balance
// moves to the master in one server call; TMasterSlaveList is the shop's
// list of bindings with its search and the unbinding of a slave or of a
// whole master. The windows' slot lets the consumption-card manager open
// them.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/service_slot.h"
#include "platform/currency.h"

class QWidget;
class TClientDataSet;

// The windows "主从卡管理" (the list) and "主从卡编辑" (the editor for a
// master card, empty for a new one), modal.
struct TMasterSlaveWindows {
  std::function<void(QWidget* aOwner)> ShowList;
  std::function<void(const QString& aMasterID, QWidget* aOwner)> ShowEditor;
};
WEXO_SERVICE_SLOT(TMasterSlaveWindows);

namespace masterslave {
// The limit shown: "999999" is no limit.
QString LimitMoneyText(const QString& aText);
// A typed or swiped number as the card number of the card whose internal
// number it is; empty when no card has it.
QString CardOfInternalNumber(const QString& aTyped);
// Open orders of the card: asks to turn them into checkouts and does it;
// false when refused or failed (the failure is reported).
bool ConvertOpenOrders(const QString& aCardID);
// The unbinding log part of one slave.
QString UnbindPart(const QString& aSlave, const QString& aUniqueCode, const QString& aLimit, const QString& aLimitTime);
}  // namespace masterslave

class TMasterSlaveEditor {
 public:
  TMasterSlaveEditor();
  ~TMasterSlaveEditor();
  TMasterSlaveEditor(const TMasterSlaveEditor&) = delete;
  TMasterSlaveEditor& operator=(const TMasterSlaveEditor&) = delete;

  enum class TFocus { None, Master, Slave };

  // ---- controls -----------------------------------------------------
  QString edtMasterCardID, edtSlave;
  QString lblCanCostMoney, lblMemberName, lblMemberTel;
  bool pnlAWokeShown = false;  // "恭喜,保存成功" after a save
  TFocus Focus = TFocus::None;
  QString LastLog;  // the log text of the last save or unbinding

  // ---- datasets -------------------------------------------------------
  std::unique_ptr<TClientDataSet> cdsMasterSlaveRelation, cdsSlaveAdd, cdsExpenseCard, cdsSlaveExpenseCard,
      cdsExpenseCardChange, cdsExpenseCardSlave, cdsExpenseCardMoneyChange;

  // ---- handlers -------------------------------------------------------
  void SetID(const QString& aID);  // the master box and its bindings
  void FormShow();
  bool edtMasterCardIDExit();
  bool edtSlaveExit();
  bool btnSaveClick();
  void btnClearAllClick();
  void RemoveCollected();  // double-click on the current collected slave
  void ResetWork();

 private:
  void ShowMasterInfo();  // the master information box
  bool MasterFail(const QString& aText);
  bool SlaveFail(const QString& aText, bool aClear = true);
  void BuildCardPackets(const QString& aUniqueCode, QString& aMoveText);
};

class TMasterSlaveList {
 public:
  TMasterSlaveList();
  ~TMasterSlaveList();
  TMasterSlaveList(const TMasterSlaveList&) = delete;
  TMasterSlaveList& operator=(const TMasterSlaveList&) = delete;

  QString edtSearch;
  QString LastLog;
  std::unique_ptr<TClientDataSet> cdsMasterSlaveRelation, cdsDeleteMasterSlaveRelation;

  void FormShow();         // loads the shop's bindings
  void btnReflashClick();  // the same, the search emptied
  void Search();           // Enter in the search box
  void ApplyFilter();      // the searched card's rows, all when empty
  bool mmiSlaveClick();    // unbinds the current row's slave
  bool mmiMasterClick();   // unbinds the current row's master with all its slaves
  QString CurrentMaster() const;

 private:
  void Reload();
  bool HandTagRefuses(const QString& aSlave);
  bool Unbound(bool aDone, const QString& aFailure, const QString& aMaster, const QString& aUniqueCode,
               const QString& aLog);
};
