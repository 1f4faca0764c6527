// The filter rows that the report windows lay out alike.
#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TCheckComboBox;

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

// "职务" and a box of job titles to tick, made on aOwner and laid on aRow,
// then the room left.
TCheckComboBox* LayJobTitleFilter(QWidget* aOwner, QHBoxLayout* aRow);
// Every job title's name into aBox, the name as its value (a failed read
// throws).
void FillJobTitles(TCheckComboBox* aBox);
// "报表模板" aTemplates and the room left, then 查询(&F), 打印报表 and
// 设计报表 made on aOwner and laid on aRow; a window lays its other commands
// after them.
void LayTemplateCommands(QWidget* aOwner, QHBoxLayout* aRow, QComboBox* aTemplates, QPushButton*& oSearch,
                         QPushButton*& oPrint, QPushButton*& oDesign);

}  // namespace report_bars
