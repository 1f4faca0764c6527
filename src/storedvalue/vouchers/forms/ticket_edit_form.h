// TTicketEdiTForm ("消费券编辑", "消费券批量增加", "消费券连续增加"): the
// voucher editor over TTicketEdit, opened by the voucher list in one of its
// three modes.
#pragma once
#include <QDialog>
#include <memory>

#include "storedvalue/vouchers/ticket_edit.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TTicketEdiTForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTicketEdiTForm(QWidget* aOwner = nullptr);
  ~TTicketEdiTForm() override;

  void SeTFormModel(TTicketEditMode aValue, const QString& aAutoId);
  TTicketEdit& Rules() { return *FRules; }
  void btnSaveClick();
  void btnPreviewClick();
  void NumberEntered();

  QComboBox* cbbType;
  QComboBox* cbbFactorType;  // "使用方式": "金额" or "折扣", shown only
  QComboBox* cbbShop;        // the issuing shop (F_SENDSHOPID)
  QLabel* lblAmount;
  QLineEdit *edtNumber, *edtAmount, *edtStart, *edtEnd, *edtSendDate, *edtCard, *edtName, *edtPhone, *edtRemark;
  QLineEdit *edtPrefix, *edtLength, *edtFirst, *edtCount, *edtEntry;
  QGroupBox *gbBatch, *gbPreview;
  QListWidget* lbPreview;
  QCheckBox* cbAddAfterSave;
  QPushButton *btnPreview, *btnSave, *btnReturn;

 private:
  void ToRules();
  void FromRules();

  std::unique_ptr<TTicketEdit> FRules;
  QFormLayout* FForm = nullptr;
};
