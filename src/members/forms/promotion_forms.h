// The recharge promotion windows: TClientPromotionEditForm ("充值促销方案编
// 辑", the rules) and TClientPromotionProcessForm ("充值促销操作", the day's
// run that issues the vouchers).
#pragma once
#include "foundation/base_form.h"
#include "members/client_promotion.h"

class QFrame;
class QPushButton;
class QTableView;
class TDataSetModel;
class TEditGroup;

// The public commands are what the buttons call; each ends in Shown, so code that calls them
// directly also leaves the window up to date.
class TClientPromotionEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientPromotionEditForm(QWidget* aOwner = nullptr);
  ~TClientPromotionEditForm() override;

  void Add();
  void Delete();
  void Cancel();
  void Save();
  void Refresh();
  // The reference points into the form and must not be kept beyond it.
  TClientPromotionEditor& Editor() { return FEditor; }

  QTableView* grid;
  TEditGroup* gbEdit;
  QFrame* pnlAWoke;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnCancel, *bbtnSave, *bbtnRefresh, *bbtnClose;

 private:
  void Shown();
  // Destroyed before the child widgets, so the destructor first parts the edit group and the model
  // from it.
  TClientPromotionEditor FEditor;
  TDataSetModel* FModel;
  QWidget* FIdEdit = nullptr;
};

class TClientPromotionProcessForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientPromotionProcessForm(QWidget* aOwner = nullptr);
  ~TClientPromotionProcessForm() override;

  void Refresh();
  void Generate();
  void Save();
  TClientPromotionProcess& Process() { return FProcess; }

  QTableView *gridRules, *gridTickets;
  QPushButton *bbtnRefresh, *bbtnGenerate, *bbtnSave, *bbtnClose;

 private:
  // The two models below point into its data sets until the destructor detaches them.
  TClientPromotionProcess FProcess;
  TDataSetModel *FRuleModel, *FTicketModel;
};
