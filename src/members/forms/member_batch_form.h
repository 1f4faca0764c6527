// TBatchMemberSupplemenTForm ("批量新增充值"): the numbering, the common
// name and remark and the first recharge of a run of new members, saved in
// one step over TBatchMemberSupplement.
#pragma once
#include <vector>

#include "foundation/base_form.h"
#include "members/member_batch.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TBatchMemberSupplemenTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBatchMemberSupplemenTForm(QWidget* aOwner = nullptr);
  ~TBatchMemberSupplemenTForm() override;

  void ChooseCardType(int aIndex);  // the card type lookup's click
  bool Save();                      // "保存(&S)"
  TBatchMemberSupplement& Batch() { return FBatch; }

  QLineEdit *edtPrefix, *edtLength, *edtStart, *edtAmount, *edtName, *edtRemark;
  std::vector<QLineEdit*> edtSkipDigits, edtSkipEndings;
  QLineEdit *edtMoney, *edtCanCostMoney, *edtStartDate, *edtEndDate, *edtCreditMoney, *edtPresentMoney;
  // Goods, service, goods 1, service 1, 2, 3, as TBatchMemberInput.
  std::vector<QLineEdit*> edtRebates;
  std::vector<QLabel*> lblRebates;
  QComboBox *lcbCardType, *cbbPayType;
  QTabWidget* tabs;
  QTableWidget* grdTimedItems;
  QLabel* pnlHint;
  QPushButton *btnSave, *btnReturn;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;  // Enter: the next control

 private:
  // The boxes into the batch's input; false with the first amount that is
  // no number.
  bool ReadInput(QString& oError);
  void ShowRecharge();
  void SetAmountsEditable(bool aEditable);
  void StoreSettings() const;
  TBatchMemberSupplement FBatch;
};
