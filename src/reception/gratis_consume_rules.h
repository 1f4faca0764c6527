// The free-items rules without their window: the goods search filter, the
// free-item and tea-bill rows (adding, returning, delivering, deleting) and
// the lines a save announces.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

// The goods list's filter for typed text: id, name or display number
// containing it, the text's quotes doubled; "1=1" for no text.
QString GratisGoodsFilter(const QString& aText);

class TGratisConsumeEdit {
 public:
  TGratisConsumeEdit();
  ~TGratisConsumeEdit();

  TClientDataSet* Items() const { return FItems.get(); }
  TClientDataSet* TeaBills() const { return FTeaBills.get(); }

  // The bill's rows as the server gave them (packets; null empties).
  void Load(const QString& aReceiveID, const QByteArray& aItems, const QByteArray& aTeaBills);

  struct TGoods {
    QString ID, State;
    Currency Price;
  };
  // Adds the goods (aAppend) or puts it on the current line. With tea bills
  // the line joins the open tea bill, or a new one (its id from aNewTeaBillID)
  // when none is open. aRoomArea is written only when not empty.
  void AddGoods(const TGoods& aGoods, bool aAppend, bool aUseTeaBill, const std::function<QString()>& aNewTeaBillID,
                const QString& aRoomArea, TDateTime aNow);
  // A saved current line is returned: a copy with a new temporary id and
  // the amount negated. False for an unsaved line or no line.
  bool ReturnCurrent();
  // Sets the delivery time of the current line when it has none.
  bool DeliverCurrent(TDateTime aNow);
  // Deletes the current line when unsaved or with aMayDeleteSaved;
  // otherwise cancels its pending edit. True when deleted.
  bool DeleteCurrent(bool aMayDeleteSaved);
  static bool IsUnsaved(const QString& aID);
  // The item as the grid shows it: display number (the id when the goods
  // is not listed) + "-" + name.
  static QString GoodsCaption(const QString& aGoodsID);
  // The grid's texts: F_GOODSID shown as its caption.
  void ShowGoodsCaptions();

  // The sum of the lines' quantities, for the grid's footer.
  Currency AmountSum() const;

  // What a save would send: null deltas when nothing changed.
  bool HasChanges(bool aUseTeaBill) const;

  struct TAnnounce {
    QString GoodsID;
    Currency Amount;
  };
  // The lines to announce and print after a save: new lines, and saved
  // lines whose goods changed, in order.
  std::vector<TAnnounce> ToAnnounce() const;

 private:
  QString FReceiveID;
  int FNextID = -10000;
  std::unique_ptr<TClientDataSet> FItems, FTeaBills;
};
