#include "admin/goods_packet_setup.h"

#include "admin/detail_rows.h"
#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

const char* const PacketGoodsFields[] = {"F_ID",    "F_ShowID", "F_UNITID",  "F_GOODSTYPEID", "F_NAME",
                                         "F_PRICE", "F_CANREBATE", "F_REMARK", "F_NAMEABC"};

TField* PacketField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

}  // namespace

void FillPacketGoods(TClientDataSet* aGoods, const QString& aShop) {
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  aGoods->Close();
  aGoods->FieldDefs().Clear();
  if (!goods || !goods->Active()) return;
  for (const char* name : PacketGoodsFields) {
    const TField* f = goods->FindField(QString::fromLatin1(name));
    aGoods->FieldDefs().Add(QString::fromLatin1(name), f ? f->DataType() : ftString, f ? f->Size() : 30);
  }
  aGoods->CreateDataSet();
  goods->SetFilter(QStringLiteral("F_ISSALE = 1 and (F_SHOPID is null or F_SHOPID = ") + QuotedFilterText(aShop) +
                   QStringLiteral(")"));
  goods->SetFiltered(true);
  try {
    for (goods->First(); !goods->Eof(); goods->Next()) {
      aGoods->Append();
      for (const char* name : PacketGoodsFields)
        if (const TField* f = goods->FindField(QString::fromLatin1(name)))
          PacketField(aGoods, name)->SetAsVariant(f->AsVariant());
      aGoods->Post();
    }
  } catch (...) {
    goods->SetFiltered(false);
    throw;
  }
  goods->SetFiltered(false);
  aGoods->First();
}

void TGoodsPacketRecord::SetID(const QString& aID) {
  FID = aID;
  TGoodsRuleClient client;
  FPacket->Close();
  FPacket->SetData(client.GetGoodsPacketByID(aID));
  if (!FPacket->IsEmpty()) FillPacketGoods(FGoods, PacketField(FPacket, "F_SHOPID")->AsString());
  FItems->Close();
  FItems->OnNewRecord = [this](TClientDataSet*) { ItemAdded(); };
  FItems->SetData(client.GetPacketDetailByPacketID(aID));
  if (!aID.isEmpty()) return;
  FPacket->Append();
  PacketField(FPacket, "F_ID")->SetAsString(QStringLiteral("-10000"));
  if (!CurrentShopID.isEmpty()) PacketField(FPacket, "F_SHOPID")->SetAsString(CurrentShopID);
  PacketField(FPacket, "F_ISDISABLE")->SetAsInteger(0);
  FItems->Append();
}

void TGoodsPacketRecord::ItemAdded() {
  PacketField(FItems, "F_ID")->SetAsString(QString::number(FDetailAutoID++));
  PacketField(FItems, "F_PACKETID")->SetAsString(PacketField(FPacket, "F_ID")->AsString());
  PacketField(FItems, "F_PREFERENTIAL")->SetAsInteger(0);
}

TGoodsPacketRecord::TResult TGoodsPacketRecord::Save(QString& oText) {
  oText.clear();
  if (PacketField(FPacket, "F_NAME")->AsString().trimmed().isEmpty()) {
    oText = QStringLiteral(u"套餐名称不能为空！");
    return TResult::Refused;
  }
  FPacket->CheckBrowseMode();
  AssignAutoIDsByShop(FPacket, 127, 2, CurrentShopID);
  DropBlankDetailRow(FItems, QStringLiteral("F_GOODSID"));
  FItems->CheckBrowseMode();
  if (FItems->Active() && FItems->ChangeCount() > 0) {
    StampDetailKey(FItems, QStringLiteral("F_PACKETID"), PacketField(FPacket, "F_ID")->AsString());
    AssignAutoIDsByShop(FItems, 126, 2, QString());
  }
  const bool packets = FPacket->ChangeCount() > 0;
  const bool items = FItems->Active() && FItems->ChangeCount() > 0;
  if (!packets && !items) return TResult::Nothing;
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveGoodsPacket(packets ? FPacket->Delta() : Variant::Null(), items ? FItems->Delta() : Variant::Null(),
                                     errors, message);
  if (errors > 0 || errors == -1) {
    oText = PacketSaveFailureText + message;
    return TResult::Refused;
  }
  FDetailAutoID = -10000;
  SetID(FID.isEmpty() ? QString() : PacketField(FPacket, "F_ID")->AsString());
  return TResult::Saved;
}
