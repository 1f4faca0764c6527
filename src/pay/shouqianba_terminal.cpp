/*
 * Activates a machine's payment terminal at the aggregator, checks it in for the day, and keeps
 * the resulting number and key both on the server and in shared variables. Each step fetches its
 * table into a client data set, finds the machine's row, changes it and sends the change log back.
 * Activation and check-in return early when their table already shows them done, and then leave
 * the shared variables untouched. Loading therefore comes last, to fill them from the saved
 * terminal row.
 */
#include "pay/shouqianba_terminal.h"

#include <QDate>

#include "foundation/app_message_box.h"
#include "foundation/log4wexo.h"
#include "foundation/system_parameter.h"
#include "pay/orders/shouqianba_api.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

namespace {

const QString TerminalTable = QStringLiteral("T_SHOUQIANBA_TERMINAL");
const QString CheckInTable = QStringLiteral("T_SHOUQIANBACOMPUTERCHECKIN");
const QString ComputerTable = QStringLiteral("T_SHOUQIANBACOMPUTERLIST");

void Say(const QString& aText) { AppMessageBox(aText, QString(), MB::OK); }

// Leaves the data set standing on the machine's row, so that the Edit, Delete or field reads that
// follow act on it. An empty set or no match ends at Eof with false.
bool Locate(TClientDataSet& ds, const QString& aCpuID) {
  for (ds.First(); !ds.Eof(); ds.Next())
    if (FieldText(ds, "F_CPUID") == aCpuID) return true;
  return false;
}

// Sends the changes when there are any; false with the message shown.
template <typename TSave>
bool SaveChanges(TClientDataSet& ds, TSave aSave, const QString& aFailure) {
  // Nothing to send counts as success, for example when DeleteCpuRow found no row to delete.
  if (ds.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  aSave(ds.Delta(), errors, message);
  if (errors != 0) {
    Say(aFailure + message);
    return false;
  }
  // Folds the accepted changes into the data, so that a later save does not send them twice; after
  // an error they stay pending.
  ds.MergeChangeLog();
  return true;
}

// The row of aCpuID in aRows deleted and the deletion sent.
template <typename TSave>
bool DeleteCpuRow(const Variant& aRows, const QString& aCpuID, TSave aSave, const QString& aFailure) {
  TClientDataSet rows;
  rows.SetData(aRows);
  if (Locate(rows, aCpuID)) rows.Delete();
  return SaveChanges(rows, aSave, aFailure);
}

// The terminal row being edited takes the terminal's number and key, and
// is saved.
bool SaveTerminalKeys(TClientDataSet& terminal, TMicroPayRuleClient& rules) {
  // Both values come from the shared variables, so Activate or CheckIn must have filled them, and
  // the row must already be in Edit or Append.
  terminal.FieldByName(QStringLiteral("terminal_sn"))->SetAsString(ShouQianBaTerminalSn);
  terminal.FieldByName(QStringLiteral("terminal_key"))->SetAsString(ShouQianBaTerminalKey);
  terminal.Post();
  return SaveChanges(
      terminal, [&](const Variant& d, int& e, QString& m) { rules.SaveTerminalData(d, e, m); },
      QStringLiteral(u"保存ShouQianBaTerminal信息出错:"));
}

}  // namespace

QString NewShouQianBaTableID(const QString& aShopID, const QString& aTableName) {
  // T_SHOUQIANBACOMPUTERLIST, for example, gives 142; an unknown name gives 0, and the server is
  // then not asked for an id.
  const int kind = aTableName == TerminalTable ? 140 : aTableName == CheckInTable ? 141 : aTableName == ComputerTable ? 142 : 0;
  return kind ? TAutoIDRuleClient().GetNewStringIDByShop(kind, aShopID) : QString();
}

bool ActivateShouQianBaTerminal(const QString& aShopID, const QString& aCpuID) {
  TMicroPayRuleClient rules;
  TClientDataSet computers;
  computers.SetData(rules.GetActiveComputerList(aShopID));
  // A row in the computer list is the mark of a finished activation, so the aggregator is not
  // called again for this machine.
  if (Locate(computers, aCpuID)) return true;
  LogInfo(QStringLiteral(u"检查电脑是否激活"));
  ShouQianBaTerminalSn.clear();
  ShouQianBaTerminalKey.clear();
  if (!TShouQianBaApi::Activate(ShopParameter.ShouQianBaCode, aCpuID, QString(), QStringLiteral("V2"), QString(),
                                ShopParameter.ShouQianBaVendor_sn, ShopParameter.ShouQianBaVendor_key,
                                ShouQianBaTerminalSn, ShouQianBaTerminalKey)) {
    Say(QStringLiteral(u"调用收钱吧设备激活接口失败!"));
    return false;
  }
  LogInfo(QStringLiteral(u"检查电脑激活成功"));
  TClientDataSet terminal;
  terminal.SetData(rules.GetTerminalData(aShopID, aCpuID));
  // A terminal row can remain from an attempt that failed before the computer row was saved; it is
  // edited then, so the machine does not get a second one.
  if (Locate(terminal, aCpuID)) {
    terminal.Edit();
  } else {
    terminal.Append();
    terminal.FieldByName(QStringLiteral("F_ID"))->SetAsString(NewShouQianBaTableID(aShopID, TerminalTable));
    terminal.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(aShopID);
    terminal.FieldByName(QStringLiteral("F_CPUID"))->SetAsString(aCpuID);
  }
  if (!SaveTerminalKeys(terminal, rules)) return false;
  // This row comes after the keys: if saving them failed, the machine is still missing from the
  // list and the next call activates again.
  computers.Append();
  computers.FieldByName(QStringLiteral("F_ID"))->SetAsString(NewShouQianBaTableID(aShopID, ComputerTable));
  computers.FieldByName(QStringLiteral("F_CPUID"))->SetAsString(aCpuID);
  computers.FieldByName(QStringLiteral("F_ACTIVEDATE"))->SetAsDateTime(TDateTime::Now());
  computers.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(aShopID);
  computers.Post();
  return SaveChanges(computers, [&](const Variant& d, int& e, QString& m) { rules.SaveActiveComputer(d, e, m); },
                     QStringLiteral(u"保存ShouQianBaComputerList信息出错:"));
}

bool CheckInShouQianBaTerminal(const QString& aShopID, const QString& aCpuID) {
  TMicroPayRuleClient rules;
  TClientDataSet checkIn;
  checkIn.SetData(rules.GetCheckInData(aShopID, aCpuID));
  const bool hasRow = Locate(checkIn, aCpuID);
  const TDateTime today = TDateTime::Date();
  // Only the calendar day is compared: a second call on the same day ends here, the first one
  // after midnight checks in again. A null time counts as not checked in.
  if (hasRow && !checkIn.FieldByName(QStringLiteral("F_CHECKINTIME"))->IsNull() &&
      checkIn.FieldByName(QStringLiteral("F_CHECKINTIME"))->AsDateTime().toQDate() == today.toQDate())
    return true;
  TClientDataSet terminal;
  terminal.SetData(rules.GetTerminalData(aShopID, aCpuID));
  if (!Locate(terminal, aCpuID)) {
    Say(QStringLiteral(u"ShouQianBaTerminal信息读取为空,序列号为:") + aCpuID);
    return false;
  }
  // Check-in is made with the stored pair and writes the new pair into the shared variables, which
  // are cleared first.
  const QString sn = FieldText(terminal, "terminal_sn"), key = FieldText(terminal, "terminal_key");
  if (sn.isEmpty() || key.isEmpty()) {
    Say(QStringLiteral(u"ShouQianBaTerminal信息terminal_sn,terminal_key读取为空,序列号为:") + aCpuID);
    return false;
  }
  ShouQianBaTerminalSn.clear();
  ShouQianBaTerminalKey.clear();
  if (!TShouQianBaApi::CheckIn(sn, key, aCpuID, QString(), QStringLiteral("V2"), ShouQianBaTerminalSn,
                               ShouQianBaTerminalKey)) {
    Say(QStringLiteral(u"收钱吧每日签到出错,序列号为:") + aCpuID);
    return false;
  }
  // The cursor still stands on the row Locate found. The new key is saved before the check-in row,
  // so a failed save leaves the day open and the next call repeats the check-in.
  terminal.Edit();
  if (!SaveTerminalKeys(terminal, rules)) return false;
  if (hasRow) {
    checkIn.Edit();
  } else {
    checkIn.Append();
    checkIn.FieldByName(QStringLiteral("F_ID"))->SetAsString(NewShouQianBaTableID(aShopID, CheckInTable));
    checkIn.FieldByName(QStringLiteral("F_CPUID"))->SetAsString(aCpuID);
    checkIn.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(aShopID);
  }
  checkIn.FieldByName(QStringLiteral("F_CHECKINTIME"))->SetAsDateTime(today);
  checkIn.Post();
  return SaveChanges(checkIn, [&](const Variant& d, int& e, QString& m) { rules.SaveCheckInData(d, e, m); },
                     QStringLiteral(u"保存ShouQianBaCheckIn信息出错:"));
}

// Without a terminal row the number and key become empty, so no values of an earlier load remain;
// the device id is set and the answer is true in both cases.
bool LoadShouQianBaTerminal(const QString& aShopID, const QString& aCpuID) {
  TClientDataSet terminal;
  terminal.SetData(TMicroPayRuleClient().GetTerminalData(aShopID, aCpuID));
  const bool found = Locate(terminal, aCpuID);
  ShouQianBaTerminalSn = found ? FieldText(terminal, "terminal_sn") : QString();
  ShouQianBaTerminalKey = found ? FieldText(terminal, "terminal_key") : QString();
  ShouQianBaDeviceID = aCpuID;
  return true;
}

// All three rows must go first, because a remaining computer or check-in row would make the steps
// below return early. The first deletion that fails stops the rest and the new activation.
bool ResetShouQianBaTerminal(const QString& aShopID, const QString& aCpuID) {
  TMicroPayRuleClient rules;
  if (!DeleteCpuRow(
          rules.GetActiveComputerList(aShopID), aCpuID,
          [&](const Variant& d, int& e, QString& m) { rules.SaveActiveComputer(d, e, m); },
          QStringLiteral(u"删除ShouQianBaComputerList信息出错:")) ||
      !DeleteCpuRow(
          rules.GetCheckInData(aShopID, aCpuID), aCpuID,
          [&](const Variant& d, int& e, QString& m) { rules.SaveCheckInData(d, e, m); },
          QStringLiteral(u"删除ShouQianBaCheckIn信息出错:")) ||
      !DeleteCpuRow(
          rules.GetTerminalData(aShopID, aCpuID), aCpuID,
          [&](const Variant& d, int& e, QString& m) { rules.SaveTerminalData(d, e, m); },
          QStringLiteral(u"删除ShouQianBaTerminal信息出错:")))
    return false;
  return ActivateShouQianBaTerminal(aShopID, aCpuID) && CheckInShouQianBaTerminal(aShopID, aCpuID) &&
         LoadShouQianBaTerminal(aShopID, aCpuID);
}

void RunShouQianBaStartUp(const QString& aShopID, const QString& aCpuID) {
  if (ShopParameter.ShouQianBaVendor_sn.isEmpty()) return;
  LogInfo(QStringLiteral(u"收钱吧检查激活"));
  if (!ActivateShouQianBaTerminal(aShopID, aCpuID)) return;
  LogInfo(QStringLiteral(u"收钱吧当日签到"));
  if (!CheckInShouQianBaTerminal(aShopID, aCpuID)) return;
  LogInfo(QStringLiteral(u"更新最后TERMINAL SN KE"));
  // Needed even when both calls above returned early, since they then filled nothing.
  LoadShouQianBaTerminal(aShopID, aCpuID);
}
