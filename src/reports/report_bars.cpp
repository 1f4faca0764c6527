/*
 * Makes the labelled widgets of a report window's filter rows and adds them, left to right, to a
 * layout the window passes in. New widgets go back through reference parameters, or as the return
 * value for the job title box. No signal is connected here, so the window wires the widgets itself
 * after the call. LayJobTitleFilter leaves its box empty until FillJobTitles reads the titles into
 * it.
 */
#include "reports/report_bars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/check_combo_box.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"

namespace report_bars {

void LayPeriod(QWidget* aOwner, QHBoxLayout* aBar, QWidget* aShop, const QString& aFormat, QDateTimeEdit*& oStart,
               QDateTimeEdit*& oEnd, QComboBox** oQuick) {
  oStart = new QDateTimeEdit(aOwner);
  oEnd = new QDateTimeEdit(aOwner);
  // The braces copy the two pointers, so both editors must exist before this loop.
  for (QDateTimeEdit* e : {oStart, oEnd}) e->setDisplayFormat(aFormat);
  // With no oQuick there is neither a box nor a write through the pointer.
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
  // Radio buttons under one parent exclude each other, so one added later beside these joins their
  // choice unless it gets its own button group.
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

TCheckComboBox* LayJobTitleFilter(QWidget* aOwner, QHBoxLayout* aRow) {
  auto* box = new TCheckComboBox(aOwner);
  box->setMinimumWidth(120);
  aRow->addWidget(new QLabel(QStringLiteral("职务"), aOwner));
  aRow->addWidget(box);
  aRow->addStretch();
  return box;
}

void FillJobTitles(TCheckComboBox* aBox) {
  TClientDataSet headships(QStringLiteral("cdsHeadship"));
  // The read comes before the first AddItem, so a failure leaves aBox as it was.
  headships.SetData(TBaseInfoRuleClient().GetAll(2, false, false));
  for (headships.First(); !headships.Eof(); headships.Next()) {
    const QString name = headships.FieldByName(QStringLiteral("F_NAME"))->AsString();
    // aBox is not cleared first; these items are added to what it already holds.
    aBox->AddItem(name, name);
  }
}

void LayTemplateCommands(QWidget* aOwner, QHBoxLayout* aRow, QComboBox* aTemplates, QPushButton*& oSearch,
                         QPushButton*& oPrint, QPushButton*& oDesign) {
  aRow->addWidget(new QLabel(QStringLiteral("报表模板"), aOwner));
  aRow->addWidget(aTemplates);
  aRow->addStretch();
  oSearch = new QPushButton(QStringLiteral("查询(&F)"), aOwner);
  oPrint = new QPushButton(QStringLiteral("打印报表"), aOwner);
  oDesign = new QPushButton(QStringLiteral("设计报表"), aOwner);
  // The order in the braces is the order on the row.
  for (QPushButton* b : {oSearch, oPrint, oDesign}) aRow->addWidget(b);
}

}  // namespace report_bars
