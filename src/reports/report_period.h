// The period controls of the report windows: the business day of a moment
// (the day before while a day that runs past midnight has not ended), the
// default period of that day and the quick periods "当日", "昨日", "本月".
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

class QComboBox;
class QDateTimeEdit;
class TBaseForm;
class TCheckComboBox;

namespace report_period {

// Equal start and end times count as running past midnight.
bool Crossing(const QString& aStartTime, const QString& aEndTime);
TDateTime BusinessDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow);
// 0 当日 (also the default period), 1 昨日, 2 本月, at the clock aNow.
void Apply(QDateTimeEdit* aStart, QDateTimeEdit* aEnd, int aIndex, const QString& aStartTime, const QString& aEndTime,
           TDateTime aNow);

// The period and shop bar of a report window: the editors (right 109) on
// the default period of aForm's business day and kept within the shop's
// report limit, the quick periods (all three with right 109, "当日" and
// "昨日" with right 222, else none; a choice sets the period, then aChosen
// runs when set) and the shop box (right 23), filled.
// The same without the report limit and the shop box.
void SetUpPeriod(TBaseForm* aForm, QDateTimeEdit* aStart, QDateTimeEdit* aEnd, QComboBox* aQuick,
                 std::function<void()> aChosen = {});
// The period texts of two editors as a report sends them: an empty editor
// is the open bound ("1900-01-01 00:00:00", "3000-01-01 00:00:00"); the
// two change places when the start lies after the end.
void PeriodTexts(const QDateTimeEdit* aStart, const QDateTimeEdit* aEnd, QString& oStart, QString& oEnd);
void SetUpBar(TBaseForm* aForm, QDateTimeEdit* aStart, QDateTimeEdit* aEnd, QComboBox* aQuick, TCheckComboBox* aShops,
              std::function<void()> aChosen = {});
// The end of a long period's head: its first 24 hours, which a journal
// reads first to show its first screen while the whole period follows;
// empty when the period ("yyyy-MM-dd HH:mm:ss" texts, the end perhaps with
// milliseconds) is no longer than that.
QString HeadEnd(const QString& aStart, const QString& aEnd);
// An editor that may stand empty: Delete, or Backspace over its whole
// text, empties it (its lowest value, shown blank), so that PeriodTexts
// gives the open bound.
void AllowEmpty(QDateTimeEdit* aEdit);

}  // namespace report_period
