// A transfer note as its editor keeps it: new lines only, each moving its
// base amount out of the source shop's depot and into the target's, the
// stock rows of both shops this month, and the source shop's goods units.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;

struct TTransferHeader {
  QString PaperID, WorkerID;
  QDate Date;
  QString FromShop, FromDepot, ToShop, ToDepot;
};

class TTransferNote {
 public:
  TTransferNote();
  ~TTransferNote();
  TTransferNote(const TTransferNote&) = delete;
  TTransferNote& operator=(const TTransferNote&) = delete;

  QString FromShop, ToShop, Month, SerialID;
  TClientDataSet& Lines() { return *FLines; }
  TClientDataSet& Storage() { return *FStorage; }
  TClientDataSet& Units() { return *FUnits; }

  // The stock rows of both shops (and their save point) and the units.
  void Load();
  // A note number, the stock, the units and the empty line set.
  void StartNew();
  void AppendLine(const QString& aFromDepot);
  void SetLineUnit(int aUnitAutoID);
  Currency SumMoney() const;
  // The current stock of a goods in a shop's depot this month (0 without a row).
  Currency StockOf(const QString& aGoodsID, const QString& aShopID, const QString& aDepotID) const;

  enum class TSaveOutcome { Saved, Refused, Raised, Nothing };
  TSaveOutcome Save(const TTransferHeader& aHeader, bool aIsDataUpLoad, QString& oMessage);

 private:
  void MoveSide(const QString& goods, const QString& shop, const QString& depot, Currency delta, bool isDataUpLoad);
  std::unique_ptr<TClientDataSet> FLines, FStorage, FUnits;
  Variant FStorageSavePoint;
  struct TLog;
  std::unique_ptr<TLog> FLog;
  int FNextLineKey = -10000;
};
