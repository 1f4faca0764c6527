// Stock by month: the current stock of a stock row, the kinds of stock note,
// how note and transfer lines move the stock rows the caller sends with
// them, and the save-all packet of a note.
#pragma once
#include <QString>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;

// F_INITIAL + F_IN - F_OUT + F_ADJUST + F_ATTEMPER, in the item's main unit.
Currency CurrentStock(Currency initial, Currency in, Currency out, Currency adjust, Currency attemper);
// The same of the stock dataset's current row.
Currency CurrentStock(const TClientDataSet& storage);

struct TStockNoteKind {
  QString TableName;   // "STOCKINDETAIL", "TAKEOUTDETAIL", "ADJUSTDETAIL"
  QString TotalField;  // the stock total its lines move
  int LineKind = 0;    // numbering kind of the line ids
  int SerialKind = 0;  // numbering kind of the note serial
  QString ServerTable() const { return QStringLiteral("T_") + TableName; }
};
// The kind of an aTableName; any other name counts as stock-in.
TStockNoteKind StockNoteKind(const QString& tableName);
// Transfers move F_ATTEMPER, line ids of kind 24, note serials of kind 59.
TStockNoteKind TransferNoteKind();
inline constexpr int StockRowKind = 11;

// Moves a total of the stock row of an item, depot and shop in a month by
// delta. A missing row is appended with every total 0 (its F_AUTOID is
// left to the numbering of the save). Answers the row's current stock.
Currency MoveStock(TClientDataSet& storage, const QString& month, const QString& goodsID,
                   const QString& depotID, const QString& shopID, const QString& totalField, Currency delta);

// One side of a note line: absent for a new line's old side and a removed
// line's new side.
struct TStockLineSide {
  bool Present = false;
  QString GoodsID, DepotID;
  Currency Amount;  // in main units
};
// Moves the note kind's total for a line that was added, changed, moved to
// another item or depot, or removed.
void MoveStockForNoteLine(TClientDataSet& storage, const QString& month, const QString& shopID,
                          const TStockNoteKind& kind, const TStockLineSide& oldLine,
                          const TStockLineSide& newLine);

// A transfer line lowers the giving row and raises the receiving row by the
// amount; undo (a deleted line) does the opposite.
void MoveStockForTransferLine(TClientDataSet& storage, const QString& month, const QString& goodsID,
                              const QString& fromShop, const QString& fromDepot, const QString& toShop,
                              const QString& toDepot, Currency amount, bool undo = false);
// "不能对同一商店的同一仓库进行调拨！" applies.
inline bool IsSameDepotTransfer(const QString& fromShop, const QString& fromDepot, const QString& toShop,
                                const QString& toDepot) {
  return fromShop == toShop && fromDepot == toDepot;
}

// F_AMOUNT must be F_UNITAMOUNT times the unit's rate exactly: the product
// of the two four-place values is compared unrounded, in integers.
bool StockLineAmountIsRight(Currency amount, Currency unitAmount, Currency unitRate);
// "产品<name> 计算库存出现异常！" a line break and "请检查，或重新保存。".
QString StockLineAmountErrorText(const QString& goodsName);

// The note lines under "T_" + the kind's name, the stock rows, and the
// change log while data upload is on.
Variant StockNotePacket(const QString& tableName, const TClientDataSet* lines, const TClientDataSet* storage,
                        const TClientDataSet* dataUpLoadLog, bool isDataUpLoad);

// A note line takes a goods unit (0 or one not in aUnits: none): the unit's
// goods and price. Fields the window shows read-only are written too.
void SetNoteLineUnit(TClientDataSet& lines, TClientDataSet& units, int unitAutoID);
// The money of the lines: unit price times unit amount, summed.
Currency NoteLinesMoney(TClientDataSet* lines);
// Writes a field even while the window shows it read-only.
void WriteNoteField(TClientDataSet& ds, const char* name, const Variant& value);
// A note line's quantity or money field, 0 when empty, and its text.
Currency NoteAmount(TClientDataSet& ds, const char* name);
QString NoteText(TClientDataSet& ds, const char* name);
// A shop as the server's shop lists take it ('001'); empty for none.
QString QuotedShop(const QString& shop);
// The lines' calculated F_MONEY, F_GOODSNAME and F_GOODSUNITNAME.
void AddNoteLineFields(TClientDataSet& lines);
// A new line's date (today), month, operator, and one unit at no price.
void StartNoteLine(TClientDataSet& line, const QString& month);
