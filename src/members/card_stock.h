// The card stock (T_CARDMANGER) and the batch issuing of blank cards: runs
// of card numbers generated, then issued one by one, an ID card by its typed
// serial, an IC or M1 card by writing its number on the reader. Messages and
// questions go through the message box.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "cards/card_numbers.h"

class TClientDataSet;

namespace CardStock {

inline const QString KindID = QStringLiteral(u"ID卡");
inline const QString KindIC = QStringLiteral(u"IC卡");
inline const QString KindM1 = QStringLiteral(u"M1卡");
QStringList Kinds();

// The stock rows of the shop (empty: every shop) replace the dataset's.
void Load(TClientDataSet& aStock, const QString& aShopID);
// A row of the stock holds the number as its card number, or the serial.
bool HasNumber(const TClientDataSet& aStock, const QString& aID);
bool HasSerial(const TClientDataSet& aStock, const QString& aSerial);
// A new row: state "正常", now, the operator, the shop when one is given.
void AppendRow(TClientDataSet& aStock, const QString& aID, const QString& aKind, const QString& aShop,
               const QString& aSerial);
// The stock's pending changes saved; false with the server's message (the
// changes stay pending).
bool Save(TClientDataSet& aStock, QString& oMessage);
// Undoes the pending new row of the number.
void DropNewRow(TClientDataSet& aStock, const QString& aID);

}  // namespace CardStock

class TBatchCardIssue {
 public:
  // Issues into aStock (the shared stock, loaded for the shop).
  explicit TBatchCardIssue(TClientDataSet& aStock);
  ~TBatchCardIssue();

  // The batch list: the stock's fields and F_ISSucceed.
  TClientDataSet& List() { return *FList; }
  int Count() const;
  QString NumberAt(int aPos) const;  // 1-based
  bool IssuedAt(int aPos) const;

  // "生成": a new list; empty, or the message to show. A number already in
  // the stock is left out and uses its place up.
  QString Generate(const TCardNumberBatch& aBatch, const QString& aShop, const QString& aKind);
  // "开始发卡": the issued rows leave the list; false when it is empty.
  bool StartRun();

  // One step at the position for the kind: true to go on. ioWriteField is
  // the typed serial of an ID card; for an IC card it gets the number, for
  // an M1 card the card's serial.
  bool Step(int aPos, const QString& aKind, QString& ioWriteField);

  bool UseViewCard = false;

 private:
  bool IDCardStep(int aPos, const QString& aSerial);
  bool WrittenCardStep(int aPos, const QString& aKind, QString& ioWriteField);
  // The stock row of the batch row saved; a refusal asks whether to go on.
  bool SaveRow(int aPos, const QString& aKind, const QString& aSerial);
  bool Goto(int aPos) const;

  TClientDataSet& FStock;
  std::unique_ptr<TClientDataSet> FList;
};
