// The master/slave card windows over TMasterSlaveEditor and
// TMasterSlaveList: "主从卡编辑" (the master card with its information, the
// bound slaves, the slave box and the collected new slaves with their
// editable limits) and "主从卡管理" (the shop's bindings, the search by card
// and the unbinding menu). Modal dialogs; the editor is a base window, so
// Enter moves on from box to box.
#pragma once
#include <QDialog>
#include <memory>

#include "cards/master_slave.h"
#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TDataSetModel;

class TMasterSlaveEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMasterSlaveEditForm(QWidget* aOwner = nullptr);
  ~TMasterSlaveEditForm() override;

  TMasterSlaveEditor& Editor() { return FEditor; }
  void SetID(const QString& aID);
  void FormShow();
  void edtMasterCardIDExit();
  void edtSlaveExit();
  void btnSaveClick();
  void btnClearAllClick();
  void Sync();

  QLineEdit *edtMasterCardID = nullptr, *edtSlave = nullptr;
  QLabel *lblCanCostMoney = nullptr, *lblMemberName = nullptr, *lblMemberTel = nullptr, *pnlAWoke = nullptr,
         *lblSlaveCount = nullptr, *lblAddCount = nullptr;
  QTableView *cxGridSlave = nullptr, *cxGridSlaveAdd = nullptr;
  QPushButton *btnSave = nullptr, *btnClearAll = nullptr, *btnClose = nullptr;

 protected:
  void showEvent(class QShowEvent* aEvent) override;

 private:
  void ApplyFocus();
  TMasterSlaveEditor FEditor;
  std::unique_ptr<TDataSetModel> FSlaveModel, FAddModel;
  bool FSyncing = false, FShown = false;
};

class TMasterSlaveRelationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMasterSlaveRelationForm(QWidget* aOwner = nullptr);
  ~TMasterSlaveRelationForm() override;

  TMasterSlaveList& List() { return FList; }
  void FormShow();
  void btnAddClick();
  void btnEditClick();
  void btnReflashClick();
  void Search();
  void Sync();

  QLineEdit* edtSearch = nullptr;
  QTableView* cxMain = nullptr;
  QLabel* lblCount = nullptr;
  QMenu* pmMain = nullptr;
  QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnReflash = nullptr, *btnReturn = nullptr;

 private:
  TMasterSlaveList FList;
  std::unique_ptr<TDataSetModel> FModel;
};

// Fills TMasterSlaveWindows with the windows.
void FillMasterSlaveWindows(class TModuleRegistry& aRegistry);
