// TFastInputTicketForm ("录入消费券"): the coupons of the bill's current
// line, on five tabs (own vouchers by type and count, an own voucher by
// number, the Koubei, Meituan and own group-buy e-coupons). The rules are
// TFastInputTicket's; the active tab is kept for the workstation.
#pragma once
#include <QDialog>
#include <memory>

#include "checkout/fast_input_ticket.h"

class TBillSession;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFastInputTicketForm : public QDialog {
  Q_OBJECT

 public:
  TFastInputTicketForm(TBillSession& aBill, int& aTicketAutoId, const QString& aReceiveID, QWidget* aOwner = nullptr);
  ~TFastInputTicketForm() override;

  TFastInputTicket& Rules() { return *FRules; }
  void SetTab(TTicketTab aTab);
  TTicketTab Tab() const;
  void btnSaveClick();

  QLabel *lblGoodsID, *lblPrice, *lblAmount;
  QTabWidget* pgcMain;
  QWidget *tsBase, *tsWexoSnId, *tsKouBei, *tsDZ, *tsWexoTicket;
  QComboBox* cbbTicketType;
  QLineEdit *edtCount, *edtWexoSnId, *edtKouBei, *edtDZ, *edtWexoTicket;
  QPushButton *btnSave, *btnCancel;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QWidget* TabPage(TTicketTab aTab) const;
  QLineEdit* NumberEdit(TTicketTab aTab) const;
  void pgcMainChange();
  static QString SettingsFile();

  std::unique_ptr<TFastInputTicket> FRules;
  int FLastTab = 0;
  bool FShown = false, FSaving = false;
};

// Opens the window modally on the current line of cdsConsume.
void ExecFastInputTicketForm(TBillSession& aBill, QWidget* aOwner, int& aTicketAutoId, const QString& aReceiveID);
