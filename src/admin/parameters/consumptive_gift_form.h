// "返优惠活动参数设置": the shop's consumption gift offer, four shop
// parameters of the workstation's shop.
#pragma once
#include <QDialog>

#include "admin/parameters/parameter_lists.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;

class TConsumptiveGiftForm : public QDialog {
  Q_OBJECT

 public:
  explicit TConsumptiveGiftForm(QWidget* aOwner = nullptr);
  // "保存(&S)": the values of the parameters the shop has; true when sent.
  bool SaveGift();

  QCheckBox* chkEnableConsumptiveGift;
  QDateEdit* cxdeStartTime;
  QDateEdit* cxdeEndTime;
  QTimeEdit* cxteTimeNode;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The box's date, empty while the box stands empty.
  static QString DateText(const QDateEdit* aBox);
  TParameterLists FLists;
  bool FTimeNodeSet = false;
};
