#include "roomboard/board_fields.h"

#include <QDateTime>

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
  for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(format));
    if (d.isValid()) return TDateTime::fromQDateTime(d);
  }
  return std::nullopt;
}

void Set(TClientDataSet* ds, const QString& name, const QString& value) {
  if (TField* f = ds->FindField(name)) {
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
