// TAttemperEdiTForm "调拨单编辑" (a new transfer note out of one shop's
// depot into another depot) and TAttemperBrowseForm "调拨单查询" (the
// transfer lines; one line deleted with both its stock moves).
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TSearchFrame;
class TTransferNote;
class TcxGridMenuPool;

class TAttemperEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttemperEdiTForm(QWidget* aOwner = nullptr);
  ~TAttemperEdiTForm() override;
  // -1 a new note; any other value saves nothing.
  void SetAutoID(int aAutoID);
  void AppendLine();
  void ChooseUnit(int aUnitAutoID);
  // True means the note was stored and the form has already moved on to a blank one.
  bool Save();
  void Print();
  void done(int aResult) override;

  TTransferNote& Note() { return *FNote; }
  // Handed to ShowGoodsReport along with the state of chkDirectPrint.
  std::function<void(TReport&, bool direct)> ShowPrint;
  int HintMilliseconds = 1000;
  // The widgets are children of the form, so Qt deletes them and nobody else may.
  QLineEdit *edtID, *edtSNID;
  QDateEdit* dtpDate;
  QComboBox *cbbShopFrom, *cbbDepotFrom, *cbbShopTo, *cbbDepotTo, *cbbWorker, *cbbGoods;
  QCheckBox* chkDirectPrint;
  QLabel* lblSum;
  QTableView *grdLines, *grdStorage;
  QFrame* pnlSaved;
  QPushButton *bbtnAddLine, *bbtnSave, *bbtnPrint, *bbtnClose;

 private:
  void LoadLists();
  void StartNew();
  void ShowDepotStock();
  // Save works only while this is -1.
  int FAutoID = -1;
  bool FClosing = false;
  // Id of the total's listener on the note's lines, needed to remove it in the destructor.
  int FSumListener = -1;
  std::unique_ptr<TTransferNote> FNote;
  std::unique_ptr<TClientDataSet> FDepotsFrom, FDepotsTo;
  // These point at data sets inside FNote and are detached before it is freed.
  TDataSetModel *FLineModel, *FStockModel;
  TcxGridMenuPool* FLayout;
};

class TAttemperBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttemperBrowseForm(QWidget* aOwner = nullptr);
  ~TAttemperBrowseForm() override;
  void Refresh();
  void Add();
  // Acts on the current row of the data set, not on every selected row.
  bool Delete();
  void Print();
  bool ExportExcel();

  TClientDataSet* cdsAttemper() const { return FRows.get(); }
  // When set, Add calls this in place of its own modal editor; it should return after editing
  // ends, because Add reloads the list straight afterwards.
  std::function<void()> OpenEditor;
  std::function<void(TReport&)> ShowPrint;
  QRadioButton *rbMonth, *rbDate;
  QComboBox *cbbStartMonth, *cbbEndMonth;
  QDateTimeEdit *dtpStart, *dtpEnd;
  TCheckComboBox* ccbShop;
  TSearchFrame* frmSearch;
  QTableView* grdAttemper;
  QLabel* lblFooter;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnRefresh, *bbtnPrint, *bbtnPrintGrid, *bbtnSet, *bbtnClose;

 private:
  void UpdateFooter();
  std::unique_ptr<TClientDataSet> FRows;
  // Points at the set owned by FRows, so it must not be deleted.
  TClientDataSet* FSearched = nullptr;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
