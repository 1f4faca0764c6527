// Data cards: the editor TDyeBurnEdiTForm ("资料卡") and the list
// TDyeBurnBrowseForm ("资料卡查询", with the birthday filter), over the
// rules of members/data_card.h.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "members/data_card.h"

class QCheckBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TColumnSetupPanel;
class TDataSetModel;
class TSearchFrame;
class TcxGridMenuPool;

class TDyeBurnEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDyeBurnEdiTForm(QWidget* aOwner = nullptr);
  ~TDyeBurnEdiTForm() override;
  // Loads the card of that key; a negative key starts a new card.
  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }
  bool SaveCard();
  // The card number left: the member's name and phones.
  bool LookUpMember();
  DataCard::TEditor& Editor() { return FEditor; }

  QLineEdit *edtClientID, *edtName, *edtTelephone, *edtMoveTel, *edtGoods, *edtDyeBurn, *edtMoney, *edtType, *edtRemark;
  QDateEdit *dtpDate, *dtpBornDate;
  QCheckBox* chkBornDate;
  QPushButton *bbtnSave, *bbtnReturn;
  QLabel* pnlHint;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void ShowCard();
  bool ReadControls();
  DataCard::TEditor FEditor;
  int FAutoID = -1;
};

class TDyeBurnBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDyeBurnBrowseForm(QWidget* aOwner = nullptr);
  ~TDyeBurnBrowseForm() override;
  void LoadCards();
  void ApplyBirthdayFilter();
  void AddCard();
  void EditCard();
  void DeleteCard();
  void SendSms();
  void CopyMobiles();
  TClientDataSet& Cards() { return *cdsDyeBurn; }

  // Read by the main window's birthday greeting as well.
  QCheckBox* cbOnlyBirthday;
  QDateEdit *dtpStartDate, *dtpEndDate, *dtpBirthdayStart, *dtpBirthdayEnd;
  QPushButton* bbtnSearch;
  std::unique_ptr<TClientDataSet> cdsDyeBurn;

  QCheckBox *chkStartDate, *chkEndDate;
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnPrint, *bbtnSMS, *bbtnSetup, *bbtnReturn;
  QTableView* grdDyeBurn;
  QLabel* lblCount;
  TSearchFrame* frmSearch;
  TColumnSetupPanel* pnlColumns;

 private:
  void MoveTo(int aAutoID);
  void BindGrid();
  void ShowCount();
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
  TClientDataSet* FSearchData = nullptr;
};
