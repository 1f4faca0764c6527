// TJSONDB: rows of a client dataset to and from JSON text.
//
// Zero-data text: {"data":[{"F_NAME":"abc","F_PRICE":"12.5"}, ...]}, one
// object per row with one string member per column that has a value (text
// not empty, decimal not zero); decimals are written and read in the local
// number format. Decimal columns are the exact ones (ftBCD, ftCurrency).
#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

class TClientDataSet;

// A text that is not what the conversion expects.
class EJSONDBError : public std::runtime_error {
 public:
  explicit EJSONDBError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

class TJSONDB {
 public:
  TJSONDB() = delete;

  // Appends the rows of a zero-data text to cdsData (opened when closed) and
  // returns true. A member that names no column raises the dataset's field
  // error; a decimal text that is not a number raises the conversion error;
  // the row being appended then stays in append state. Members naming
  // columns that are neither text nor decimal are ignored. A text that is
  // no object with a "data" array of objects raises EJSONDBError before any
  // row is appended.
  static bool ZeroDataToCds(const QString& aValues, TClientDataSet* cdsData);
  // The zero-data text of every row of cdsData from the first; empty when
  // no row has a value.
  static QString FilterValuesIsZeroData(TClientDataSet* cdsData);

  // The current row as one JSON object of column texts, in column order,
  // UTF-8 (opens a closed dataset).
  static QByteArray ClientDataSetCurrentToJSON(TClientDataSet* srcCDS);
  // Every row from the first as a JSON array of such objects, UTF-8.
  static QByteArray ClientDataSetToJSON(TClientDataSet* srcCDS);

  // Appends the objects of a JSON array as rows. "[]" changes nothing. A
  // dataset without columns first gets one text column of width 100 per
  // member of the first object. Each column named by a member takes the
  // member's value in the column's type (numbers not readable as integers
  // give 0; JSON null clears dates and times); other members are ignored;
  // rows already there stay. Parse and conversion failures are raised.
  static void JsonToClientDataSet(const QString& jsonArr, TClientDataSet* dstCDS);
  // JsonToClientDataSet with a result: false for "[]" and when the
  // conversion fails (the failure is swallowed), true otherwise.
  static bool JsonToCDS(const QString& jsonArr, TClientDataSet* dstCDS);
};
