/*
 * Reads and writes dataset fields by name, tolerating a closed or empty dataset, a missing field
 * and null values. Int and Number parse what Text returns, while Date takes date-typed fields
 * directly and reads text first by a fast fixed-shape scan, then by Qt's parser. Readers answer an
 * empty value instead of failing; the setters skip a missing field but need a non-null dataset.
 */
#include "foundation/board_fields.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace BoardFields {

bool IsOpen(const TClientDataSet* ds) { return ds && ds->Active(); }

// An empty result does not tell a missing field from a null or an empty value.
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
  // Text with a fraction is cut toward zero: "12.7" gives 12 and "-1.9" gives -1. Text that is no
  // number gives 0.
  const double d = t.toDouble(&ok);
  return ok ? int(d) : 0;
}

double Number(const TClientDataSet* ds, const QString& name) {
  bool ok = false;
  const double d = Text(ds, name).trimmed().toDouble(&ok);
  return ok ? d : 0.0;
}

namespace {

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" (or with T) and the same with ".zzz",
// digits exactly so, read without the text parser; none for any other text
// (the parser then decides), an invalid date or time gives an invalid
// value (so the caller answers none, as the parser does).
std::optional<std::optional<TDateTime>> FixedDateTime(const QString& t) {
  const qsizetype n = t.size();
  // Lengths of date, date with seconds, and date with milliseconds. This test also keeps the index
  // reads below within the text.
  if (n != 10 && n != 19 && n != 23) return std::nullopt;
  // Accepts ASCII digits alone and writes out only on success; it does no bounds check of its own.
  auto digits = [&](qsizetype at, qsizetype count, int* out) {
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
      const char16_t c = t[i].unicode();
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
  };
  // The time parts start at 0, so a bare date means midnight. The date parts need no start value,
  // as a failed scan returns before they are read.
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  if (!digits(0, 4, &y) || t[4] != u'-' || !digits(5, 2, &mo) || t[7] != u'-' || !digits(8, 2, &d)) return std::nullopt;
  if (n >= 19) {
    if ((t[10] != u' ' && t[10] != u'T') || !digits(11, 2, &h) || t[13] != u':' || !digits(14, 2, &mi) ||
        t[16] != u':' || !digits(17, 2, &s))
      return std::nullopt;
    if (n == 23 && (t[19] != u'.' || !digits(20, 3, &ms))) return std::nullopt;
  }
  // The outer optional is filled here, the inner one empty: "2024-02-30" has the right shape but
  // is no date, so the caller does not try the parser.
  if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s, ms)) return std::optional<TDateTime>();
  return std::optional<TDateTime>(TDateTime::EncodeDateTime(y, mo, d, h, mi, s, ms));
}

}  // namespace

std::optional<TDateTime> Date(const TClientDataSet* ds, const QString& name) {
  if (!IsOpen(ds) || ds->IsEmpty()) return std::nullopt;
  const TField* f = ds->FindField(name);
  if (!f || f->IsNull()) return std::nullopt;
  if (f->DataType() == ftDateTime || f->DataType() == ftDate || f->DataType() == ftTime) return f->AsDateTime();
  // Trimmed first, so a date with trailing blanks still has the length of the fixed shape.
  const QString t = f->AsString().trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (const auto fixed = FixedDateTime(t)) return *fixed;
  // Date and time read apart: a local date-time would ask the time zone on
  // every row.
  static const QRegularExpression separator(QStringLiteral("[ T]"));
  // Without a separator cut is -1, the whole text must be a date, and the time stays midnight.
  const qsizetype cut = t.indexOf(separator);
  const QDate day = QDate::fromString(cut < 0 ? t : t.left(cut), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (cut >= 0) {
    const QString clock = t.mid(cut + 1);
    time = QTime::fromString(clock, clock.contains(u'.') ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    // A bad time voids the whole value; the date is not returned alone.
    if (!time.isValid()) return std::nullopt;
  }
  return TDateTime::EncodeDateTime(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second(),
                                   time.msec());
}

void Set(TClientDataSet* ds, const QString& name, const QString& value) {
  if (TField* f = ds->FindField(name)) {
    // Empty text has no meaning for a number or date, so those fields become null; text fields
    // store the empty string itself.
    if (value.isEmpty() && f->DataType() != ftString && f->DataType() != ftWideString && f->DataType() != ftMemo)
      f->Clear();
    else
      f->SetAsString(value);
  }
}

void SetInt(TClientDataSet* ds, const QString& name, int value) {
  if (TField* f = ds->FindField(name)) {
    // Text fields receive the decimal digits, which Int reads back as the same number.
    if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo)
      f->SetAsString(QString::number(value));
    else
      f->SetAsInteger(value);
  }
}

}  // namespace BoardFields
