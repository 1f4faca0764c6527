// The filter rows that the report windows lay out alike.
#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace report_bars {

// The period editors shown in aFormat and, where oQuick is given, the
// quick-period box, made on aOwner and laid on aBar as "店号" aShop (where
// given) "时间" start "-->" end quick.
void LayPeriod(QWidget* aOwner, QHBoxLayout* aBar, QWidget* aShop, const QString& aFormat, QDateTimeEdit*& oStart,
               QDateTimeEdit*& oEnd, QComboBox** oQuick = nullptr);
// "所有店员工在当前店业绩" (chosen) or "当前店员工在所有店业绩", "工号" and
// "显示离职员工" (ticked), made on aOwner and laid on aRow.
void LayWorkerFilters(QWidget* aOwner, QHBoxLayout* aRow, QRadioButton*& oAllWorkers, QRadioButton*& oShopWorkers,
                      QLineEdit*& oWorkerID, QCheckBox*& oShowDimission);

}  // namespace report_bars
