/*
 * Holds a shop's taste list and one goods item's chosen tastes in two client datasets, and saves
 * each separately. LoadGoods comes first for an item: it refreshes the taste list, then fetches or
 * creates the item's row and unpacks its text into FChosen. Each change of the choice alters
 * FChosen and rewrites the whole text into that row. Both saves swap temporary ids for server
 * numbers, send the delta and reload.
 */
#include "goods/goods_tastes.h"

#include "foundation/app_info.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

struct TGoodsTastes::TData {
  TClientDataSet tastes, goods;
};

TGoodsTastes::TGoodsTastes() : d(std::make_unique<TData>()) {}
TGoodsTastes::~TGoodsTastes() = default;
TClientDataSet* TGoodsTastes::Tastes() const { return &d->tastes; }
TClientDataSet* TGoodsTastes::GoodsTaste() const { return &d->goods; }

void TGoodsTastes::LoadTastes() {
  d->tastes.SetData(TGoodsRuleClient().GetTastes(CurrentShopID));
  // The reload drops unsaved rows, so the temporary ids can start over without meeting an old one.
  FNextKey = -999;
}

void TGoodsTastes::AddTaste(const QString& aName) {
  if (aName.isEmpty()) return;
  TClientDataSet* t = &d->tastes;
  t->Append();
  t->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(FNextKey++));
  t->FieldByName(QStringLiteral("F_NAME"))->SetAsString(aName);
  t->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  t->Post();
}

QStringList TGoodsTastes::Available() const {
  QStringList names;
  TClientDataSet view;
  // The clone has its own cursor, so walking it leaves the current row of Tastes() where it was.
  view.CloneCursor(&d->tastes);
  for (view.First(); !view.Eof(); view.Next()) names << view.FieldByName(QStringLiteral("F_NAME"))->AsString();
  return names;
}

bool TGoodsTastes::LoadGoods(const QString& aGoodsID) {
  FGoodsID = aGoodsID;
  LoadTastes();
  FChosen.clear();
  // Without tastes there is nothing to choose, so the item's row is not fetched.
  if (d->tastes.IsEmpty()) return false;
  TClientDataSet* g = &d->goods;
  g->SetData(TGoodsRuleClient().GetGoodsTaste(CurrentShopID, aGoodsID));
  if (g->IsEmpty()) {
    g->Append();
    g->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-1000"));
    g->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(aGoodsID);
    g->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    g->Post();
  } else {
    FChosen = Goods::TasteNames(g->FieldByName(QStringLiteral("F_TASTE"))->AsString());
  }
  return true;
}

void TGoodsTastes::WriteChosen() {
  TClientDataSet* g = &d->goods;
  g->Edit();
  // The limit of 500 applies to the joined text, so separators and added quotes count too.
  g->FieldByName(QStringLiteral("F_TASTE"))->SetAsString(Goods::TasteText(FChosen).left(500));
  g->Post();
}

void TGoodsTastes::Choose(const QStringList& aNames) {
  for (const QString& n : aNames)
    if (!FChosen.contains(n)) FChosen << n;
  WriteChosen();
}

void TGoodsTastes::Unchoose(const QStringList& aNames) {
  for (const QString& n : aNames) FChosen.removeAll(n);
  WriteChosen();
}

void TGoodsTastes::ChooseAll() {
  // Replaces the choice instead of extending it: the order becomes the taste list's, and earlier
  // names no longer on that list drop out.
  FChosen = Available();
  WriteChosen();
}

void TGoodsTastes::ClearChosen() {
  FChosen.clear();
  WriteChosen();
}

QString TGoodsTastes::SaveTastes() {
  TClientDataSet* t = &d->tastes;
  // A row still being edited is in neither ChangeCount nor Delta until it is posted.
  if (t->State() == dsEdit || t->State() == dsInsert) t->Post();
  if (t->ChangeCount() == 0) return QStringLiteral(u"未修改数据");
  TAutoIDRuleClient numbers;
  // Only negative ids get a number, so a repeated save after a failure does not number the same
  // rows again.
  for (t->First(); !t->Eof(); t->Next())
    if (t->FieldByName(QStringLiteral("F_ID"))->AsString().toInt() < 0) {
      t->Edit();
      t->FieldByName(QStringLiteral("F_ID"))->SetAsString(numbers.GetNewStringIDByShop(175, CurrentShopID));
      t->Post();
    }
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveTaste(t->Delta(), errors, message);
  if (errors != 0) return QStringLiteral(u"保存失败，请检查！") + message;
  LoadTastes();
  return QString();
}

QString TGoodsTastes::SaveGoodsTaste(QString& oServerMessage) {
  TClientDataSet* g = &d->goods;
  if (g->ChangeCount() == 0) return QStringLiteral(u"未修改数据");
  if (g->FieldByName(QStringLiteral("F_ID"))->AsString() == QStringLiteral("-1000")) {
    g->Edit();
    g->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(176, CurrentShopID));
    g->Post();
  }
  int errors = 0;
  TGoodsRuleClient().SaveGoodsTaste(g->Delta(), errors, oServerMessage);
  if (errors != 0) return QStringLiteral(u"保存失败，请检查！") + oServerMessage;
  // This fetches the taste list again as well, so new tastes need SaveTastes first.
  LoadGoods(FGoodsID);
  return QString();
}
