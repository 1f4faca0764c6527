/*
 * Builds one new arrears or repayment row, checks it against the member and the arrears it repays,
 * and saves the three together. Open must run first: it fixes the mode, loads the repaid arrears
 * and appends the row that LoadMember and Save then work on. Save changes the local datasets
 * before it sends them, to the cloud as JSON or to the server as one packet. A success merges the
 * change logs; a failed send undoes the member and the repaid arrears but keeps the new row for
 * another try. The two deletions are static and use none of this state.
 */
#include "storedvalue/credit/arrearage_editor.h"

#include "cards/card_dataset_fields.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/dbx_error.h"
#include "platform/field.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/lost_answer.h"
#include "storedvalue/credit/credit_settlement.h"

using namespace cardfields;

namespace {
// A cloud delete's answer: its messages shown; none at all: the refusal.
QString CloudDeleted(const std::optional<TJsonValue>& aReply) {
  if (!aReply) return QStringLiteral(u"删除失败");
  TQuornaBase::HandleQuornaMessage(&*aReply);
  return QString();
}
}  // namespace

TArrearageEditor::TArrearageEditor()
    : cdsArrearage(std::make_unique<TClientDataSet>()),
      cdsOldArrearage(std::make_unique<TClientDataSet>()),
      cdsClient(std::make_unique<TClientDataSet>()) {}

TArrearageEditor::~TArrearageEditor() = default;

void TArrearageEditor::Open(const QString& aMoneyType, const QString& aAutoID) {
  FMoneyType = aMoneyType;
  FAutoID = aAutoID;
  TArrearageRuleClient rule;
  // Asked with an empty number for the sake of the fields alone: the new row needs a dataset whose
  // structure is known before Append.
  const auto structure = [] { return TArrearageRuleClient().GetByAutoID(QString()); };
  FCloud = ShopParameter.EnableOnlineMemberService;
  if (!aAutoID.isEmpty() && FCloud) {
    TQuornaClient cloud;
    // LoadCloudRows fetches the structure only for a closed dataset, so closing here makes it
    // start from the server's fields again.
    cdsOldArrearage->Close();
    LoadCloudRows(*cdsOldArrearage, structure, CloudRows(cloud.GetArrearage(aAutoID)));
    // The face amount less what was repaid before: arrears of 500 with 120 paid back leave 380.
    // Save takes this as the upper limit of the new repayment.
    FStillOwed = Money(cdsOldArrearage.get(), "F_MONEY") - cloud.GetAlreadyBackMoney(aAutoID);
  } else if (!aAutoID.isEmpty()) {
    cdsOldArrearage->SetData(rule.GetByAutoID(aAutoID));
    FStillOwed = Money(cdsOldArrearage.get(), "F_MONEY") - rule.GetAlreadyBackMoneyByAutoID(aAutoID);
  }
  cdsArrearage->SetData(structure());
  TClientDataSet* a = cdsArrearage.get();
  a->Append();
  // "0" marks a row without a number; Save draws the real one once the checks have passed.
  Put(a, "F_ID", Variant(QStringLiteral("0")));
  if (IsRepayment()) {
    Put(a, "F_TYPE", Variant(QStringLiteral(u"还款")));
    Put(a, "F_CLIENTID", Variant(Text(cdsOldArrearage.get(), "F_CLIENTID")));
    Put(a, "F_SUPPLEMENTID", Variant(Text(cdsOldArrearage.get(), "F_SUPPLEMENTID")));
    Put(a, "F_SHOPID", Variant(Text(cdsOldArrearage.get(), "F_SHOPID")));
    // Ties the repayment to the arrears it pays, by that record's own number.
    Put(a, "F_BACKID", Variant(Text(cdsOldArrearage.get(), "F_ID")));
    Put(a, "F_PAYTYPE", Variant(QStringLiteral(u"现金")));
  } else {
    Put(a, "F_TYPE", Variant(QStringLiteral(u"欠款")));
    Put(a, "F_State", Variant(QStringLiteral(u"未还清")));
    if (!CurrentShopID.isEmpty()) Put(a, "F_SHOPID", Variant(CurrentShopID));
  }
  Put(a, "F_DATE", Variant(TDateTime::Now()));
  PutMoney(a, "F_MONEY", Currency());
  Put(a, "F_USERNAME", Variant(LoginUserName));
  // The answer is not kept here: a member that cannot be loaded leaves cdsClient closed, and Save
  // then refuses for want of a member row.
  if (IsRepayment()) LoadMember(Text(cdsOldArrearage.get(), "F_CLIENTID"));
}

QString TArrearageEditor::LoadMember(const QString& aClientID) {
  // An empty answer types its fields otherwise than one with a row: the
  // member dataset takes only a found member.
  TClientDataSet found;
  if (ShopParameter.EnableOnlineMemberService) {
    // The cloud's one member is copied to the server first: its structure.
    const auto member = TQuornaClient().GetClientByID(aClientID.trimmed());
    found.SetData(TClientRuleClient().GetByID(aClientID.trimmed()));
    // No structure function is needed, since the server's answer has already opened the dataset;
    // the cloud's values replace the server's row.
    if (Row(&found)) LoadCloudRows(found, nullptr, CloudRows(member));
  } else {
    found.SetData(TClientRuleClient().GetByID(aClientID.trimmed()));
  }
  if (!Row(&found)) {
    cdsClient->Close();
    return QStringLiteral(u"无此卡号，请检查！");
  }
  cdsClient->SetData(found.Data());
  // A member row whose verification word does not hold is closed again, so that no total can be
  // worked out from it.
  if (!MemberWordHolds(cdsClient.get())) {
    cdsClient->Close();
    return VerificationFailedText();
  }
  Edit(cdsArrearage.get());
  Put(cdsArrearage.get(), "F_CLIENTID", Variant(Text(cdsClient.get(), "F_ID")));
  if (Text(cdsClient.get(), "F_STATE") == u"停用") return QStringLiteral(u"此卡号已停用，请输入一个正常的卡号！");
  return QString();
}

// The checks only read, so a refusal leaves the datasets as the window set them. After them the
// order matters: number, totals, state of the repaid arrears, then the send.
QString TArrearageEditor::Save() {
  TClientDataSet* a = cdsArrearage.get();
  if (Text(a, "F_CLIENTID").trimmed().isEmpty()) return QStringLiteral(u"卡号不能为空！");
  if (!Row(cdsClient.get())) return QStringLiteral(u"无此卡号，请检查！");
  const Currency money = Money(a, "F_MONEY");
  if (IsRepayment()) {
    if (money <= Currency()) return QStringLiteral(u"请确认您输入的数据大于0!");
    // Not above what the arrears still owes, nor above the member's total.
    if (money > FStillOwed || money > Money(cdsClient.get(), "F_ARREARAGEMONEY"))
      return QStringLiteral(u"还款数不能大于欠款数！");
  } else {
    const TField* back = a->FindField(QStringLiteral("F_BACKDATE"));
    // The return date is optional: an unset one passes, and so does one equal to F_DATE.
    if (back && !back->IsNull() && a->FieldByName(QStringLiteral("F_DATE"))->AsDateTime().value() > back->AsDateTime().value())
      return QStringLiteral(u"还款日期不能早于日期！");
    if (money.isZero()) return QStringLiteral(u"欠款金额不能为 0 ,请输入欠款金额！");
    if (money < Currency()) return QStringLiteral(u"请确认您输入的数据大于0!");
  }
  Edit(a);
  // Drawn once only. The new row is not undone after a failure, so the next try keeps its number
  // and the look-up after a lost answer asks for the same record.
  if (Text(a, "F_ID") == u"0") Put(a, "F_ID", Variant(GetNewStringIDByShop(35)));
  if (IsRepayment()) Put(a, "F_BACKDATE", Variant::Null());
  TClientDataSet* c = cdsClient.get();
  c->Edit();
  // With 300 owed, new arrears of 50 give 350 and a repayment of 50 gives 250. The same total goes
  // into the member and into the new row, which thus records what was owed after it.
  const Currency total = Money(c, "F_ARREARAGEMONEY") + (IsRepayment() ? -money : money);
  PutMoney(c, "F_ARREARAGEMONEY", total);
  c->Post();
  PutMoney(a, "F_ARREARAGEMONEY", total);
  a->Post();
  // The check above capped the repayment at FStillOwed, so this holds only when the two are equal:
  // 380 paid on 380 closes the arrears, 379 leaves their state alone.
  if (IsRepayment() && FStillOwed <= money && Row(cdsOldArrearage.get())) {
    cdsOldArrearage->Edit();
    Put(cdsOldArrearage.get(), "F_State", Variant(QStringLiteral(u"已还清")));
    cdsOldArrearage->Post();
  }
  if (FCloud) {
    const auto changed = [](TClientDataSet* ds) {
      // A dataset without changes goes as an empty text, as the repaid arrears do after a part
      // payment. Active is asked first because new arrears never open cdsOldArrearage.
      return ds->Active() && ds->ChangeCount() > 0 ? DataSetToJSONObjectText(ds) : QString();
    };
    if (!TQuornaClient().SaveArrearage(changed(cdsOldArrearage.get()), changed(a), changed(c))) {
      // The member must go back to his old total, or the next try would add the amount twice: 300
      // plus 50 is 350, and then 400.
      c->CancelUpdates();
      if (cdsOldArrearage->Active()) cdsOldArrearage->CancelUpdates();
      return QStringLiteral(u"保存失败!");
    }
    // Merging turns the saved values into the unchanged state, so a later save does not send them
    // again.
    for (TClientDataSet* ds : {a, c, cdsOldArrearage.get()})
      if (ds->Active()) ds->MergeChangeLog();
    return QString();
  }
  const Variant packet = BuildSaveAllPacket(
      {{QStringLiteral("T_OLDARREARAGE"), cdsOldArrearage.get()}, {QStringLiteral("T_CLIENT"), c}, {QStringLiteral("T_ARREARAGE"), a}});
  int errors = 0;
  QString message;
  // After a lost answer the record under its number on the server says
  // whether it is stored; not stored, the rows go back for another try.
  try {
    LostAnswer::Save([&] { TArrearageRuleClient().Save(packet, errors, message); },
                     [&] { return LostAnswer::Stored([&] { return TArrearageRuleClient().GetByAutoID(Text(a, "F_ID")); }); });
  } catch (const TDBXNetworkError& e) {
    // A network error that gets past the look-up is given the code -1, so it takes the same way
    // back as an error reported by the server.
    errors = -1;
    message = QString::fromUtf8(e.what());
  }
  if (errors > 0 || errors == -1) {
    // The rows as before the save, for another try.
    c->CancelUpdates();
    if (cdsOldArrearage->Active()) cdsOldArrearage->CancelUpdates();
    return QStringLiteral(u"有错误产生，请检查！") + message;
  }
  for (TClientDataSet* ds : {a, c, cdsOldArrearage.get()})
    if (ds->Active()) ds->MergeChangeLog();
  return QString();
}

QString TArrearageEditor::DeleteArrearage(const QString& aID, const QString& aClientID, Currency aMoney) {
  if (ShopParameter.EnableOnlineMemberService) return CloudDeleted(TQuornaClient().DelArrearage(aID, aClientID, aMoney));
  TArrearageRuleClient rule;
  // Earlier repayments have already lowered the member's total, so only the rest is handed over:
  // 500 with 120 repaid passes 380. The cloud call above is given the full amount.
  const Currency owed = aMoney - rule.GetAlreadyBackMoneyByAutoID(aID);
  QString message;
  return rule.DeleteByAutoID(aID, aClientID, owed, message) ? QString() : QStringLiteral(u"删除失败！") + message;
}

// The server sets the arrears' state from the repayments left, in the
// delete's own transaction.
QString TArrearageEditor::DeleteRepayment(const QString& aID, const QString& aClientID, Currency aMoney,
                                          const QString& aArrearageID) {
  if (ShopParameter.EnableOnlineMemberService)
    return CloudDeleted(TQuornaClient().DelBackArrearage(aArrearageID, aID, aClientID, aMoney));
  QString message;
  // The sign is the reverse of an arrears deletion, because the member owes the sum again: a
  // repayment of 120 passes -120.
  return TArrearageRuleClient().DeleteByAutoID(aID, aClientID, -aMoney, message) ? QString()
                                                                                  : QStringLiteral(u"删除失败！") + message;
}
