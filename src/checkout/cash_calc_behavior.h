// TCashCalcBehavior: the arithmetic of the open bill of its session (the
// session's datasets and the shop's lists of CdsDSSM): room charge by time, line rebates and promotions, tickets,
// prices and sums, goods packets, the bill-level charge lines (room and
// hand-tag minimums, overtime, bath and overnight fees), the checkout
// totals, worker commissions, job-title surcharges, points, class sums,
// tea bills and new server ids.
//
// A bill is recalculated by CalcRoomCharge, CalcConsumeRebate and
// CalcConsumeSumPrice in this order, then CalcCheckOut fills the checkout
// record. Line selector "-1" means every line; lines already prior-checked-
// out (F_ISPRIOR = 1) are never recalculated. Money is Currency throughout:
// products and quotients round to four places half to even, whole yuan only
// where a parameter asks for it (RoundAmount).
#pragma once
#include <QString>
#include <QStringList>

#include "checkout/cash_base_behavior.h"
#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

class TCashCalcBehavior : public TCashBaseBehavior {
 public:
  explicit TCashCalcBehavior(TBillSession& aBill) : TCashBaseBehavior(aBill) {}
  // Controls of cdsConsume, cdsCheckOut, cdsReceive and cdsClient off / on,
  // in this order.
  void BeginCalc();
  void EndCalc();

  // ---- Recalculation ------------------------------------------------------
  // Brings the room-charge lines of every reception of this shop up to date
  // with the time spent; aRoomCostFreeClientID, when set, makes the bill's
  // member decide whether rooms are free.
  void CalcRoomCharge(const QString& aRoomCostFreeClientID);
  void CalcConsumeRebate(const QString& CurID);
  void CalcConsumeSumPrice(const QString& CurID, bool isNotCalLeast);

  // ---- Room charge ----------------------------------------------------------
  // False when the bill's member uses rooms free of charge.
  bool IsClientNeedRoomCost(const QString& aRoomCostFreeClientID, const QString& aClientID);
  // Deletes the visible working-copy lines whose goods is a band goods of
  // the current reception's room type.
  void ClearRoomCostGoods();

  // ---- Tickets (cdsTicketEdit through the context) --------------------------
  void GetTicketInfo(Currency& oTicketRebate);
  void GetConsumeTicketRebate(const QString& aConsumeID, Currency& oRate, bool& oIsBillTicket);
  void GetConsumeTicketMoney(const QString& aConsumeID, Currency& oMoney, int& oConsumeType, Currency aRebate);
  // With aConsumeID, the vouchers bound to another line than that one are
  // left out: a voucher counts on its own line only.
  void GetReceiveTicketMoney(const QString& aReceiveID, Currency& oMoney, int& oConsumeType, Currency aRebate,
                             const QString& aConsumeID = QString());
  void TrimConsumeTicketMoney(const QString& aConsumeID, Currency aRebate, Currency aTicketMoney,
                                     Currency aGatheringSum);

  // ---- Promotions -----------------------------------------------------------
  // Refills the window's promotion list with the shop's promotions valid
  // at aStartDatetime.
  void GetPromotion(TDateTime aStartDatetime);

  // ---- Goods packets --------------------------------------------------------
  void CalcGoodsPakcet();

  // ---- Bill-level charge lines ------------------------------------------------
  void CalRoomLeast();
  void CalHandBrandOverTime();
  void CalHandBrandLeast(const QString& aStartGoodsStartDataTime);
  void CalHandBrandLeast_Plus(TClientDataSet* cdsReceive, TClientDataSet* cdsVGoods, TClientDataSet* cdsConsume,
                                     TClientDataSet* cdsHandBrand, TClientDataSet* cdsHandBrandType,
                                     TClientDataSet* cdsBathAmount, const QString& aStartGoodsStartDataTime);
  void CalOnlySmallGoodsPaid();
  void CalOverNight();
  static void CalOverNight_Plus(TClientDataSet* cdsConsume, TClientDataSet* cdsReceive, TClientDataSet* cdsVGoods,
                                TClientDataSet* cdsOverNightAmount);
  // The nights between aStart and aNow: one per daily cut-off passed, each
  // night's text appended to aNights.
  static int GetOverNightCount(TDateTime aNow, TDateTime aStart, QStringList& aNights);

  // ---- Checkout totals ------------------------------------------------------
  void CalcCheckOut(bool aIsRecalcOddment, bool aIsRegetClient);

  // ---- Commissions, surcharges, points, class sums ----------------------------
  void CalcWorkerDeduct();
  void CalWokerHeadShipGoodsPlusMoney_singer(TClientDataSet* cdsConsume, TClientDataSet* cdsConsumeWorker,
                                                    TClientDataSet* cdsGoodsPlus, TClientDataSet* cdsVGoods,
                                                    TClientDataSet* cdsVGoodsDeductDetailIsSale,
                                                    TClientDataSet* cdsWorkerNameList);
  void CalcIntegral();
  void CalcGoodsType1Sum();

  // ---- Tea bill and new ids -------------------------------------------------
  static void AddChargeTeabill(TClientDataSet* cdsVGoods, TClientDataSet* cdsTeaBill, TClientDataSet* cdsConsume);
  static QString GetConsumeID();
  static QString GetConsumeWorkerID();
  static QString GetTicketEditID();
  static QString GetBathAmountID();

  // Member price of a goods for a card type at a time of day ("HH:mm:ss",
  // may be empty): the all-day price, then the first period that admits
  // the time; aBasePrice when the list has neither.
  static Currency GetClientPriceByTime(const QString& aGoodsID, const QString& aCardTypeID, Currency aBasePrice,
                                       const QString& aTime);

 private:
  friend struct TCalcAccess;
};

// The ticket value of a money ticket row for rebate r: the face value,
// reduced by r and rounded by PriceOddmentType when the ticket follows the
// line's rebate.
Currency TicketValue(Currency aOldMoney, bool aFollowsRebate, Currency aRebate);
