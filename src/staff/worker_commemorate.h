// A worker's important dates without the window: the list, one new row at
// a time keyed by the numbering service at save, the save and the delete.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TWorkerCommemorate {
 public:
  TWorkerCommemorate();
  ~TWorkerCommemorate();

  void Load(const QString& aWorkerID, const QString& aShopID);  // archives id
  // 新增(&A): one empty row; false while a new row is pending.
  bool Add();
  bool Adding() const { return FAdding; }
  // 保存(&S): the message to show ("保存成功！" after a save).
  QString Save();
  // 删除(&D) of the current row: empty, or the server's message.
  QString DeleteCurrent();
  TClientDataSet& Rows() { return *FRows; }

 private:
  QString FWorkerID, FShopID;
  bool FAdding = false;
  std::unique_ptr<TClientDataSet> FRows;
};
