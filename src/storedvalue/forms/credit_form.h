// TCrediTForm ("挂账管理"): the credits of a search or of one member, their
// settlement by cash, bank card or another pay type, the cancel of a
// settlement and the settlement receipt, over TCreditSettlement.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include <QDialog>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TBatchCreditSettlement;
class TCheckComboBox;
class TClientDataSet;
class TCreditSettlement;
class TDataSetModel;
class TReport;

class TCrediTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCrediTForm(QWidget* aOwner = nullptr);
  ~TCrediTForm() override;

  void SetClientID(const QString& aClientID);
  void SetShowType(const QString& aShowType);
  void LoadData();
  // The member history's way in: every credit of the search, settled or
  // not, narrowed to aFilter (the balance row's credit).
  void ShowFiltered(const QString& aFilter);
  void ShowPayPanel();        // "还账(&C)"
  void Settle(const QString& aPayType);
  void SettleByStoredValue();  // "储值卡"
  void CancelSettlement();    // "取消还帐"
  void BatchSettle();         // "批量还帐": the batch window over a copy of the list
  void Reissue();             // "发票补打"
  void PrintReceipt();
  // The receipt on a visual card ("打印可视卡").
  void PrintViewCard();
  // "打印报表": open credits, then settled ones; "挂账项目明细报表": the
  // consumption lines of the listed credits.
  void PrepareListReport(TReport& aReport);
  void PrepareDetailReport(TReport& aReport);
  // "消费明细": the selected credit's bill over its business day.
  void ShowConsumeDetail();
  // "设计可视卡打印样式": the visual-card receipt in the designer.
  void DesignViewCard();
  // "栖鹭守望": the camera snapshots of the listed credits (right 273).
  void ShowCaptures();
  TCreditSettlement& Settlement() { return *FSettlement; }
  // Opens the designer on a prepared template (tests look instead).
  std::function<void(TReport&)> OpenDesigner;

  QDateTimeEdit* dtpStart;
  QDateTimeEdit* dtpEnd;
  TCheckComboBox* cxccbShop;  // the shops searched (show type "1")
  QLineEdit* edtClientId;
  QCheckBox* cbIsOnlyShowCredit;
  QTableView* grdCredit;
  QTableView* grdConsume;
  // The two grids, the consumption grid's height kept.
  QSplitter* splGrids;
  QPushButton* bbtnReport;
  QPushButton* btnPrintDetailReport;
  QPushButton* bbtnTakingReport;
  QPushButton* designViewCard;
  QCheckBox* cbViewCardPrint;
  QLabel* lblViewCardHint;  // shown while the visual card prints
  QPushButton* bbtnSearch;
  QPushButton* bbtnClearCredit;
  QPushButton* bbtnBatchClearCredit;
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

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void ShowCurrentLines();
  void RestoreProperties();
  void ShowAutoPrintHint();  // "打印"'s hint: on or off
  bool FListLayoutRestored = false, FDetailLayoutRestored = false;
  int FConsumeHeight = 0;  // kept height, applied once the window is laid out
  void BindViewCard(TReport& aReport) const;
  std::unique_ptr<TCreditSettlement> FSettlement;
  std::unique_ptr<TDataSetModel> FModel, FConsumeModel;
  std::unique_ptr<TClientDataSet> FReportOpen, FReportCleared, FCreditDetailReport;
  QString FClientID, FShowType = QStringLiteral("1");
};

// TBatchClearCreditForm ("批量还帐"): the ticked credits of the credit
// window's list settled in one go with one pay type; no receipts.
class TBatchClearCreditForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBatchClearCreditForm(const TClientDataSet& aCredits, QWidget* aOwner = nullptr);
  ~TBatchClearCreditForm() override;

  // "现金", "银行卡" or the chosen type ("确定").
  void Settle(const QString& aPayType, bool aTestCurrent);
  TBatchCreditSettlement& Settlement() { return *FSettlement; }

  QCheckBox* chkSelectAll;
  QTableView* grdCredit;
  QLabel* lblCount;
  QPushButton* bbtnCheckOut;
  QPushButton* bbtnCheckoutByBank;
  QPushButton* bbtnCheckOutOther;
  QPushButton* bbtnCheckOutByVIPCard;
  QPushButton* bbtnExit;
  QFrame* pnlCheckoutType;
  QComboBox* cbCheckoutType;
  QPushButton* btnTypeOK;
  QPushButton* btnTypeCancel;

 private:
  void ShowCount();
  std::unique_ptr<TBatchCreditSettlement> FSettlement;
  std::unique_ptr<TDataSetModel> FModel;
};
