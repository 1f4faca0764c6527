/*
 * Describes the SMS settings as a static table of controls and moves their values to and from
 * TAppInfo. Each row ties a control name to a settings key and a kind, and the kind decides how
 * the value is converted; the links say which boxes depend on a switch. LoadSMSSetup turns the
 * settings into a map of text by control name, with switches as "0" or "1", and SaveSMSSetup walks
 * the same table to write such a map back. Control names join the tables, the map and the lookups,
 * so they must match exactly.
 */
#include "online/sms_setup.h"

#include <exception>

#include "platform/ini_file.h"

namespace online {

namespace {

// A TimeSwitch row shares its key with its time box: chkIsBirthDaySend and cxTime both use
// BirthDaySendTime, so an empty time means off. The AutoSend row chkAutoSendReport differs, with a
// flag of its own beside HandOverSendTime. Loading and saving both follow this table, so a new row
// with an existing kind needs no code there, while a new AutoSend row also needs an entry in
// Links.
const TSMSSetupRow Rows[] = {
    {"会员", "chkIsCanCostMoneySend", "结账自动发送会员短信", TAppInfoKey::IsCanCostMoneySend, TSMSSetupKind::Switch},
    {"会员", "edtCheckOutMsg", "结账", TAppInfoKey::ChekcOutMsg, TSMSSetupKind::Template},
    {"会员", "chkIsCanSupplementSend", "充值自动发送会员短信", TAppInfoKey::IsCanSupplementSend, TSMSSetupKind::Switch},
    {"会员", "edtSupplementMsg", "充值", TAppInfoKey::SupplementMsg, TSMSSetupKind::Template},
    {"会员", "chkTimeCardIsCanSupplementSend", "次卡充值自动发送会员短信", TAppInfoKey::TimeCardIsCanSupplementSend, TSMSSetupKind::Switch},
    {"会员", "edtTimeCardSupplementMsg", "次卡充值", TAppInfoKey::TimeCardSupplementMsg, TSMSSetupKind::Template},
    {"会员", "chkTimeCardIsCanCostMoneySend", "次卡消费自动发送会员短信", TAppInfoKey::TimeCardIsCanCostMoneySend, TSMSSetupKind::Switch},
    {"会员", "edtTimeCardCheckOutMsg", "次卡消费", TAppInfoKey::TimeCardCheckOutMsg, TSMSSetupKind::Template},
    {"会员", "mmoTimeCardAndCheckOutMsg", "结账\n+\n次卡", TAppInfoKey::TimeCardAndCheckOutMsg, TSMSSetupKind::Memo},
    {"会员", "mmoTimeCardAndSupplementMsg", "充值\n+\n次卡", TAppInfoKey::TimeCardAndSupplementMsg, TSMSSetupKind::Memo},
    {"会员", "chkIsRebateCardSend", "折扣卡消费自动发送会员短信", TAppInfoKey::IsRebateCardSend, TSMSSetupKind::Switch},
    {"会员", "edtRebateCardCheckOutMsg", "折扣卡消费", TAppInfoKey::RebateCardCheckOutMsg, TSMSSetupKind::Template},
    {"会员", "edtFormatClientCardByMsg", "卡号位数", TAppInfoKey::FormatClientCardByMsg, TSMSSetupKind::CardDigits},
    {"会员", "edtFormatDateTimeByMsg", "格式化日期", TAppInfoKey::FormatDateTimeByMsg, TSMSSetupKind::Text},
    {"会员", "edtCallMan", "男", TAppInfoKey::CallMan, TSMSSetupKind::Text},
    {"会员", "edtCallWoman", "女", TAppInfoKey::CallWoman, TSMSSetupKind::Text},
    {"会员", "chkIsMonthFeeSend", "短信月费扣除发送会员短信", TAppInfoKey::IsMonthFeeSend, TSMSSetupKind::Switch},
    {"会员", "edtMonthFeeMsg", "短信月费", TAppInfoKey::MonthFeeMsg, TSMSSetupKind::Template},
    {"会员提醒", "chkIsBirthDaySend", "会员生日祝福自动发送", TAppInfoKey::BirthDaySendTime, TSMSSetupKind::TimeSwitch},
    {"会员提醒", "cxTime", "提醒时间", TAppInfoKey::BirthDaySendTime, TSMSSetupKind::SendTime},
    {"会员提醒", "edtBirthDayDays", "生日 提前 天发送短信", TAppInfoKey::BirthDayDays, TSMSSetupKind::Whole},
    {"会员提醒", "edtBirthDayMsg", "生日祝福", TAppInfoKey::BirthdayMsg, TSMSSetupKind::Template},
    {"会员提醒", "chkNotSendMsg", "会员余额不足不发送生日祝福", TAppInfoKey::IsNotSendMsg, TSMSSetupKind::Switch},
    {"会员提醒", "edtLimitMoney", "余额少于 元不发送短信", TAppInfoKey::LimitMoney, TSMSSetupKind::Whole},
    {"会员提醒", "chkIsNotComeDaysSend", "未到天数自动发送", TAppInfoKey::NotComeDaysTime, TSMSSetupKind::TimeSwitch},
    {"会员提醒", "cxTime2", "提醒时间", TAppInfoKey::NotComeDaysTime, TSMSSetupKind::SendTime},
    {"会员提醒", "edtNotComeDays", "未到 天", TAppInfoKey::NotComeDays, TSMSSetupKind::Trimmed},
    {"会员提醒", "edtNotComeDaysMsg", "未到天数", TAppInfoKey::NotComeDaysMsg, TSMSSetupKind::Template},
    {"会员提醒", "chkUpdatePass", "会员修改密码发送短信", TAppInfoKey::IsUpdatePass, TSMSSetupKind::Switch},
    {"会员提醒", "edtUpdatePass", "修改密码", TAppInfoKey::UpdatePass, TSMSSetupKind::Template},
    {"会员提醒", "chkUpdateName", "会员修改姓名发送短信", TAppInfoKey::IsUpdateName, TSMSSetupKind::Switch},
    {"会员提醒", "edtUpdateName", "修改姓名", TAppInfoKey::UpdateName, TSMSSetupKind::Template},
    {"会员提醒", "chkUpdatePhone", "会员修改手机发送短信", TAppInfoKey::IsUpdatePhone, TSMSSetupKind::Switch},
    {"会员提醒", "edtUpdatePhone", "修改手机", TAppInfoKey::UpdatePhone, TSMSSetupKind::Template},
    {"会员提醒", "chkNewPhone", "发送到新号码", TAppInfoKey::IsNewPhone, TSMSSetupKind::Switch},
    {"会员提醒", "chkIsClientMature", "会员到期自动发送", TAppInfoKey::ClientMatureTime, TSMSSetupKind::TimeSwitch},
    {"会员提醒", "cxClientMature", "提醒时间", TAppInfoKey::ClientMatureTime, TSMSSetupKind::SendTime},
    {"会员提醒", "edtClientMatureDays", "到期 提前 天发送短信", TAppInfoKey::ClientMatureDays, TSMSSetupKind::Whole},
    {"会员提醒", "edtClientMatureMsg", "会员到期", TAppInfoKey::ClientMatureMsg, TSMSSetupKind::Template},
    {"会员提醒", "chkIsClientAddDaySend", "会员新增自动发送", TAppInfoKey::IsClientAddDaySend, TSMSSetupKind::Switch},
    {"会员提醒", "edtClientAddDayMsg", "会员新增", TAppInfoKey::ClientAddDayMsg, TSMSSetupKind::Template},
    {"预约提醒", "chkIsClientDestineSucceed", "会员预约成功发送短信", TAppInfoKey::IsClientDestineSucceed, TSMSSetupKind::Switch},
    {"预约提醒", "edtClientDestineSucceedMsg", "会员预约成功", TAppInfoKey::ClientDestineSucceedMsg, TSMSSetupKind::Template},
    {"预约提醒", "chkIsUnClientDestineSucceed", "非会员预约成功发送短信", TAppInfoKey::IsUnClientDestineSucceed, TSMSSetupKind::Switch},
    {"预约提醒", "edtUnClientDestineSucceedMsg", "非会员预约成功", TAppInfoKey::UnClientDestineSucceedMsg, TSMSSetupKind::Template},
    {"预约提醒", "chkIsClientNotComeDestine", "会员预约即将到期自动发送短信", TAppInfoKey::IsClientNotComeDestine, TSMSSetupKind::Switch},
    {"预约提醒", "edtClientMinute", "提前 分钟发送短信", TAppInfoKey::ClientMinute, TSMSSetupKind::Minutes},
    {"预约提醒", "edtClientNotComeDestineMsg", "会员预约到期", TAppInfoKey::ClientNotComeDestineMsg, TSMSSetupKind::Template},
    {"预约提醒", "chkIsUnClientNotComeDestine", "非会员预约即将到期自动发送短信", TAppInfoKey::IsUnClientNotComeDestine, TSMSSetupKind::Switch},
    {"预约提醒", "edtUnClientMinute", "提前 分钟发送短信", TAppInfoKey::UnClientMinute, TSMSSetupKind::Minutes},
    {"预约提醒", "edtUnClientNotComeDestineMsg", "非会员预约到期", TAppInfoKey::UnClientNotComeDestineMsg, TSMSSetupKind::Template},
    {"员工", "chkIsHandOverSend", "交班自动发送", TAppInfoKey::IsHandOverSend, TSMSSetupKind::Switch},
    {"员工", "edtBossMoveTel", "手机", TAppInfoKey::HandOverBossMoveTel, TSMSSetupKind::Text, "多个手机号码请用分号隔开! "},
    {"员工", "edtHandOverMsg", "内容", TAppInfoKey::HandOverMsg, TSMSSetupKind::Template},
    {"员工", "rbAllUser", "全部营业额", TAppInfoKey::IsSendAllUser, TSMSSetupKind::AllUser},
    {"员工", "chkAutoSendReport", "自动发送", TAppInfoKey::IsHandOverAutoSend, TSMSSetupKind::AutoSend},
    {"员工", "cxteAutoSendReport", "发送时间", TAppInfoKey::HandOverSendTime, TSMSSetupKind::SendTime},
    {"员工", "cbIsCustomMsgByHandOver", "交班内容自定义", TAppInfoKey::IsCustomMsgByHandOver, TSMSSetupKind::Switch, "请到自定义设置里面设置短信内容"},
    {"员工", "chkIsWorkerBirthDaySend", "员工生日祝福自动发送", TAppInfoKey::WorkerBirthDaySendTime, TSMSSetupKind::TimeSwitch},
    {"员工", "cxWorkerBirthTime", "提醒时间", TAppInfoKey::WorkerBirthDaySendTime, TSMSSetupKind::SendTime},
    {"员工", "edtWorkerBirthDayMsg", "员工生日祝福", TAppInfoKey::WorkerBirthdayMsg, TSMSSetupKind::Template},
    {"系统", "chkIsBadOfEvaluateSend", "客户评价差短信自动发送", TAppInfoKey::IsBadOfEvaluateSend, TSMSSetupKind::Switch},
    {"系统", "edtBadOfEvaluateMoveTel", "手机", TAppInfoKey::BadOfEvaluateMoveTel, TSMSSetupKind::Text, "多个手机号码请用分号隔开! "},
    {"系统", "edtBadOfEvaluateMsg", "内容", TAppInfoKey::BadOfEvaluateMsg, TSMSSetupKind::Template},
    {"系统", "chkIsCreditAutoSend", "挂账自动发送", TAppInfoKey::IsCreditAutoSend, TSMSSetupKind::Switch},
    {"系统", "edtCreditMsg", "挂账", TAppInfoKey::CreditMsg, TSMSSetupKind::Template, "多个手机号码请用分号隔开! "},
    {"系统", "chkIsCreditReturnAutoSend", "挂账还款自动发送", TAppInfoKey::IsCreditReturnAutoSend, TSMSSetupKind::Switch},
    {"系统", "edtCreditReturnMsg", "还款", TAppInfoKey::CreditReturnMsg, TSMSSetupKind::Template},
    {"客户投诉", "chkIsMemberIdeaSend", "客户投诉短信自动发送", TAppInfoKey::IsMemberIdeaSend, TSMSSetupKind::Switch},
    {"客户投诉", "edtMemberIdeaMsg", "投诉 内容", TAppInfoKey::MemberIdeaMsg, TSMSSetupKind::Template},
    {"客户投诉", "chkIsHandleIdeaSend", "投诉处理人短信自动发送", TAppInfoKey::IsHandleIdeaSend, TSMSSetupKind::Switch},
    {"客户投诉", "edtHandleIdeaTel", "手机", TAppInfoKey::HandleIdeaTel, TSMSSetupKind::Text, "多个手机号码请用分号隔开! "},
    {"客户投诉", "edtHandleIdeaMsg", "内容", TAppInfoKey::HandleIdeaMsg, TSMSSetupKind::Template, "替换字段：[卡号][姓名][电话][手机][投诉内容][时间]"},
    {"客户投诉", "chkIsGiveTicketSend", "赠券短信自动发送", TAppInfoKey::IsGiveTicketSend, TSMSSetupKind::Switch},
    {"客户投诉", "edtGiveTicketMsg", "赠券", TAppInfoKey::GiveTicketMsg, TSMSSetupKind::Template, "替换字段：[金额][开始时间][结束时间][卡号][姓名][联系电话]"},
    {"账单相关", "cbIsSendDeleteCheckout", "会员账单改删单", TAppInfoKey::IsSendDeleteCheckout, TSMSSetupKind::Switch},
    {"账单相关", "edtDeleteCheckout", "改删单", TAppInfoKey::DeleteCheckout, TSMSSetupKind::Template},
    {"验证码", "leVCode", "验证码", TAppInfoKey::VCode, TSMSSetupKind::Template},
};

// Each entry names a switch, the boxes that are enabled only while it is on, and the time box
// whose text tells whether it is on. The entries with nullptr belong to plain Switch rows, which
// are read from their own flag.
const TSMSSetupLink Links[] = {
    {"chkIsBirthDaySend", {QStringLiteral("cxTime"), QStringLiteral("edtBirthDayDays")}, "cxTime"},
    {"chkIsNotComeDaysSend", {QStringLiteral("cxTime2"), QStringLiteral("edtNotComeDays")}, "cxTime2"},
    {"chkIsClientMature", {QStringLiteral("cxClientMature"), QStringLiteral("edtClientMatureDays")}, "cxClientMature"},
    {"chkIsWorkerBirthDaySend", {QStringLiteral("cxWorkerBirthTime")}, "cxWorkerBirthTime"},
    {"chkAutoSendReport", {QStringLiteral("cxteAutoSendReport")}, "cxteAutoSendReport"},
    {"chkIsClientNotComeDestine", {QStringLiteral("edtClientMinute")}, nullptr},
    {"chkIsUnClientNotComeDestine", {QStringLiteral("edtUnClientMinute")}, nullptr},
    {"chkNotSendMsg", {QStringLiteral("edtLimitMoney")}, nullptr},
};

QString Name(const char* aText) { return QString::fromUtf8(aText); }

// These kinds load their state from a time box: a stored time means on, empty text means off.
bool IsTimeSwitch(TSMSSetupKind aKind) {
  return aKind == TSMSSetupKind::TimeSwitch || aKind == TSMSSetupKind::AutoSend;
}

// Includes the time switches, so code that treats those differently has to test IsTimeSwitch
// first, as LoadSMSSetup does.
bool IsFlag(TSMSSetupKind aKind) {
  return aKind == TSMSSetupKind::Switch || aKind == TSMSSetupKind::AllUser || IsTimeSwitch(aKind);
}

// Finds the row whose key holds the time: chkAutoSendReport leads through its link to
// cxteAutoSendReport and so to HandOverSendTime. Call it only for rows that pass IsTimeSwitch,
// because the lookup relies on the link naming a time box that exists in Rows. A TimeSwitch
// without a link would still work through the fallback, since its own key is the time's key.
const TSMSSetupRow& TimeBoxOf(const TSMSSetupRow& aSwitch) {
  for (const TSMSSetupLink& link : Links)
    if (Name(link.Switch) == Name(aSwitch.Control)) return *FindSMSSetupRow(Name(link.TimeBox));
  return aSwitch;
}

}  // namespace

std::span<const TSMSSetupRow> SMSSetupRows() { return Rows; }
std::span<const TSMSSetupLink> SMSSetupLinks() { return Links; }

// Holds the same names, in the same order, as the first column of Rows; a tab added there has to
// be added here too.
QStringList SMSSetupTabs() {
  return {QStringLiteral(u"会员"), QStringLiteral(u"会员提醒"), QStringLiteral(u"预约提醒"), QStringLiteral(u"员工"),
          QStringLiteral(u"系统"), QStringLiteral(u"客户投诉"), QStringLiteral(u"账单相关"), QStringLiteral(u"验证码")};
}

// The result points into the static table, so it stays valid and must not be freed; it is nullptr
// for an unknown control. The match is case-sensitive.
const TSMSSetupRow* FindSMSSetupRow(const QString& aControl) {
  for (const TSMSSetupRow& row : Rows)
    if (Name(row.Control) == aControl) return &row;
  return nullptr;
}

// This list is kept by hand and does not follow from the kind: edtNotComeDays is Trimmed and
// edtClientMinute is Minutes. A new number box has to be added here.
QStringList SMSSetupNumberBoxes() {
  return {QStringLiteral("edtBirthDayDays"), QStringLiteral("edtNotComeDays"), QStringLiteral("edtClientMatureDays"),
          QStringLiteral("edtClientMinute"), QStringLiteral("edtUnClientMinute")};
}

// Loading and saving skip these two controls when aWithGiftTicket is false, so a save then leaves
// their stored settings as they were.
bool IsGiftTicketControl(const QString& aControl) {
  return aControl == QStringLiteral("chkIsGiveTicketSend") || aControl == QStringLiteral("edtGiveTicketMsg");
}

// Judges by the values in the map, not by the stored settings: with chkNotSendMsg at "0",
// edtLimitMoney is disabled. A box without a link is enabled, and a linked box whose switch is
// missing from the map is disabled.
bool IsSMSSetupBoxEnabled(const std::map<QString, QString>& aValues, const QString& aControl, bool aOpening) {
  // The birthday day box stays enabled when the window opens.
  if (aOpening && aControl == QStringLiteral("edtBirthDayDays")) return true;
  for (const TSMSSetupLink& link : Links)
    if (link.Dependents.contains(aControl)) {
      const auto it = aValues.find(Name(link.Switch));
      return it != aValues.end() && it->second == QStringLiteral("1");
    }
  return true;
}

TSMSSetupValues LoadSMSSetup(bool aWithGiftTicket) {
  const TAppInfo info;
  TSMSSetupValues values;
  for (const TSMSSetupRow& row : Rows) {
    const QString control = Name(row.Control);
    if (!aWithGiftTicket && IsGiftTicketControl(control)) continue;
    // Tested before IsFlag, which accepts these kinds as well; a TimeSwitch key holds a time and
    // cannot be read as a flag. Any time stored under BirthDaySendTime loads chkIsBirthDaySend as
    // "1".
    if (IsTimeSwitch(row.Kind))
      values[control] = info.ReadText(TimeBoxOf(row).Key).isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    else if (IsFlag(row.Kind))
      values[control] = info.ReadFlag(row.Key) ? QStringLiteral("1") : QStringLiteral("0");
    else if (AppInfoKeyRow(row.Key).Kind == TSettingKind::Integer)
      values[control] = QString::number(info.ReadInteger(row.Key));
    else
      values[control] = info.ReadText(row.Key);
  }
  return values;
}

// Writes row by row in table order and returns false at the first failure, when the rows before it
// have already been written. The map should hold every control that is to be saved: a missing one
// counts as empty text, which turns a Switch off and empties a Template.
bool SaveSMSSetup(const TSMSSetupValues& aValues, bool aWithGiftTicket) {
  const TAppInfo info;
  try {
    for (const TSMSSetupRow& row : Rows) {
      const QString control = Name(row.Control);
      if (!aWithGiftTicket && IsGiftTicketControl(control)) continue;
      const auto it = aValues.find(control);
      const QString value = it == aValues.end() ? QString() : it->second;
      const bool on = value == QStringLiteral("1");
      int number = 0;
      switch (row.Kind) {
        // The switch's own value is not used. Its SendTime row writes the time box to the same
        // key, so the caller must pass an empty time to store "off"; with a time present the
        // switch loads as "1" again.
        case TSMSSetupKind::TimeSwitch:
          break;  // stored by its time box
        case TSMSSetupKind::Switch:
        case TSMSSetupKind::AllUser:
        case TSMSSetupKind::AutoSend:
          info.WriteFlag(row.Key, on);
          break;
        case TSMSSetupKind::Whole:
          // A value that does not parse ends the whole save, unlike CardDigits below, which falls
          // back to 4 and goes on.
          if (!TIniFile::ParseInteger(value.trimmed(), &number)) return false;
          info.WriteInteger(row.Key, number);
          break;
        case TSMSSetupKind::CardDigits:
          info.WriteInteger(row.Key, TIniFile::ParseInteger(value.trimmed(), &number) ? number : 4);
          break;
        case TSMSSetupKind::Trimmed:
          info.WriteText(row.Key, value.trimmed());
          break;
        case TSMSSetupKind::Minutes:
          // Only an empty value becomes "0"; other text is passed on as typed, without trimming.
          info.WriteText(row.Key, value.isEmpty() ? QStringLiteral("0") : value);
          break;
        // Template, Memo, Text and SendTime values are passed on unchanged.
        default:
          info.WriteText(row.Key, value);
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Switches the opening of the hand-over message between the form for all takings and the form for
// one cashier. With aAllUser, "交班提示: 收银员[收银员],内容" becomes "交班提示: 内容". Only the fixed phrase is
// replaced, so a template whose opening was reworded comes back unchanged.
QString SwitchHandOverTemplate(const QString& aTemplate, bool aAllUser) {
  const QString withCashier = QStringLiteral(u"交班提示: 收银员[收银员],");
  const QString bare = QStringLiteral(u"交班提示: ");
  QString text = aTemplate;
  if (aAllUser) return text.replace(withCashier, bare, Qt::CaseInsensitive);
  return text.replace(bare, withCashier, Qt::CaseInsensitive);
}

}  // namespace online
