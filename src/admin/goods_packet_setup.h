// Goods packages as the set-up windows keep them: the editor's record of a
// package with its items and the goods a package of a shop may hold.
// Widget free: the windows (goods_packet_forms.h) are thin above it.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString PacketSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");

// The goods on sale of no shop or of aShop, from CdsDSSM.cdsVGoods (whose
// filter is left off), into aGoods.
void FillPacketGoods(TClientDataSet* aGoods, const QString& aShop);

// The editor's package (cdsGoodsPacket) and items (cdsGoodsPacketDetail).
class TGoodsPacketRecord {
 public:
  TGoodsPacketRecord(TClientDataSet* aPacket, TClientDataSet* aItems, TClientDataSet* aGoods)
      : FPacket(aPacket), FItems(aItems), FGoods(aGoods) {}

  // Loads the package and its items; empty: a new package ("-10000", the
  // workstation's shop, in use) with one empty item row.
  void SetID(const QString& aID);
  QString ID() const { return FID; }

  enum class TResult { Saved, Refused, Nothing };
  // The checks, the numbers (package kind 127 by shop, items kind 126), the
  // items' package, TGoodsRuleClient.SaveGoodsPacket. A refusal keeps rows
  // and change logs; a good save reloads the package or starts a new one.
  TResult Save(QString& oText);

 private:
  void ItemAdded();
  TClientDataSet* FPacket;
  TClientDataSet* FItems;
  TClientDataSet* FGoods;
  QString FID;
  int FDetailAutoID = -10000;
};
