#include "mainwindow/complaint_notices.h"

#include <memory>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/member_idea_rule_client.h"

namespace {

QString IdeaText(TClientDataSet& aRows, const char* aName) {
  return aRows.FieldByName(QString::fromLatin1(aName))->AsString();
}

// Marks the rows whose flag is 0 and answers the mobile numbers among them.
QString MarkReplies(TClientDataSet& aRows) {
  QStringList numbers;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    TField* flag = aRows.FieldByName(QStringLiteral("F_ISIDEAUSERSEND"));
    if (flag->AsInteger() != 0) continue;
    const QString tel = IdeaText(aRows, "F_MOVETEL").trimmed();
    if (!tel.isEmpty()) numbers << tel;
    aRows.Edit();
    flag->SetAsInteger(1);
    aRows.Post();
  }
  return numbers.join(u';');
}

void NotifyHandler(TClientDataSet& aRows, const QString& aTemplate, const QString& aTel) {
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    TField* flag = aRows.FieldByName(QStringLiteral("F_ISHANDLEUSERSEND"));
    if (flag->AsInteger() != 0) continue;
    QString text = aTemplate;
    const struct {
      const char16_t* Mark;
      const char* Field;
    } marks[] = {{u"[姓名]", "F_NAME"},     {u"[电话]", "F_TELEPHONE"}, {u"[手机]", "F_MOVETEL"},
                 {u"[投诉内容]", "F_IDEA"}, {u"[时间]", "F_DATE"},      {u"[卡号]", "F_CLIENTID"}};
    for (const auto& m : marks)
      text.replace(QString::fromUtf16(m.Mark), IdeaText(aRows, m.Field), Qt::CaseInsensitive);
    aRows.Edit();
    flag->SetAsInteger(1);
    aRows.Post();
    SendSMSByFile(aTel, text, 1);
  }
}

}  // namespace

void ProcessComplaintSMS(const TComplaintNoticeSwitches& aSwitches, const QString& aShopID) {
  if (ProgramFolderFile(QStringLiteral("SMS.exe")).isEmpty()) {
    AppInfo(QStringLiteral(u"无法发送短信！缺少发送消息工具"));
    return;
  }
  const TAppInfo info;
  auto rows = std::make_unique<TClientDataSet>();
  TMemberIdeaRuleClient client;
  rows->SetData(client.GetSendMsgData(aShopID));
  const QString reply = info.MemberIdeaMsg();
  if (aSwitches.Reply && !reply.isEmpty()) {
    try {
      const QString numbers = MarkReplies(*rows);
      if (!numbers.isEmpty()) SendSMSByFile(numbers, reply, 1);
    } catch (const std::exception&) {
      AppInfo(QStringLiteral(u"投诉信息自动回复出错！"));
      return;
    }
  }
  const QString handle = info.HandleIdeaMsg(), tel = info.HandleIdeaTel();
  if (aSwitches.Handle && !handle.isEmpty() && !tel.isEmpty()) {
    try {
      NotifyHandler(*rows, handle, tel);
    } catch (const std::exception&) {
      AppInfo(QStringLiteral(u"处理人短信通知出错！"));
      return;
    }
  }
  if (rows->ChangeCount() == 0) return;
  int errors = 0;
  QString message;
  client.Save(rows->Delta(), errors, message);
  if (errors > 0 || errors == -1) AppInfo(QStringLiteral(u"投诉信息保存状态出错！请检查") + message);
}
