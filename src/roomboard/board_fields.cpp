/*
 * Reads and writes dataset fields by name, turning missing data into neutral values. Text is the
 * base of the numeric reads: a closed or empty dataset, an unknown field or a null gives an empty
 * string, which Int and Number turn into 0. Date answers nullopt in those cases. The setters skip
 * unknown fields, need a non-null dataset and leave Append, Edit and Post to the caller.
 */
#include "roomboard/board_fields.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace BoardFields {

bool IsOpen(const TClientDataSet* ds) { return ds && ds->Active(); }

QString Text(const TClientDataSet* ds, const QString& name) {
  if (!IsOpen(ds) || ds->IsEmpty()) return QString();
  const TField* f = ds->FindField(name);
  if (!f || f->IsNull()) return QString();
  return f->AsString();
}

int Int(const TClientDataSet* ds, const QString& name) {
  const QString t = Text(ds, name).trimmed();
  bool ok = false;
  const int v = t.toInt(&ok);
  if (ok) return v;
  // Text with decimals fails toInt and is cut towards zero here: "12.50" gives 12, and text that
  // is no number gives 0.
  const double d = t.toDouble(&ok);
  return ok ? int(d) : 0;
}

double Number(const TClientDataSet* ds, const QString& name) {
  bool ok = false;
  const double d = Text(ds, name).trimmed().toDouble(&ok);
  return ok ? d : 0.0;
}

std::optional<TDateTime> Date(const TClientDataSet* ds, const QString& name) {
  if (!IsOpen(ds) || ds->IsEmpty()) return std::nullopt;
  const TField* f = ds->FindField(name);
  if (!f || f->IsNull()) return std::nullopt;
  if (f->DataType() == ftDateTime || f->DataType() == ftDate || f->DataType() == ftTime) return f->AsDateTime();
  const QString t = f->AsString().trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Date and time read apart: a local date-time would ask the time zone on
  // every row.
  static const QRegularExpression separator(QStringLiteral("[ T]"));
  // For text laid out as yyyy-MM-dd HH:mm:ss the cut is 10. Without a separator the whole text is
  // the day and the time stays midnight.
  const qsizetype cut = t.indexOf(separator);
  const QDate day = QDate::fromString(cut < 0 ? t : t.left(cut), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (cut >= 0) {
    const QString clock = t.mid(cut + 1);
    time = QTime::fromString(clock, clock.contains(u'.') ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    // A clock without seconds fits neither format, and the whole value is then refused rather than
    // read as midnight.
    if (!time.isValid()) return std::nullopt;
  }
  return TDateTime::EncodeDateTime(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second(),
                                   time.msec());
}

void Set(TClientDataSet* ds, const QString& name, const QString& value) {
  if (TField* f = ds->FindField(name)) {
    // Empty text is no number or date, so such fields become null; text fields keep the empty
    // string.
    if (value.isEmpty() && f->DataType() != ftString && f->DataType() != ftWideString && f->DataType() != ftMemo)
      f->Clear();
    else
      f->SetAsString(value);
  }
}

void SetInt(TClientDataSet* ds, const QString& name, int value) {
  if (TField* f = ds->FindField(name)) {
    if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo)
      f->SetAsString(QString::number(value));
    else
      f->SetAsInteger(value);
  }
}

}  // namespace BoardFields
