// TPrePayForm ("消费预付"): the prepayments of one open bill, entered with a
// pay type and an amount; rows entered here can be removed.
#pragma once
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TBillSession;
class TClientDataSet;
class TDataSetModel;

class TPrePayForm : public QDialog {
  Q_OBJECT

 public:
  // The prepayments of aBill; the list and the totals follow its changes.
  explicit TPrePayForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TPrePayForm() override;

  QString ReceiveID;
  void btnAddClick();
  // "移除" of a row's "操作" column.
  void btnRemoveClick(int aRow);

  QLabel *lblReceiveID, *lblSum, *lblTotals;  // lblTotals: 应收, 总消费, 折扣额, 券金额 of the bill
  QComboBox* cbPayType;
  QLineEdit* edtMoney;
  QPushButton *btnAdd, *btnClose;
  // The prepayments with the "操作" column last; its buttons are index
  // widgets named "btnRemove".
  QTableView* grdPrepay;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // A "移除" for each of the rows aFirst..aLast the model shows.
  void AddRemoveButtons(int aFirst, int aLast);
  // 预付 and the bill's totals.
  void ShowTotals();
  TBillSession& FBill;
  std::vector<QPointer<QPushButton>> FRemoveButtons;
  QPushButton* FClicked = nullptr;  // the "移除" whose click runs
  std::unique_ptr<TClientDataSet> FPayTypes;
  TDataSetModel* FModel;
};

// The cashier's "消费预付": the window for the one saved bill of the working
// list, shown modally and freed; nothing for a new bill or several bills.
bool ShowPrePayForCashier(TBillSession& aBill, QWidget* aOwner);
