// TNotStartIsFreeEdiTForm ("未做项目处理"): before a checkout, the service
// lines no technician started, each kept charged (继续收费 ticked) or made
// free. The list and its effect on the bill are plain functions.
#pragma once
#include "foundation/base_form.h"

class TBillSession;
class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

// Makes aList the empty list of the dialog: F_FLAG, F_CONSUMEID,
// F_GOODSID, F_GOODSNAME, F_REMARK.
void CreateNotStartIsFreeList(TClientDataSet& aList);
// The cashier's choice applied to the lines of aConsume: a kept line
// starts now (and gets back the amount it had before it was made free), a
// free line keeps its amount in F_NOTSTARTISFREEAMOUNT and gets amount 0.
void ApplyNotStartIsFree(TClientDataSet& aList, TClientDataSet* aConsume);

class TNotStartIsFreeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  // aList: the not-started items of aBill.
  TNotStartIsFreeEdiTForm(TBillSession& aBill, TClientDataSet& aList, QWidget* aOwner = nullptr);
  ~TNotStartIsFreeEdiTForm() override;

  // 确定: applies the list to the bill's lines and closes with OK.
  void btnOkClick();

  QLabel *lblText, *lblCount;
  QTableView* grdList;
  QPushButton *btnOk, *btnCancel;

 private:
  TBillSession& FBill;
  TClientDataSet& FList;
  TDataSetModel* FModel;
};

// Shows the dialog over aList modally; true when it closed with OK.
bool ExecNotStartIsFreeEditForm(TBillSession& aBill, QWidget* aOwner, TClientDataSet& aList);
