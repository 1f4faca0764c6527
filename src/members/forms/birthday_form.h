// TBirthdayForm ("生日提醒"): the members whose birthday falls in a period,
// or who have not come for a time, with their mobiles handed to the SMS
// program, copied or exported, and their follow-up visits.
#pragma once
#include <vector>
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "members/birthday_list.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class TColumnSetupPanel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TBirthdayForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBirthdayForm(QWidget* aOwner = nullptr);
  ~TBirthdayForm() override;

  // Sets the caption and the dates of the kind, then loads the list.
  void SetFormType(BirthdayList::TFormType aType);
  BirthdayList::TFormType FormType() const { return FFormType; }
  void bbtnRefreshClick();
  void bbtnSMSClick();
  // "复制手机": the shown mobiles, one a line.
  void CopyMobiles();
  TClientDataSet& List() { return *cdsVClient; }
  // "设置": the columns' captions to tick under "请选择要查看/打印的列";
  // "确定" shows the ticked ones.
  void ShowColumnSetup();
  void ApplyColumnSetup();
  // "还原手机": after a yes the layout files go and the window closes.
  void RenewGrid();

  QDateEdit *dtpStartDate, *dtpEndDate;
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnRefresh, *bbtnSMS, *bbtnPrint, *bbtnReturn;
  QTableView* cxgrdBirthday;
  // Under the list: "合计:" and the number of members shown.
  QLabel* lblFooter;
  TColumnSetupPanel* pnlSetup;
  std::vector<QCheckBox*> clbSetup;

 private:
  void UpdateFooter();
  std::unique_ptr<TClientDataSet> cdsVClient;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
  BirthdayList::TFormType FFormType = BirthdayList::TFormType::Birthday;
};

// "生日提醒" of the kind, modal.
void ShowBirthdayForm(QWidget* aOwner, BirthdayList::TFormType aType);
