/*
 * Sets a pair of start and end editors to a business-day period and turns such a pair back into
 * query texts. SetUpBar builds on SetUpPeriod, which uses Apply both for the default and for a
 * later quick choice. The editors themselves hold the period; the business times and the clock are
 * read again at each choice.
 */
#include "reports/report_period.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"

namespace report_period {

bool Crossing(const QString& aStartTime, const QString& aEndTime) { return BusinessDayCrossing(aStartTime, aEndTime); }

TDateTime BusinessDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow) {
  return BusinessDayDate(aStartTime, aEndTime, aNow);
}

void Apply(QDateTimeEdit* aStart, QDateTimeEdit* aEnd, int aIndex, const QString& aStartTime, const QString& aEndTime,
           TDateTime aNow) {
  const TQuickPeriod p = QuickReportPeriod(aIndex, aStartTime, aEndTime, aNow);
  // Changing the start emits dateTimeChanged while the end is still the old one; writing the end
  // second replaces whatever a limit handler made of it.
  aStart->setDateTime(p.Start.toQDateTime());
  aEnd->setDateTime(p.End.toQDateTime());
}

void SetUpPeriod(TBaseForm* aForm, QDateTimeEdit* aStart, QDateTimeEdit* aEnd, QComboBox* aQuick,
                 std::function<void()> aChosen) {
  aStart->setEnabled(HasPopedom(109));
  aEnd->setEnabled(HasPopedom(109));
  Apply(aStart, aEnd, 0, aForm->BusinessStartTime(), aForm->BusinessEndTime(), TDateTime::Now());
  const QStringList choices = QuickReportPeriodChoices(UserPopedom);
  aQuick->addItems(choices);
  aQuick->setEnabled(!choices.isEmpty());
  aQuick->setCurrentIndex(0);
  // The signal comes from a user's choice, not from setCurrentIndex. The index goes straight to
  // Apply, so the choices must keep its order.
  QObject::connect(aQuick, qOverload<int>(&QComboBox::activated), aForm, [=](int aIndex) {
    Apply(aStart, aEnd, aIndex, aForm->BusinessStartTime(), aForm->BusinessEndTime(), TDateTime::Now());
    if (aChosen) aChosen();
  });
}

void PeriodTexts(const QDateTimeEdit* aStart, const QDateTimeEdit* aEnd, QString& oStart, QString& oEnd) {
  oStart = aStart->text().trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : aStart->text();
  oEnd = aEnd->text().trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : aEnd->text();
  const QString format = aStart->displayFormat();
  // Both texts are parsed with the start editor's format, so the two editors must share it.
  if (QDateTime::fromString(oStart, format) > QDateTime::fromString(oEnd, format)) std::swap(oStart, oEnd);
}

QString HeadEnd(const QString& aStart, const QString& aEnd) {
  const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  // The first 19 characters drop any milliseconds. From 2024-05-01 06:00:00 to 2024-05-03 06:00:00
  // the head ends at 2024-05-02 06:00:00; an end at exactly that moment gives an empty text.
  const QDateTime start = QDateTime::fromString(aStart.trimmed().left(19), format);
  const QDateTime end = QDateTime::fromString(aEnd.trimmed().left(19), format);
  if (!start.isValid() || !end.isValid()) return QString();
  const QDateTime head = start.addDays(1);
  return head < end ? head.toString(format) : QString();
}

namespace {

const QDateTime EmptyBound(QDate(1900, 1, 1), QTime(0, 0));

class TEmptyingKeys : public QObject {
 public:
  explicit TEmptyingKeys(QDateTimeEdit* aEdit) : QObject(aEdit), FEdit(aEdit) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::KeyPress) return QObject::eventFilter(aWatched, aEvent);
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    const QLineEdit* line = FEdit->findChild<QLineEdit*>();
    const bool whole = line && !line->text().isEmpty() && line->selectedText() == line->text();
    if (key != Qt::Key_Delete && !(key == Qt::Key_Backspace && whole)) return QObject::eventFilter(aWatched, aEvent);
    // The minimum goes back first: a higher one would clamp the value, and the blank text shows
    // only at the minimum.
    FEdit->setMinimumDateTime(EmptyBound);
    FEdit->setDateTime(EmptyBound);
    return true;
  }

 private:
  QDateTimeEdit* FEdit;
};

}  // namespace

void AllowEmpty(QDateTimeEdit* aEdit) {
  // One space, not an empty text, which Qt takes as no special value; the readers trim it.
  aEdit->setSpecialValueText(QStringLiteral(" "));
  aEdit->setMinimumDateTime(EmptyBound);
  aEdit->installEventFilter(new TEmptyingKeys(aEdit));
}

void SetUpBar(TBaseForm* aForm, QDateTimeEdit* aStart, QDateTimeEdit* aEnd, QComboBox* aQuick, TCheckComboBox* aShops,
              std::function<void()> aChosen) {
  SetUpPeriod(aForm, aStart, aEnd, aQuick, std::move(aChosen));
  // Connected after SetUpPeriod, so that setting the default period does not run the limit.
  QObject::connect(aStart, &QDateTimeEdit::dateTimeChanged, aForm,
                   [=] { LimitDateRange(aStart, aEnd, ShopParameter.ReportLimitDay, true); });
  QObject::connect(aEnd, &QDateTimeEdit::dateTimeChanged, aForm,
                   [=] { LimitDateRange(aStart, aEnd, ShopParameter.ReportLimitDay, false); });
  aShops->setEnabled(HasPopedom(23));
  FillShopCheckCombo(aShops);
}

}  // namespace report_period
