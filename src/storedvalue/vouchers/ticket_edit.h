// TTicketEdit: the voucher editor without its window, in its three modes:
// one voucher (new or edited), a batch of numbered vouchers made from a
// prefix, and vouchers entered one after another by number. New vouchers
// take their amount and giving count from the chosen type; a batch asks
// once and is numbered in one request before its one save.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/date_time.h"

class TClientDataSet;

enum class TTicketEditMode { Add, BatchAdd, Continuation };

// "yyyy-MM-dd HH:mm:ss" of a date field; empty when null.
QString TicketTimeText(const TClientDataSet* aTicket, const QString& aField);

class TTicketEdit {
 public:
  TTicketEdit();
  ~TTicketEdit();

  // Loads the voucher of aAutoId (empty: a new one as the template).
  void SetModel(TTicketEditMode aMode, const QString& aAutoId);
  TTicketEditMode Mode() const { return FMode; }
  QString Caption() const;
  TClientDataSet* Ticket() const { return FTicket.get(); }
  // The usable types (in use, of this shop or of none).
  TClientDataSet* Types() const { return FTypes.get(); }
  // Another type: its amount and giving count; the amount label.
  void ChooseType(const QString& aTypeID);
  QString AmountLabel() const;
  bool DiscountType() const;  // the chosen type takes a discount percentage
  // The card box left: the member's id, name and phone, or "卡号不存在！".
  bool CardEntered(const QString& aCard);

  // The number box left with a number (one voucher): a used voucher of that
  // number refuses it (false); another one is opened for editing instead.
  bool NumberEntered(const QString& aNumber);

  // The batch: its boxes and preview.
  QString Prefix, LengthText, FirstText, CountText;
  QStringList Preview;
  bool BuildPreview();

  // "保存(&S)" in the one-voucher and batch modes; a number in the
  // continuous mode. False when nothing was saved.
  bool Save();
  bool SaveNumber(const QString& aNumber);

 private:
  void NewTicket();
  bool SaveDelta(TClientDataSet* aRows);
  void AppendLike(TClientDataSet* aRows, const QString& aNumber, const QString& aID);

  TTicketEditMode FMode = TTicketEditMode::Add;
  std::unique_ptr<TClientDataSet> FTicket, FTypes;
};
