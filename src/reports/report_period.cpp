#include "reports/report_period.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <cmath>

#include "foundation/base_form.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"

namespace report_period {

bool Crossing(const QString& aStartTime, const QString& aEndTime) { return !(aStartTime < aEndTime); }

TDateTime BusinessDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow) {
  const TDateTime today(std::floor(aNow.value()));
  if (!Crossing(aStartTime, aEndTime)) return today;
  TDateTime end;
  TDateTime::TryStrToTime(aEndTime, &end);
  return aNow.value() - today.value() > end.value() ? today : today.IncDay(-1);
}

void Apply(QDateTimeEdit* aStart, QDateTimeEdit* aEnd, int aIndex, const QString& aStartTime, const QString& aEndTime,
           TDateTime aNow) {
  const TDateTime d = BusinessDate(aStartTime, aEndTime, aNow);
  const bool crossing = Crossing(aStartTime, aEndTime);
  TDateTime start = d, end = crossing ? d.IncDay(1) : d;
  if (aIndex == 1) {
    start = d.IncDay(-1);
    end = crossing ? d : d.IncDay(-1);
  } else if (aIndex == 2) {
    int y = 0, m = 0, day = 0;
    aNow.DecodeDate(&y, &m, &day);
    if (day == 1) {
      end = d.IncDay(1);
    } else {
      start = TDateTime::EncodeDate(y, m, 1);
      end = d;
    }
  }
  aStart->setDateTime(TDateTime::StrToDateTime(start.toDateString() + u' ' + aStartTime).toQDateTime());
  aEnd->setDateTime(TDateTime::StrToDateTime(end.toDateString() + u' ' + aEndTime).toQDateTime());
}

void SetUpBar(TBaseForm* aForm, QDateTimeEdit* aStart, QDateTimeEdit* aEnd, QComboBox* aQuick, TCheckComboBox* aShops,
              std::function<void()> aChosen) {
  aStart->setEnabled(HasPopedom(109));
  aEnd->setEnabled(HasPopedom(109));
  Apply(aStart, aEnd, 0, aForm->BusinessStartTime(), aForm->BusinessEndTime(), TDateTime::Now());
  if (HasPopedom(109))
    aQuick->addItems({QStringLiteral("当日"), QStringLiteral("昨日"), QStringLiteral("本月")});
  else if (HasPopedom(222))
    aQuick->addItems({QStringLiteral("当日"), QStringLiteral("昨日")});
  else
    aQuick->setEnabled(false);
  aQuick->setCurrentIndex(0);
  QObject::connect(aQuick, qOverload<int>(&QComboBox::activated), aForm, [=](int aIndex) {
    Apply(aStart, aEnd, aIndex, aForm->BusinessStartTime(), aForm->BusinessEndTime(), TDateTime::Now());
    if (aChosen) aChosen();
  });
  QObject::connect(aStart, &QDateTimeEdit::dateTimeChanged, aForm,
                   [=] { LimitDateRange(aStart, aEnd, ShopParameter.ReportLimitDay, true); });
  QObject::connect(aEnd, &QDateTimeEdit::dateTimeChanged, aForm,
                   [=] { LimitDateRange(aStart, aEnd, ShopParameter.ReportLimitDay, false); });
  aShops->setEnabled(HasPopedom(23));
  FillShopCheckCombo(aShops);
}

}  // namespace report_period
