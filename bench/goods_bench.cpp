// The goods list and editor's goals: "消费项目管理" over 3,000 items with
// 15,000 commission and 5,000 composition lines, 刷新 to the painted grid,
// beside the floor of loading the same packets into datasets; saving an item
// with 12 commission and 6 period rows, beside the floor of the same
// packet's plain save.
#include "bench/bench_run.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_save_all_rule.h"
#include "goods/forms/goods_browse_form.h"
#include "goods/goods_editor.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Commissions must stay five times Items: the seeding gives each item five lines, and
// BM_GoodsListRefresh checks for that five.
constexpr int Items = 3000, Commissions = 15000, Compositions = 5000;

class TGoodsShop {
 public:
  TGoodsShop() : FFixture(nullptr, 8) {
    // The two globals point at members of this object. The destructor's body clears them before
    // the members are destroyed, so they never point at a dead object.
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QString(400, u'6');
    TDatabase& db = FFixture.Server().Database();
    db.ExecuteScript(QStringLiteral(
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', 'bench');"
        "INSERT INTO T_UNIT (F_ID, F_NAME) VALUES ('U1', '钟');"
        "INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE, F_ISSTORAGE) VALUES ('S1', '足浴', 1, 0);"
        "INSERT INTO T_HEADSHIP (F_ID, F_NAME) VALUES ('H1', '技师'), ('H2', '高级技师'), ('H3', '修脚师'), ('H4', '服务员'), ('H5', '经理')"));
    TWriteTransaction tx(db);
    QSqlQuery goods = db.Prepare(QStringLiteral(
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_UNITID, F_PRICE, F_VIPPRICE, F_GOODSTYPEID, F_GOODSTYPE1ID, "
        "F_AVAILABLE, F_STARTTIMES) VALUES (?, ?, ?, 'U1', 98, 88, '1', 'S1', 1, 60)"));
    QSqlQuery link = db.Prepare(QStringLiteral("INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES (?, '001', ?)"));
    QSqlQuery unit = db.Prepare(QStringLiteral("INSERT INTO T_GOODUNIT (F_AUTOID, F_GOODID, F_UNITID) VALUES (?, ?, 'U1')"));
    for (int i = 1; i <= Items; ++i) {
      // Item 7 becomes B00007 and shows as 00007. The commission and composition loops build the
      // same id again, so a change of prefix or padding has to be made there too, or their rows
      // belong to no item.
      const QString id = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
      for (const QVariant& v : {QVariant(id), QVariant(id.mid(1)), QVariant(QStringLiteral(u"项目%1").arg(i))}) goods.addBindValue(v);
      TDatabase::Exec(goods);
      link.addBindValue(QStringLiteral("L%1").arg(i));
      link.addBindValue(id);
      TDatabase::Exec(link);
      unit.addBindValue(800000 + i);
      unit.addBindValue(id);
      TDatabase::Exec(unit);
    }
    QSqlQuery deduct = db.Prepare(QStringLiteral(
        "INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID, F_MONEYFACTOR, F_DEDUCT, F_DEDUCTTYPE, "
        "F_NAMEDEDUCT, F_NAMEDEDUCTTYPE, F_ADDDEDUCT, F_ADDDEDUCTTYPE) VALUES (?, ?, ?, 100, 20, '元', 25, '元', 20, '元')"));
    for (int i = 0; i < Commissions; ++i) {
      deduct.addBindValue(800000 + i);
      deduct.addBindValue(QStringLiteral("B%1").arg(i / 5 + 1, 5, 10, QLatin1Char('0')));
      deduct.addBindValue(QStringLiteral("H%1").arg(i % 5 + 1));
      TDatabase::Exec(deduct);
    }
    QSqlQuery detail = db.Prepare(QStringLiteral(
        "INSERT INTO T_GOODSDETAIL (F_AUTOID, F_GOODSID, F_GOODSDetailID, F_GOODUNITAUTOID, F_UNITAMOUNT, F_AMOUNT) "
        "VALUES (?, ?, ?, ?, 1, 1)"));
    for (int i = 0; i < Compositions; ++i) {
      const int part = (i * 7) % Items + 1;
      detail.addBindValue(800000 + i);
      detail.addBindValue(QStringLiteral("B%1").arg(i % Items + 1, 5, 10, QLatin1Char('0')));
      detail.addBindValue(QStringLiteral("B%1").arg(part, 5, 10, QLatin1Char('0')));
      detail.addBindValue(800000 + part);
      TDatabase::Exec(detail);
    }
    tx.Commit();
    db.ReleaseThreadConnection();
  }
  ~TGoodsShop() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }

 private:
  TProxyFixture FFixture;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
};

// Seeded on the first call, which each benchmark makes before its loop so that the seeding is not
// timed. The database is shared and the save benchmarks add items to it, while the list benchmarks
// expect exactly 3,000, so those have to run first; the library runs benchmarks in the order of
// registration by default.
TGoodsShop& Shop() {
  static TGoodsShop shop;
  return shop;
}

void BM_GoodsListPacketsFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TClientDataSet details, goods, deducts;
    TGoodsRuleClient rule;
    details.SetData(rule.GetVDetailAll(true));
    goods.SetData(rule.GetVByIsSale(CurrentShopID, false));
    deducts.SetData(rule.GetGoodsDeductDetailByShopID(CurrentShopID));
    if (goods.RecordCount() != Items || deducts.RecordCount() != Commissions || details.RecordCount() != Compositions)
      state.SkipWithError("the lists are incomplete");
  }
}
BENCHMARK(BM_GoodsListPacketsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

void BM_GoodsListRefresh(benchmark::State& state) {
  Shop();
  TGoodsBrowseForm list;
  list.SetShowType(Goods::ServiceKind);
  list.resize(1200, 720);
  list.show();
  // Handles the events that show() leaves behind, so that the form's first layout is not charged
  // to the first refresh.
  QApplication::processEvents();
  for (auto _ : state) {
    list.bbtnRefresh->click();
    // repaint() paints before it returns, where update() would only queue the work and leave it
    // out of the timing. A table view draws its cells on the viewport, so that is the widget to
    // repaint.
    list.grdGoods->viewport()->repaint();
    list.grdDeduct->viewport()->repaint();
    // The commission dataset of the form holds the lines of one item, hence 5 here and not the
    // 15,000 of the floor.
    if (list.cdsVGoods()->RecordCount() != Items || list.cdsGoodsDeductDetail()->RecordCount() != 5)
      state.SkipWithError("the list is incomplete");
  }
}
BENCHMARK(BM_GoodsListRefresh)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// A new item with 12 commission and 6 period rows, typed in.
void TypeItem(TGoodsEditor& e, int n) {
  TClientDataSet* g = e.Goods();
  g->Edit();
  g->FieldByName(QStringLiteral("F_ShowID"))->SetAsString(QStringLiteral("N%1").arg(n));
  g->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"新项目%1").arg(n));
  g->FieldByName(QStringLiteral("F_GOODSTYPEID"))->SetAsString(QStringLiteral("1"));
  g->FieldByName(QStringLiteral("F_GOODSTYPE1ID"))->SetAsString(QStringLiteral("S1"));
  g->FieldByName(QStringLiteral("F_UNITID"))->SetAsString(QStringLiteral("U1"));
  g->FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(128));
  g->Post();
  for (int i = 0; i < 12; ++i) {
    e.AppendDeduct();
    e.Deducts()->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(QStringLiteral("H%1").arg(i % 5 + 1));
    e.Deducts()->FieldByName(QStringLiteral("F_DEDUCT"))->SetAsCurrency(Currency(10 + i));
    e.Deducts()->Post();
  }
  for (int i = 0; i < 6; ++i) {
    e.AppendTime();
    // The six periods cover the day without gap or overlap: the first runs from 00:00:00 to
    // 03:59:59, the last from 20:00:00 to 23:59:59.
    e.Times()->FieldByName(QStringLiteral("F_STARPERIODTTIME"))->SetAsVariant(Variant(TDateTime::EncodeTime(i * 4, 0, 0)));
    e.Times()->FieldByName(QStringLiteral("F_ENDPERIODTIME"))->SetAsVariant(Variant(TDateTime::EncodeTime(i * 4 + 3, 59, 59)));
    e.Times()->FieldByName(QStringLiteral("F_STARTTIMES"))->SetAsInteger(60 + i * 10);
    e.Times()->Post();
  }
}

// Shared by both save benchmarks and never reset. The library may call a benchmark function
// several times while it looks for an iteration count, and counting from 1 again would repeat the
// numbers of items already in the database.
int SavedItems = 0;

void BM_GoodsItemSave(benchmark::State& state) {
  Shop();
  TGoodsEditor e;
  e.SetShowType(Goods::ServiceKind);
  for (auto _ : state) {
    // Starting a blank item and typing it stay outside the timing, so the figure is that of Save()
    // alone.
    state.PauseTiming();
    e.SetID(QString());
    TypeItem(e, ++SavedItems);
    state.ResumeTiming();
    if (!e.Save().Saved) {
      state.SkipWithError("save refused");
      // SkipWithError marks the run as failed but does not leave the loop by itself.
      break;
    }
  }
}
BENCHMARK(BM_GoodsItemSave)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The same packet, numbered and built before the timing, saved as it is.
void BM_GoodsItemPlainSaveFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    state.PauseTiming();
    const int n = ++SavedItems;
    const QString id = QStringLiteral("P%1").arg(n);
    TClientDataSet goods, units, deducts, times, shops, all;
    TGoodsRuleClient rule;
    // Loading by an empty id is done for the columns: the rows appended below need datasets that
    // already have their fields.
    goods.SetData(rule.GetByID(QString()));
    units.SetData(rule.GetUnitByGoodsID(QString()));
    deducts.SetData(rule.GetGoodsDeductDetailByGoodsID(QString()));
    times.SetData(rule.GetGoodsTimeByGoodsID(QString()));
    shops.SetData(rule.GetShopGoodsByGoodsID(QString()));
    goods.Append();
    goods.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    goods.FieldByName(QStringLiteral("F_ShowID"))->SetAsString(id);
    goods.FieldByName(QStringLiteral("F_NAME"))->SetAsString(id);
    goods.Post();
    // AppendRecord takes its values by position, so this list and those below depend on the column
    // order of the loaded packets.
    shops.AppendRecord({Variant(QStringLiteral("PL%1").arg(n)), Variant(QStringLiteral("001")), Variant(id)});
    units.AppendRecord({Variant(3000000 + n), Variant(id), Variant(QStringLiteral("U1"))});
    // Each item has a range of 20 keys, of which 12 are used at most: item 1 takes 2000020 to
    // 2000031 and item 2 starts at 2000040. More than 20 rows would run into the next item's
    // range.
    for (int i = 0; i < 12; ++i)
      deducts.AppendRecord({Variant(2000000 + n * 20 + i), Variant(id), Variant(QStringLiteral("H%1").arg(i % 5 + 1))});
    for (int i = 0; i < 6; ++i)
      times.AppendRecord({Variant(2000000 + n * 20 + i), Variant(id), Variant(TDateTime::EncodeTime(i * 4, 0, 0)),
                          Variant(TDateTime::EncodeTime(i * 4 + 3, 59, 59))});
    all.SetData(TGetSaveAllRule::GetSaveStructure());
    for (auto [table, ds] : {std::pair{"T_SHOPGOODS", &shops}, std::pair{"T_GOODS", &goods}, std::pair{"T_GOODUNIT", &units},
                             std::pair{"T_GOODSDEDUCTDETAIL", &deducts}, std::pair{"T_GOODSTIME", &times}}) {
      all.Append();
      all.FieldByName(QStringLiteral("F_TABLE"))->SetAsString(QString::fromLatin1(table));
      // Deltas are nested: each row carries the changes of one table, and the delta of this outer
      // dataset, taken after the loop, is the packet that Save gets. Each inner row must be posted
      // before this point.
      all.FieldByName(QStringLiteral("F_DELTA"))->SetAsVariant(ds->Delta());
      all.Post();
    }
    const Variant packet = all.Delta();
    state.ResumeTiming();
    int errors = 0;
    QString message;
    rule.Save(packet, errors, message);
    if (errors != 0) {
      state.SkipWithError(message.toStdString().c_str());
      break;
    }
  }
}
BENCHMARK(BM_GoodsItemPlainSaveFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication, which chooses its platform plugin while it is
  // constructed. A value already set in the environment is kept, so the forms can also be watched
  // on a real screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
