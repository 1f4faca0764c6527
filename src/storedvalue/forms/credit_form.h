// TCrediTForm ("挂账管理"): the credits of a search or of one member, their
// settlement by cash, bank card or another pay type, the cancel of a
// settlement and the settlement receipt, over TCreditSettlement.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCreditSettlement;
class TDataSetModel;

class TCrediTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCrediTForm(QWidget* aOwner = nullptr);
  ~TCrediTForm() override;

  void SetClientID(const QString& aClientID);
  void SetShowType(const QString& aShowType);
  void LoadData();
  void ShowPayPanel();        // "还账(&C)"
  void Settle(const QString& aPayType);
  void CancelSettlement();    // "取消还帐"
  void Reissue();             // "发票补打"
  void PrintReceipt();
  TCreditSettlement& Settlement() { return *FSettlement; }

  QDateTimeEdit* dtpStart;
  QDateTimeEdit* dtpEnd;
  QLineEdit* edtClientId;
  QCheckBox* cbIsOnlyShowCredit;
  QTableView* grdCredit;
  QPushButton* bbtnSearch;
  QPushButton* bbtnClearCredit;
  QPushButton* btnCancelClearCredit;
  QPushButton* btnReissue;
  QPushButton* bbtnReturn;
  QCheckBox* chkAutoPrintReport;
  QLineEdit* edtPages;
  QFrame* pnlPayType;
  QLabel* lblPayInfo;
  QPushButton* btnCash;
  QPushButton* btnStoredValue;
  QPushButton* btnBank;
  QPushButton* btnOther;
  QPushButton* btnPayCancel;
  QFrame* pnlCheckoutType;
  QComboBox* cbCheckoutType;
  QPushButton* btnTypeOK;
  QPushButton* btnTypeCancel;

 private:
  std::unique_ptr<TCreditSettlement> FSettlement;
  std::unique_ptr<TDataSetModel> FModel;
  QString FClientID, FShowType = QStringLiteral("1");
};
