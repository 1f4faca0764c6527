#include "members/forms/member_form_parts.h"

#include <QDateEdit>
#include <QPushButton>

QPushButton* MemberFormButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

QDateEdit* MemberFormDayEdit(QWidget* aOwner, const char* aName) {
  auto* d = new QDateEdit(QDate::currentDate(), aOwner);
  d->setObjectName(QLatin1String(aName));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return d;
}
