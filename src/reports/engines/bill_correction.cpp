/*
 * Holds the steps around changing or deleting a checkout that need no form: splitting the bill's
 * id texts, wording the confirmation, writing the backup text and the SMS, and giving goods back
 * to stock. The text functions work on their arguments and return a string. RecalcStockOut is the
 * one that talks to the server: it reads the stock lines of the bill, corrects the month's storage
 * rows, deletes the lines and saves all of it in one packet.
 */
#include "reports/engines/bill_correction.h"

#include <map>

#include "cards/card_dataset_fields.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/get_save_all_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "storedvalue/recharge/supplement_completion.h"

using namespace cardfields;

namespace bill_correction {

namespace {

// A missing column counts the same as a null one. Rows without a batch number get no upload log
// entry.
bool TransmitGroupSet(const TClientDataSet& aRows) {
  const TField* f = aRows.FindField(QStringLiteral("F_TRANSMITGROUP"));
  return f && !f->IsNull();
}

}  // namespace

// Cuts the text at spaces and keeps each piece twice, plain in ids and quoted in a comma list.
// Unlike Rooms it drops neither empty nor repeated pieces, so both results have the same length
// and order.
TReceptions Receptions(const QString& aReceiveText) {
  TReceptions r;
  QStringList quoted;
  for (const QString& piece : SplitString(aReceiveText, QStringLiteral(" "))) {
    r.ids << piece;
    quoted << checkout::Quoted(piece);
  }
  r.quoted = quoted.join(u',');
  return r;
}

// Repeated rooms are listed once, in the order they first appear: "A B A" gives A and B, each
// quoted. A text without rooms gives an empty string.
QString Rooms(const QString& aRoomText) {
  QStringList rooms;
  for (const QString& piece : SplitString(aRoomText, QStringLiteral(" "))) {
    if (piece.isEmpty()) continue;
    const QString q = checkout::Quoted(piece);
    if (!rooms.contains(q)) rooms << q;
  }
  return rooms.join(u',');
}

// Compares whole parts between the bars, so 现金|储值卡 includes 储值卡 but not 储值.
bool TypesInclude(const QString& aTypes, const QString& aType) { return aTypes.split(u'|').contains(aType); }

// Collects one paragraph per consequence and joins them with blank lines. The first depends on
// change or delete, the credit warning is given in both cases, and the rest appear when the bill
// calls for them.
QString Question(bool aIsChange, const QString& aCheckOutID, const QString& aTypes, Currency aSupplementMoney,
                 const std::vector<TVoucher>& aVouchers) {
  QStringList pieces;
  if (aIsChange) {
    pieces << QStringLiteral(u"您真的要对[%s]改单吗？").replace(QStringLiteral("%s"), aCheckOutID)
           << QStringLiteral(u"改单后您可以在[未结帐单]中找到该接待单重新进行操作！");
  } else {
    pieces << QStringLiteral(u"您真的要删除单号为[%s]的结帐单吗？").replace(QStringLiteral("%s"), aCheckOutID);
  }
  pieces << QStringLiteral(u"如该帐单存在挂账单,挂账单将被删除!");
  if (TypesInclude(aTypes, QStringLiteral(u"储值卡"))) pieces << QStringLiteral(u"该帐单是储值卡结帐,会员余额将自动加回!");
  // Zero adds no paragraph; 50.00 does.
  if (aSupplementMoney > Currency())
    pieces << QStringLiteral(u"该帐单存在补充金额,补充充值单将被删除,补充金额将自动扣除!");
  if (!aVouchers.empty()) {
    QString v = QStringLiteral(u"该账单使用了消费券！") + u'\r';
    for (const TVoucher& t : aVouchers)
      v += QStringLiteral(u"消费券号:[") + t.id + QStringLiteral(u"] 金额:[") + t.money + u']' + u'\r';
    pieces << v + QStringLiteral(u"将还原为未使用状态！");
  }
  return pieces.join(QStringLiteral("\r\r"));
}

QString BackupCaption(const QString& aFieldName) {
  // Built once, on the first call. The keys are upper case and the lookup raises the name to
  // match, so F_RoomID finds 房间; an unknown name comes back as it was given.
  static const std::map<QString, QString> captions = [] {
    std::map<QString, QString> m;
    const std::pair<const char*, const char16_t*> rows[] = {
        {"F_ROOMID", u"房间"},         {"F_HANDBRANDID", u"手牌"},         {"F_CLIENTCANCOSTMONEY", u"会员余额"},
        {"F_GATHERINGSUM", u"应收"},   {"F_SUPPLEMENTMONEY", u"补充金额"}, {"F_RECEIVEID", u"接待单号"},
        {"F_ID", u"结账单号"},         {"F_DATETIME", u"结账时间"},        {"F_CONSUME", u"总消费"},
        {"F_EARNEST", u"定金"},        {"F_REBATE", u"折扣"},              {"F_CLIENTREBATE", u"实际折扣"},
        {"F_REBATEMONEY", u"折扣金额"}, {"F_ODDMENT", u"零头"},             {"F_TICKET", u"消费券"},
        {"F_GATHERING", u"实收"},      {"F_CLIENTID", u"卡号"},            {"F_TYPE", u"结账类型"},
        {"F_INTEGRAL", u"积分"},       {"F_INTRODUCERID", u"推荐人"},      {"F_INTRODUCERINTEGRAL", u"推荐人积分"},
        {"F_EFFECT", u"反馈意见"},     {"F_REMARK", u"备注"},              {"F_OTHERINFO", u"其他信息"},
        {"F_SHOPID", u"店号"},         {"F_USERID", u"操作员"},            {"F_MONTH", u"月份"},
        {"F_SUPPLEMENTAUTOID", u"充值编号"}, {"F_HANDWORKID", u"手工单号"}, {"F_CLIENTSHOPID", u"会员店号"},
        {"F_PRACTICESUM", u"实刷"},    {"F_ISSTROKECARD", u"带卡消费"},    {"F_ISPACKAGE", u"是否套票"},
        {"F_RECEIVEDATETIME", u"接待时间"}, {"F_SHOPNAME", u"店名"},        {"F_CHECKOUTID", u"结账单号"},
        {"F_CREDITDATE", u"挂账时间"}, {"F_CLEARCREDITDATE", u"还账时间"}, {"F_CREDITMONEY", u"挂账金额"}};
    for (const auto& [field, caption] : rows) m.emplace(QString::fromLatin1(field), QString::fromUtf16(caption));
    return m;
  }();
  const auto it = captions.find(aFieldName.toUpper());
  return it != captions.end() ? it->second : aFieldName;
}

// Writes the journal's current row as caption, colon, value and a space per field, for example
// 房间:8 折扣:1. The caller has to place the journal on the right row first.
QString BackupText(TClientDataSet& aJournal) {
  QString text = QStringLiteral(u"/改单记录备份 - ");
  for (TField* f : aJournal.FieldList()) text += BackupCaption(f->FieldName()) + u':' + f->AsString() + u' ';
  return text;
}

QString SmsText(const QString& aTemplate, const TSmsValues& v) {
  QString t = aTemplate;
  // Replaces each occurrence of a key; a key the template lacks changes nothing. The keys are
  // handled in turn on the same text.
  auto put = [&](const char16_t* key, const QString& value) { t.replace(QString::fromUtf16(key), value, Qt::CaseInsensitive); };
  put(u"[卡号]", SupplementCompletion::CardText(v.cardID, v.cardDigits));
  put(u"[姓名]", v.name);
  put(u"[时间]", v.now.FormatDateTime(v.timeFormat));
  put(u"[金额]", v.amount.toString());
  put(u"[店名]", v.shopName);
  put(u"[结账单号]", v.checkOutID);
  put(u"[操作方式]", v.isChange ? QStringLiteral(u"改单") : QStringLiteral(u"删单"));
  put(u"[操作员]", v.user);
  put(u"[余额]", v.balance.toString());
  return t;
}

// The order of the steps is fixed: storage is corrected and the log written while the lines still
// exist, then the lines are deleted, then everything is saved.
void RecalcStockOut(const QString& aIDList, const QString& aCheckOutID) {
  const QString kind = QStringLiteral("TAKEOUTDETAIL");
  const QString operation = QStringLiteral(u"改单/删单");
  TStockInDetailRuleClient detail;
  TStorageRuleClient storage;
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  TClientDataSet cdsStockInDetail(QStringLiteral("cdsStockInDetail")), cdsStorage(QStringLiteral("cdsStorage"));
  // A list of line ids takes precedence; the checkout id is used only when the list is empty.
  cdsStockInDetail.SetData(!aIDList.isEmpty() ? detail.GetByIDList(kind, aIDList) : detail.GetByID(kind, aCheckOutID));
  // A bill that took nothing from stock ends here, before storage is read or anything is saved.
  if (cdsStockInDetail.IsEmpty()) return;
  // Only the current month and shop are loaded, so a line of another month finds no row below and
  // changes no storage; it is still deleted.
  cdsStorage.SetData(storage.GetByMonthAndShopID(CurrentMonth, CurrentShopID, QString()));
  for (cdsStockInDetail.First(); !cdsStockInDetail.Eof(); cdsStockInDetail.Next()) {
    // The month too: a line of another month moved that month's row, which
    // the server books itself.
    if (cdsStorage.Locate(QStringLiteral("F_GOODSID;F_DEPOTID;F_MONTH"),
                          std::vector<Variant>{Variant(Text(&cdsStockInDetail, "F_GOODSID")),
                                               Variant(Text(&cdsStockInDetail, "F_DEPOTID")),
                                               Variant(Text(&cdsStockInDetail, "F_MONTH"))})) {
      cdsStorage.Edit();
      // Takes the line's amount back out of the quantity issued. With F_OUT 20 and lines of 3 and
      // 2 for the same goods and depot, the row goes to 17 and then 15, since each Post is seen by
      // the next line.
      PutMoney(&cdsStorage, "F_OUT", Money(&cdsStorage, "F_OUT") - Money(&cdsStockInDetail, "F_AMOUNT"));
      cdsStorage.Post();
      if (upload && TransmitGroupSet(cdsStorage))
        log.CreateDataUploadLog(QStringLiteral("T_STORAGE"), Text(&cdsStorage, "F_AUTOID"), operation, QString());
    }
    if (upload && TransmitGroupSet(cdsStockInDetail))
      log.CreateDataUploadLog(QStringLiteral("T_TAKEOUTDETAIL"), Text(&cdsStockInDetail, "F_AUTOID"), operation, QString());
  }
  const Variant logDelta = upload && log.Count() > 0 ? log.Delta() : Variant::Null();
  // The lines are deleted after the loop because it needed their goods, amounts and ids. Deleting
  // one by one records each as a change, which is what Delta sends to the server.
  cdsStockInDetail.First();
  while (!cdsStockInDetail.IsEmpty()) cdsStockInDetail.Delete();
  // A table without changes goes in as Null. All three travel in a single packet, so lines,
  // storage and log are handed over together.
  const Variant packet = BuildSaveAllPacketOfDeltas(
      {{QStringLiteral("T_TAKEOUTDETAIL"), cdsStockInDetail.ChangeCount() > 0 ? cdsStockInDetail.Delta() : Variant::Null()},
       {QStringLiteral("T_STORAGE"), cdsStorage.ChangeCount() > 0 ? cdsStorage.Delta() : Variant::Null()},
       {QStringLiteral("T_DATAUPLOADLOG"), logDelta}},
      TGetSaveAllRule::GetSaveStructure());
  // Starts at -1 so that a call which leaves it unset counts as failed: 0 passes silently, 2 and
  // -1 bring up the notice with the server's message.
  int errors = -1;
  QString message;
  detail.SaveByAllDelta(kind, packet, errors, message);
  if (errors > 0 || errors == -1)
    AppInfo(QStringLiteral(u"计算库存信息时有错误产生，请检查！") + message);
}

}  // namespace bill_correction
