/*
 * Keeps customer complaints and their vouchers in client datasets and sends the changes to the
 * server through rule proxies. The editor runs Load, then Put for the edits, then OrdinaryCheck
 * before Save or ReplyCheck before SaveReply; the saves don't call these checks themselves. A
 * voucher runs AppendGift, then SaveGift, which gives it its key only while the row is still being
 * inserted. A save merges the change log only after the server accepted the delta, so a refused
 * change stays pending and can be sent again.
 */
#include "members/member_idea.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "members/record_edits.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/member_idea_rule_client.h"
#include "proxies/members/ticket_rule_client.h"

namespace {

QString IdeaQ(const char16_t* a) { return QString::fromUtf16(a); }

TField* IdeaField(TClientDataSet& d, const char* aField) { return d.FieldByName(QLatin1String(aField)); }


// The save calls report failure as a positive error count or as -1; 0 is success.
bool IdeaFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

namespace MemberIdea {

QString RangeStart(bool aTicked, const QString& aDate) { return aTicked ? aDate : QStringLiteral("1900-01-01"); }
QString RangeEnd(bool aTicked, const QString& aDate) { return aTicked ? aDate : QStringLiteral("3000-01-01"); }

void Load(TClientDataSet& aList, const QString& aStartDate, const QString& aEndDate, const QString& aShops) {
  // Taken off before the new rows arrive, so a reply filter left from the previous list hides none
  // of them.
  aList.SetFiltered(false);
  aList.Close();
  aList.SetData(TMemberIdeaRuleClient().GetByBetweenDate(aStartDate, aEndDate, aShops));
}

void ApplyReplyFilter(TClientDataSet& aList, bool aReplied, bool aNotReplied) {
  if (aReplied == aNotReplied) {
    aList.SetFiltered(false);
    return;
  }
  aList.SetFilter(aReplied ? QStringLiteral("F_STATE = 1") : QStringLiteral("F_STATE = 0"));
  aList.SetFiltered(true);
}

QString ReplyAgainQuestion(TClientDataSet& aList) {
  return IdeaQ(u"姓名:") + FieldText(aList, "F_NAME") + u'\r' + IdeaQ(u"投诉内容:") + FieldText(aList, "F_IDEA") + u'\r' + IdeaQ(u"联系电话:") +
         FieldText(aList, "F_TELEPHONE") + u' ' + FieldText(aList, "F_MOVETEL") + QStringLiteral("\r\r") + IdeaQ(u"投诉信息已经回复！") +
         u'\r' + IdeaQ(u"回复内容:") + FieldText(aList, "F_REPLYMSG") + QStringLiteral("\r\r") + IdeaQ(u"还需要再次回复吗？");
}

bool Delete(TClientDataSet& aList) {
  if (!aList.Active() || aList.IsEmpty()) return false;
  if (!AppAsk(IdeaQ(u"您真的要删除吗？"), true)) return false;
  const int key = IdeaField(aList, "F_AUTOID")->AsInteger();
  TWexoLog log;
  Variant delta = Variant::Null();
  // A log row is made only with uploading on and F_TRANSMITGROUP set, and it travels inside the
  // delete call; otherwise a null variant goes in its place.
  if (SystemParameter.IsDataUpLoad && !IdeaField(aList, "F_TRANSMITGROUP")->IsNull()) {
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_MEMBERIDEA"), QString::number(key), IdeaQ(u"删除客户意见"), QString(), QString(),
                            QString(), {});
    delta = log.Delta();
  }
  QString message;
  if (!TMemberIdeaRuleClient().DeleteByAutoID(key, delta, message)) {
    AppInfo(IdeaQ(u"删除失败！") + message, MB::ICONERROR);
    return false;
  }
  // The local row goes only after the server's. Merging then drops the deletion from the change
  // log, so it isn't left as a pending change.
  aList.Delete();
  aList.MergeChangeLog();
  return true;
}

TEditor::TEditor() : FIdea(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberIdea"))) {}
TEditor::~TEditor() = default;

void TEditor::Load(int aAutoID) {
  TClientDataSet& d = *FIdea;
  d.Close();
  d.SetData(TMemberIdeaRuleClient().GetByAutoID(aAutoID));
  // A negative key still needs the packet fetched above, which brings the fields for the appended
  // row. The -1 written below is a placeholder that Save replaces with a real number.
  if (aAutoID >= 0) return;
  d.Append();
  IdeaField(d, "F_AUTOID")->SetAsInteger(-1);
  IdeaField(d, "F_DATE")->SetAsDateTime(TDateTime::fromQDate(QDate::currentDate()));
  IdeaField(d, "F_USERNAME")->SetAsString(LoginUserName);
  if (!CurrentShopID.isEmpty()) IdeaField(d, "F_SHOPID")->SetAsString(CurrentShopID);
  for (const char* flag : {"F_ISTRANSMIT", "F_STATE", "F_ISIDEAUSERSEND", "F_ISHANDLEUSERSEND"}) IdeaField(d, flag)->SetAsInteger(0);
}

bool TEditor::IsNew() const { return FIdea->State() == dsInsert; }

QString TEditor::Text(const char* aField) const { return FieldText(*FIdea, aField); }

void TEditor::Put(const char* aField, const QString& aText) { PutRecordText(*FIdea, aField, aText); }

QString TEditor::ReplyCheck() const {
  if (Text("F_REPLYMSG").trimmed().isEmpty()) return IdeaQ(u"请输入回复内容！");
  if (IdeaField(*FIdea, "F_REPLYDATE")->IsNull()) return IdeaQ(u"请输入回复时间！");
  return QString();
}

QString TEditor::OrdinaryCheck() {
  TClientDataSet& d = *FIdea;
  // A replied complaint needs both text and date. The login user is written only after both are
  // found, so a refusal leaves F_USERNAME as it was.
  if (IdeaField(d, "F_STATE")->AsInteger() == 1) {
    if (QString refusal = ReplyCheck(); !refusal.isEmpty()) return refusal;
    Put("F_USERNAME", LoginUserName);
    return QString();
  }
  if (Text("F_REPLYMSG").trimmed().isEmpty()) return QString();
  if (!IdeaField(d, "F_REPLYDATE")->IsNull()) {
    if (d.State() == dsBrowse) d.Edit();
    IdeaField(d, "F_REPLYDATE")->Clear();
  }
  return IdeaQ(u"非回复状态不能输入回复内容！");
}

bool TEditor::Save() {
  TClientDataSet& d = *FIdea;
  // The number is taken after the content check, so a complaint without text uses none up. After a
  // refused save the row is already posted: the next call skips this block and sends the same
  // number again.
  if (d.State() == dsInsert) {
    if (Text("F_IDEA").isEmpty()) {
      AppInfo(IdeaQ(u"请输入投诉内容！"));
      return false;
    }
    IdeaField(d, "F_AUTOID")->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(13, 1));
  }
  // An open row is not yet in the change log; without Post, ChangeCount and Delta would miss the
  // edits.
  if (d.State() == dsInsert || d.State() == dsEdit) d.Post();
  if (d.ChangeCount() == 0) return true;
  TWexoLog log;
  const bool logged = SystemParameter.IsDataUpLoad && !IdeaField(d, "F_TRANSMITGROUP")->IsNull();
  // Started before the save but committed only after the server accepted the complaint, so a
  // refusal commits no log row.
  if (logged) {
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_MEMBERIDEA"), Text("F_AUTOID"), IdeaQ(u"修改客户意见"), QString(), QString(),
                            QString(), {});
  }
  int errors = 0;
  QString message;
  TMemberIdeaRuleClient().Save(d.Delta(), errors, message);
  if (IdeaFailed(errors)) {
    AppInfo(IdeaQ(u"有错误产生，请检查！") + message);
    return false;
  }
  if (logged) log.Commit();
  d.MergeChangeLog();
  return true;
}

// Unlike Save, this checks no content and takes no new number. The user name is put in before Post
// so that it goes out in the same delta as the reply.
bool TEditor::SaveReply() {
  TClientDataSet& d = *FIdea;
  Put("F_USERNAME", LoginUserName);
  if (d.State() == dsInsert || d.State() == dsEdit) d.Post();
  if (d.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TMemberIdeaRuleClient().Save(d.Delta(), errors, message);
  if (IdeaFailed(errors)) {
    AppInfo(IdeaQ(u"保存信息时有错误产生，请检查！") + message, MB::ICONERROR);
    return false;
  }
  d.MergeChangeLog();
  return true;
}

QString NewGiftNumber() {
  // The draw runs from 0 to 9999999 and zero padding keeps seven digits: 42 gives Z0000042.
  return QStringLiteral("Z%1").arg(QRandomGenerator::global()->bounded(10000000), 7, 10, QLatin1Char('0'));
}

void AppendGift(TClientDataSet& aTicket, const QString& aClientID, const QString& aName, const QString& aPhone) {
  // One clock reading serves all three dates, so start and send time are equal and the end is 30
  // days on: 10 March 14:00 gives 9 April 14:00.
  const TDateTime now = TDateTime::Now();
  aTicket.Append();
  IdeaField(aTicket, "F_SNID")->SetAsString(NewGiftNumber());
  // Placeholder that SaveGift replaces only in insert state; a row posted before that call would
  // go to the server with -10000.
  IdeaField(aTicket, "F_ID")->SetAsString(QStringLiteral("-10000"));
  IdeaField(aTicket, "F_MONEY")->SetAsCurrency(Currency());
  IdeaField(aTicket, "F_STARTDATE")->SetAsDateTime(now);
  IdeaField(aTicket, "F_ENDDATE")->SetAsDateTime(TDateTime::fromQDateTime(now.toQDateTime().addDays(30)));
  IdeaField(aTicket, "F_STATE")->SetAsInteger(0);
  IdeaField(aTicket, "F_SENDUSER")->SetAsString(LoginUserName);
  IdeaField(aTicket, "F_SENDDATE")->SetAsDateTime(now);
  if (!CurrentShopID.isEmpty()) IdeaField(aTicket, "F_SENDSHOPID")->SetAsString(CurrentShopID);
  if (!aClientID.isEmpty()) IdeaField(aTicket, "F_CLIENTID")->SetAsString(aClientID);
  IdeaField(aTicket, "F_NAME")->SetAsString(aName);
  IdeaField(aTicket, "F_PHONE")->SetAsString(aPhone);
}

QString HistoryCondition(const QString& aClientID, const QString& aName, const QString& aPhone) {
  QJsonObject o;
  // Values are trimmed and blank ones left out: a name " Li " alone gives {"F_NAME":"Li"}.
  if (!aClientID.trimmed().isEmpty()) o.insert(QStringLiteral("F_CLIENTID"), aClientID.trimmed());
  if (!aName.trimmed().isEmpty()) o.insert(QStringLiteral("F_NAME"), aName.trimmed());
  if (!aPhone.trimmed().isEmpty()) o.insert(QStringLiteral("F_PHONE"), aPhone.trimmed());
  return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool SaveGift(TClientDataSet& aTicket) {
  if (aTicket.State() == dsInsert) {
    IdeaField(aTicket, "F_ID")->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(44, CurrentShopID));
    aTicket.Post();
  } else if (aTicket.State() == dsEdit) {
    aTicket.Post();
  }
  if (aTicket.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TTicketRuleClient().Save(aTicket.Delta(), errors, message);
  if (IdeaFailed(errors)) {
    AppInfo(IdeaQ(u"保存信息时有错误产生，请检查！") + message, MB::ICONERROR);
    return false;
  }
  aTicket.MergeChangeLog();
  return true;
}

}  // namespace MemberIdea
