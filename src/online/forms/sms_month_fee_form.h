// TSMSMonthFeeBrowseForm "会员短信月费管理": the fee rows of a period, the
// fee charged to all liable members of a shop ("扣除短信费") or to one
// ("新增(&A)"), and a fee row deleted with the fee given back. The rules sit
// in online/sms_month_fee.h; the server saves every change in one call.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TSMSMonthFeeBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSMSMonthFeeBrowseForm(QWidget* aOwner = nullptr);
  ~TSMSMonthFeeBrowseForm() override;

  void LoadMembers();
  void LoadFeeList();
  void cbbDayTypeChange();
  void btnDeductFeeClick();
  void btnOKClick();
  void btnDeleteClick();
  // Leaving edtID: the card number, or the one member found by name, phone,
  // mobile or spell code; several: the pick list opens.
  void FindMember();

  std::unique_ptr<TClientDataSet> cdsClient, cdsVSMSMonthFee, cdsClientLike;
  QCheckBox *chkStartDate, *chkEndDate;
  QDateEdit *dtpStartDate, *dtpEndDate;
  QComboBox *cbbDayType, *dblcehShop, *cbbClientID;
  QPushButton *btnRefresh, *btnDeductFee, *btnDelete, *btnAdd, *btnReturn, *btnOK, *btnCancel;
  QGroupBox* grpAdd;
  QLineEdit* edtID;
  QTableView* cxgrdFee;
  int SMSMonthFee = 0;
  int SMSMonthFeeLimitMoney = 0;

 private:
  void Reload();
  bool SaveRun(const QString& aOnlyClientID);
  TDataSetModel* FModel;
};
