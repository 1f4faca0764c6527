// Tolerant reads and writes of a row of the queue's datasets, for the
// queue's own files: a field's text (empty when the field is absent), its
// integer (0 when absent or null), and an integer write that skips an absent
// field.
#pragma once
#include <QString>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace QueueRow {

// A field name given as a literal or as a text.
struct TName {
  QString Text;
  TName(const char* aName) : Text(QLatin1String(aName)) {}
  TName(QLatin1String aName) : Text(aName) {}
  TName(const QString& aName) : Text(aName) {}
};

inline TField* Find(const TClientDataSet* d, const TName& f) { return d ? d->FindField(f.Text) : nullptr; }

}  // namespace QueueRow

inline QString S(const TClientDataSet* d, const QueueRow::TName& f) {
  const TField* x = QueueRow::Find(d, f);
  return x ? x->AsString() : QString();
}
inline QString S(const TClientDataSet& d, const QueueRow::TName& f) { return S(&d, f); }

inline int I(const TClientDataSet* d, const QueueRow::TName& f) {
  const TField* x = QueueRow::Find(d, f);
  return x && !x->IsNull() ? x->AsInteger() : 0;
}
inline int I(const TClientDataSet& d, const QueueRow::TName& f) { return I(&d, f); }

inline void SetI(TClientDataSet& d, const QueueRow::TName& f, int v) {
  if (TField* x = QueueRow::Find(&d, f)) x->SetAsInteger(v);
}
