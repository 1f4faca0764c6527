// The self-service order entry's rules without its window: the technician
// slots of an item, the typed work numbers, the price under the current
// promotion, and the line and line-technician rows of one entry with its
// sums, its operator and its bill.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

// The promotion's percentage for an item type name ("产品", "服务项目",
// "产品1", "服务项目1", "服务项目2", "服务项目3"), read from the
// promotion's current row; false for any other name.
bool PromotionPercent(TClientDataSet* aPromotion, const QString& aTypeName, Currency& aPercent);

class TWorkerInputConsumeEntry {
 public:
  TWorkerInputConsumeEntry();
  ~TWorkerInputConsumeEntry();

  // The line being entered and the technician slots of its item.
  TClientDataSet* Lines() const { return FLines.get(); }
  TClientDataSet* Slots() const { return FSlots.get(); }

  // One slot per commission rule of the item (F_GOODSID = aGoodsID in
  // aRules), temporary ids -10000, -9999, ...
  void BuildSlots(TClientDataSet* aRules, const QString& aGoodsID, TDateTime aNow);
  // A typed work number on the current slot: a trailing "+" names the
  // technician (without it the named mark stays); the number must be an
  // F_ID of aWorkers, whose F_ARCHIVESID the slot takes. False with the
  // message for an unknown number, the slot's technician and mark cleared.
  bool EnterWorker(const QString& aTyped, TClientDataSet* aWorkers, QString& aMessage);
  bool HasEmptySlot() const;

  // The line's price: the item price, or under a promotion for a
  // discountable item the price at the promotion's percentage of its type.
  static Currency LinePrice(Currency aItemPrice, bool aCanRebate, TClientDataSet* aPromotion,
                            const QString& aTypeName);

  struct TItem {
    QString GoodsID, TypeName, State, CostType;
    Currency Price, Cost;
    bool CanRebate = false, IsStorage = false;
  };
  // Fills the new line of bill aReceiveID entered by aOperator and the
  // slots with technicians: sums set (original sum at the list price,
  // receivable and gathering at the price charged), the display text of the
  // technicians, the line's id aLineID and the slot ids ending at
  // aLastSlotID. Empty slots are dropped first. aShowWorkerID answers a
  // technician's work number from his archive id, aHeadShipName a job
  // title's name.
  void MakeLine(const QString& aReceiveID, const TItem& aItem, TClientDataSet* aPromotion, const QString& aOperator,
                int aLineID, int aLastSlotID, TDateTime aNow, const std::function<QString(const QString&)>& aShowWorkerID,
                const std::function<QString(const QString&)>& aHeadShipName);
  // Slots that hold a technician.
  int FilledSlots() const;
  // The display part of one slot: work number, "+" when named, the job
  // title, the money factor and "%".
  static QString WorkerPart(const QString& aShowWorkerID, bool aNamed, const QString& aHeadShipName,
                            Currency aMoneyFactor);
  // Empties the line and the slots.
  void Clear();

  // The goods list's filter: id or name starting with the typed text, or
  // spell code with the upper-cased text, and, with sub-types ticked, one
  // of their names; every value quoted. Empty shows all.
  static QString GoodsFilter(const QString& aTyped, const QStringList& aSubTypeNames);

 private:
  std::unique_ptr<TClientDataSet> FLines, FSlots;
};
