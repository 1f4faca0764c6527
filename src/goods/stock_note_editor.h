// A stock note (stock-in, take-out or adjustment) as its editor keeps it:
// the lines, the month's stock rows of the note's shop, the goods units and
// the lines as last loaded or saved. Saving works out on the workstation how
// each stock row changes and sends lines, rows and change log in one call.
#pragma once
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "goods/stock_moves.h"
#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;

// The header boxes, written into the lines on saving.
struct TStockNoteHeader {
  QString PaperID;  // F_ID; empty keeps the line's
  QDate Date;
  QString DepotID;
  QString WorkerID;  // empty keeps the line's
  QString Type;      // empty: null
  std::optional<int> SupplierID;
};

class TStockNoteEditor {
 public:
  explicit TStockNoteEditor(const QString& aTableName);
  ~TStockNoteEditor();
  TStockNoteEditor(const TStockNoteEditor&) = delete;
  TStockNoteEditor& operator=(const TStockNoteEditor&) = delete;

  const TStockNoteKind& Kind() const { return FKind; }
  QString ShopID, Month;
  QString SerialID;  // "S  N 号"
  TClientDataSet& Lines() { return *FLines; }
  TClientDataSet& Storage() { return *FStorage; }
  TClientDataSet& Units() { return *FUnits; }

  // The stock rows of the note's month and shop (and their save point) and
  // the shop's goods units.
  void LoadStock();
  // A new note: its serial, the empty line set, the stock and units.
  void StartNew();
  // The line of that key; the note takes its shop and that shop's month.
  // False when the line is gone.
  bool OpenLine(int aAutoID, bool aHasCurrentShop);
  // A new line: today, the note's month and shop, the operator, amount 1.
  void AppendLine(const QString& aDepotID);
  // The current line takes a goods unit (0: none): its goods and unit price.
  void SetLineUnit(int aUnitAutoID);
  // F_MONEY of the lines, as the footer sums them.
  Currency SumMoney() const;
  // The current stock of a goods in a depot, from the loaded rows.
  Currency StockOf(const QString& aGoodsID, const QString& aDepotID) const;
  // The unit's rate (0 when the unit is not in the list).
  Currency UnitRate(int aUnitAutoID) const;
  QString UnitGoodsName(int aUnitAutoID) const;
  QString UnitName(int aUnitAutoID) const;

  enum class TSaveOutcome { Saved, Refused, Raised };
  // Saves the note; Refused carries the message to show, Raised shows none.
  // The lines go back to their state before the attempt when it fails.
  TSaveOutcome Save(const TStockNoteHeader& aHeader, bool aIsDataUpLoad, QString& oMessage);

 private:
  void CompleteLine(const TStockNoteHeader& h);
  void FindOrCreateRow(const QString& goodsID, const QString& depotID, bool isDataUpLoad);
  void AddAmount(Currency amount);
  void RemoveBaseline(const QString& goodsID, const QString& depotID, Currency amount, bool isDataUpLoad);
  void TakeBaseline();

  TStockNoteKind FKind;
  std::unique_ptr<TClientDataSet> FLines, FBaseline, FStorage, FUnits;
  Variant FStorageSavePoint;
  struct TLog;
  std::unique_ptr<TLog> FLog;
  int FNextLineKey = -10000;
  int FNextStockKey = -10000;
};
