#include "reports/report_bars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace report_bars {

void LayPeriod(QWidget* aOwner, QHBoxLayout* aBar, QWidget* aShop, const QString& aFormat, QDateTimeEdit*& oStart,
               QDateTimeEdit*& oEnd, QComboBox** oQuick) {
  oStart = new QDateTimeEdit(aOwner);
  oEnd = new QDateTimeEdit(aOwner);
  for (QDateTimeEdit* e : {oStart, oEnd}) e->setDisplayFormat(aFormat);
  if (oQuick) *oQuick = new QComboBox(aOwner);
  if (aShop) {
    aBar->addWidget(new QLabel(QStringLiteral("店号"), aOwner));
    aBar->addWidget(aShop);
  }
  aBar->addWidget(new QLabel(QStringLiteral("时间"), aOwner));
  aBar->addWidget(oStart);
  aBar->addWidget(new QLabel(QStringLiteral("-->"), aOwner));
  aBar->addWidget(oEnd);
  if (oQuick) aBar->addWidget(*oQuick);
}

void LayWorkerFilters(QWidget* aOwner, QHBoxLayout* aRow, QRadioButton*& oAllWorkers, QRadioButton*& oShopWorkers,
                      QLineEdit*& oWorkerID, QCheckBox*& oShowDimission) {
  oAllWorkers = new QRadioButton(QStringLiteral("所有店员工在当前店业绩"), aOwner);
  oShopWorkers = new QRadioButton(QStringLiteral("当前店员工在所有店业绩"), aOwner);
  oAllWorkers->setChecked(true);
  oWorkerID = new QLineEdit(aOwner);
  oWorkerID->setMaximumWidth(80);
  oShowDimission = new QCheckBox(QStringLiteral("显示离职员工"), aOwner);
  oShowDimission->setChecked(true);
  aRow->addWidget(oAllWorkers);
  aRow->addWidget(oShopWorkers);
  aRow->addWidget(new QLabel(QStringLiteral("工号"), aOwner));
  aRow->addWidget(oWorkerID);
  aRow->addWidget(oShowDimission);
}

}  // namespace report_bars
