/*
 * Owns the five lookup datasets behind SpeakOption and copies shop parameters and list rows into
 * it. The full parameter copy finishes with the cashier subset, so both windows set those three
 * values through the same code. List copies go through CopySpeakList, which changes what a dataset
 * holds and leaves the pointers in SpeakOption alone. Parameters and lists do not depend on each
 * other and may be refreshed in either order.
 */
#include "serverlink/speak_option.h"

#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"

namespace SpeakOptionLists {
// Created on first use, so that SpeakOption may be built before this unit.
TClientDataSet* WorkerNameList() {
  // Built once, at the first call; later calls return the same address, so TSpeakOption objects
  // with default pointers share this dataset.
  static TClientDataSet ds(QStringLiteral("cdsWorkerNameList"));
  return &ds;
}
TClientDataSet* WorkerRoom() {
  static TClientDataSet ds(QStringLiteral("cdsWorkerRoom"));
  return &ds;
}
TClientDataSet* VGoods() {
  static TClientDataSet ds(QStringLiteral("cdsVGoods"));
  return &ds;
}
TClientDataSet* Room() {
  static TClientDataSet ds(QStringLiteral("cdsRoom"));
  return &ds;
}
TClientDataSet* Floor() {
  static TClientDataSet ds(QStringLiteral("cdsFloor"));
  return &ds;
}
}  // namespace SpeakOptionLists

// Some sources have other names than their targets, for example IsSendCallLing fills rbXunLing.
// Members not assigned here, such as Loop, RoomCallInfo and the monitor switches, keep their
// values.
void CopySpeakParameters(const TShopWorkerQueueParameter& p) {
  TSpeakOption& o = SpeakOption;
  o.NormalGoods = p.CallWorkerByNormalGoods;
  o.DefineGoods = p.CallWorkerByDefineGoods;
  o.Depurate = p.CallWorkerByDepurate;
  o.NamedAddClock = p.NamedAddClock;
  o.EndDepurate = p.EndDepurate;
  o.EndClockNoWorker = p.EndClockNoWorker;
  o.ChangeRoom = p.ChangeRoom;
  o.FastInvoiceCheckout = p.FastInvoiceCheckout;
  o.FastInvoiceReceiveOpen = p.FastInvoiceReceiveOpen;
  o.FastInvoiceReceiveOpened = p.FastInvoiceReceiveOpened;
  o.rbRoomChinese = p.RoomChinese;
  o.rbWorkerIDChinese = p.WorkerIDChinese;
  o.rbXunLing = p.IsSendCallLing;
  o.DelGoods = p.DelGoods;
  o.WorkerIDPostfix = p.WorkerIDPostfix;
  o.DownAndGoOtherRoom = p.DownAndGoOtherRoom;
  o.IsSendToSmart = p.IsSendSmart;
  o.IsDestine = p.IsSendDestine;
  o.Destine = p.Destine;
  o.DestineCancel = p.DestineCancel;
  o.IsTeaAworkToSpeak = p.IsTeaAworkToSpeak;
  o.TeaAworkToSpeak = p.TeaAworkToSpeak;
  o.IsWorkerIDDiscardZero = p.IsWorkerIDDiscardZero;
  o.IsWorkerBroadCastSeries = p.IsWorkerBroadCastSeries;
  o.WorkerIdDefaultLength = p.WorkerIDDefaultLength;
  o.CleanGoodsId = p.CleanGoodsId;
  o.CheckOutTTS = p.CheckOutTTS;
  o.CheckOutTTSNoRoom = p.CheckOutTTSNoRoom;
  o.CheckOutTTSNoHandBrand = p.CheckOutTTSNoHandBrand;
  CopySpeakCashParameters(p);
}

void CopySpeakCashParameters(const TShopWorkerQueueParameter& p) {
  SpeakOption.IsBroadCastByAddClock = p.IsBroadCastByAddClock;
  SpeakOption.DefaultQueueGoodsId = p.DefaultQueueGoodsId;
  // Comes from the constant, not from p, so it is the same for each shop.
  SpeakOption.ValidateDefaultUserID = QString::fromUtf16(ValidateDefaultUserIDText);
}

void CopySpeakList(TClientDataSet* target, TClientDataSet* source) {
  if (!target) return;
  // Closing the target keeps rows of an earlier copy from staying visible once the source is null
  // or closed.
  if (!source || !source->Active()) {
    target->Close();
    return;
  }
  target->SetData(source->Data());
}

void CopySpeakLists(const TCdsDSSM& dssm) {
  CopySpeakList(SpeakOption.cdsWorkerNameList, dssm.cdsWorkerNameList());
  CopySpeakList(SpeakOption.cdsWorkerRoom, dssm.cdsWorkerRoom());
  CopySpeakList(SpeakOption.cdsVGoods, dssm.cdsVGoods());
  CopySpeakList(SpeakOption.cdsRoom, dssm.cdsRoomByShop());
  CopySpeakList(SpeakOption.cdsFloor, dssm.cdsFloor());
}
