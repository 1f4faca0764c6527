// TOnlineDestineForm ("在线预约处理"): pending online reservations found by
// code or mobile number, processed into a bill or voided; the processed
// ones of a period.
#pragma once
#include "foundation/base_form.h"
#include "reception/online_destine_book.h"

class QAction;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TReceptionGrid;

class TOnlineDestineForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TOnlineDestineForm(QWidget* aOwner = nullptr);
  ~TOnlineDestineForm() override;

  TOnlineDestineBook& Book() { return FBook; }
  void Reload();
  void PageChanged(int aIndex);

  QLineEdit* edtCode;
  QPushButton *btnHandle, *btnClose, *btnQuery;
  QTabWidget* pgcPages;
  QDateTimeEdit *dtpStart, *dtpEnd;
  TReceptionGrid *grdPending, *grdPendingGoods, *grdDone, *grdDoneGoods;
  QTabWidget *tabPendingGoods, *tabDoneGoods;
  QLabel *lblPendingTotal, *lblDoneTotal;
  QMenu* pmOnline;
  QAction *mniHandle, *mniVoid;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void ShowTotals();
  void FilterGoods();
  TOnlineDestineBook FBook;
};

void OpenOnlineDestineForm(QWidget* aOwner);
