// Small builders shared by the dataset tests.
#pragma once
#include <QStringList>
#include <ostream>

#include "platform/client_data_set.h"
#include "platform_printers.h"

// GoogleTest finds this overload through argument-dependent lookup when it prints a QString, so
// failed comparisons show quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// F_ID string(10, key), F_NAME widestring(20), F_AGE integer, F_MONEY
// currency, F_TIME datetime, F_FLAG boolean; rows as given.
struct TPersonRow {
  const char* id;
  const char* name;
  int age;
  const char* money;
  // Null leaves F_TIME unassigned for that row.
  const char* time;
};

// Discards the field definitions ds already has, then posts the rows in the order given; F_FLAG is
// never assigned.
inline void MakePeople(TClientDataSet& ds, std::initializer_list<TPersonRow> rows) {
  ds.FieldDefs().Clear();
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10, true).InKey = true;
  ds.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_AGE"), ftInteger);
  ds.FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_TIME"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_FLAG"), ftBoolean);
  ds.CreateDataSet();
  for (const TPersonRow& r : rows) {
    ds.Append();
    ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::fromUtf8(r.id));
    ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString::fromUtf8(r.name));
    ds.FieldByName(QStringLiteral("F_AGE"))->SetAsInteger(r.age);
    ds.FieldByName(QStringLiteral("F_MONEY"))->SetAsString(QString::fromUtf8(r.money));
    if (r.time) ds.FieldByName(QStringLiteral("F_TIME"))->SetAsString(QString::fromUtf8(r.time));
    ds.Post();
  }
  // Folds the appended rows into the base data, so tests start with no pending changes.
  ds.MergeChangeLog();
  ds.First();
}

// Reads one field from every row, top to bottom, by moving the cursor itself.
inline QStringList Column(TClientDataSet& ds, const char* field) {
  QStringList out;
  const TBookmark b = ds.GetBookmark();
  for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(QString::fromUtf8(field))->AsString();
  // Puts the cursor back where the caller had it; with an invalid bookmark it stays at the end.
  if (ds.BookmarkValid(b)) ds.GotoBookmark(b);
  return out;
}
