/*
 * Keeps the log of one temporary grant of a right as a single row in a local data set and sends it
 * to the server. The constructor leaves the row open for input, SetRight or ChooseRight fills the
 * required time and user, and ApproveByUser or LogStaff then numbers, posts and sends it. SetRight
 * has to come before either of them, or the post lacks required fields. After a refusal the row is
 * opened again, so the same object serves for the next try.
 */
#include "admin/temp_accredit_log.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/temp_accredit_rule_client.h"

namespace {
constexpr int TempAccreditIDKind = 75;
}

// The two uses need different rows. Only a staff log has F_WORKERID, which LogStaff writes, and
// only the other kind demands F_USERNAME, which ApproveByUser writes. The texts set later are cut
// to the sizes given here.
TTempAccreditLog::TTempAccreditLog(bool aStaff) : FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsTempAccredit"))) {
  TClientDataSet& d = *FData;
  d.AddField(QStringLiteral("F_ID"), ftString, 20)->Required = true;
  d.AddField(QStringLiteral("F_DATETIME"), ftDateTime)->Required = true;
  d.AddField(QStringLiteral("F_SHOPID"), ftString, 10);
  d.AddField(QStringLiteral("F_USERID"), ftString, 20)->Required = true;
  d.AddField(QStringLiteral("F_USERNAME"), ftString, 20)->Required = !aStaff;
  if (aStaff) d.AddField(QStringLiteral("F_WORKERID"), ftString, 50);
  d.AddField(QStringLiteral("F_POPEDOMNAME"), ftString, 30);
  d.AddField(QStringLiteral("F_FORM"), ftString, 20);
  d.AddField(QStringLiteral("F_SUMMARY"), ftString, 200);
  d.AddField(QStringLiteral("F_REMARK"), ftString, 200);
  d.AddField(QStringLiteral("F_ACCREDITTYPE"), ftString, 20);
  d.CreateDataSet();
  d.Append();
}

TTempAccreditLog::~TTempAccreditLog() = default;

// Also stamps the time and the logged-in user, so the logged time is that of choosing the right
// and not of the approval. Without a workstation shop, F_SHOPID is left unset.
void TTempAccreditLog::SetRight(const QString& aRightName) {
  TClientDataSet& d = *FData;
  d.FieldByName(QStringLiteral("F_POPEDOMNAME"))->SetAsString(aRightName.left(30));
  d.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  d.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName.left(20));
  if (!CurrentShopID.isEmpty()) d.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
}

void TTempAccreditLog::SetFrom(const QString& aFromForm) {
  // An empty text leaves an earlier value in place instead of clearing it.
  if (!aFromForm.isEmpty()) FData->FieldByName(QStringLiteral("F_FORM"))->SetAsString(aFromForm.left(20));
}

void TTempAccreditLog::SetSummary(const QString& aSummary) {
  if (!aSummary.isEmpty()) FData->FieldByName(QStringLiteral("F_SUMMARY"))->SetAsString(aSummary.left(200));
}

// Each try gets a new id. The id is fetched before the row is touched, so a failing call leaves
// the row as it was. The row is in browse state after a success, or when the send threw after the
// post, and must then be put into edit before a field can be set.
void TTempAccreditLog::NewID() {
  const QString id = TAutoIDRuleClient().GetNewStringIDByShop(TempAccreditIDKind, CurrentShopID);
  TClientDataSet& d = *FData;
  if (d.State() == dsBrowse) d.Edit();
  d.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
}

namespace {

QString CheckText(TAccreditCheck check, const QString& name, bool byFinger, const QString& server) {
  switch (check) {
    case TAccreditCheck::Approved: return QString();
    case TAccreditCheck::NoUser:
      return byFinger ? QStringLiteral(u"用户名[%1]不存在!").arg(name) : QStringLiteral(u"用户名不存在!");
    case TAccreditCheck::WrongPassword: return QStringLiteral(u"密码错误,请重新输入!");
    case TAccreditCheck::Stopped:
      return byFinger ? QStringLiteral(u"用户名[%1]已停用,请重新输入!").arg(name) : QStringLiteral(u"用户已停用,请重新输入!");
    case TAccreditCheck::NoGrant:
      return byFinger ? QStringLiteral(u"用户名[%1]没有此权限,请重新输入!").arg(name)
                      : QStringLiteral(u"用户名没有此权限,请重新输入!");
    case TAccreditCheck::LogFailed: return QStringLiteral(u"保存错误:") + server;
    case TAccreditCheck::Throttled: return server;
  }
  // Reached only for a value that matches no enumerator; the server's own text is then the best
  // answer.
  return server;
}

}  // namespace

// Sends the credentials and the log row in one call, so the server both decides and logs. The
// password goes only into that call and not into the row.
TAccreditCheck TTempAccreditLog::ApproveByUser(const QString& aName, const QString& aPassword, bool aByFingerPrint,
                                               int aPopedom, QString& oMessage) {
  TClientDataSet& d = *FData;
  NewID();
  d.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(aName.left(20));
  d.FieldByName(QStringLiteral("F_ACCREDITTYPE"))->SetAsString(UserAccreditType);
  const QString remark = d.FieldByName(QStringLiteral("F_REMARK"))->AsString();
  // The row survives a refusal, so a second fingerprint try finds the mark already there; the test
  // keeps it from being added twice.
  if (aByFingerPrint && !remark.startsWith(FingerUserRemark))
    d.FieldByName(QStringLiteral("F_REMARK"))->SetAsString((FingerUserRemark + remark).left(200));
  d.Post();
  int check = 0;
  QString message;
  TTempAccreditRuleClient().SaveChecked(aName, aPassword, aByFingerPrint, aPopedom, d.Delta(), check, message);
  // The number is checked before the cast. An answer of -1, for instance, becomes LogFailed, and
  // the user sees the save error with the server's text.
  const TAccreditCheck result =
      check >= 0 && check <= int(TAccreditCheck::Throttled) ? TAccreditCheck(check) : TAccreditCheck::LogFailed;
  oMessage = CheckText(result, aName, aByFingerPrint, message);
  if (result == TAccreditCheck::Approved) {
    // Makes the sent row the new base, so the next delta no longer contains it. After a refusal it
    // is not merged and therefore goes out again with the next try.
    d.MergeChangeLog();
  } else {
    d.Edit();  // the row stays for another try
  }
  return result;
}

// Only logs: no password or right is checked here, and the result tells just whether the server
// stored the row. It needs an object built with aStaff true.
bool TTempAccreditLog::LogStaff(const QString& aWorkerLabel, bool aByFingerPrint, QString& oMessage) {
  TClientDataSet& d = *FData;
  NewID();
  d.FieldByName(QStringLiteral("F_ACCREDITTYPE"))->SetAsString(StaffAccreditType);
  d.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(aWorkerLabel.left(50));
  if (aByFingerPrint) {
    const QString remark = d.FieldByName(QStringLiteral("F_REMARK"))->AsString();
    d.FieldByName(QStringLiteral("F_REMARK"))->SetAsString((FingerStaffRemark + remark).left(200));
  }
  d.Post();
  int errors = 0;
  QString message;
  TTempAccreditRuleClient().Save(d.Delta(), errors, message);
  if (errors != 0) {
    oMessage = QStringLiteral(u"保存错误:") + message;
    d.Edit();
    if (aByFingerPrint) {  // the remark again as it was
      const QString remark = d.FieldByName(QStringLiteral("F_REMARK"))->AsString();
      d.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(remark.mid(FingerStaffRemark.size()));
    }
    return false;
  }
  d.MergeChangeLog();
  oMessage.clear();
  return true;
}

// An empty result means failure, and the user has been told why. aChosen is left untouched for a
// value below 1, becomes 0 for a right that is not in the table, and otherwise equals aPopedom.
QString TTempAccreditLog::ChooseRight(TClientDataSet* aRights, int aPopedom, int& aChosen) {
  if (aPopedom < 1) {
    AppMessageBox(QStringLiteral(u"权限值设置错误!"), AppCaption, MB::ICONINFORMATION);
    return QString();
  }
  aChosen = aPopedom;
  const QString name = RightName(aRights, aPopedom);
  if (name.isEmpty()) {
    AppMessageBox(QStringLiteral(u"系统中无此权限,请升级!"), AppCaption, MB::ICONINFORMATION);
    aChosen = 0;
    return QString();
  }
  SetRight(name);
  return name;
}

QString RightName(TClientDataSet* aRights, int aPopedom) {
  if (!aRights || !aRights->Active() || aPopedom < 1) return QString();
  // F_VALUE is text in the table; compare as text.
  for (const Variant& key : {Variant(QString::number(aPopedom)), Variant(aPopedom)}) {
    const Variant name = aRights->Lookup(QStringLiteral("F_VALUE"), key, QStringLiteral("F_NAME"));
    if (!name.isEmptyOrNull()) return name.toString();
  }
  return QString();
}
