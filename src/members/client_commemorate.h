// A member's important dates without the window ("重要提醒管理"): the list,
// one new row at a time keyed by the numbering service at save, the save
// and the delete.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TClientCommemorate {
 public:
  TClientCommemorate();
  ~TClientCommemorate();

  void Load(const QString& aClientId);
  // 新增(&A): one empty row; false while a new row is pending.
  bool Add();
  bool Adding() const { return FAdding; }
  // 保存(&S): the message to show ("保存成功！" after a save), empty when
  // there was nothing to send.
  QString Save();
  // 删除(&D) of the current row: empty, or the server's message.
  QString DeleteCurrent();
  TClientDataSet& Rows() { return *FRows; }
  const QString& ClientId() const { return FClientId; }

 private:
  QString FClientId;
  bool FAdding = false;
  std::unique_ptr<TClientDataSet> FRows;
};
