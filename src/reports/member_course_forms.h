// The member follow-up windows: TClientCourseForm "会员消费历程" (the
// period's member lines in the background, the follow-up visits of the
// current member, 短信(&S) with the shown members' numbers), and the timed
// cards: TMenberByTimeBrowseForm "会员次卡剩余次数浏览" and "会员次卡查询".
#pragma once
#include <functional>

#include "foundation/service_slot.h"
#include "reports/report_window.h"

class QCheckBox;

// The members' follow-up visit windows: a new visit for a card (empty: no
// card set), and the visit list found at a card (modeless).
struct TClientVisitWindows {
  std::function<void(QWidget* aOwner, const QString& aClientID)> Add;
  std::function<void(QWidget* aOwner, const QString& aFindValue)> Browse;
};
WEXO_SERVICE_SLOT(TClientVisitWindows);

class TClientCourseForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TClientCourseForm(QWidget* aOwner = nullptr);
  // 短信(&S): the shown rows' mobile numbers into "sms.txt" for "SMS.exe".
  void SendSMS();
  // "新增回访记录" (right 123) and "查看回访记录" (right 122).
  void AddVisit();
  void BrowseVisits();
  QPushButton* bbtnSMS = nullptr;

 protected:
  void EnableWholeCommands(bool aOn) override;
};

class TMenberByTimeBrowseForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TMenberByTimeBrowseForm(QWidget* aOwner = nullptr);
  ~TMenberByTimeBrowseForm() override;
  // "包括数量小于1的项目".
  QCheckBox* chkAll = nullptr;
};

TReportDefinition MemberAmountDefinition();
