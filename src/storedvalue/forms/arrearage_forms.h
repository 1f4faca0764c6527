// The arrears windows: the list "欠还款管理" of arrears with their
// repayments, and the editor "欠还款编辑" of new arrears or a repayment,
// over the arrears rules (storedvalue/credit/arrearage_editor.h).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TcxGridMenuPool;
class TArrearageEditor;
class TCheckComboBox;
class TDataSetModel;
class TSearchFrame;

class TArrearageEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TArrearageEdiTForm(QWidget* aOwner = nullptr);
  ~TArrearageEdiTForm() override;

  // MoneyType first ("欠款" or "还款"), then AutoID (the repaid arrears).
  void Open(const QString& aMoneyType, const QString& aAutoID);
  void ClientIDExit();
  bool SaveClick();  // "保存(&S)"; true when saved
  void PrintClick();
  TArrearageEditor& Editor() { return *FEditor; }

  QLineEdit* edtClientID;
  QLabel* lblName;
  QLabel* lblArrearage;
  QLabel* lblArrearageCaption;
  QLabel* lblNowArrearage;
  QDateTimeEdit* dtpDate;
  QDateTimeEdit* dtpBackDate;
  QLabel* lblBackDate;
  QLineEdit* edtMoney;
  QComboBox* cbType;
  QComboBox* cbPayType;
  QLabel* lblPayType;
  QLineEdit* edtRemark;
  QCheckBox* cbSavePrint;
  QPushButton* bbtnSave;
  QPushButton* bbtnPrint;
  QPushButton* bbtnReturn;

 private:
  std::unique_ptr<TArrearageEditor> FEditor;
};

class TArrearageBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TArrearageBrowseForm(QWidget* aOwner = nullptr);
  ~TArrearageBrowseForm() override;

  void LoadData();
  // The editor for new arrears, or for a repayment of the selected arrears.
  void OpenEditor(const QString& aMoneyType);
  void DeleteArrearage();
  void DeleteRepayment();
  void ApplyDueFilter();
  // The repayments grid shows those of the current arrears.
  void ShowCurrentRepayments();
  // "导出Excel": the arrears grid as a workbook, saved where the operator says.
  void ExportExcel();
  void PrintGrid();  // "打印(&P)": the grid's preview, landscape

  QLineEdit* editClientId;
  TCheckComboBox* cxccbShop;
  TSearchFrame* frmSearch;
  QDateEdit* cxdtedtStart;
  QDateEdit* cxdtedtEnd;
  QCheckBox* cbIsBackArrearage;
  QLineEdit* edtAmount;
  QTableView* grdArrearage;
  QTableView* grdBackArrearage;
  QPushButton* btnArrearrage;
  QPushButton* btnBackArrearrage;
  QPushButton* btnArrearageDelete;
  QPushButton* btnBackArrearageDelete;
  QPushButton* btnRefresh;
  QPushButton* btnPrint;
  QPushButton* bbtnOption;
  QPushButton* btnClose;
  std::unique_ptr<TClientDataSet> cdsVArrearage, cdsVBackArrearage;

 private:
  std::unique_ptr<TDataSetModel> FArrearageModel, FBackModel;
  TcxGridMenuPool* FMenu = nullptr;
  TClientDataSet* FSearched = nullptr;  // the search frame's dataset
};
