/*
 * Copies the current row of a dataset into four edit boxes and back. Neither direction moves the
 * cursor or posts: writing leaves the row in edit or insert state, so the caller decides when the
 * change is kept.
 */
#include "foundation/shared/commemorate_boxes.h"

#include <QLineEdit>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
}

void ShowCommemorateRow(TClientDataSet& aRows, const TCommemorateBoxes& aBoxes) {
  const bool any = aRows.Active() && !aRows.IsEmpty();
  const auto text = [&](const char* f) {
    return any ? aRows.FieldByName(QLatin1String(f))->AsString() : QString();
  };
  aBoxes.Name->setText(text("F_NAME"));
  // A null date is shown as an empty box, which WriteCommemorateRow turns back into a null field.
  const TField* date = any ? aRows.FieldByName(QStringLiteral("F_DATE")) : nullptr;
  aBoxes.Date->setText(date && !date->IsNull() ? date->AsDateTime().toQDate().toString(DateFormat)
                                               : QString());
  aBoxes.Message->setText(text("F_MESSAGE"));
  aBoxes.Remark->setText(text("F_REMARK"));
}

void WriteCommemorateRow(TClientDataSet& aRows, const TCommemorateBoxes& aBoxes) {
  if (!aRows.Active() || aRows.IsEmpty() || !aBoxes.Name->isEnabled()) return;
  // A row already being edited or inserted is left in that state.
  if (aRows.State() != dsEdit && aRows.State() != dsInsert) aRows.Edit();
  aRows.FieldByName(QStringLiteral("F_NAME"))->SetAsString(aBoxes.Name->text().trimmed());
  const QDate date = QDate::fromString(aBoxes.Date->text().trimmed(), DateFormat);
  // Text that does not fit the format, such as a month of 13, gives an invalid date, as an empty
  // box does.
  if (date.isValid())
    aRows.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(date));
  else
    aRows.FieldByName(QStringLiteral("F_DATE"))->Clear();
  aRows.FieldByName(QStringLiteral("F_MESSAGE"))->SetAsString(aBoxes.Message->text().trimmed());
  aRows.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(aBoxes.Remark->text().trimmed());
}
