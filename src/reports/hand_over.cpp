/*
 * Fills the hand-over SMS template from the takings rows, and forwards petty cash and WeChat
 * requests to their services. HandOverTemplateText takes a fresh copy of the template for each row
 * it keeps, swaps the bracketed marks for fields or sums of fields, and joins the results into one
 * text. It receives the petty cash as an argument, so the caller fetches it first.
 */
#include "reports/hand_over.h"

#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"

Currency HandOverPettyCash() {
  const TReportPettyCash* cash = FindService<TReportPettyCash>();
  // An empty slot and a service whose Amount was not set both give zero; calling an empty
  // std::function would throw.
  return cash && cash->Amount ? cash->Amount() : Currency();
}

namespace {

// Missing columns and nulls add nothing, so the same field list works on data sets that lack some
// of them.
Currency Sum(TClientDataSet* ds, std::initializer_list<const char*> fields) {
  Currency sum;
  for (const char* f : fields)
    if (TField* field = ds->FindField(QString::fromUtf8(f)); field && !field->IsNull()) sum += field->AsCurrency();
  return sum;
}


}  // namespace

QString HandOverTemplateText(TClientDataSet* aMain, const QString& aTemplate, bool aSendAll, const QString& aUser,
                             Currency aPettyCash) {
  QString sms;
  if (aMain == nullptr || !aMain->Active()) return sms;
  aMain->First();
  for (int n = aMain->RecordCount(); n > 0; --n, aMain->Next()) {
    // The sum decides, so a row with F_CONSUME 100 and F_CARDSALESUM -100 is skipped too.
    if (Sum(aMain, {"F_CONSUME", "F_CARDSALESUM"}).isZero() || FieldText(aMain, "F_ShopName").contains(u'-')) continue;
    QString msg = aTemplate;
    auto put = [&msg](const char* mark, const QString& value) {
      msg.replace(QString::fromUtf8(mark), value, Qt::CaseInsensitive);
    };
    auto money = [&](std::initializer_list<const char*> fields) { return Sum(aMain, fields).toString(); };
    put("[备用金]", aPettyCash.toString());
    // With aSendAll the mark stays in the text as written.
    if (!aSendAll) put("[收银员]", aUser);
    put("[实收现金]", money({"F_CARDSALENORMAL", "F_EARNESTSUM", "F_NORMAL", "F_SUPPLEMENTAMOUNT"}));
    put("[账单数]", FieldText(aMain, "F_TAKINGAMOUNT"));
    put("[服务]", FieldText(aMain, "F_SERVESUM"));
    put("[产品]", FieldText(aMain, "F_GOODSSUM"));
    put("[卡销售]", FieldText(aMain, "F_CARDSALESUM"));
    put("[合计]", money({"F_CONSUME", "F_CARDSALESUM"}));
    put("[现金]", money({"F_NORMAL", "F_CARDSALENORMAL"}));
    put("[刷卡]", FieldText(aMain, "F_CARD"));
    put("[实刷]", FieldText(aMain, "F_CARDNET"));
    put("[次卡]", FieldText(aMain, "F_ISTIMESUM"));
    // F_OtherCheckOut 200, F_CARDSALESUM 500 and F_CARDSALENORMAL 100 give 600.
    put("[其它]", (Sum(aMain, {"F_OtherCheckOut", "F_CARDSALESUM"}) - Sum(aMain, {"F_CARDSALENORMAL"})).toString());
    put("[人数]", FieldText(aMain, "F_AMOUNT"));
    put("[赠送]", FieldText(aMain, "F_PRESENTSUM"));
    put("[营业实收]", money({"F_OtherCheckOut", "F_CARDSALESUM", "F_NORMAL", "F_EARNESTSUM", "F_SUPPLEMENTAMOUNT"}));
    put("[日期]", FieldText(aMain, "F_DATE"));
    put("[店号]", FieldText(aMain, "F_ShopID"));
    put("[店名]", FieldText(aMain, "F_ShopName"));
    put("[消费券]", FieldText(aMain, "F_TICKET"));
    // Without this column the mark stays in the text instead of becoming a zero.
    if (aMain->FindField(QStringLiteral("银行卡"))) put("[银行卡]", money({"银行卡", "售卡银行卡", "还款银行卡"}));
    put("[折扣额]", FieldText(aMain, "F_REBATEMONEY"));
    put("[充值可消费金额]", FieldText(aMain, "F_CARDCANCOSTMONEY"));
    if (!msg.isEmpty())
      sms += u';' + msg;
    else
      sms.clear();
  }
  return sms;
}

bool IsValidReceiverOpenID(const QString& aOpenID) { return IsValidOpenID(aOpenID); }

QString UnusualCashierMsgText(const TUnusualCashierMsgNew& aMsg) {
  return TWexoWeChatPush::GetInstance().GetUnusualCashierMsg(aMsg);
}
