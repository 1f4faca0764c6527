// Someone's important dates without the window: the list, one new row at a
// time keyed by the numbering service at save, the save and the delete. A
// kind (member, worker) gives the server calls and the new row's keys.
#pragma once
#include <QString>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

class TCommemorateList {
 public:
  virtual ~TCommemorateList();

  // 新增(&A): one empty row; false while a new row is pending.
  bool Add();
  bool Adding() const { return FAdding; }
  // 保存(&S): the message to show ("保存成功！" after a save), empty when
  // there was nothing to send.
  QString Save();
  // 删除(&D) of the current row: empty, or the server's message.
  QString DeleteCurrent();
  TClientDataSet& Rows() { return *FRows; }

 protected:
  // aAutoIDTable: the numbering service's table of the new rows' F_AUTOID.
  explicit TCommemorateList(int aAutoIDTable);
  // The rows read anew, no new row pending.
  void Reload();

 private:
  virtual Variant ReadRows() = 0;
  // The owner's keys on a new row being saved.
  virtual void StampNewRow(TClientDataSet& aRows) = 0;
  virtual void SendRows(const Variant& aDelta, int& oErrorCount, QString& oMessage) = 0;
  virtual bool DeleteRow(const QString& aAutoID, QString& oMessage) = 0;

  int FAutoIDTable;
  bool FAdding = false;
  std::unique_ptr<TClientDataSet> FRows;
};
