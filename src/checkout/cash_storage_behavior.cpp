/*
 * Turns the stock goods on a bill into take-out rows and saves them, so that the stock service can
 * book them out of the default depot. CalcStorage does this for the consumption lines and replaces
 * what the reception took out before; CalcStorageByGratistTea does it for the free items of a
 * checkout. Both break goods down into components, start rows through the same helper and end in
 * SaveTakeOut. CheckStorage is the question asked about short stock, and it writes nothing.
 */
#include "checkout/cash_storage_behavior.h"

#include <optional>

#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/get_save_all_rule.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "platform/take_out_remarks.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

const QString StorageCaption = QStringLiteral(u"岚舟软件提示");
const QString TakeOut = QStringLiteral("TAKEOUTDETAIL");
constexpr int TakeOutKind = 9;

// The take-out rows of a bill, loaded into the dataset.
void LoadTakeOut(TClientDataSet* ds, const QString& billID) {
  // Fetched before the dataset is closed, so a call that throws leaves the earlier rows in place.
  TStockInDetailRuleClient client;
  const Variant data = client.GetByID(TakeOut, billID);
  ds->Close();
  ds->SetData(data);
}

// Asks for auto id -1 to get a dataset that has the columns but no rows, ready for appending.
void LoadEmptyTakeOut(TClientDataSet* ds) {
  TStockInDetailRuleClient client;
  const Variant data = client.GetByAutoID(TakeOut, -1);
  ds->Close();
  ds->SetData(data);
}

// The stock rows of the month, shop and depot, filtered to the depot.
void LoadStorage(TClientDataSet* ds, const QString& depot) {
  TStorageRuleClient client;
  const Variant data = client.GetByMonthAndShopIDAndDepotID(CurrentMonth, CurrentShopID, depot);
  ds->Close();
  ds->SetData(data);
  // Set after the data is loaded; the callers then see the rows of this depot alone.
  SetFilterOn(ds, F("F_DEPOTID = ") + Quoted(depot));
}

// The fields every take-out row gets, in the order of the data model.
void StartTakeOutRow(TClientDataSet* out, const QString& depot, const QString& billID, const QString& goodsID,
                     int& counter) {
  out->Append();
  Set(out, F("F_DATE"), Now().DatePart());
  Set(out, F("F_MONTH"), CurrentMonth);
  Set(out, F("F_USERNAME"), LoginUserName);
  Set(out, F("F_ID"), billID);
  Set(out, F("F_GOODSID"), goodsID);
  Set(out, F("F_DEPOTID"), depot);
  if (!CurrentShopID.isEmpty()) Set(out, F("F_SHOPID"), CurrentShopID);
  // A temporary number that keeps the rows of one batch apart: starting at -10000 they get -10000,
  // -9999 and so on. SaveTakeOut hands the rows to AssignAutoIDs before sending them.
  Set(out, F("F_AUTOID"), counter++);
}

// The unit of rate 1 of a goods in the goods unit list; null when none.
Variant BaseUnitOf(TClientDataSet* units, const QString& goodsID) {
  if (!units || !units->Active()) return Variant::Null();
  for (units->First(); !units->Eof(); units->Next())
    if (Str(units, F("F_GOODID")) == goodsID && Money(units, F("F_RATE")) == Currency(1))
      return units->FieldByName(F("F_AUTOID"))->AsVariant();
  return Variant::Null();
}

// Saves the take-out rows, with the change-log rows when given; the stock
// service moves the stock rows with them. The dataset keeps its rows as
// saved on success.
bool SaveTakeOut(TClientDataSet* out, const QString& failureText, const Variant& uploadLog = Variant::Null()) {
  // Has to come before Delta() is read, so that the packet carries the assigned ids.
  AssignAutoIDs(out, TakeOutKind, 1);
  const Variant packet = BuildSaveAllPacketOfDeltas(
      {{F("T_TAKEOUTDETAIL"), out->ChangeCount() > 0 ? out->Delta() : Variant::Null()}, {F("T_DATAUPLOADLOG"), uploadLog}},
      TGetSaveAllRule::GetSaveStructure());
  // No packet means there was nothing to save, which counts as success.
  if (packet.isNull()) return true;
  int errors = 0;
  QString message;
  {
    TStockInDetailRuleClient client;
    client.SaveByAllDelta(TakeOut, packet, errors, message);
  }
  // Both a positive count and -1 are failures; the service's message is added to the text of the
  // caller.
  if (errors > 0 || errors == -1) {
    AppMessageBox(failureText + message, StorageCaption, MB::OK | MB::ICONINFORMATION);
    return false;
  }
  // Merged after success only, so a failed save keeps its changes pending.
  out->MergeChangeLog();
  return true;
}

// True when the goods is a stock item itself or has at least one component that is. Moves the
// cursor of the component list.
bool LineNeedsStock(TClientDataSet* line, TClientDataSet* details) {
  if (Int(line, F("F_ISSTORAGE")) == 1) return true;
  if (!details->Active()) return false;
  const QString goods = Str(line, F("F_GOODSID"));
  for (details->First(); !details->Eof(); details->Next())
    if (Str(details, F("F_GOODSID")) == goods && Int(details, F("F_ISSTORAGE")) == 1) return true;
  return false;
}

}  // namespace

// With type 1 the take-out follows the reception and is rebuilt on each call; with other types it
// belongs to the checkout row and rows are only added.
void TCashStorageBehavior::CalcStorage(bool aIsAddReceive) {
  CHECKOUT_TRACE("TCashStorageBehavior.CalcStorage");
  const int type = SystemParameter.AutoUpdateStorageType;
  TClientDataSet* consume = Consume();
  TClientDataSet* details = CdsDSSM->cdsVGoodsDetail();
  TClientDataSet* out = Bill().cdsStockInDetail;
  TClientDataSet* receive = Receive();
  if (!consume->Active()) return;
  const QString billID = type == 1 ? (receive->Active() ? Str(receive, F("F_ID")) : QString())
                                   : (HasRow(CheckOut()) ? Str(CheckOut(), F("F_ID")) : QString());
  // The reception's id as saved: rows of an earlier save belong to it.
  QString savedReceiveID = billID;
  if (type == 1 && receive->Active() && receive->FindField(F("F_ID"))) {
    // If the reception's id was changed in this edit, the rows of the earlier save are still
    // stored under the old one and would not be found by the new.
    const Variant old = receive->FieldByName(F("F_ID"))->OldValue();
    if (!old.isEmptyOrNull()) savedReceiveID = old.toString();
  }
  // Lifts the filter of the component list until the function returns; a filtered list would hide
  // components and make a goods look as if it had none.
  std::optional<TFilterScope> allDetails;
  if (details->Active()) allDetails.emplace(details, QString());
  bool needsStock = false;
  {
    TControlsOff off(consume);
    for (const TBookmark& b : Rows(consume)) {
      consume->GotoBookmark(b);
      if (LineNeedsStock(consume, details)) {
        needsStock = true;
        break;
      }
    }
  }
  out->Close();
  // Even with no stock goods left on the bill, an existing reception may have taken some out
  // earlier. Those rows are loaded and, if there are any, the work goes on to give them back.
  if (!needsStock) {
    if (aIsAddReceive || type != 1) return;
    LoadTakeOut(out, savedReceiveID);
    if (out->IsEmpty()) return;
  }
  if (Context().DefaultDepotID().isEmpty()) {
    AppMessageBox(QStringLiteral(u"默认出库仓库未设置！"), StorageCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // Already open when the branch above loaded the earlier rows.
  if (!out->Active()) {
    if (type == 1)
      LoadTakeOut(out, savedReceiveID);
    else
      LoadEmptyTakeOut(out);
  }
  // The earlier take-out of the reception is given back: the stock service
  // returns a deleted row's quantity to the month's stock. Rows already
  // sent upstream (a transmit group) are noted in the change log, with the
  // stock row of their goods.
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  if (type == 1) {
    if (upload && !out->IsEmpty()) {
      TClientDataSet* storage = CdsDSSM->cdsStorage();
      LoadStorage(storage, Context().DefaultDepotID());
      const QString opened = QStringLiteral(u"开单");
      for (out->First(); !out->Eof(); out->Next()) {
        // The locate positions the stock row whose group and id are then read, so it must stay the
        // first operand.
        if (LocateText(storage, F("F_GOODSID"), Str(out, F("F_GOODSID"))) && !IsNull(storage, F("F_TRANSMITGROUP")))
          log.CreateDataUploadLog(F("T_STORAGE"), Str(storage, F("F_AUTOID")), opened, QString(), QString(), QString(), {});
        if (!IsNull(out, F("F_TRANSMITGROUP")))
          log.CreateDataUploadLog(F("T_TAKEOUTDETAIL"), Str(out, F("F_AUTOID")), opened, QString(), QString(), QString(), {});
      }
    }
    // The deletes stay in the change log and travel in one packet with the new rows. If 2 were
    // taken out before and 3 are now, the packet returns 2 and takes 3, a net change of 1.
    out->First();
    while (!out->IsEmpty()) out->Delete();
  }
  int counter = -10000;
  TControlsOff off(consume);
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  TClientDataSet* units = Context().VGoodUnit();
  for (const TBookmark& b : Rows(consume)) {
    consume->GotoBookmark(b);
    const QString lineID = Str(consume, F("F_ID"));
    const QString goods = Str(consume, F("F_GOODSID"));
    const Currency amount = Money(consume, F("F_AMOUNT"));
    QString worker;
    if (workers->Active()) {
      // The filter narrows the technicians to this line and ends with the block; the first of them
      // is noted on the take-out rows.
      TFilterScope ofLine(workers, F("F_CONSUMEID = ") + Quoted(lineID));
      workers->First();
      if (!workers->IsEmpty()) worker = Str(workers, F("F_WORKERID"));
    }
    // Only stock components count: a goods whose components are all
    // outside stock is taken out itself when it is a stock item.
    bool hasComponents = false;
    if (details->Active())
      for (details->First(); !details->Eof(); details->Next()) {
        if (Str(details, F("F_GOODSID")) != goods || Int(details, F("F_ISSTORAGE")) != 1) continue;
        hasComponents = true;
        const Currency price = Money(details, F("F_PRICE"));
        const Currency rate = Money(details, F("F_GOODUNITRATE"));
        const Currency perGoods = Money(details, F("F_GOODUNITAMOUNT"));
        StartTakeOutRow(out, Context().DefaultDepotID(), billID, Str(details, F("F_GOODSDETAILID")), counter);
        SetMoney(out, F("F_PRICE"), price);
        SetMoney(out, F("F_GOODUNITPRICE"), price * rate);
        // For 2 sold, 3 units per goods and a rate of 0.5, F_UNITAMOUNT is 6 and F_AMOUNT is 2 * 3
        // * 0.5 = 3. A price of 4 gives a unit price of 4 * 0.5 = 2.
        SetMoney(out, F("F_AMOUNT"), amount * perGoods * rate);
        Set(out, F("F_GOODUNITAUTOID"), details->FieldByName(F("F_GOODUNITAUTOID"))->AsVariant());
        SetMoney(out, F("F_UNITAMOUNT"), amount * perGoods);
        if (!worker.isEmpty()) Set(out, F("F_WORKERID"), worker);
        Set(out, F("F_REMARK"), CheckoutTakeOutRemark());
        out->Post();
      }
    // Goods taken out through their components must not be taken out a second time as themselves.
    if (hasComponents || Int(consume, F("F_ISSTORAGE")) != 1) continue;
    const Currency price = Money(consume, F("F_PRICE"));
    const Variant unit = BaseUnitOf(units, goods);
    StartTakeOutRow(out, Context().DefaultDepotID(), billID, goods, counter);
    SetMoney(out, F("F_PRICE"), price);
    SetMoney(out, F("F_AMOUNT"), amount);
    if (!unit.isNull()) {
      // The unit found has rate 1, so its price equals the price of the goods.
      SetMoney(out, F("F_GOODUNITPRICE"), price);
      Set(out, F("F_GOODUNITAUTOID"), unit);
    }
    SetMoney(out, F("F_UNITAMOUNT"), amount);
    if (!worker.isEmpty()) Set(out, F("F_WORKERID"), worker);
    Set(out, F("F_REMARK"), CheckoutTakeOutRemark());
    out->Post();
  }
  // The stock rows are read again after a successful save, because the service has changed them.
  // After a failure they stay as they were.
  if (SaveTakeOut(out, QStringLiteral(u"计算库存信息时有错误产生，请检查！"), upload ? log.Delta() : Variant::Null()))
    LoadStorage(CdsDSSM->cdsStorage(), Context().DefaultDepotID());
}

// Answers false when the option is off, the receptions are closed or the save fails, and true also
// when no free item touched the stock. It adds rows and gives nothing back, and it moves the
// cursors of the datasets passed in.
bool TCashStorageBehavior::CalcStorageByGratistTea(TClientDataSet* cdsReceive, TClientDataSet* cdsCheckOut,
                                                   TClientDataSet* cdsVGoods, TClientDataSet* cdsVGoodUnit) {
  CHECKOUT_TRACE("TCashStorageBehavior.CalcStorageByGratistTea");
  if (!ShopParameter.IsCalcStorageByGratistTea || !cdsReceive->Active()) return false;
  TClientDataSet details, out;
  {
    TGoodsRuleClient goods;
    details.SetData(goods.GetVDetailAll(false));
  }
  LoadEmptyTakeOut(&out);
  const QString checkoutID = HasRow(cdsCheckOut) ? Str(cdsCheckOut, F("F_ID")) : QString();
  int counter = -1000;
  for (cdsReceive->First(); !cdsReceive->Eof(); cdsReceive->Next()) {
    TClientDataSet free;
    {
      TConsumeRuleClient consume;
      free.SetData(consume.GetGratisConsumeByReceiveID(Str(cdsReceive, F("F_ID"))));
    }
    for (free.First(); !free.Eof(); free.Next()) {
      const QString goods = Str(&free, F("F_GOODSID"));
      const Currency amount = Money(&free, F("F_AMOUNT"));
      bool hasComponents = false;
      for (details.First(); !details.Eof(); details.Next()) {
        if (Str(&details, F("F_GOODSID")) != goods) continue;
        // Set before the stock test, unlike in CalcStorage: free goods with any component are not
        // taken out themselves, even when no component is a stock item.
        hasComponents = true;
        const QString component = Str(&details, F("F_GOODSDETAILID"));
        // FindGoods places the goods list on the component, and the stock flag is then read from
        // that row, so the order of the two tests matters.
        if (!FindGoods(component, cdsVGoods) || Int(cdsVGoods, F("F_ISSTORAGE")) != 1) continue;
        const Currency price = Money(&details, F("F_PRICE"));
        const Currency rate = Money(&details, F("F_GOODUNITRATE"));
        const Currency perGoods = Money(&details, F("F_GOODUNITAMOUNT"));
        StartTakeOutRow(&out, Context().DefaultDepotID(), checkoutID, component, counter);
        SetMoney(&out, F("F_PRICE"), price);
        SetMoney(&out, F("F_GOODUNITPRICE"), price * rate);
        SetMoney(&out, F("F_AMOUNT"), amount * perGoods * rate);
        Set(&out, F("F_GOODUNITAUTOID"), details.FieldByName(F("F_GOODUNITAUTOID"))->AsVariant());
        SetMoney(&out, F("F_UNITAMOUNT"), amount * perGoods);
        Set(&out, F("F_REMARK"), FreeItemsTakeOutRemark());
        out.Post();
      }
      if (hasComponents || !FindGoods(goods, cdsVGoods) || Int(cdsVGoods, F("F_ISSTORAGE")) != 1) continue;
      // Read from the row that FindGoods has just located in the condition above.
      const Currency price = Money(cdsVGoods, F("F_PRICE"));
      const Variant unit = BaseUnitOf(cdsVGoodUnit, goods);
      StartTakeOutRow(&out, Context().DefaultDepotID(), checkoutID, goods, counter);
      SetMoney(&out, F("F_PRICE"), price);
      SetMoney(&out, F("F_AMOUNT"), amount);
      if (!unit.isNull()) {
        SetMoney(&out, F("F_UNITAMOUNT"), amount);
        // The base unit is given away, so its unit price is zero while F_PRICE keeps the list
        // price.
        SetMoney(&out, F("F_GOODUNITPRICE"), Currency());
        Set(&out, F("F_GOODUNITAUTOID"), unit);
      }
      Set(&out, F("F_REMARK"), FreeItemsTakeOutRemark());
      out.Post();
    }
  }
  return SaveTakeOut(&out, QStringLiteral(u"计算免费项目库存信息时有错误产生，请检查！"));
}

// True lets the save go on: nothing is short, the list is closed, or the user accepts the
// shortage.
bool TCashStorageBehavior::CheckStorage() {
  CHECKOUT_TRACE("TCashStorageBehavior.CheckStorage");
  TClientDataSet* consume = Consume();
  if (!consume->Active()) return true;
  QString list;
  {
    TControlsOff off(consume);
    TStorageRuleClient client;
    for (const TBookmark& b : Rows(consume)) {
      consume->GotoBookmark(b);
      // Looks at goods that are stock items themselves; components are not looked up here.
      if (Int(consume, F("F_ISSTORAGE")) != 1) continue;
      TField* amount = consume->FieldByName(F("F_AMOUNT"));
      // A line never saved has nothing in stock yet: its whole amount is new.
      const Variant saved = consume->UpdateStatus() == usInserted ? Variant::Null() : amount->OldValue();
      // Only the rise since the last save has to be in stock. A line raised from 2 to 5 needs 3
      // more: a stock of 3 passes, a stock of 2 puts the goods on the list.
      const double increase = amount->AsFloat() - (saved.isEmptyOrNull() ? 0.0 : saved.toDouble());
      const double stock =
          client.GetAmoutByGoodsID(CurrentMonth, Str(consume, F("F_GoodsID")), Context().DefaultDepotID(), CurrentShopID);
      if (increase > stock) list += F("[") + Str(consume, F("F_GoodsName")) + F("] ");
    }
  }
  if (list.isEmpty()) return true;
  // The second button, No, is preselected, so pressing Enter without reading does not confirm the
  // shortage.
  return AppMessageBox(QStringLiteral(u"消费项目") + list + QStringLiteral(u"的库存量已不足，要继续保存吗？"), StorageCaption,
                       MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::NO;
}
