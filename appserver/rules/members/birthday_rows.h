// The birthday windows of the members' and the technicians' reminders.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "appserver/database.h"

// The ids (column 0) of the rows whose birthday (column 1) or lunar birthday
// (column 2) falls in its month-day window ("MMDD" to "MMDD", which may run
// over the new year; a window ending the day before it starts holds none).
QStringList BirthdayIds(TDatabase& db, QSqlQuery& rows, const QString& start, const QString& end,
                        const QString& lunarStart, const QString& lunarEnd);

// The member's seller's name (F_WORKERNAME) as a column of a T_CLIENT select.
inline QString ClientWorkerNameColumn() {
  return QStringLiteral("(SELECT w.F_NAME FROM T_WORKER w WHERE w.F_ARCHIVESID = T_CLIENT.F_WORKERID) AS F_WORKERNAME");
}
