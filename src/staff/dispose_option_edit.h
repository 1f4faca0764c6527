// The roster template editor's rules without the window: the shop's
// templates, the items of the current one, the shifts, new ids, the save
// and the preview of a month from a start day and item.
#pragma once
#include <QString>
#include <memory>

#include "platform/date_time.h"

class TClientDataSet;

class TDisposeOptionEdit {
 public:
  TDisposeOptionEdit();
  ~TDisposeOptionEdit();

  void LoadSchedules(const QString& aShopID);
  // The templates of the shops (a quoted comma list or one id); a kind that
  // is not empty and none of the three becomes "按天排班".
  void LoadTemplates(const QString& aShops);
  // The items of the current template, from its F_SCHEDULE.
  void ShowItems();
  // F_SCHEDULE of the current template from its items.
  void RebuildList();

  void Append();         // 新增(&A)
  void Delete();         // 删除(&D)
  void AddItem(const QString& aShiftName);  // "->"
  void RemoveItem();     // "<-"
  // 保存(&S): "" or "保存错误:" and the server's message. Raises the
  // dataset's required-field error for a template without items.
  QString Save();
  // 预 览: the preview row for the current month from the start day and
  // item; raises for a malformed list.
  void Preview(int aStartDay, int aStartItem);

  // The list as shift names: "早班:5,晚班:2" (unknown shifts left out).
  QString ScheduleText(const QString& aList) const;
  QString ShiftName(const QString& aShiftID) const;
  // The shift of a day of the preview ("" none).
  QString PreviewShift(int aDay) const;

  TClientDataSet& Templates() { return *FDisposeOption; }
  TClientDataSet& Items() { return *FCurSchedule; }
  TClientDataSet& Shifts() { return *FSchedule; }

 private:
  int FTmpAutoID = -1000;
  std::unique_ptr<TClientDataSet> FDisposeOption, FCurSchedule, FSchedule, FDispose;
};
