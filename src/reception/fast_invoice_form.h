// TFastInvoiceForm ("快速开单"): opens bills one after the other from a room
// and a hand tag typed or read from a locker card, groups them with "+",
// and lists the hand tags checked out meanwhile.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/fast_invoice_rules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QFrame;

class TFastInvoiceForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFastInvoiceForm(QWidget* aOwner = nullptr);
  ~TFastInvoiceForm() override;

  // "确定&O": opens a bill from the edits.
  void OpenBill();
  // "+": a new group number, or the placeholder back.
  void ToggleGroup();
  // One locker-card reading (the timer's tick).
  void ReadLockerCard();
  // Reads the hand tags checked out since the last reading.
  void RefreshCheckedOut();
  // "删除" on the selected opened bill.
  void DeleteOpened();

  const TFastInvoiceLists& Lists() const { return FLists; }
  bool IsClose = false;

  QLineEdit *edtRoomID, *edtHandBrand, *edtJoinID;
  QCheckBox *cbRoom, *cbHandBrand, *cbJoin, *cbKeepRoom;
  QTableWidget *vleReceive, *vleChekcout;
  QFrame* pnlHint;
  QLabel* lblError;
  QPushButton *bbtnOK, *bbtnReturn;
  QTimer *tmrCabinetLock, *tmrGetCheckoutHandbrand;

 public:
  void done(int aResult) override;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void FocusFirst();
  void FocusNext(QObject* aFrom);
  void ShowLists();
  void IssueLockerCard(const QString& aHandBrandShowID);
  void ShowHint();
  bool GroupShown() const;

  TFastInvoiceLists FLists;
  TCardIssueLoop FIssue;
  bool FOpening = false;
  bool FReading = false;
};

void OpenFastInvoiceForm(QWidget* aOwner);
