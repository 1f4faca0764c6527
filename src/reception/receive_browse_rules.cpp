/*
 * Stateless helpers that turn field values and typed text into permissions, filter strings,
 * colours and display texts, without opening a window. ResolveHandBrand and ResolveRoom produce
 * ids in the form SearchFilter takes. The tables BillColumns and LineColumns drive both the
 * visible columns with their captions and the name lists returned by BillFields and LineFields.
 * AddGoodsNameField and AddFemaleAmountField have to run while a list is closed. ApplyBillTexts
 * and ApplyLineTexts work on the fields a list already has and leave callbacks behind that run
 * later, when a cell's text is wanted.
 */
#include "reception/receive_browse_rules.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/wexo_service.h"

namespace {

// Packs month and day into one number that sorts in calendar order and drops the year: 20 December
// gives 1220, 5 January gives 105.
int MonthDay(TDateTime aDate) { return aDate.Month() * 100 + aDate.Day(); }

// The F_ID of the first row whose fields hold the values, tried in order.
QString FirstHit(TClientDataSet* aData, const std::vector<std::pair<QString, std::vector<Variant>>>& aTries) {
  // A missing, closed or empty list counts as no hit, so the callers fall back to the typed text.
  if (!aData || !aData->Active() || aData->IsEmpty()) return QString();
  // The order of the tries is their priority: the first one that yields a filled F_ID ends the
  // search. In a try over several fields the values stand in the same order as the names between
  // the semicolons.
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
  // Equal ends make a range of one day, which passes here.
  if (from <= to) return d >= from && d <= to;
  // The range wraps round the year end, so one side is enough. From 1220 to 105, 1231 passes by
  // the first test and 103 by the second, while 601 fails both.
  return d >= from || d <= to;
}

QString TReceiveBrowseRules::ResolveHandBrand(TClientDataSet* aHandBrands, const QString& aText,
                                              const QString& aShopID) {
  // Empty text skips the lookup, which might otherwise hit a row with a blank number, and stays
  // empty so that SearchFilter makes no condition of it.
  if (aText.isEmpty()) return aText;
  // A text that is one tag's F_CARDID and another tag's F_SHOWID resolves to the first. The number
  // within the given shop is tried before the number alone, so where shops share a number the tag
  // of aShopID wins.
  const QString hit = FirstHit(aHandBrands, {{QStringLiteral("F_CARDID"), {Variant(aText)}},
                                             {QStringLiteral("F_SHOWID;F_SHOPID"), {Variant(aText), Variant(aShopID)}},
                                             {QStringLiteral("F_SHOWID"), {Variant(aText)}},
                                             {QStringLiteral("F_ID"), {Variant(aText)}}});
  // Text without a hit goes back as typed, so a filter built from it still has its condition
  // instead of silently showing all bills.
  return hit.isEmpty() ? aText : hit;
}

QString TReceiveBrowseRules::ResolveRoom(TClientDataSet* aRooms, const QString& aText, const QString& aShopID) {
  if (aText.isEmpty()) return aText;
  // The same order as for hand tags but without a card step: the shop's own room first, then that
  // number in any shop, then the text taken as an id.
  const QString hit = FirstHit(aRooms, {{QStringLiteral("F_SHOWID;F_SHOPID"), {Variant(aText), Variant(aShopID)}},
                                        {QStringLiteral("F_SHOWID"), {Variant(aText)}},
                                        {QStringLiteral("F_ID"), {Variant(aText)}}});
  return hit.isEmpty() ? aText : hit;
}

QString TReceiveBrowseRules::SearchFilter(const QString& aHandBrandID, const QString& aRoomID) {
  // Collecting the parts first puts " and " only between two conditions. Ids 7 and R2 give
  // F_HandBrandID = '7' and F_RoomID = 'R2'; with the room empty only the first half remains.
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
  // Without one of the three columns the lines cannot be judged, and the answer is the strict one.
  if (receive < 0 || goods < 0 || start < 0) return false;
  // Rows are read by position over the whole view, the cursor and filter
  // untouched.
  TClientDataSet all;
  // The clone reads the same rows through a cursor of its own, and the true argument resets the
  // filter it would otherwise take over. A bill whose lines are filtered out of aLines is
  // therefore still judged by them.
  all.CloneCursor(aLines, true);
  const int rows = all.RecordCount();
  for (int r = 0; r < rows; ++r) {
    if (all.ValueAt(r, receive).toString() != aReceiveID) continue;
    // One line that has a start time, or whose goods are not in the default list, settles the
    // answer for the whole bill; lines of other bills were skipped above.
    if (!all.ValueAt(r, start).isEmptyOrNull()) return false;
    if (!IsInCommaList(aDefaultQueueGoodsIds, all.ValueAt(r, goods).toString())) return false;
  }
  return true;
}

QString TReceiveBrowseRules::DeleteQuestion(const QString& aRoomShowID, const QString& aReceiveID) {
  if (aRoomShowID.isEmpty()) return QStringLiteral(u"您真的要删除单号为[%1]的接待单吗？").arg(aReceiveID);
  // Both values go into one arg call, which replaces the two places in a single pass. With chained
  // calls a "%2" inside the room number would be taken for a placeholder.
  return QStringLiteral(u"您真的要删除房间[%1]中单号为[%2]的接待单吗？").arg(aRoomShowID, aReceiveID);
}

QString TReceiveBrowseRules::CheckOpenCheckedOut(bool aRight119, bool aRight224, TDateTime aBillTime, TDateTime aNow,
                                                 int aDays) {
  if (!aRight119) return QStringLiteral(u"对不起，您没有该权限！");
  // Right 224 lifts the time limit but does not replace right 119. The limit itself is still
  // allowed: with aDays 3, a bill of 1 May 10:00 opens until 4 May 10:00 and is refused after
  // that. The cast makes the multiplication 64 bits wide.
  if (!aRight224 && aNow > aBillTime.IncHour(int64_t(aDays) * 24))
    return QStringLiteral(u"接待单已经结帐!并且已经超过重新录入员工的期限[%1]天！请检查!").arg(aDays);
  return QString();
}

bool TReceiveBrowseRules::ParsePersonCount(const QString& aText, int& aCount) {
  bool ok = false;
  const int v = aText.trimmed().toInt(&ok);
  // aCount is written only on success, so the caller's value survives bad input. " 4 " gives 4,
  // while an empty text and "4.5" fail; zero and negative numbers parse as well.
  if (ok) aCount = v;
  return ok;
}

QStringList TReceiveBrowseRules::PresetItems(bool aRight109, bool aRight222) {
  // Right 109 is tested first because its list contains that of right 222. The shared entries keep
  // their positions, so index 0 or 1 means the same preset under either right.
  if (aRight109) return {QStringLiteral(u"当日"), QStringLiteral(u"昨日"), QStringLiteral(u"本月")};
  if (aRight222) return {QStringLiteral(u"当日"), QStringLiteral(u"昨日")};
  return {};
}

namespace {

// A value of F_ContinuousId that is a mark and not a bill number: BillRowColor gives it no colour
// and BillText shows it as blank.
const QString ContinuousMarker = QStringLiteral("IsContinuous");

// Field names are compared without regard to case, since their spelling varies between columns.
bool Same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

int TReceiveBrowseRules::BillRowColor(const QString& aPriorCheckoutID, const QString& aContinuousID) {
  // The pre-checkout is tested first, so a bill that is both pre-checked-out and continued is
  // grey.
  if (!aPriorCheckoutID.trimmed().isEmpty()) return 0x808080;
  const QString c = aContinuousID.trimmed();
  if (!c.isEmpty() && c != ContinuousMarker) return 0xF0CAA6;
  return -1;
}

QString TReceiveBrowseRules::BillText(const QString& aField, const QString& aValue) {
  // Bill flags show a word for both states, and an empty value reads as no. LineText differs: a
  // line flag that is off shows nothing.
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

namespace {

struct TColumnCaption {
  const char* Field;
  const char16_t* Caption;
};

// The captions of the columns a list shows; its other columns are hidden.
void ShowColumns(TClientDataSet* aList, const std::vector<TColumnCaption>& aShown) {
  // Everything is hidden first, so a column that is not in the table stays out of sight. A table
  // entry the list lacks is passed over. Only visibility and caption are set here, not the column
  // order.
  for (TField* f : aList->FieldList()) f->Visible = false;
  for (const TColumnCaption& c : aShown)
    if (TField* f = aList->FindField(QString::fromLatin1(c.Field))) {
      f->Visible = true;
      f->SetDisplayLabel(QString::fromUtf16(c.Caption));
    }
}

QStringList FieldsOf(const std::vector<TColumnCaption>& aShown) {
  QStringList names;
  for (const TColumnCaption& c : aShown) names << QString::fromLatin1(c.Field);
  return names;
}

// The shown number of a row of the list by F_ID, else the id itself.
void ShowNumberOf(TField* aField, const TReceiveBrowseRules::TListSource& aSource, const char* aShownField) {
  // The callers pass the result of FindField straight in, so a list without the column is
  // accepted.
  if (aField == nullptr) return;
  // The callback keeps a copy of the source function and asks it for the list at each call.
  // aShownField is kept as a bare pointer, so it must be a string literal or otherwise outlive the
  // field.
  aField->OnGetText = [aSource, aShownField](TField* sender, QString& text, bool) {
    // The id is set first, so each early exit below leaves it as the shown text. A room with F_ID
    // R7 and F_SHOWID 203 shows 203; if its F_SHOWID is blank, R7 stays.
    text = sender->AsString();
    TClientDataSet* list = aSource ? aSource() : nullptr;
    if (text.isEmpty() || list == nullptr || !list->Active() || !list->FindField(QString::fromLatin1(aShownField))) return;
    const Variant shown = list->Lookup(QStringLiteral("F_ID"), Variant(text), QString::fromLatin1(aShownField));
    if (!shown.isEmptyOrNull() && !shown.toString().isEmpty()) text = shown.toString();
  };
}

// The columns the browser shows, in their order, with their captions.
const std::vector<TColumnCaption> BillColumns{{"F_ID", u"单号"},
                                              {"F_DATETIME", u"接待时间"},
                                              {"F_ROOMID", u"房间"},
                                              {"F_HANDBRANDID", u"手牌"},
                                              {"F_JOINID", u"团体号"},
                                              {"F_AMOUNT", u"人数"},
                                              {"F_MALEAMOUNT", u"男宾数"},
                                              {"F_FEMALEAMOUNT", u"女宾数"},
                                              {"F_DESTINEID", u"预定单号"},
                                              {"F_EARNEST", u"定金"},
                                              {"F_CLIENTID", u"会员卡号"},
                                              {"F_SINGELHANDID", u"手工单号"},
                                              {"F_REMARK", u"备注"},
                                              {"F_MEMORANDUM", u"备忘"},
                                              {"F_USERID", u"操作员"},
                                              {"F_MinisterShowID", u"接待人"},
                                              {"F_CHECKOUTID", u"结帐单号"},
                                              {"F_PRIORCHECKOUTID", u"预结账"},
                                              {"F_DELIVERYDATE", u"提货时间"},
                                              {"F_IsContinuous", u"是否续单"},
                                              {"F_ContinuousId", u"续单编号"},
                                              {"F_IsChangedTheOrder", u"是否改单"},
                                              {"F_SHOPID", u"店名编号"},
                                              {"F_UPDATETIME", u"更新时间"}};
// F_GoodsName is the column AddGoodsNameField adds; in a list without it ShowColumns simply skips
// the entry.
const std::vector<TColumnCaption> LineColumns{{"F_GoodsName", u"消费项目"},
                                              {"F_GOODSID", u"项目编号"},
                                              {"F_STATE", u"状态"},
                                              {"F_PRICE", u"现价"},
                                              {"F_AMOUNT", u"数量"},
                                              {"F_OLDPRICE", u"原价"},
                                              {"F_REBATE", u"折扣"},
                                              {"F_GATHERINGSUM", u"金额"},
                                              {"F_ISPRESENT", u"赠"},
                                              {"F_CANREBATE", u"打折"},
                                              {"F_ISPROMOTION", u"促销"},
                                              {"F_ISTOGO", u"外卖"},
                                              {"F_ISTIME", u"按次"},
                                              {"F_WORKERDEDUCT", u"职员"},
                                              {"F_STARTDATETIME", u"开始时间"},
                                              {"F_ENDDATETIME", u"完成时间"},
                                              {"F_ENTERDATETIME", u"入单时间"},
                                              {"F_MINISTERID", u"领班"},
                                              {"F_REMARK", u"备注"},
                                              {"F_USERID", u"操作员"},
                                              {"F_ID", u"消费编号"},
                                              {"F_RECEIVEID", u"接待单号"}};

void DateForm(TClientDataSet* aList, std::initializer_list<const char*> aFields) {
  // In this format "nn" stands for the minutes, as "mm" is the month.
  for (const char* name : aFields)
    if (TField* f = aList->FindField(QString::fromLatin1(name))) f->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn");
}

}  // namespace

void TReceiveBrowseRules::ApplyBillTexts(TClientDataSet* aBills, const TListSource& aRooms,
                                         const TListSource& aHandBrands) {
  // One handler serves all three columns, because BillText chooses its rule by the name of the
  // field that asks.
  for (const char* name : {"F_IsContinuous", "F_IsChangedTheOrder", "F_ContinuousId"})
    if (TField* f = aBills->FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) { text = BillText(sender->FieldName(), sender->AsString()); };
  // Only the shown text changes. The fields keep their ids, so a filter on F_RoomID or
  // F_HandBrandID still has to compare ids, as SearchFilter does.
  ShowNumberOf(aBills->FindField(QStringLiteral("F_ROOMID")), aRooms, "F_SHOWID");
  ShowNumberOf(aBills->FindField(QStringLiteral("F_HANDBRANDID")), aHandBrands, "F_SHOWID");
  DateForm(aBills, {"F_DATETIME", "F_UPDATETIME", "F_DELIVERYDATE"});
  ShowColumns(aBills, BillColumns);
}

void TReceiveBrowseRules::ApplyLineTexts(TClientDataSet* aLines, const TListSource& aGoods) {
  for (const char* name : {"F_ISPRESENT", "F_CANREBATE", "F_ISPROMOTION", "F_ISTOGO", "F_ISTIME"})
    if (TField* f = aLines->FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) { text = LineText(sender->FieldName(), sender->AsString()); };
  // The shown number replaces the id on screen only; F_GOODSID keeps the id that the goods name
  // lookup matches on.
  ShowNumberOf(aLines->FindField(QStringLiteral("F_GOODSID")), aGoods, "F_ShowId");
  DateForm(aLines, {"F_STARTDATETIME", "F_ENDDATETIME", "F_ENTERDATETIME"});
  ShowColumns(aLines, LineColumns);
}

QStringList TReceiveBrowseRules::BillFields() { return FieldsOf(BillColumns); }
QStringList TReceiveBrowseRules::LineFields() { return FieldsOf(LineColumns); }

void TReceiveBrowseRules::AddGoodsNameField(TClientDataSet* aLines, TClientDataSet* aGoods) {
  // Fields can be added only while the list is closed. A call on an open list, or a second call,
  // does nothing, so this may be repeated before each load.
  if (aGoods == nullptr || aLines->Active() || aLines->FindField(QStringLiteral("F_GoodsName"))) return;
  aLines->AddLookupField(QStringLiteral("F_GoodsName"), ftWideString, 60, QStringLiteral("F_GOODSID"), aGoods,
                         QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
}

void TReceiveBrowseRules::AddFemaleAmountField(TClientDataSet* aBills) {
  if (aBills->Active() || aBills->FindField(QStringLiteral("F_FEMALEAMOUNT"))) return;
  aBills->AddField(QStringLiteral("F_FEMALEAMOUNT"), ftInteger, 0, fkCalculated);
  // The handler is assigned, not added to a chain: a further calculated bill field has to be
  // computed in this same function, or one would displace the other.
  aBills->OnCalcFields = [](TClientDataSet* aData) {
    const TField* all = aData->FindField(QStringLiteral("F_AMOUNT"));
    const TField* male = aData->FindField(QStringLiteral("F_MALEAMOUNT"));
    // A missing column counts as 0. F_AMOUNT 5 with F_MALEAMOUNT 2 gives 3, and without
    // F_MALEAMOUNT the result is 5.
    aData->FieldByName(QStringLiteral("F_FEMALEAMOUNT"))
        ->SetAsInteger((all ? all->AsInteger() : 0) - (male ? male->AsInteger() : 0));
  };
}
