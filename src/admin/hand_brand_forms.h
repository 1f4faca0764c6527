// The hand tags' windows: the list "手牌管理" with the editor "手牌编辑" (its
// continuous entry), the types "手牌类型", and the lockers "储物柜管理".
#pragma once
#include <QString>
#include <memory>

#include "admin/grid_editor_form.h"
#include "admin/hand_brand_setup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TCheckComboBox;
class TcxGridMenuPool;

class THandBrandEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit THandBrandEditForm(QWidget* aOwner = nullptr);
  ~THandBrandEditForm() override;

  void SetID(const QString& aID);
  // Leaving the number and the card id: the duplicates refused.
  bool NumberLeft();
  bool CardLeft();
  // "读卡&/" and "清除".
  void ReadLockerCard();
  void ClearLockerCard();
  bool SaveTag();

  THandBrandRecord& Record() { return FRecord; }
  TClientDataSet* cdsHandBrand() const { return FTag.get(); }
  TEditGroup* gbEdit;
  QLineEdit* edtShowID;
  QLineEdit* edtCardID;
  QLineEdit* edtLockerCard;
  QCheckBox* chkContinuous;
  QCheckBox* chkSkipFour;
  QLabel* lblAdded;
  QLabel* lblCount;
  QFrame* pnlAWoke;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TClientDataSet> FTag;
  THandBrandRecord FRecord;
  int FCount = 0;
};

class THandBrandForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit THandBrandForm(QWidget* aOwner = nullptr);
  ~THandBrandForm() override;
  QComboBox* cbbShop;
  QLabel* lblFooter;  // "合计:n" under 编号
  std::function<void(THandBrandEditForm& aEditor)> RunEditor;

 protected:
  void done(int aResult) override;
};

class THandBrandTypeEdiTForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit THandBrandTypeEdiTForm(QWidget* aOwner = nullptr);
  // The shops whose types are listed.
  TCheckComboBox* clcbShop;
};

class TCabinetBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCabinetBrowseForm(QWidget* aOwner = nullptr);
  ~TCabinetBrowseForm() override;

  void LoadData();
  // "查询(&L)": the typed text, quoted, as a locker number, else as card,
  // telephone, mobile or name.
  void Search();
  void Register();
  void Change();
  bool SaveRegistration();
  void ClosePanel();
  void DeleteRegistration();
  // Leaving the card number towards aNext: the member's name, sex and
  // numbers taken over; false (told "卡号不存在！") for an unknown card.
  bool ClientIDLeft(QWidget* aNext);

  TClientDataSet* cdsCabinet() const { return FCabinet.get(); }
  // The shops whose lockers are listed.
  TCheckComboBox* clcbShop;
  QLineEdit* edtSearch;
  QPushButton* bbtnSearch;
  QPushButton* bbtnClose;
  QPushButton* bbtnClosePanel;
  QFrame* pnlEdit;
  TEditGroup* gbEdit;
  QLineEdit* edtID;  // 物柜编号
  QPushButton* bbtnAdd;
  QPushButton* bbtnEdit;
  QPushButton* bbtnDelete;
  QTableView* grid;
  QFrame* pnlAWoke;
  TcxGridMenuPool* GridMenu;

 private:
  void Defaults();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  std::unique_ptr<TClientDataSet> FCabinet;
  TDataSetModel* FModel;
  bool FIsAdd = false;
};
