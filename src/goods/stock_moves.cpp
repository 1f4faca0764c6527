/*
 * Turns note and transfer lines into changes of the monthly stock rows, and holds the field
 * helpers used while a note is edited. A stock row is keyed by goods, depot, shop and month and
 * carries five separate totals, from which its current stock is worked out on demand. The
 * line-level functions decide which rows change and by how much, and MoveStock does the editing.
 * The changes stay in the caller's datasets until the caller sends them in a packet.
 */
#include "goods/stock_moves.h"

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/save_all_packet.h"

namespace {
// The order matters: CurrentStock reads these by index and subtracts the third. MoveStock also
// sets exactly this set to 0 in a new row.
const QString Totals[] = {QStringLiteral("F_INITIAL"), QStringLiteral("F_IN"), QStringLiteral("F_OUT"),
                          QStringLiteral("F_ADJUST"), QStringLiteral("F_ATTEMPER")};

Currency total(const TClientDataSet& ds, const QString& name) {
  TField* f = ds.FieldByName(name);
  return f->IsNull() ? Currency() : f->AsCurrency();
}
}  // namespace

// Adjustments and transfers carry their own sign, so only out is subtracted: 10 + 5 - 3 + (-1) + 2
// gives 13.
Currency CurrentStock(Currency initial, Currency in, Currency out, Currency adjust, Currency attemper) {
  return initial + in - out + adjust + attemper;
}

Currency CurrentStock(const TClientDataSet& s) {
  return CurrentStock(total(s, Totals[0]), total(s, Totals[1]), total(s, Totals[2]), total(s, Totals[3]),
                      total(s, Totals[4]));
}

TStockNoteKind StockNoteKind(const QString& tableName) {
  if (tableName == QStringLiteral("TAKEOUTDETAIL")) return {tableName, QStringLiteral("F_OUT"), 9, 58};
  if (tableName == QStringLiteral("ADJUSTDETAIL")) return {tableName, QStringLiteral("F_ADJUST"), 10, 56};
  return {QStringLiteral("STOCKINDETAIL"), QStringLiteral("F_IN"), 8, 57};
}

TStockNoteKind TransferNoteKind() {
  return {QStringLiteral("ATTEMPER"), QStringLiteral("F_ATTEMPER"), 24, 59};
}

Currency MoveStock(TClientDataSet& s, const QString& month, const QString& goodsID, const QString& depotID,
                   const QString& shopID, const QString& totalField, Currency delta) {
  // All four keys are needed, since the same goods may have a row in another depot, shop or month.
  const bool found = s.Locate(QStringLiteral("F_GOODSID;F_DEPOTID;F_SHOPID;F_MONTH"),
                              std::vector<Variant>{goodsID, depotID, shopID, month});
  if (found) {
    s.Edit();
  } else {
    s.Append();
    s.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(goodsID);
    s.FieldByName(QStringLiteral("F_DEPOTID"))->SetAsString(depotID);
    s.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shopID);
    s.FieldByName(QStringLiteral("F_MONTH"))->SetAsString(month);
    if (TField* id = s.FindField(QStringLiteral("F_AUTOID")); id && id->IsNull()) id->SetAsInteger(0);
    for (const QString& t : Totals) s.FieldByName(t)->SetAsCurrency(Currency());
  }
  TField* f = s.FieldByName(totalField);
  // Adds to the total already there, counting null as 0, so a repeated call moves the stock again.
  f->SetAsCurrency(total(s, totalField) + delta);
  s.Post();
  return CurrentStock(s);
}

// With goods and depot unchanged, one net move is made: 5 changed to 8 moves the total by 3, and
// an equal amount leaves the row unedited. Otherwise the old side is taken back in full and the
// new one added: 5 in one depot changed to 8 in another gives -5 and +8.
void MoveStockForNoteLine(TClientDataSet& s, const QString& month, const QString& shopID,
                          const TStockNoteKind& kind, const TStockLineSide& o, const TStockLineSide& n) {
  if (o.Present && n.Present && o.GoodsID == n.GoodsID && o.DepotID == n.DepotID) {
    if (n.Amount != o.Amount)
      MoveStock(s, month, n.GoodsID, n.DepotID, shopID, kind.TotalField, n.Amount - o.Amount);
    return;
  }
  if (o.Present) MoveStock(s, month, o.GoodsID, o.DepotID, shopID, kind.TotalField, Currency() - o.Amount);
  if (n.Present) MoveStock(s, month, n.GoodsID, n.DepotID, shopID, kind.TotalField, n.Amount);
}

void MoveStockForTransferLine(TClientDataSet& s, const QString& month, const QString& goodsID,
                              const QString& fromShop, const QString& fromDepot, const QString& toShop,
                              const QString& toDepot, Currency amount, bool undo) {
  // Undo only flips the sign. An amount of 4 moves the giver by -4 and the receiver by +4, or +4
  // and -4 when undone, so the two rows together keep their stock.
  const Currency a = undo ? Currency() - amount : amount;
  const QString f = QStringLiteral("F_ATTEMPER");
  MoveStock(s, month, goodsID, fromDepot, fromShop, f, Currency() - a);
  MoveStock(s, month, goodsID, toDepot, toShop, f, a);
}

bool StockLineAmountIsRight(Currency amount, Currency unitAmount, Currency unitRate) {
  // Raw values are scaled integers, so the product carries the scale twice and the amount must be
  // multiplied by it once more. For 2.5 x 1.2 = 3, 25000 x 12000 equals 30000 x 10000. The 128-bit
  // type keeps large products from overflowing.
  const __int128 product = __int128(unitAmount.raw()) * unitRate.raw();
  return product == __int128(amount.raw()) * Currency::Scale;
}

QString StockLineAmountErrorText(const QString& goodsName) {
  return QStringLiteral("产品%1 计算库存出现异常！\n请检查，或重新保存。").arg(goodsName);
}

Variant StockNotePacket(const QString& tableName, const TClientDataSet* lines, const TClientDataSet* storage,
                        const TClientDataSet* dataUpLoadLog, bool isDataUpLoad) {
  return BuildSaveAllPacket({{StockNoteKind(tableName).ServerTable(), lines},
                             {QStringLiteral("T_STORAGE"), storage},
                             {QStringLiteral("T_DATAUPLOADLOG"), isDataUpLoad ? dataUpLoadLog : nullptr}});
}

void WriteNoteField(TClientDataSet& ds, const char* name, const Variant& value) {
  TField* f = ds.FieldByName(QString::fromLatin1(name));
  const bool locked = f->ReadOnly;
  f->ReadOnly = false;
  f->SetAsVariant(value);
  f->ReadOnly = locked;
}

Currency NoteAmount(TClientDataSet& ds, const char* name) {
  TField* f = ds.FieldByName(QString::fromLatin1(name));
  return f->IsNull() ? Currency() : f->AsCurrency();
}

QString NoteText(TClientDataSet& ds, const char* name) {
  return ds.FieldByName(QString::fromLatin1(name))->AsString();
}

QString QuotedShop(const QString& shop) { return shop.isEmpty() ? QString() : u'\'' + shop + u'\''; }

void AddNoteLineFields(TClientDataSet& lines) {
  lines.AddField(QStringLiteral("F_MONEY"), ftCurrency, 0, fkCalculated);
  lines.AddField(QStringLiteral("F_GOODSNAME"), ftString, 100, fkCalculated);
  lines.AddField(QStringLiteral("F_GOODSUNITNAME"), ftString, 20, fkCalculated);
}

// The row must already be in insert or edit state; it is left unposted for further input.
void StartNoteLine(TClientDataSet& l, const QString& month) {
  l.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
  l.FieldByName(QStringLiteral("F_MONTH"))->SetAsString(month);
  l.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  l.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(1));
  l.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency());
  l.FieldByName(QStringLiteral("F_UNITAMOUNT"))->SetAsCurrency(Currency(1));
}

void SetNoteLineUnit(TClientDataSet& l, TClientDataSet& units, int unitAutoID) {
  // A row already being edited keeps its pending values, and the caller still has to post.
  if (l.State() != dsInsert && l.State() != dsEdit) l.Edit();
  if (unitAutoID && units.Locate(QStringLiteral("F_AUTOID"), Variant(unitAutoID))) {
    WriteNoteField(l, "F_GOODUNITAUTOID", unitAutoID);
    WriteNoteField(l, "F_GOODSID", units.FieldByName(QStringLiteral("F_GOODID"))->AsString());
    WriteNoteField(l, "F_GOODUNITPRICE", total(units, QStringLiteral("F_UNITPRICE")));
  } else {
    WriteNoteField(l, "F_GOODUNITAUTOID", Variant());
    WriteNoteField(l, "F_GOODUNITPRICE", Currency());
  }
}

Currency NoteLinesMoney(TClientDataSet* lines) {
  // The cloned cursor walks the same rows without moving the current row of the caller's dataset.
  TClientDataSet rows;
  rows.CloneCursor(lines);
  Currency sum;
  for (rows.First(); !rows.Eof(); rows.Next())
    sum += total(rows, QStringLiteral("F_GOODUNITPRICE")) * total(rows, QStringLiteral("F_UNITAMOUNT"));
  return sum;
}
