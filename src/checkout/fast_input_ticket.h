// TFastInputTicket: the coupons of the bill's current line (cdsConsume)
// without a window: own vouchers by type and count, an own voucher by its
// number (checked on the server), and the group-buy e-coupons written off
// at the shop's pay gateway. The window's list (Tickets) ends up in the
// bill's voucher list (cdsTicketEdit; a numbered voucher also in
// cdsTicketClone), then the lines are recalculated. Refusals are shown as
// notices.
#pragma once
#include <QString>
#include <memory>

class TBillSession;
class TClientDataSet;
class TWexoPayRule;

enum class TTicketTab { Base, WexoSnId, KouBei, MeiTuan, WexoTicket };

class TFastInputTicket {
 public:
  // The coupons of aBill's current line; aTicketAutoId: the cashier
  // window's running voucher counter.
  TFastInputTicket(TBillSession& aBill, int& aTicketAutoId, const QString& aReceiveID);
  ~TFastInputTicket();

  enum class TResult { Stay, StayClearNumber, Close };

  bool TabVisible(TTicketTab aTab) const;
  // The notice that keeps a tab from opening; empty when it may.
  QString TabRefusal(TTicketTab aTab) const;

  // What the window opens with: the tab, the number shown, whether the tabs
  // and the number are locked (an e-coupon already written off) and whether
  // only the number tab stays.
  struct TShowState {
    TTicketTab Tab = TTicketTab::Base;
    QString Number;
    bool Locked = false, OnlyNumber = false;
  };
  TShowState ShowState();

  // 保存 on a tab; the count may be forced to 1 (a single-item discount).
  TResult SaveSystemTickets(const QString& aType, QString& ioCount);
  TResult SaveLocalTicket(const QString& aNumber);
  TResult VerifyECoupon(TTicketTab aTab, const QString& aCode);

  TClientDataSet* Tickets() const { return FTickets.get(); }
  TClientDataSet* Types() const { return FTypes.get(); }
  QString LineID() const { return FLineID; }
  QString OldTicketType() const { return FOldTicketType; }
  int OldAmount() const { return FOldAmount; }

 private:
  void LoadTicketTypes();
  void LoadConsumeTickets();
  bool FindType(const QString& aType);
  void AddTicketRow(const QString& aType, const QString& aNumber);
  void ChangeTicketType(const QString& aType);
  void RemoveLineTicket();
  bool CheckLocalTicket(const QString& aNumber, TClientDataSet& oRows);
  QString TicketTypeRefusal(const QString& aType, const TClientDataSet& aTicket);
  // Whether the voucher's type (the base table's, else the row's use kind)
  // is a whole-bill discount.
  bool WholeBillType(const QString& aType, const TClientDataSet& aTicket);
  void SaveTicketsToBill();

  TBillSession& FBill;
  int& FTicketAutoId;
  QString FReceiveID, FLineID, FOldTicketType;
  int FOldAmount = 0;
  std::unique_ptr<TClientDataSet> FTickets, FTypes;
  std::unique_ptr<TWexoPayRule> FWexoPay;
};
