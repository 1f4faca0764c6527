/*
 * Cloud answers are poured into the datasets the base class owns, so the inherited window code
 * finds the same columns as with the application server. The loading overrides go through
 * LoadRows, which needs a column structure first and the cloud rows second. Both saves have two
 * steps: TSupplementLogicOnline builds a request from the datasets and boxes, and only a request
 * that was built is sent. Refusals and results come back in one TResultValue.
 */
#include "storedvalue/forms/supplement_edit_online_form.h"

#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"
#include "storedvalue/cloudrecharge/supplement_logic_online.h"
#include "storedvalue/credit/credit_settlement.h"

namespace {

// A cloud answer into a dataset of the server's structure (aStructure: an
// empty read of the application server).
void LoadRows(TClientDataSet& aTarget, const Variant& aStructure, const TJsonResult& aRows) {
  // SetData must come first: it gives aTarget its columns and replaces the rows it held.
  aTarget.SetData(aStructure);
  LoadCloudRows(aTarget, nullptr, CloudRows(aRows));
}

}  // namespace

TSupplementEdiTOnlineForm::TSupplementEdiTOnlineForm(QWidget* aOwner) : TSupplementEdiTForm(aOwner) {
  // The base constructor has already run, so the settings here replace the ones it made.
  setObjectName(QStringLiteral("SupplementEdiTOnlineForm"));
  setWindowTitle(QStringLiteral(u"充值(在线版)"));
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  FHundred = THundredRule(1000, QString());
  FCardTypeFromList = true;
}

void TSupplementEdiTOnlineForm::LoadSavedRows() {
  TQuornaClient cloud;
  const QString id = AutoID();
  TClientDataSet* sets[] = {cdsSupplement.get(), cdsSupplementByTime.get(), cdsSupplementWorker.get(),
                            cdsSupplementPayment.get()};
  // Each answer stands at the index of its dataset in sets, so another table needs an entry in
  // both arrays and a higher loop bound.
  const TJsonResult rows[] = {cloud.GetSupplementById(id), cloud.GetSupplementByTimeById(id),
                              cloud.GetSupplementWorkerById(id), cloud.GetSupplementPaymentById(id)};
  for (int i = 0; i < 4; ++i) {
    const Variant structure = sets[i]->Data();
    LoadRows(*sets[i], structure, rows[i]);
  }
}

void TSupplementEdiTOnlineForm::FetchMember(const QString& aID, TClientDataSet& oMember) {
  // The empty id asks only for the member columns, so the application server is still needed
  // beside the cloud.
  LoadRows(oMember, TClientRuleClient().GetByID(QString()), TQuornaClient().GetClientByID(aID.trimmed()));
}

void TSupplementEdiTOnlineForm::SearchMembers(const QString& aText, TClientDataSet& oFound) {
  // Upper-cased as typed, blanks kept; the cloud searches every shop.
  QString text = aText;
  // Only ASCII letters change: "wang李" is searched as "WANG李".
  for (QChar& c : text)
    if (c.unicode() < 128) c = c.toUpper();
  LoadRows(oFound, TClientRuleClient().GetByID(QString()), TQuornaClient().GetClientFuzzy(text));
}

void TSupplementEdiTOnlineForm::LoadMemberDetails(const QString& aID) {
  TQuornaClient cloud;
  LoadRows(*cdsMemberByTime, TClientRuleClient().GetMemberByTimeByID(QString()), cloud.GetClientByTimeByID(aID));
  LoadRows(*cdsVClientSupplementCount, TClientRuleClient().GetVSupplementCount(QString()),
           cloud.GetVSupplementCount(aID));
}

TResultValue TSupplementEdiTOnlineForm::SaveAddRecharge(const TSupplementAddValues& aValues) {
  TResultValue r;
  // Preset to success so that a missing request can be told apart below: if r still says success,
  // BuildAddDTO gave no reason; otherwise its refusal is returned unchanged.
  r.ErrorType = TErrorType::etSuccessAndClose;
  auto dto = TSupplementLogicOnline::BuildAddDTO(DataSets(), FillUIValue(), aValues, FullValue, r);
  if (!dto) {
    // No request and no refusal is no save.
    if (r.ErrorType == TErrorType::etSuccessAndClose)
      r = {QStringLiteral(u"充值时出现未指定错误, 请重新充值!"), TErrorType::etUnknown};
    return r;
  }
  TSupplementLogicOnline::SaveAdd(std::move(dto), r);
  return r;
}

TResultValue TSupplementEdiTOnlineForm::SaveEditRecharge() {
  TResultValue r;
  auto dto = TSupplementLogicOnline::BuildEditDTO(DataSets(), FillUIValue(), r);
  // Without a request nothing is sent, and the caller gets r as BuildEditDTO left it.
  if (!dto) return r;
  TSupplementLogicOnline::SaveDataByEdit(std::move(dto), r);
  return r;
}

bool TSupplementEdiTOnlineForm::CanSaveCashBack() {
  // The cloud member service has no cash-back operation: refused, nothing
  // is saved.
  AppInfo(QStringLiteral(u"云端会员服务不提供退卡返现,本次退卡返现未保存!"));
  return false;
}
