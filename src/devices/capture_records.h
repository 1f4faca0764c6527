// What the snapshot viewer shows of a business record: the labels of its
// columns by action type, the columns the operator chose to see (kept in
// GridIni/FieldConf_*.conf), and the record list built from a caller's list.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/date_time.h"

class TClientDataSet;

class TCaptureFieldChoices {
 public:
  // Loads the six choice files that exist.
  TCaptureFieldChoices();
  // Writes all six (made when missing).
  void Save() const;

  // The column's label for the action type: the group's entry, else the
  // column name; empty for an action type of no group.
  static QString GetFieldLabel(const QString& aField, const QString& aType);
  bool IsFieldShown(const QString& aField, const QString& aType) const;
  // Stored for the six action types that have a list; others are not kept.
  void SetFieldShown(const QString& aLabel, const QString& aType, bool aShown);
  // Columns never shown.
  static bool IsInternalField(const QString& aField);
  // The choice file of an action type ("FieldConf_TakingReport.conf"); empty
  // when it has none.
  static QString FileOf(const QString& aType);

 private:
  // File name -> lines "label=True|False" in order.
  std::map<QString, QStringList> FLists;
};

struct TCaptureRecord {
  TDateTime DateTime;
  QString Type;
  QString KeyID;
};

// The source text of a kind ("来源:营业流水报表" …, "日结模式" for 10).
QString CaptureSourceText(int aKind);
// The records of the caller's rows for kinds 1 to 7.
std::vector<TCaptureRecord> BuildCaptureRecords(TClientDataSet& aRows, const QString& aKeyField, int aKind);
