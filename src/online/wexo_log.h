// TWexoLog: the data-upload change log. Each instance buffers records
// between Start and Commit; Commit stores them in one TDataUploadLogRule.Save
// call. A save that carries the records in its own packet takes Delta() as
// the table "T_DATAUPLOADLOG" instead. Instances share nothing, so logs on
// two threads never meet.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/json_value.h"
#include "platform/variant.h"

class TClientDataSet;

class TWexoLog {
 public:
  TWexoLog();
  ~TWexoLog();
  TWexoLog(const TWexoLog&) = delete;
  TWexoLog& operator=(const TWexoLog&) = delete;

  // Empties the buffer.
  void Start();
  // Appends one record. aIdList fills F_CHECKOUTID, F_RECEIVEID,
  // F_CONSUMEID, F_ROOMID, F_HANDBRANDID, F_CONSUMEWORKERID and F_WORKERID
  // by position (a shorter list fills the first ones); aOldIdList fills
  // F_OLDRECEIVEID and F_OLDROOMID. An empty aUserName writes the
  // logged-in operator; the remark is aRemarkPrefix followed by aRemark.
  void CreateDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                           const QString& aRemark, const QString& aUserName, const QString& aRemarkPrefix,
                           const QStringList& aIdList, const QStringList& aOldIdList = QStringList());
  // The shorter forms: the logged-in operator, no remark prefix.
  void CreateDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                           const QString& aRemark, const QStringList& aIdList = QStringList(),
                           const QStringList& aOldIdList = QStringList());
  // Appends one record, then answers every buffered record as a delta and
  // accepts them, so that Commit does not send them again.
  Variant GetDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                           const QString& aRemark, const QStringList& aIdList, const QStringList& aOldIdList);
  // Appends one record and answers it as a JSON object under the fields'
  // JSON keys (tableName, keyId, ...; dateTime as yyyy-mm-ddThh:nn:ss);
  // accepted as above.
  TJsonValue GetDataUploadLogOnline(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                                    const QString& aRemark, const QStringList& aIdList,
                                    const QStringList& aOldIdList);
  // Stores the buffered records, when there are any, and empties the
  // buffer; a refused save raises with the server's message and keeps them.
  void Commit();

  int Count() const;
  // The buffered records as a delta of T_DATAUPLOADLOG (null when none).
  Variant Delta() const;
  TClientDataSet& Buffer() { return *FBuffer; }

  // The text of F_PLATFORMTYPE of every record (set once at start-up).
  static void SetLogPlatformType(const QString& aValue);
  static QString LogPlatformType();

 private:
  std::unique_ptr<TClientDataSet> FBuffer;
};
