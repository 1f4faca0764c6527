// A period bound of the stored value's lists, "yyyy-MM-dd[ HH:mm:ss]"; an
// empty text gives aDefault.
#pragma once
#include <QDateTime>
#include <QString>

#include "platform/date_time.h"

inline TDateTime PeriodBound(const QString& aText, const char* aDefault) {
  QString t = aText.trimmed();
  if (t.isEmpty()) t = QString::fromLatin1(aDefault);
  if (t.size() == 10) t += QStringLiteral(" 00:00:00");
  return TDateTime::fromQDateTime(QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
