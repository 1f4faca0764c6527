#include "rotation/clock_period_bar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "rotation/clock_report.h"

TClockPeriodBar::TClockPeriodBar(QWidget* owner, QBoxLayout* into) : QObject(owner) {
  into->addWidget(new QLabel(QStringLiteral("店号"), owner));
  cbbShop = new TCheckComboBox(owner);
  FillShopCheckCombo(cbbShop);
  cbbShop->setEnabled(HasPopedom(23) && !CurrentShopID.isEmpty());
  into->addWidget(cbbShop);
  into->addWidget(new QLabel(QStringLiteral("日期"), owner));
  const TReportPeriod today = QuickPeriod(QStringLiteral("当日"), BusinessDayOfSystem(), RoutineNow());
  for (auto [box, at] : {std::pair{&dtStart, today.Start}, std::pair{&dtEnd, today.End}}) {
    *box = new QDateTimeEdit(owner);
    (*box)->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    (*box)->setDateTime(at.toQDateTime());
    (*box)->setEnabled(HasPopedom(109));
    into->addWidget(*box);
  }
  cbbPeriod = new QComboBox(owner);
  cbbPeriod->addItems(QuickPeriodChoices(UserPopedom));
  cbbPeriod->setEnabled(cbbPeriod->count() > 0);
  into->addWidget(cbbPeriod);
  connect(cbbPeriod, &QComboBox::textActivated, this, [this](const QString& choice) {
    const TReportPeriod p = QuickPeriod(choice, BusinessDayOfSystem(), RoutineNow());
    dtStart->setDateTime(p.Start.toQDateTime());
    dtEnd->setDateTime(p.End.toQDateTime());
    emit PeriodChosen();
  });
}

QString TClockPeriodBar::StartText() const { return TDateTime::fromQDateTime(dtStart->dateTime()).toDateTimeString(); }
QString TClockPeriodBar::EndText() const { return TDateTime::fromQDateTime(dtEnd->dateTime()).toDateTimeString(); }
QString TClockPeriodBar::Shops() const { return TAppInfo::GetShopID(cbbShop); }
