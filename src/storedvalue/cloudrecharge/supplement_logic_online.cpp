#include "storedvalue/cloudrecharge/supplement_logic_online.h"

#include <QCryptographicHash>
#include <algorithm>
#include <functional>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/wexo_system.h"
#include "online/cloud_http.h"
#include "foundation/json_value.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"

using namespace cardfields;

namespace {

TJsonValue Number(Currency c) { return TJsonValue::NumberText(c.toString()); }

void AddText(TJsonValue& o, const char* name, const QString& value, bool aSigning) {
  if (aSigning && value.isEmpty()) return;
  o.Add(QString::fromLatin1(name), TJsonValue(value));
}

// The rows of a dataset with pending changes as a JSON array text, each
// row's pairs by aPairs; "[]" without changes.
QString Detail(TClientDataSet* ds, const std::function<TJsonValue(TClientDataSet*)>& aPairs) {
  if (!ds || !ds->Active() || ds->ChangeCount() == 0) return QStringLiteral("[]");
  TJsonValue rows = TJsonValue::MakeArray();
  const int keep = ds->RecNo();
  for (ds->First(); !ds->Eof(); ds->Next()) rows.Append(aPairs(ds));
  if (keep > 0) ds->SetRecNo(keep);
  return QString::fromUtf8(rows.ToJson());
}

QString WorkersDetail(TClientDataSet* ds) {
  return Detail(ds, [](TClientDataSet* w) {
    TJsonValue o = TJsonValue::MakeObject();
    o.Add(QStringLiteral("workerId"), TJsonValue(Text(w, "F_WORKERID")));
    o.Add(QStringLiteral("supplementId"), TJsonValue(0));
    o.Add(QStringLiteral("deductFactor"), Number(Money(w, "F_DEDUCTFACTOR")));
    o.Add(QStringLiteral("deduct"), Number(Money(w, "F_DEDUCT")));
    o.Add(QStringLiteral("moneyFactor"), Number(Money(w, "F_MONEYFACTOR")));
    o.Add(QStringLiteral("id"), TJsonValue(Text(w, "F_ID")));
    o.Add(QStringLiteral("supplementIId"), TJsonValue(Text(w, "F_SUPPLEMENTIID")));
    return o;
  });
}

QString PaymentsDetail(TClientDataSet* ds) {
  return Detail(ds, [](TClientDataSet* p) {
    TJsonValue o = TJsonValue::MakeObject();
    o.Add(QStringLiteral("id"), TJsonValue(Text(p, "F_ID")));
    o.Add(QStringLiteral("type"), TJsonValue(Text(p, "F_TYPE")));
    o.Add(QStringLiteral("money"), Number(Money(p, "F_MONEY")));
    o.Add(QStringLiteral("supplementid"), TJsonValue(Text(p, "F_SUPPLEMENTID")));
    return o;
  });
}

QString TimedItemsDetail(TClientDataSet* ds) {
  return Detail(ds, [](TClientDataSet* t) {
    TJsonValue o = TJsonValue::MakeObject();
    o.Add(QStringLiteral("goodsId"), TJsonValue(Text(t, "F_GOODSID")));
    o.Add(QStringLiteral("price"), Number(Money(t, "F_PRICE")));
    o.Add(QStringLiteral("amount"), Number(Money(t, "F_AMOUNT")));
    o.Add(QStringLiteral("remark"), TJsonValue(Text(t, "F_REMARK")));
    o.Add(QStringLiteral("transmitGroup"), TJsonValue(Text(t, "F_TRANSMITGROUP")));
    o.Add(QStringLiteral("supplementId"), TJsonValue(Text(t, "F_SUPPLEMENTID")));
    o.Add(QStringLiteral("id"), TJsonValue(Text(t, "F_ID")));
    return o;
  });
}

// One signed, enciphered post; the reply body (trimmed) and whether it
// was a 200.
bool Post(const QString& aPath, const QString& aBody, QString& oReply) {
  THTTP http(TQuornaBase::GetQuornaBaseUri());
  http.SetAuthToken(GetQuornaToken());
  THTTPResult result;
  http.PostSync(aPath, aBody, result);
  if (result.IfAuthIssue) {
    try {
      QuornaReLogin();
    } catch (...) {
      // The failed call counts as a failure; the operator saves again.
    }
  }
  oReply = result.Response.trimmed();
  return result.IfOk;
}

}  // namespace

TJsonValue AddSupplementDTO::ToJson(bool aSigning) const {
  TJsonValue o = TJsonValue::MakeObject();
  o.Add(QStringLiteral("dateTime"), MapDateTime(dateTime));
  o.Add(QStringLiteral("money"), Number(money));
  AddText(o, "supplementType", supplementType, aSigning);
  o.Add(QStringLiteral("canCostMoney"), Number(canCostMoney));
  o.Add(QStringLiteral("arrearsMoney"), Number(arrearsMoney));
  o.Add(QStringLiteral("creditMoney"), Number(creditMoney));
  AddText(o, "shopId", shopId, aSigning);
  AddText(o, "clientId", clientId, aSigning);
  AddText(o, "remark", remark, aSigning);
  AddText(o, "cardTypeId", cardTypeId, aSigning);
  AddText(o, "paymentType", paymentType, aSigning);
  AddText(o, "employeeInfo", employeeInfo, aSigning);
  AddText(o, "supplementWorkersDetail", supplementWorkersDetail, aSigning);
  AddText(o, "supplementPaymentsDetail", supplementPaymentsDetail, aSigning);
  AddText(o, "supplementByTimesDetail", supplementByTimesDetail, aSigning);
  if (!aSigning) o.Add(QStringLiteral("sign"), TJsonValue(sign));
  return o;
}

TJsonValue EditSupplementDTO::ToJson(bool aSigning) const {
  TJsonValue o = TJsonValue::MakeObject();
  AddText(o, "id", id, aSigning);
  o.Add(QStringLiteral("dateTime"), MapDateTime(dateTime));
  AddText(o, "workerDeduct", workerDeduct, aSigning);
  o.Add(QStringLiteral("deduct"), Number(deduct));
  AddText(o, "shopId", shopId, aSigning);
  AddText(o, "supplementType", supplementType, aSigning);
  AddText(o, "supplementWorkersDetail", supplementWorkersDetail, aSigning);
  AddText(o, "supplementPaymentsDetail", supplementPaymentsDetail, aSigning);
  if (!aSigning) o.Add(QStringLiteral("sign"), TJsonValue(sign));
  return o;
}

TJsonValue CancelSupplementDTO::ToJson() const {
  TJsonValue o = TJsonValue::MakeObject();
  o.Add(QStringLiteral("id"), TJsonValue(id));
  o.Add(QStringLiteral("dateTime"), MapDateTime(dateTime));
  o.Add(QStringLiteral("userId"), TJsonValue(userId));
  o.Add(QStringLiteral("shopId"), TJsonValue(shopId));
  return o;
}

QString TSupplementLogicOnline::SignText(const TJsonValue& aPairs, bool aModify, const QString& aKey) {
  std::vector<std::pair<QString, QString>> pairs;
  for (int i = 0; i < aPairs.Count(); ++i) {
    QString name = aPairs.NameAt(i);
    name.remove(u'"');
    if (name == u"sign") continue;
    QString value = aPairs.At(i).Text();
    if (name == u"dateTime" && value.contains(u'Z')) value.chop(aModify ? 5 : 1);
    pairs.emplace_back(name, value);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  QStringList parts;
  for (const auto& [name, value] : pairs) parts << name + u'=' + value;
  return parts.join(u'&') + QStringLiteral("&key=") + aKey;
}

QString TSupplementLogicOnline::Sign(const TJsonValue& aPairs, bool aModify) {
  const QString text = SignText(aPairs, aModify, TAppInfo().SupplementSignKey());
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString TSupplementLogicOnline::Body(const TJsonValue& aRequest) {
  return TWexoSystem::ZarnEncry(QString::fromUtf8(aRequest.ToJson()), SettingsKey());
}

std::unique_ptr<AddSupplementDTO> TSupplementLogicOnline::BuildAddDTO(const TSupplementDataSets& d,
                                                                      const TUIValue& ui,
                                                                      const TSupplementAddValues& v, TFullValue&,
                                                                      TResultValue& oResult) {
  Currency arrears;
  if (const auto refused = TSupplementLogic::PrepareAdd(d, ui, v, false, arrears)) {
    oResult = *refused;
    return nullptr;
  }
  if (!v.AutoID.isEmpty()) return nullptr;
  QString firstDate;
  if (const auto refused = TSupplementLogic::UpdateMember(d, ui, v, arrears, true, nullptr, firstDate)) {
    oResult = *refused;
    return nullptr;
  }
  TClientDataSet* sup = d.cdsSupplement;
  auto dto = std::make_unique<AddSupplementDTO>();
  const TField* at = sup->FindField(QStringLiteral("F_DATETIME"));
  dto->dateTime = at && !at->IsNull() ? at->AsDateTime() : TDateTime();
  dto->money = Money(sup, "F_MONEY");
  dto->supplementType = Text(sup, "F_SUPPLEMENTTYPE");
  dto->canCostMoney = Money(sup, "F_CANCOSTMONEY");
  dto->arrearsMoney = arrears;
  dto->creditMoney = Money(sup, "F_CREDITMONEY");
  dto->shopId = Text(sup, "F_SHOPID");
  dto->clientId = Text(sup, "F_CLIENTID");
  dto->remark = Text(sup, "F_REMARK");
  dto->cardTypeId = Text(sup, "F_CARDTYPEID");
  dto->paymentType = Text(sup, "F_TYPE");
  dto->supplementWorkersDetail = WorkersDetail(d.cdsSupplementWorker);
  dto->supplementPaymentsDetail = PaymentsDetail(d.cdsSupplementPayment);
  dto->supplementByTimesDetail = TimedItemsDetail(d.cdsSupplementByTime);
  return dto;
}

void TSupplementLogicOnline::SaveAdd(std::unique_ptr<AddSupplementDTO> aDTO, TResultValue& oResult) {
  if (!aDTO) return;
  aDTO->sign = Sign(aDTO->ToJson(true), false);
  QString reply;
  if (Post(QStringLiteral("supplement/offline-system/add"), Body(aDTO->ToJson()), reply)) {
    oResult.ErrorType = TErrorType::etSuccessAndClose;
    return;
  }
  oResult = {reply, TErrorType::SaveWrong};
}

std::unique_ptr<EditSupplementDTO> TSupplementLogicOnline::BuildEditDTO(const TSupplementDataSets& d,
                                                                        const TUIValue& ui, TResultValue& oResult) {
  bool changed = false;
  QString text;
  if (const auto refused = TSupplementLogic::PrepareEdit(d, ui, changed, text)) {
    oResult = *refused;
    return nullptr;
  }
  TClientDataSet* sup = d.cdsSupplement;
  auto dto = std::make_unique<EditSupplementDTO>();
  dto->id = Text(sup, "F_ID");
  const TField* at = sup->FindField(QStringLiteral("F_DATETIME"));
  dto->dateTime = at && !at->IsNull() ? at->AsDateTime() : TDateTime();
  const bool shares = Row(d.cdsSupplementWorker);
  dto->workerDeduct = shares ? Text(sup, "F_WORKERDEDUCT") : QString();
  dto->deduct = shares ? Money(sup, "F_DEDUCT") : Currency();
  dto->shopId = Text(sup, "F_SHOPID");
  dto->supplementType = Text(sup, "F_SUPPLEMENTTYPE");
  dto->supplementWorkersDetail = WorkersDetail(d.cdsSupplementWorker);
  dto->supplementPaymentsDetail = PaymentsDetail(d.cdsSupplementPayment);
  dto->SharesChanged = changed;
  dto->ShareChangeText = text;
  dto->SupplementAutoID = ui.SupplementAutoID;
  oResult = {QStringLiteral("BuildEditSupplementDTO Success"), TErrorType::etBuildSupplementSuccess};
  return dto;
}

void TSupplementLogicOnline::SaveDataByEdit(std::unique_ptr<EditSupplementDTO> aDTO, TResultValue& oResult) {
  if (!aDTO) return;
  aDTO->sign = Sign(aDTO->ToJson(true), true);
  QString reply;
  if (!Post(QStringLiteral("supplement/offline-system/modify"), Body(aDTO->ToJson()), reply)) {
    oResult = {reply, TErrorType::etSaveEditWrong};
    return;
  }
  // The share change is logged once the cloud has taken it.
  if (aDTO->SharesChanged) {
    TWexoLog upload;
    upload.Start();
    upload.CreateDataUploadLog(QStringLiteral("T_SupplementWorker"), aDTO->SupplementAutoID,
                               QStringLiteral(u"充值员工修改"), aDTO->ShareChangeText, QString(), QString(), {});
    upload.Commit();
  }
  oResult.ErrorType = TErrorType::etSaveEditSuccess;
}

QString TSupplementLogicOnline::CancelSupplement(const CancelSupplementDTO& aDTO) {
  THTTP http(TQuornaBase::GetQuornaBaseUri());
  http.SetAuthToken(GetQuornaToken());
  const TJsonValue body = aDTO.ToJson();
  THTTPResult result;
  http.PostSync(QStringLiteral("supplement/offline-system/cancel"), &body, result);
  if (result.IfAuthIssue) {
    try {
      QuornaReLogin();
    } catch (...) {
    }
  }
  if (!result.IfOk) TQuornaBase().HandleError(result.Response);
  const auto reply = result.GetJsonObject();
  const TJsonValue* key = reply ? reply->Find(QStringLiteral("stringResult")) : nullptr;
  return key ? key->Text().trimmed() : QString();
}

QString TSupplementLogicOnline::CancelSupplementOfRow(TClientDataSet* aRecharge, bool aIsAWoker) {
  if (!Row(aRecharge)) return QString();
  if (aIsAWoker) {
    if (Text(aRecharge, "F_SUPPLEMENTTYPE") == u"补充") {
      AppInfo(QStringLiteral(u"补充充值单不能反充值！请到营业流水报表中删除结账单"));
      return QString();
    }
    if (!AppAsk(QStringLiteral(u"您真的要反充值吗？"), true)) return QString();
  }
  CancelSupplementDTO dto;
  dto.id = Text(aRecharge, "F_ID");
  const TField* at = aRecharge->FindField(QStringLiteral("F_DATETIME"));
  dto.dateTime = at && !at->IsNull() ? at->AsDateTime() : TDateTime();
  dto.userId = LoginUserName;
  dto.shopId = Text(aRecharge, "F_SHOPID");
  QString key;
  try {
    key = CancelSupplement(dto);
  } catch (const EQuornaException& e) {
    AppError(e.Message());
  }
  if (key.isEmpty()) {
    if (aIsAWoker) AppError(QStringLiteral(u"反充值失败"));
    CameraRecord::EndNew(false);
    return QString();
  }
  CameraRecord::SetKeyID(key, QStringLiteral(u"充值"));
  CameraRecord::EndNew(true);
  return key;
}
