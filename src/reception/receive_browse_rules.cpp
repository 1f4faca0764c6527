#include "reception/receive_browse_rules.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/wexo_service.h"

namespace {

int MonthDay(TDateTime aDate) { return aDate.Month() * 100 + aDate.Day(); }

// The F_ID of the first row whose fields hold the values, tried in order.
QString FirstHit(TClientDataSet* aData, const std::vector<std::pair<QString, std::vector<Variant>>>& aTries) {
  if (!aData || !aData->Active() || aData->IsEmpty()) return QString();
  for (const auto& [fields, values] : aTries) {
    const Variant id = aData->Lookup(fields, values, QStringLiteral("F_ID"));
    if (!id.isEmptyOrNull()) return id.toString();
  }
  return QString();
}

}  // namespace

bool TReceiveBrowseRules::PickUpPasses(bool aHasDate, TDateTime aDelivery, TDateTime aFrom, TDateTime aTo) {
  if (!aHasDate) return false;
  const int d = MonthDay(aDelivery), from = MonthDay(aFrom), to = MonthDay(aTo);
  if (from <= to) return d >= from && d <= to;
  return d >= from || d <= to;
}

QString TReceiveBrowseRules::ResolveHandBrand(TClientDataSet* aHandBrands, const QString& aText,
                                              const QString& aShopID) {
  if (aText.isEmpty()) return aText;
  const QString hit = FirstHit(aHandBrands, {{QStringLiteral("F_CARDID"), {Variant(aText)}},
                                             {QStringLiteral("F_SHOWID;F_SHOPID"), {Variant(aText), Variant(aShopID)}},
                                             {QStringLiteral("F_SHOWID"), {Variant(aText)}},
                                             {QStringLiteral("F_ID"), {Variant(aText)}}});
  return hit.isEmpty() ? aText : hit;
}

QString TReceiveBrowseRules::ResolveRoom(TClientDataSet* aRooms, const QString& aText, const QString& aShopID) {
  if (aText.isEmpty()) return aText;
  const QString hit = FirstHit(aRooms, {{QStringLiteral("F_SHOWID;F_SHOPID"), {Variant(aText), Variant(aShopID)}},
                                        {QStringLiteral("F_SHOWID"), {Variant(aText)}},
                                        {QStringLiteral("F_ID"), {Variant(aText)}}});
  return hit.isEmpty() ? aText : hit;
}

QString TReceiveBrowseRules::SearchFilter(const QString& aHandBrandID, const QString& aRoomID) {
  QStringList parts;
  if (!aHandBrandID.isEmpty()) parts << QStringLiteral("F_HandBrandID = ") + QuotedFilterText(aHandBrandID);
  if (!aRoomID.isEmpty()) parts << QStringLiteral("F_RoomID = ") + QuotedFilterText(aRoomID);
  return parts.join(QStringLiteral(" and "));
}

bool TReceiveBrowseRules::OnlyUnstartedQueueItems(TClientDataSet* aLines, const QString& aReceiveID,
                                                  const QString& aDefaultQueueGoodsIds) {
  if (!aLines || !aLines->Active()) return true;
  const int receive = aLines->FieldDefs().IndexOf(QStringLiteral("F_RECEIVEID"));
  const int goods = aLines->FieldDefs().IndexOf(QStringLiteral("F_GOODSID"));
  const int start = aLines->FieldDefs().IndexOf(QStringLiteral("F_STARTDATETIME"));
  if (receive < 0 || goods < 0 || start < 0) return false;
  // Rows are read by position over the whole view, the cursor and filter
  // untouched.
  TClientDataSet all;
  all.CloneCursor(aLines, true);
  const int rows = all.RecordCount();
  for (int r = 0; r < rows; ++r) {
    if (all.ValueAt(r, receive).toString() != aReceiveID) continue;
    if (!all.ValueAt(r, start).isEmptyOrNull()) return false;
    if (!IsInCommaList(aDefaultQueueGoodsIds, all.ValueAt(r, goods).toString())) return false;
  }
  return true;
}

QString TReceiveBrowseRules::DeleteQuestion(const QString& aRoomShowID, const QString& aReceiveID) {
  if (aRoomShowID.isEmpty()) return QStringLiteral(u"您真的要删除单号为[%1]的接待单吗？").arg(aReceiveID);
  return QStringLiteral(u"您真的要删除房间[%1]中单号为[%2]的接待单吗？").arg(aRoomShowID, aReceiveID);
}

QString TReceiveBrowseRules::CheckOpenCheckedOut(bool aRight119, bool aRight224, TDateTime aBillTime, TDateTime aNow,
                                                 int aDays) {
  if (!aRight119) return QStringLiteral(u"对不起，您没有该权限！");
  if (!aRight224 && aNow > aBillTime.IncHour(int64_t(aDays) * 24))
    return QStringLiteral(u"接待单已经结帐!并且已经超过重新录入员工的期限[%1]天！请检查!").arg(aDays);
  return QString();
}

bool TReceiveBrowseRules::ParsePersonCount(const QString& aText, int& aCount) {
  bool ok = false;
  const int v = aText.trimmed().toInt(&ok);
  if (ok) aCount = v;
  return ok;
}

QStringList TReceiveBrowseRules::PresetItems(bool aRight109, bool aRight222) {
  if (aRight109) return {QStringLiteral(u"当日"), QStringLiteral(u"昨日"), QStringLiteral(u"本月")};
  if (aRight222) return {QStringLiteral(u"当日"), QStringLiteral(u"昨日")};
  return {};
}

namespace {

const QString ContinuousMarker = QStringLiteral("IsContinuous");

bool Same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

int TReceiveBrowseRules::BillRowColor(const QString& aPriorCheckoutID, const QString& aContinuousID) {
  if (!aPriorCheckoutID.trimmed().isEmpty()) return 0x808080;
  const QString c = aContinuousID.trimmed();
  if (!c.isEmpty() && c != ContinuousMarker) return 0xF0CAA6;
  return -1;
}

QString TReceiveBrowseRules::BillText(const QString& aField, const QString& aValue) {
  if (Same(aField, "F_IsContinuous") || Same(aField, "F_IsChangedTheOrder"))
    return aValue.trimmed() == u"1" ? QStringLiteral(u"是") : QStringLiteral(u"否");
  if (Same(aField, "F_ContinuousId")) return aValue == ContinuousMarker ? QString() : aValue;
  return aValue;
}

QString TReceiveBrowseRules::LineText(const QString& aField, const QString& aValue) {
  const bool on = aValue.trimmed() == u"1";
  if (Same(aField, "F_ISPRESENT")) return on ? QStringLiteral(u"送") : QString();
  if (Same(aField, "F_CANREBATE")) return on ? QStringLiteral(u"可打折") : QString();
  if (Same(aField, "F_ISPROMOTION") || Same(aField, "F_ISTOGO") || Same(aField, "F_ISTIME"))
    return on ? QStringLiteral(u"是") : QString();
  return aValue;
}

void TReceiveBrowseRules::ApplyBillTexts(TClientDataSet* aBills) {
  for (const char* name : {"F_IsContinuous", "F_IsChangedTheOrder", "F_ContinuousId"})
    if (TField* f = aBills->FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) { text = BillText(sender->FieldName(), sender->AsString()); };
}

void TReceiveBrowseRules::ApplyLineTexts(TClientDataSet* aLines, TClientDataSet* aGoods) {
  for (const char* name : {"F_ISPRESENT", "F_CANREBATE", "F_ISPROMOTION", "F_ISTOGO", "F_ISTIME"})
    if (TField* f = aLines->FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) { text = LineText(sender->FieldName(), sender->AsString()); };
  if (TField* f = aLines->FindField(QStringLiteral("F_GOODSID")))
    f->OnGetText = [aGoods](TField* sender, QString& text, bool) {
      text = sender->AsString();
      if (aGoods == nullptr || !aGoods->Active() || aGoods->FindField(QStringLiteral("F_ShowId")) == nullptr) return;
      const Variant shown = aGoods->Lookup(QStringLiteral("F_ID"), Variant(text), QStringLiteral("F_ShowId"));
      if (!shown.isEmptyOrNull() && !shown.toString().isEmpty()) text = shown.toString();
    };
}
