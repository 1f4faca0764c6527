// TExpenseCardMoneyChangeForm ("消费卡转卡"): one transfer between two cards
// over TExpenseCardMoneyChangeEditor; TExpenseCardMoneyChangeBrowseForm
// ("消费卡转卡浏览"): the period's transfers, exported and reprinted.
#pragma once
#include <QDialog>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/expensecards/expense_card_money_change.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class TcxGridMenuPool;

// Shows two cards side by side, with matching label arrays, over one editor that this window owns.
class TExpenseCardMoneyChangeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExpenseCardMoneyChangeForm(QWidget* aOwner = nullptr);
  ~TExpenseCardMoneyChangeForm() override;

  // The reference points into FEditor, so it is valid only while the form lives.
  TExpenseCardMoneyChangeEditor& Editor() { return *FEditor; }
  void OutCardExit();
  void InCardExit();
  void MoneyExit();
  bool SaveClick();

  QLineEdit *edtOutCardID, *edtInCardID, *edtMoney, *edtRemark, *edtCopies;
  QLabel* lblOut[5];  // 姓名, 手机, 类型, 可用金额, 状态
  QLabel* lblIn[5];
  QPushButton *btnSave, *btnReturn;
  QCheckBox* chkAutoPrint;
  QLabel* pnlHint;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ShowCards();
  void ApplyFocus();
  // Editor() dereferences this without a test, so it must stay set for the whole life of the form.
  std::unique_ptr<TExpenseCardMoneyChangeEditor> FEditor;
};

class TExpenseCardMoneyChangeBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TExpenseCardMoneyChangeBrowseForm(QWidget* aOwner = nullptr);
  // Declared here and defined elsewhere because TDataSetModel is only forward declared, and
  // unique_ptr needs the complete type to delete it.
  ~TExpenseCardMoneyChangeBrowseForm() override;

  void LoadData();
  void ExportExcel();
  void Reprint();
  // "设置(&S)": the visible columns, chosen in a panel.
  void ChooseColumns();
  // Lends the dataset while FRows keeps ownership: callers must not delete it or hold it past the
  // form.
  TClientDataSet* Rows() const { return FRows.get(); }

  TCheckComboBox* clcbShop;
  QLineEdit *edtStart, *edtEnd;
  QPushButton *btnChange, *btnRefresh, *btnSetup, *btnExport, *btnReturn;
  QTableView* grdList;
  QLabel* lblFooter;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  // Members are destroyed in reverse order, so the model goes before FRows; keep it declared after
  // them.
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
