// The demo shop grown for the benchmarks: 300 rooms, 300 hand tags, 150
// technicians and 200 open bills, its base data downloaded into the shared
// datasets; Resize(n) makes it n rooms with the others in proportion.
// Header only: each benchmark executable makes one.
#pragma once
#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "roomboard/room_board_refresh.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace bench {

// Totals for the shop, not numbers of added rows: Grow counts what the demo shop already has and
// adds the rest.
constexpr int Rooms = 300, Tags = 300, Technicians = 150, Bills = 200;

// Keeps the messages in the order they came and never reports itself terminated, so work that asks
// is not cut short.
class TKeepTask : public TTaskContext {
 public:
  std::vector<std::pair<int, QVariant>> Messages;
  void Comm(int aId, const QVariant& aValue) override { Messages.emplace_back(aId, aValue); }
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("LoadDataSource"); }
};

// Pads to four digits: Id("001-RB", 7) is "001-RB0007". A number above 9999 is not cut, only
// longer. The fixed prefixes are what Resize later deletes by.
inline QString Id(const char* aPrefix, int aNumber) { return QString::fromLatin1(aPrefix) + QString::number(aNumber).rightJustified(4, u'0'); }

// The demo shop grown to the sizes above, its base data downloaded.
class TBigShop {
 public:
  TDatabase& Database() { return FFixture.Server().Database(); }
  int RoomCount() const { return FRooms; }
  // The order matters: Grow takes its room type, goods and job title from rows of the demo shop,
  // CurrentShopID is set before the shop's parameters are loaded by it, and the download comes
  // last so that it sees the grown rows.
  TBigShop() : FFixture(nullptr, 8) {
    TDatabase& db = FFixture.Server().Database();
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    Grow(db, TSizes{});
    // The global pointers lead into this object, so it must outlive whatever uses them; Shop()
    // keeps it in a static for that.
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }

  // The grown rows made anew for `rooms` rooms (as many hand tags, half as
  // many technicians, two open bills to three rooms), base data downloaded.
  void Resize(int rooms) {
    if (rooms == FRooms) return;
    TDatabase& db = Database();
    {
      // Bill lines and bills go before the technicians, tags and rooms they refer to. The patterns
      // match the prefixes given to Id() in Grow, so the demo shop's own rows stay; a new prefix
      // there needs its DELETE here. The block ends this transaction before Grow opens its own.
      TWriteTransaction tx(db);
      for (const char* sql : {"DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'B-W%'", "DELETE FROM T_CONSUME WHERE F_ID LIKE 'B-C%'",
                              "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'B-R%'", "DELETE FROM T_WORKERQUEUE WHERE F_ID LIKE '001-QB%'",
                              "DELETE FROM T_WORKER WHERE F_ARCHIVESID LIKE 'WB%'", "DELETE FROM T_HANDBRAND WHERE F_ID LIKE '001-HB%'",
                              "DELETE FROM T_ROOM WHERE F_ID LIKE '001-RB%'"})
        db.Exec(QString::fromLatin1(sql));
      tx.Commit();
    }
    // Whole-number division: Resize(100) asks for 100 rooms, 100 tags, 50 technicians and 66 open
    // bills.
    Grow(db, TSizes{rooms, rooms, rooms / 2, rooms * 2 / 3});
    FRooms = rooms;
    // The shared datasets still hold the rows of the former size until they are downloaded again.
    TGetLocalDataForm form;
    form.GetData();
  }

  // Builds a new input at each call, with the current time in Now. The two shop switches are
  // turned on in the input's own Shop, not in the shared parameters. The closing time is earlier
  // on the clock than the opening one, so the business day runs past midnight.
  TRoomBoardRefreshInput Input() const {
    TRoomBoardRefreshInput in;
    in.Kind = TRoomBoardKind::Plain;
    in.ShopId = in.SelectorShopId = in.WorkstationShopId = QStringLiteral("001");
    in.BusinessStartTime = QStringLiteral("08:00:00");
    in.BusinessEndTime = QStringLiteral("02:00:00");
    in.HasRight231 = true;
    in.Shop = ShopParameterCopy();
    in.Shop.IsUseWorkerQueue = in.Shop.IsUseTeaBill = true;
    in.Now = TDateTime::Now();
    return in;
  }

 private:
  // Gives a text the type of the empty QVariant (NULL) it alternates with in the bill rows.
  static QVariant Text(const QString& aText) { return aText; }
  static int Count(TDatabase& aDb, const char* aSql) {
    return aDb.Scalar(QString::fromLatin1(aSql)).toInt();
  }
  // The bench:: prefix is needed: inside the struct a bare Rooms would name the member itself.
  struct TSizes {
    int Rooms = bench::Rooms, Tags = bench::Tags, Technicians = bench::Technicians, Bills = bench::Bills;
  };
  // Tops the shop up to the sizes in n within one transaction, so a failure on the way leaves no
  // half-grown shop and the inserts share one commit. It only adds rows; fewer than the shop
  // already has is not reached by deleting.
  static void Grow(TDatabase& db, const TSizes& n) {
    // These hide the namespace constants of the same names; without them the loops below would
    // fill up to the default sizes whatever n says.
    const int Rooms = n.Rooms, Tags = n.Tags, Technicians = n.Technicians, Bills = n.Bills;
    const QString type = db.Scalar(QStringLiteral("SELECT F_ID FROM T_ROOMTYPE ORDER BY F_ID")).toString();
    const QString goods =
        db.Scalar(QStringLiteral("SELECT F_ID FROM T_GOODS WHERE F_STARTTIMES > 0 ORDER BY F_ID")).toString();
    const QString title = db.Scalar(QStringLiteral("SELECT F_HEADSHIPID FROM T_WORKERQUEUE ORDER BY F_ID")).toString();
    const TDateTime now = TDateTime::Now();
    // All times count back from the one `now` above, converted to the form the database stores.
    const auto time = [&](int aMinutesAgo) { return db.ToDb(Variant(now.IncMinute(-aMinutesAgo)), TColumnKind::DateTime); };
    TWriteTransaction tx(db);
    // Numbering goes on after the existing rows: with 12 rooms present the first new one is
    // 001-RB0013, and the total ends at Rooms. The remainder by 3 spreads them over the floor ids
    // 900001 to 900003.
    for (int i = Count(db, "SELECT COUNT(*) FROM T_ROOM WHERE F_SHOPID = '001'") + 1; i <= Rooms; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_CHECKINAMOUNT, "
                             "F_SHOPID, F_FLOORAUTOID, F_ISCHARGE, F_ISTAKE, F_ISAUDIOMUTING) "
                             "VALUES (?, ?, ?, '空闲', 2, 0, '001', ?, 0, 0, 0)"),
              {Id("001-RB", i), Id("B", i), type, 900001 + i % 3});
    for (int i = Count(db, "SELECT COUNT(*) FROM T_HANDBRAND WHERE F_SHOPID = '001'") + 1; i <= Tags; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_HANDBRANDTYPEID, F_ISHIDE, "
                             "F_ACTIVATED) VALUES (?, ?, '001', '空闲', '001-DH1', 0, 1)"),
              {Id("001-HB", i), Id("T", i)});
    for (int i = Count(db, "SELECT COUNT(*) FROM T_WORKER WHERE F_SHOPID = '001'") + 1; i <= Technicians;
         ++i) {
      // The archive id links the technician to the queue row below, while F_ID is the shown
      // number: i = 7 gives WB0007 with number 107, at place 7 in the queue.
      const QString archives = Id("WB", i);
      db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID, "
                             "F_INDEX, F_HEADSHIPTRAIT, F_ISDEDUCTENABLE) VALUES (?, ?, ?, ?, ?, '正常', '001', ?, 0, 1)"),
              {archives, QString::number(100 + i), QStringLiteral("技师%1").arg(i), i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
               title, i});
      db.Exec(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, "
                             "F_ISOVERTIME, F_CURRENTINDEX, F_ORIGINALINDEX, F_NEXTINDEX, F_WORKERSTATE, F_QUEUESTATE) "
                             "VALUES (?, '001', ?, ?, ?, 0, 0, ?, ?, ?, 1, 2)"),
              {Id("001-QB", i), archives, title, i, i, i, i});
    }
    // Open bills on free rooms and tags, two lines each with a technician.
    const int open = Count(db,
                           "SELECT COUNT(*) FROM T_RECEIVE WHERE F_SHOPID = '001' AND (F_CHECKOUTID IS NULL "
                           "OR F_CHECKOUTID = '')");
    // Odd bills take a room, even ones a hand tag: bill 1 goes on 001-RB0021, bill 2 on
    // 001-HB0032. With 200 bills the highest are 001-RB0219 and 001-HB0230, within the 300 of
    // each. Changed offsets or proportions must keep these ids among the rows made above.
    for (int i = 1; i <= Bills - open; ++i) {
      const bool room = i % 2;
      const QString bill = Id("B-R", i);
      db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_STATE, F_DATETIME, "
                             "F_PERSONAMOUNT, F_MALEAMOUNT, F_ISPRIORCHECKOUT, F_ISLOCKING) "
                             "VALUES (?, '001', ?, ?, '未结账', ?, 2, 1, 0, 0)"),
              {bill, room ? Text(Id("001-RB", 20 + i)) : QVariant(), room ? QVariant() : Text(Id("001-HB", 30 + i)),
               time(30 + i % 40)});
      for (int l = 0; l < 2; ++l) {
        const QString line = Id("B-C", i * 2 + l);
        db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, "
                               "F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_DELAY, F_USERID) "
                               "VALUES (?, ?, ?, '未结账', ?, ?, 100, 1, 0, '收银员')"),
                {line, bill, goods, l ? QVariant() : time(20 + i % 30), time(35)});
        db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, "
                               "F_ISNAMED, F_ENTERDATETIME) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                {Id("B-W", i * 2 + l), line, bill, title, Id("WB", 1 + (i * 2 + l) % Technicians), time(33)});
      }
    }
    tx.Commit();
  }

  TProxyFixture FFixture;
  // Matches the default TSizes the constructor grows to, so Resize(300) on a new shop returns at
  // once.
  int FRooms = Rooms;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
};

// Built at the first call and shared by all benchmarks of the executable, so a Resize in one stays
// in force for those that run after it.
inline TBigShop& Shop() {
  static TBigShop shop;
  return shop;
}

}  // namespace bench
