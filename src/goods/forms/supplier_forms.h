// TSupplierForm "供应商浏览" (the suppliers of the ticked shops) and
// TSupplierEdiTForm "供应商编辑" (one supplier).
#pragma once
#include <QPointer>
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TSearchFrame;
class TcxGridMenuPool;

class TSupplierEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSupplierEdiTForm(QWidget* aOwner = nullptr);
  ~TSupplierEdiTForm() override;
  // -1 a new supplier, else the supplier of that key.
  void SetAutoID(int aAutoID);
  bool Save();
  TClientDataSet* cdsSupplier() const { return FRow.get(); }
  QLineEdit *edtName, *edtLinkman, *edtTelephone, *edtMoveTel, *edtFax, *edtAddress, *edtRemark;
  QComboBox* cbbShop;
  QCheckBox* chkStop;
  QPushButton *bbtnSave, *bbtnClose;

 private:
  void ShowRow();
  void WriteRow();
  int FAutoID = -1;
  QString FShownShop;  // the shop box's id as the row showed it
  std::unique_ptr<TClientDataSet> FRow;
};

class TSupplierForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSupplierForm(QWidget* aOwner = nullptr);
  ~TSupplierForm() override;
  // The one list, shown non-modal; made when there is none.
  static TSupplierForm* ShowSingle(QWidget* aOwner);
  void Refresh();
  void Add();
  void Edit();
  void Delete();
  bool ExportExcel();
  TClientDataSet* cdsSupplier() const { return FRows.get(); }
  TCheckComboBox* ccbShop;
  TSearchFrame* frmSearch;
  QTableView* grdSupplier;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnClose;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TClientDataSet* FSearched = nullptr;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
  static QPointer<TSupplierForm> FSingle;
};
