// TManyReceiveAddConsumeChooseReceiveForm ("选择要加入的接待单"): one button
// per reception of the open bill; a click leaves cdsReceive on that
// reception and closes. The window cannot be closed before a choice.
#pragma once
#include <QList>

#include "foundation/base_form.h"

class QPushButton;
class TBillSession;

class TManyReceiveAddConsumeChooseReceiveForm : public TBaseForm {
  Q_OBJECT

 public:
  // The receptions of aBill.
  explicit TManyReceiveAddConsumeChooseReceiveForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TManyReceiveAddConsumeChooseReceiveForm() override;

  QPushButton* btn1;               // the designed button, kept hidden
  QList<QPushButton*> Buttons;     // one per reception, in dataset order
  bool IsClose() const { return FIsClose; }
  // The reception id of a button's caption: after "单【" up to "】".
  static QString ReceiveIDOfCaption(const QString& aCaption);

 protected:
  void FormCloseQuery(bool& CanClose) override;

 private:
  void ButtonClick(QPushButton* aButton);
  TBillSession& FBill;
  bool FIsClose = false;
};
