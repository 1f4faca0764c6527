// TExpenseCardManageForm ("消费卡管理"): the hub of the consumption cards,
// six tabs over TExpenseCardManage, its commands opening the card, recharge,
// transfer, group, hand-tag and member windows. TExpenseCardForm
// ("新增消费卡") makes new cards; TExpenseCardLogForm ("消费卡日志") lists
// the card log.
#pragma once
#include <QDialog>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/expensecards/expense_card_manage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class QAbstractItemModel;

class TExpenseCardManageForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TExpenseCardManageForm(QWidget* aOwner = nullptr);
  // Defined out of line because TDataSetModel is only forward-declared here, and unique_ptr needs
  // the complete type to delete it.
  ~TExpenseCardManageForm() override;

  // The reference is good for the life of the form, which owns the object; don't keep it longer.
  TExpenseCardManage& Manage() { return *FManage; }
  int WarningMinutes() const;
  void Refresh();
  void Search();
  void SearchEnter();
  void TabChanged(int aIndex);
  void SearchMembers(const QString& aText);
  void SetRefundRange();  // the refunded-card tab's range: the current business day
  void RefundCardEnter();
  // The limit panel: "延时天数" or "限制金额"; the number confirmed, or -1.
  void AskLimitDays();
  void AskLimitMoney();

  // None of these widget pointers has an initialiser, so the constructor must set each one before
  // any code, an early event included, reads it.
  QTabWidget* tabs;
  QLabel* lblCaption;
  QLineEdit *edtSearch, *edtWarning, *edtRefundCard, *edtRefundStart, *edtRefundEnd;
  QPushButton *btnNewCard, *btnRecharge, *btnRefund, *btnSupplementList, *btnTransfer, *btnGroups, *btnBindHand,
      *btnFastConsume, *btnPackageTickets, *btnRefresh, *btnSearch, *btnFindMember, *btnNewMember, *btnMemberAmply,
      *btnMemberRecharge, *btnMemberRechargeList, *btnMemberTransfer, *btnReturn, *btnRefundSearch;
  QTableView *grdUsable, *grdDisabled, *grdHandBrand, *grdConsume, *grdMember, *grdRefundConsume;
  QLabel *lblUsableFooter, *lblDisabledFooter, *lblHandFooter, *lblConsumeFooter, *lblRefundFooter, *lblMemberFooter;
  QMenu *pmUsable, *pmMember;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  // Qt calls this just for objects the form was installed on as a filter; returning true keeps the
  // event from its target.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Run(int aRight, const std::function<void()>& aCommand);
  void ShowFooters();
  QString CurrentMember() const;
  std::unique_ptr<TExpenseCardManage> FManage;
  std::unique_ptr<TClientDataSet> cdsMember;
  // Members are destroyed in reverse order, so these models go before cdsMember and FManage above.
  // Keep them below, since a TDataSetModel is built on a raw dataset pointer.
  std::unique_ptr<TDataSetModel> FUsableModel, FDisabledModel, FHandModel, FConsumeModel, FMemberModel, FRefundModel;
  // Null until set, and not held by a smart pointer as the models above are.
  QAbstractItemModel* FUsableView = nullptr;
  bool FShown = false;
};

class TExpenseCardForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExpenseCardForm(QWidget* aOwner = nullptr);
  ~TExpenseCardForm() override;

  // The editor belongs to the dialog, so a caller can still read it after exec() returns, but not
  // once the dialog is destroyed.
  TExpenseCardEditor& Editor() { return *FEditor; }
  bool SaveClick();
  void SaveAndRechargeClick();

  QLineEdit *edtCardID, *edtInternalID, *edtName, *edtMoveTel, *edtRemark;
  QCheckBox *chkStopName, *chkStopPhone, *chkStopRemark;
  QPushButton *btnSave, *btnSaveRecharge, *btnReturn;
  QLabel* pnlHint;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  std::unique_ptr<TExpenseCardEditor> FEditor;
};

class TExpenseCardLogForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TExpenseCardLogForm(QWidget* aOwner = nullptr);
  ~TExpenseCardLogForm() override;
  void LoadData();
  // Hands out a plain pointer while FLog keeps ownership; callers must not delete it.
  TClientDataSet* Log() const { return FLog.get(); }

  QLineEdit *edtStart, *edtEnd;
  TCheckComboBox* clcbShop;
  QPushButton *btnRefresh, *btnReturn;
  QTableView* grdLog;
  QLabel* lblFooter;

 private:
  std::unique_ptr<TClientDataSet> FLog;
  // Must stay below FLog, so that the model is destroyed before the rows.
  std::unique_ptr<TDataSetModel> FModel;
};
