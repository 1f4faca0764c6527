// TUserForm ("用户管理"): operators and roles with their own and grant
// rights, edited in the shared operator list CdsDSSM.cdsUser and saved in
// one delta with its log row; renames, role changes and password resets
// are server calls of their own. TUserEdiTForm ("用户编辑") asks for a
// name, password, role or shop. TCheckoutRebateForm ("结帐打折权限") sets
// each operator's lowest checkout discount. A window closed without a good
// save leaves the shared list as it was saved.
#pragma once
#include <QCheckBox>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TUserEdiTForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUserEdiTForm(QWidget* aOwner = nullptr);
  bool FisRole = false;
  bool FisEdit = false;
  bool FisUpdateUserRole = false;
  bool isEditShop = false;
  bool ShowRole = true;   // the role drop-down in add mode
  bool ShowShop = false;  // the shop drop-down in add mode
  // The role drop-down from the records of state 2.
  void LoadRoleData(TClientDataSet* aUsers);
  void LoadShops(const QStringList& aShops);
  // Arranges the panels for the mode; call before showing.
  void Prepare();
  // The checks of "确定&O"; true closes.
  bool CheckInput();

  QLineEdit* edtUserName;
  QLineEdit* edtPassword;
  QLineEdit* edtPassword2;
  QComboBox* cbbRole;
  QComboBox* cbbShop;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QWidget* pnlCommandUser;
  QWidget* Paneltop;
  QWidget* pnlUser;
  QWidget* pnlShop;
  QLabel* lblName;
};

class TUserForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TUserForm(QWidget* aOwner = nullptr);
  ~TUserForm() override;

  // The rights boxes of the panel, by running number.
  struct TRightBoxes {
    QCheckBox* own = nullptr;
    QCheckBox* grant = nullptr;
    int position = 0;   // the right's position, from its name
    bool lendable = false;
    int group = -1;     // index of its heading's boxes
  };
  struct TGroupBoxes {
    QCheckBox* own = nullptr;
    QCheckBox* grant = nullptr;
    QList<int> rights;  // indexes into Boxes()
  };
  const std::vector<TRightBoxes>& Boxes() const { return FBoxes; }
  const std::vector<TGroupBoxes>& Groups() const { return FGroups; }
  // The box pair of the right at a position; null when the panel has none.
  const TRightBoxes* BoxesOf(int aPosition) const;

  void LoadData();
  // Makes the named record current and shows its rights.
  bool ShowUser(const QString& aName);
  void ShowRights();
  // A click on an own or grant box (after its tick changed).
  void RightsClicked(QCheckBox* aBox);
  void SetTab(int aTab);  // 0 operators, 1 roles
  void SetBatch(bool aOn);
  void SetSelected(const QString& aName, bool aSelected);

  // The commands; the companion is shown through EditDialog, which tests
  // replace (it answers whether the companion was confirmed).
  void AddRecord();
  void CopyRecord();
  void DeleteRecord();
  bool SaveData();
  void Rename();
  void ChangeRole();
  void ChangeShop();
  void ResetPassword();
  std::function<bool(TUserEdiTForm& aDialog)> EditDialog;

  QString CurViewUser() const { return FCurViewUser; }
  TClientDataSet* Users() const { return FUsers; }
  TClientDataSet* cdsUserClone() const { return FClone.get(); }

  QTabBar* tabUser;
  QTableView* grid;
  QScrollArea* scrlbxMain;
  QWidget* pnlRights;
  QListWidget* lstSelected;  // "多选" in batch mode
  QLineEdit* edtFind;
  QCheckBox* chkAll;
  QCheckBox* chkBatch;
  QCheckBox* chkHideStopped;
  QComboBox* cbbState;
  QLabel* lblState;
  QPushButton *btnAdd, *btnDelete, *btnSave, *btnRename, *btnClose, *btnCopy, *btnReset, *btnShop, *btnRefresh,
      *btnRole, *btnCopyToGrant;
  QFrame* pnlAWoke;
  int HintMilliseconds = 1000;

 protected:
  void done(int aResult) override;

 private:
  void BuildPanel();
  void ApplyFilter();
  QString PlainFromBoxes(bool aGrant) const;
  void StoreRights(const QString& aName);
  bool CurrentHasRole() const;
  QString CurrentName() const;
  QString RoleOf(const QString& aName) const;
  bool AskSaveBeforeClose();
  TClientDataSet* FUsers;
  std::unique_ptr<TClientDataSet> FClone;
  TDataSetModel* FModel;
  std::vector<TRightBoxes> FBoxes;
  std::vector<TGroupBoxes> FGroups;
  QString FCurViewUser;
  QString aCheckName;
  bool aCheck = false;
  QSet<QString> FSelected;
  int FRightsCount = 0;
  bool FShowing = false;
  bool FClosing = false;
};

class TCheckoutRebateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCheckoutRebateForm(QWidget* aOwner = nullptr);
  ~TCheckoutRebateForm() override;
  bool SaveData();
  // The change handler of F_CHECKOUTREBATEMAX (the questions and limits).
  void RebateChanged();
  QTableView* grid;
  QLineEdit* edtName;
  QLineEdit* edtRebate;
  QPushButton* btnSave;
  QPushButton* btnClose;
  QFrame* pnlAWoke;
  int HintMilliseconds = 1000;

 protected:
  void done(int aResult) override;

 private:
  void Restore();
  TClientDataSet* FUsers;
  TDataSetModel* FModel;
  bool FInChange = false;
  bool FDone = false;
};
