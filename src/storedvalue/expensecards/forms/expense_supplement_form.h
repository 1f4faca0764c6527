// TExpenseSupplementForm ("消费卡充值退款"): the recharge and refund tabs over
// TExpenseSupplementEditor, with the receipts; TExpenseSupplementBrowseForm
// ("消费卡充值/退卡浏览"): the period's records pivoted by pay type, their
// reprints and the change of a record's pay type.
#pragma once
#include <QDialog>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/expensecards/expense_supplement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class TcxGridMenuPool;
class TReport;

// Blocks the window's boxes' signals and filters (for its destructor).
void QuietChildren(QObject* aWindow);

class TExpenseSupplementForm : public QDialog {
  Q_OBJECT

 public:
  // aType "Supplement" or "Refund"; aCardID: loaded at once when given.
  explicit TExpenseSupplementForm(QWidget* aOwner = nullptr, const QString& aType = QStringLiteral("Supplement"),
                                  const QString& aCardID = QString());
  ~TExpenseSupplementForm() override;

  TExpenseSupplementEditor& Editor() { return *FEditor; }
  bool SaveClick();
  void CardExit(bool aByNumber = false);
  void RefundCashChanged();
  void PrintPreviewClick();
  // The receipt of the record just saved, printed without preview.
  void PrintReceipt(int aCopies);

  QTabWidget* tabs;
  QLineEdit *edtCardID, *edtName, *edtMoveTel, *edtCopies;
  QLabel *lblType, *lblUsed, *lblCanCost, *lblTotalSupplement, *lblMoneyIn, *lblMoneyOut;
  QLineEdit* edtPay[2][4];  // [recharge, refund][cash, bank, other 1, other 2]
  QComboBox* cbPayType[2][2];
  QLabel *lblTotal[2], *lblRemain;
  QPushButton *btnSave, *btnReturn, *btnPreview;
  QCheckBox* chkAutoPrint;
  QLabel* pnlHint;
  QTableView* grdConsume;
  QLabel* lblConsumeFooter;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ApplyTab();
  void BindRefundReceipt(TReport& aReport);
  void ShowCard();
  void ReadAmounts();
  void ShowAmounts();
  int Tab() const;
  std::unique_ptr<TExpenseSupplementEditor> FEditor;
  std::unique_ptr<TDataSetModel> FConsumeModel;
  QString FCardID;
  bool FShown = false;
};

class TExpenseSupplementBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TExpenseSupplementBrowseForm(QWidget* aOwner = nullptr);
  ~TExpenseSupplementBrowseForm() override;

  TExpenseSupplementList& List() { return *FList; }
  void LoadData();
  void PresetChanged(int aIndex);
  void Reprint();
  void ChangePayType();

  QTabWidget* tabType;
  TCheckComboBox* clcbShop;
  QComboBox* cbPreset;
  QLineEdit *edtStart, *edtEnd;
  QPushButton *btnAdd, *btnRefund, *btnRefresh, *btnReturn;
  QTableView* grdList;
  QLabel* lblFooter;
  QAction *actChangePayType, *actReprintSupplement, *actReprintRefund;

 private:
  std::unique_ptr<TExpenseSupplementList> FList;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
