// TEditConsumeForm ("请输入内容!按回车确定,ESC取消"): the amount, the price
// or the remark of the current line of cdsConsume, one field at a time.
// The checks of a value are EditConsumeRefusal, without a window.
#pragma once
#include <QString>

#include "foundation/base_form.h"

class TBillSession;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum class TEditConsumeField { Amount, Price, Remark };

// The refusal of aText for the field of a line of aGoodsID (shown as it
// stands); empty when the value may be posted.
QString EditConsumeRefusal(TEditConsumeField aField, const QString& aText, const QString& aGoodsID);

class TEditConsumeForm : public TBaseForm {
  Q_OBJECT

 public:
  // The dialog on the current line of aBill.
  explicit TEditConsumeForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TEditConsumeForm() override;

  // Ticks the field's radio and binds the value edit to it.
  void SetField(TEditConsumeField aField);
  TEditConsumeField Field() const { return FField; }
  // 确定 (aFromEnter false) or Enter in the value edit: posts the line and
  // closes, or refuses; a refusal from the button still ends the window.
  void bbtnOKClick(bool aFromEnter);

  QLabel *lblGoodsID, *lblNote;
  QRadioButton *rbAmount, *rbPrice, *rbRemark;
  QLineEdit* edtValue;
  QPushButton *bbtnOK, *bbtnCancel;

 protected:
  void done(int r) override;

 private:
  TClientDataSet* Line() const;
  TBillSession& FBill;
  TEditConsumeField FField = TEditConsumeField::Amount;
  bool FPosted = false;
};

// Opens the dialog on the current line with the amount or the price
// ticked; true when the line was posted.
bool ExecEditConsumeForm(TBillSession& aBill, QWidget* aOwner, bool aIsPrice);
