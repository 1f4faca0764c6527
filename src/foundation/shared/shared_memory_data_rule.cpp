/*
 * Reloads the shared datasets of CdsDSSM, BaseDSSM and SpeakOption from the server proxies, one
 * group per operation. An operation fetches packets through a proxy and hands them with their
 * targets to a TDataSetSwap, which puts them in place once the group has been read. Where a list
 * needs the same rows as another, it is filled with Copy from a target that was set earlier in the
 * same group. The goods load is the one with preparation: it first writes shop links to the server
 * through InitShopGoods, and splits the tea rows through SplitTea.
 */
#include "foundation/shared/shared_memory_data_rule.h"

#include <QStringList>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/data_set_swap.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/floor_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/switch_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/master_slave_relation_rule_client.h"
#include "proxies/members/satisfy_card_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_room_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"

namespace {

// Numbering kind of the shop links of goods.
constexpr int ShopGoodsAutoIDKind = 139;

// Returns a reference to the global, so each read uses the shop that is current at that moment and
// not a copy taken earlier.
const QString& Shop() { return CurrentShopID; }

}  // namespace

// Runs one table of reads through a single proxy, so adding a kind of base data means adding a
// row. All targets belong to one swap: a failure in the last read also leaves the first target
// with its old rows.
void TSharedMemoryDataRule::PushBaseToMemoryData() {
  // One row of the table. Exactly one of base and cds is set in each row, because the loop calls
  // cds without a test as soon as base is null.
  struct TBaseRead {
    TClientDataSet* TBaseDSSM::*base;  // null: target in CdsDSSM
    // A pointer to an accessor method, since TCdsDSSM hands out its datasets through functions
    // while TBaseDSSM holds them as plain members.
    TClientDataSet* (TCdsDSSM::*cds)() const;
    TBaseInfoType kind;
    // Goes to the server as the last flag of GetAll, or the one before the shop id in
    // GetAllByShopID. Only the ticket types and the checkout types set it.
    bool ifAll;
  };
  const TBaseRead reads[] = {
      {&TBaseDSSM::cdsT_EFFECT, nullptr, TBaseInfoType::T_EFFECT, false},
      {&TBaseDSSM::cdsT_GOODSTYPE, nullptr, TBaseInfoType::T_GOODSTYPE, false},
      {&TBaseDSSM::cdsT_AREA, nullptr, TBaseInfoType::T_AREA, false},
      {&TBaseDSSM::cdsT_SOURCE, nullptr, TBaseInfoType::T_SOURCE, false},
      {&TBaseDSSM::cdsT_HEADSHIP, nullptr, TBaseInfoType::T_HEADSHIP, false},
      {&TBaseDSSM::cdsT_TICKETTYPE, nullptr, TBaseInfoType::T_TICKETTYPE, true},
      {&TBaseDSSM::cdsT_ExpensesType, nullptr, TBaseInfoType::T_EXPENSESTYPE, false},
      {&TBaseDSSM::cdsT_TALKTYPE, nullptr, TBaseInfoType::T_TALKTYPE, false},
      {&TBaseDSSM::cdsT_FLOWAWAYTYPE, nullptr, TBaseInfoType::T_FLOWAWAYTYPE, false},
      {&TBaseDSSM::cdsT_SHOWGOODSTYPE, nullptr, TBaseInfoType::T_SHOWGOODSTYPE, false},
      {&TBaseDSSM::cdsT_SHOWWORKERTYPE, nullptr, TBaseInfoType::T_SHOWWORKERTYPE, false},
      {&TBaseDSSM::cdsT_ROOMTYPE, nullptr, TBaseInfoType::T_ROOMTYPE, false},  // by shop
      {&TBaseDSSM::cdsT_CHECKOUTTYPE, nullptr, TBaseInfoType::T_CHECKOUTTYPE, true},
      {&TBaseDSSM::cdsT_GOODSREMARK, nullptr, TBaseInfoType::T_GOODSREMARK, false},
      {&TBaseDSSM::cdsT_DIMISSIONTYPE, nullptr, TBaseInfoType::T_DIMISSIONTYPE, false},
      {nullptr, &TCdsDSSM::cdsPoint, TBaseInfoType::T_POINT, false},
      {&TBaseDSSM::cdsT_MERIDIAN, nullptr, TBaseInfoType::T_MERIDIAN, false},
      {&TBaseDSSM::cdsT_BODYPARTS, nullptr, TBaseInfoType::T_BODYPARTS, false},
      {&TBaseDSSM::cdsT_HEALTHSOUPS, nullptr, TBaseInfoType::T_HEALTHSOUPS, false},
      {&TBaseDSSM::cdsT_ACUPUNCTUREPOINT, nullptr, TBaseInfoType::T_ACUPUNCTUREPOINT, false},
      {&TBaseDSSM::cdsT_CONSUMECASEVOICE, nullptr, TBaseInfoType::T_CONSUMECASEVOICE, false},
      {&TBaseDSSM::cdsT_UNIT, nullptr, TBaseInfoType::T_UNIT, false},
      {&TBaseDSSM::cdsT_TicketTypeStyle, nullptr, TBaseInfoType::T_TICKETTYPESTYLE, false},
      {&TBaseDSSM::cdsT_TEAM, nullptr, TBaseInfoType::T_TEAM, false},
      {&TBaseDSSM::cdsT_RoomState, nullptr, TBaseInfoType::T_RoomState, false},
  };
  SwapThrough<TBaseInfoRuleClient>([&](auto& client, TDataSetSwap& swap) {
    for (const TBaseRead& r : reads) {
      // The module pointers are followed here, so both modules must exist before the load. The
      // brackets around the second form are needed because a call binds tighter than the member
      // access.
      TClientDataSet* target = r.base ? BaseDSSM->*r.base : (CdsDSSM->*r.cds)();
      const int kind = int(r.kind);
      // Room types are the one kind read for the current shop; the other kinds are read without a
      // shop id.
      const Variant packet = r.kind == TBaseInfoType::T_ROOMTYPE
                                 ? client.GetAllByShopID(kind, true, r.ifAll, Shop())
                                 : client.GetAll(kind, true, r.ifAll);
      swap.Set(target, packet);
    }
  });
}

// Loads the card types and their by-time view in one swap, so the two never come from different
// loads after a failed read.
void TSharedMemoryDataRule::PushCardType() {
  SwapThrough<TCardTypeRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsVCardType(), client.GetVAll(true));
    swap.Set(CdsDSSM->cdsVCardTypeByTime(), client.GetVCardTypeByTimeAll(true));
  });
}

// Uses the shared dataset as a scratch table: it starts empty, so its change log holds just the
// rows appended here, and that log is what gets saved. An exception from a proxy passes to
// PushGoodsToMemoryData and ends it before any of its own reads.
void TSharedMemoryDataRule::InitShopGoods() {
  TClientDataSet* links = CdsDSSM->cdsShopGoods();
  auto createEmpty = [links] {
    links->Close();
    // createEmpty runs twice per call, so the definitions are added only while the dataset has
    // neither definitions nor fields. A second Add would repeat the names.
    if (links->FieldDefs().Count() == 0 && links->FieldCount() == 0) {
      links->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 30, true);
      links->FieldDefs().Add(QStringLiteral("F_GOODSID"), ftWideString, 30);
      links->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftWideString, 10);
    }
    links->CreateDataSet();
  };
  createEmpty();
  {
    // The same goods proxy names the missing items and later saves the links, so it lives for the
    // whole block.
    TGoodsRuleClient goods;
    TClientDataSet missing;
    missing.SetData(goods.GetGoodsDataByShopGoodsMode(Shop()));
    if (!missing.IsEmpty()) {
      // The numbering proxy is created only when there is at least one row to number.
      TAutoIDRuleClient ids;
      for (missing.First(); !missing.Eof(); missing.Next()) {
        const QString id = ids.GetNewStringIDByShop(ShopGoodsAutoIDKind, Shop());
        links->Append();
        links->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
        // The F_ID of the item becomes F_GOODSID of the link; the link's own F_ID is the new
        // number fetched above.
        links->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(missing.FieldByName(QStringLiteral("F_ID"))->AsString());
        links->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(Shop());
        links->Post();
      }
    }
    // With no missing items nothing was appended, the change count is 0 and the server is not
    // called.
    if (links->ChangeCount() > 0) {
      int errorCount = 0;
      QString errorMsg;
      goods.SaveShopGoodsMode(links->Delta(), errorCount, errorMsg);
      if (errorCount != 0)
        AppMessageBox(QStringLiteral("初始化项目和店号关联出错,请不要继续使用,可能远程服务器已关闭,请联系岚舟软件!"),
                      QStringLiteral("岚舟软件提示"), MB::ICONINFORMATION);
    }
  }
  // Drops the appended rows and their change log after a good or a failed save, so no pending
  // changes stay in the shared dataset.
  createEmpty();
}

// Copies the rows one by one into two local datasets of the same structure and returns their
// packets. Rows keep their source order within each packet, and a side without rows still yields a
// packet with the structure.
void TSharedMemoryDataRule::SplitTea(const Variant& teaPacket, Variant& paid, Variant& free) {
  TClientDataSet source;
  source.SetData(teaPacket);
  TClientDataSet tea;
  TClientDataSet teaFree;
  for (TClientDataSet* ds : {&tea, &teaFree}) {
    ds->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 30);
    ds->FieldDefs().Add(QStringLiteral("F_ShowID"), ftWideString, 30);
    ds->FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 100);
    ds->FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
    ds->FieldDefs().Add(QStringLiteral("F_STATE"), ftWideString, 10);
    ds->CreateDataSet();
    // The rows are finished data and not edits, so they must not be recorded as pending inserts in
    // the packets.
    ds->LogChanges = false;
  }
  // F_PRICE is missing from this list on purpose: it is written separately from the checked value,
  // so a null price is stored as 0.
  const QStringList names{QStringLiteral("F_ID"), QStringLiteral("F_ShowID"), QStringLiteral("F_NAME"),
                          QStringLiteral("F_STATE")};
  // FindField gives null when the packet has no such column; each price then counts as 0 and every
  // row goes to the free teas.
  TField* price = source.FindField(QStringLiteral("F_PRICE"));
  for (source.First(); !source.Eof(); source.Next()) {
    // A tea priced below 1 is a free tea; the price is copied as money.
    const Currency p = price && !price->IsNull() ? price->AsCurrency() : Currency();
    // A price of 1.00 goes to the paid teas; 0.99 and a null price go to the free ones.
    TClientDataSet* target = p >= Currency(1) ? &tea : &teaFree;
    target->Append();
    // A column that the source packet lacks stays null in the new row and raises nothing.
    for (const QString& n : names)
      if (TField* f = source.FindField(n)) target->FieldByName(n)->SetAsVariant(f->AsVariant());
    target->FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(p);
    target->Post();
  }
  paid = tea.Data();
  free = teaFree.Data();
}

// InitShopGoods runs before the swap, so new links are already saved when the per-shop reads ask
// the server. The reads that follow form one group.
void TSharedMemoryDataRule::PushGoodsToMemoryData() {
  InitShopGoods();
  TCdsDSSM& c = *CdsDSSM;
  SwapThrough<TGoodsRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsVGoodsDeductAll(), client.GetVAllDeduct(true));
    swap.Set(c.cdsGoodsTime(), client.GetAllGoodsTime(true));
    swap.Set(c.cdsVGoods(), client.GetVAll(true, false));
    swap.Set(c.cdsVGoodsList(), client.GetVByShop(Shop(), true));
    swap.Set(c.cdsGoodsPlus(), client.GetGoodsPlusByShopID(Shop()));
    // This list and the filter list take the rows of cdsVGoods, which saves two more server reads.
    // The line that sets cdsVGoods has to stay above them.
    swap.Copy(SpeakOption.cdsVGoods, c.cdsVGoods());
    swap.Copy(c.cdsVGoodsFilter(), c.cdsVGoods());
    swap.Set(c.cdsVGoodsIsSale(), client.GetVByIsSale(Shop(), false));
    swap.Set(c.cdsVGoodsDeductDetailIsSale(), client.GetVGoodsDeductDetailByIsSale(Shop()));
    swap.Copy(c.cdsVGoodsDeductDetailIsSaleTmp(), c.cdsVGoodsDeductDetailIsSale());
    swap.Set(c.cdsVGoodsIsStorage(), client.GetVByIsStorage(Shop(), false));
    // Kept in a variable because the packet is used twice: whole for cdsVGoodsTeaIsSale and as the
    // input of SplitTea.
    const Variant teas = client.GetVTeaByIsSale(Shop(), false);
    swap.Set(c.cdsVGoodsTeaIsSale(), teas);
    Variant paid;
    Variant free;
    SplitTea(teas, paid, free);
    swap.Set(c.cdsVGoodsTea(), paid);
    swap.Set(c.cdsVGoodsTeaFree(), free);
    const int quiet = TDataSetSwap::soDisableControls | TDataSetSwap::soUnfilter;
    swap.Set(c.cdsVGoodsPacket(), client.GetNormalPacketDetailByShopID(Shop()), quiet);
    // Read again as the last step, as the goods lists have always done.
    swap.Set(c.cdsGoodsPlus(), client.GetGoodsPlusByShopID(Shop()), quiet);
  });
}

// The first two lists cover all shops and the third only the current one. As show numbers may
// repeat between shops, GetHandBrandID can narrow its search in cdsHandBrand by shop.
void TSharedMemoryDataRule::PushHandBrandToMemoryData() {
  SwapThrough<THandBrandRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsHandBrand(), client.GetByShopIDForSearch(QString()));
    swap.Set(CdsDSSM->cdsHandBrandForShow(), client.GetByShopIDForShow(QString()));
    swap.Set(CdsDSSM->cdsHandBrandByShop(), client.GetByShopIDForSearch(Shop()));
  });
}

// Only cdsRoom covers all shops. The speak list is copied from the by-shop rooms, so it holds
// rooms of the current shop.
void TSharedMemoryDataRule::PushRoomToMemoryData() {
  SwapThrough<TRoomRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsRoom(), client.GetByShopID(QString()));
    swap.Set(CdsDSSM->cdsRoomByShop(), client.GetByShopID(Shop()));
    swap.Set(CdsDSSM->cdsRoomCostType(), client.GetRoomCostType(Shop()));
    swap.Set(CdsDSSM->cdsCall(), client.GetAllCall(Shop()));
    swap.Copy(SpeakOption.cdsRoom, CdsDSSM->cdsRoomByShop());
  });
}

// Even a single read goes through the swap, so the old rows stay when it fails.
void TSharedMemoryDataRule::PushSatisfyCardToMemoryData() {
  SwapThrough<TSatisfyCardRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsSatisfyCard(), client.GetByShopID(Shop()));
  });
}

// The setup, the switches and their states are replaced together, so windows do not see states
// from another load than their switches.
void TSharedMemoryDataRule::PushWexoSwitchSetUpToMemoryData() {
  SwapThrough<TSwitchRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsSwitchSetUp(), client.GetAllPlaySwitch(Shop()));
    swap.Set(CdsDSSM->cdsSwitch(), client.GetAll(Shop()));
    swap.Set(CdsDSSM->cdsSwitchState(), client.GetAllSwitchState(Shop()));
  });
}

// The two lists come from different proxies, while SwapThrough serves one, so this method owns the
// swap and has to commit it itself.
void TSharedMemoryDataRule::PushExpenseCardToMemoryData() {
  TDataSetSwap swap;
  {
    TExpenseCardRuleClient cards;
    swap.Set(CdsDSSM->cdsExpenseCard(), cards.GetAll(Shop()));
  }
  {
    TMasterSlaveRelationRuleClient relations;
    swap.Set(CdsDSSM->cdsMasterSlaveRelation(), relations.GetAll(Shop()));
  }
  // Reached only when both reads returned. An exception above skips it, and both datasets keep
  // their rows.
  swap.Commit();
}

// The speak option gets its own copy, so its list does not depend on the cursor or filter of
// cdsWorkerRoom.
void TSharedMemoryDataRule::PushWorkerRoomToMemoryData() {
  SwapThrough<TWorkerRoomRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsWorkerRoom(), client.GetWorkerRoomData(Shop()));
    swap.Copy(SpeakOption.cdsWorkerRoom, CdsDSSM->cdsWorkerRoom());
  });
}

void TSharedMemoryDataRule::PushFloorToMemoryData() {
  SwapThrough<TFloorRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsFloor(), client.GetByShopID(Shop()));
    swap.Copy(SpeakOption.cdsFloor, CdsDSSM->cdsFloor());
  });
}

// Several targets hold the same workers, so that one window can move or filter its list without
// disturbing another. GetLoginWorkerArchivesID searches the cdsWorkerNameList filled here.
void TSharedMemoryDataRule::PushWorkerToMemoryData() {
  TCdsDSSM& c = *CdsDSSM;
  SwapThrough<TWorkerRuleClient>([&](auto& client, TDataSetSwap& swap) {
    swap.Set(c.cdsWorker(), client.GetAllNatural(true));
    swap.Set(c.cdsVWorkerNatural(), client.GetVNaturalByShopID(Shop()));
    swap.Set(c.cdsWorkerNatural(), client.GetNaturalByShopID(Shop()));
    swap.Set(c.cdsWorkerNameList(), client.GetWorkerList(true));
    swap.Set(c.cdsWorkerAllNatural(), client.GetAllNatural(true));
    swap.Set(c.cdsVWorkerAllNatural(), client.GetVAllNatural(true));
    swap.Copy(c.cdsSelectWorker(), c.cdsWorkerAllNatural());
    swap.Copy(SpeakOption.cdsWorkerNameList, c.cdsWorkerNameList());
  });
}
