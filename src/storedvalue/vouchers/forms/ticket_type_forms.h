// The voucher type windows: the list "消费券类型管理" with the goods of each
// type, the editor "消费券类型编辑" on its two tabs, and the goods of a type
// "消费券项目编辑". Thin over TTicketTypeBrowse, TTicketTypeEdit and
// TTicketTypeGoods.
#pragma once
#include <QDialog>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/vouchers/ticket_types.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class TDataSetModel;
class TcxGridMenuPool;

// The window owns its rules and models through unique_ptr; the widgets are plain pointers, so
// their lifetime has to come from Qt's parent and child tree.
class TTicketTypeBrowseFrom : public QDialog {
  Q_OBJECT

 public:
  explicit TTicketTypeBrowseFrom(QWidget* aOwner = nullptr);
  // Defined in the .cpp because TDataSetModel is only forward-declared here, and unique_ptr needs
  // the complete type to delete the two models.
  ~TTicketTypeBrowseFrom() override;

  // The reference points into FRules, so it must not be kept longer than the window.
  TTicketTypeBrowse& Rules() { return *FRules; }
  void LoadData();
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnSaveClick();
  // Opens the editor (tests replace it to drive the editor themselves).
  std::function<void(const QString& aID, const QString& aNewID)> OpenEditor;

  QComboBox* cbShop;
  QCheckBox* cbShowStopped;
  QTableView *grdType, *grdGoods;
  QLabel* lblFooter;
  QFrame* pnlAWoke;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnSave, *btnRefresh, *btnReturn;

 protected:
  // Qt calls this only for objects on which the window was installed as a filter; returning true
  // keeps the event from its target.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ShowRows();
  std::unique_ptr<TTicketTypeBrowse> FRules;
  // Declared after FRules, so both models are destroyed before the rules; keep that order.
  std::unique_ptr<TDataSetModel> FTypeModel, FGoodsModel;
  TcxGridMenuPool* FGridMenu = nullptr;
};

class TTicketTypeEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTicketTypeEditForm(QWidget* aOwner = nullptr);
  ~TTicketTypeEditForm() override;

  TTicketTypeEdit& Rules() { return *FRules; }
  // Only stores the id; nothing is loaded or shown, unlike a setter that refreshes the window.
  void SetNewID(const QString& aID) { FNewID = aID; }
  void SetID(const QString& aID);
  void btnSaveClick();
  void btnGoodsClick();

  QTabWidget* pcMain;
  // Numbers, money and periods are typed into plain line edits, so their values come back as text
  // and have to be converted.
  QLineEdit *edtID, *edtName, *edtMoney, *edtGivingCount, *edtLimitedCount, *edtUseDayCount, *edtUseStart, *edtUseEnd,
      *edtAskForStart, *edtAskForEnd, *edtRemark;
  QComboBox *cbStyle, *cbShop, *cbFactor, *cbCostType, *cbConsume, *cbRebateType, *cbGoodsType;
  QCheckBox *chkMoneyCanRebate, *chkGift, *chkCheckShop, *chkStop, *chkVirtual, *chkFollowAdd, *chkSelfApply, *chkOnceMore;
  QLabel* lblRebateType;
  QFrame* pnlAWoke;
  QPushButton *btnGoods, *btnSave, *btnReturn;

 private:
  void ShowType();
  void WriteType();
  void ShowRebateBoxes(bool aShown);
  std::unique_ptr<TTicketTypeEdit> FRules;
  QString FID, FNewID;
  bool FShowing = false;
};

class TTicketTypeGoodsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTicketTypeGoodsForm(QWidget* aOwner = nullptr);
  // Out of line for the same reason as in the list window: two models of a type that is incomplete
  // here.
  ~TTicketTypeGoodsForm() override;

  TTicketTypeGoods& Rules() { return *FRules; }
  void SetTicketTypeID(const QString& aID);
  void btnSaveClick();

  QComboBox* cbType;
  QTableView *grdCandidates, *grdSelected;
  QPushButton *btnIn, *btnAllIn, *btnOut, *btnAllOut, *btnSave, *btnReturn;
  QFrame* pnlAWoke;

 private:
  void RefreshGrids();
  std::unique_ptr<TTicketTypeGoods> FRules;
  std::unique_ptr<TDataSetModel> FCandidateModel, FSelectedModel;
  // Starts true, so a new window counts as opened without a type until this is cleared.
  bool FOpenedWithoutType = true;
};

// The list opened from the main window.
void ShowTicketTypeBrowseForm(QWidget* aOwner);
