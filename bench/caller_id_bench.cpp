// A call in a shop of 100,000 members: from the number to the call log
// shown with the caller's member, photo and habits (TPhoneLogBrowseForm's
// InsertLog over the in-process server on loopback), beside the floor of the
// same server reads and the save made alone through the proxies.
#include "bench/bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/forms/caller_id_forms.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/client_used_stat_rule_client.h"
#include "proxies/members/phone_log_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

// The smoke run of the test build makes 2,000.
const int Members = BenchSmokeRun() ? 2000 : 100000;

// Eight digits with leading zeros after the prefix: Phone(100) is "13900000100". Grow stores the
// numbers and the benchmarks dial them through this one function, so they match.
QString Phone(int i) { return QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')); }

// 100,000 members with a mobile each, the callers' habits, and a photo.
void Grow(TDatabase& db, const QString& folder) {
  // One transaction for all rows; a commit for each of the 100,000 inserts would make the setup
  // far slower.
  TWriteTransaction tx(db);
  for (int i = 1; i <= Members; ++i)
    db.Exec(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_SHOPID, F_CARDTYPEID, F_CANCOSTMONEY, F_STATE, "
                           "F_PHOTOPATH) VALUES (?, ?, ?, '001', 'D1', 100, '正常', ?)"),
            {QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral(u"会员%1").arg(i), Phone(i),
             i % 100 == 0 ? QStringLiteral("caller.jpg") : QString()});
  // Only each hundredth member, the same ones that have a photo, gets habits: five rooms and five
  // goods, used 1 to 5 times. BM_CallToTheShownLog checks for these five rooms, so the two numbers
  // change together.
  for (int i = 100; i <= Members; i += 100)
    for (int k = 1; k <= 5; ++k) {
      const QString id = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
      db.Exec(QStringLiteral("INSERT INTO T_CLIENTUSEDSTATROOM (F_CLIENTID, F_ROOMID, F_ROOMNAME, F_COUNT, F_SHOPID) "
                             "VALUES (?, ?, ?, ?, '001')"),
              {id, QStringLiteral("R%1").arg(k), QStringLiteral("V%1").arg(k), k});
      db.Exec(QStringLiteral("INSERT INTO T_CLIENTUSEDSTATGOODS (F_CLIENTID, F_GOODSID, F_GOODSNAME, F_COUNT, F_MONEY, "
                             "F_SHOPID) VALUES (?, ?, ?, ?, 0, '001')"),
              {id, QStringLiteral("G%1").arg(k), QStringLiteral(u"项目%1").arg(k), k});
    }
  tx.Commit();
  // One picture serves all callers; its file name is the one in F_PHOTOPATH, and its folder
  // becomes LocalPhotoPath in TShop.
  QImage photo(480, 640, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  photo.save(folder + QStringLiteral("/caller.jpg"));
}

// The server is a member with an initializer, so it is up before the constructor body fills its
// database and points the application's global settings at it.
struct TShop {
  TProxyFixture Fixture{nullptr, 8};
  TShop() {
    TDatabase& db = Fixture.Server().Database();
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    Grow(db, Fixture.Folder());
    SetWexoAppPath(Fixture.Folder());
    CurrentShopID = QStringLiteral("001");
    UserPopedom = QString(400, u'6');
    SystemParameter.LocalPhotoPath = Fixture.Folder();
  }
};

TShop& Shop() {
  static TShop shop;
  return shop;
}

void BM_CallToTheShownLog(benchmark::State& state) {
  // The first call builds the whole shop, so it stands before the loop, where it is not timed.
  Shop();
  TPhoneLogBrowseForm* form = TPhoneLogBrowseForm::Instance();
  int caller = 0;
  for (auto _ : state) {
    // Runs from 1 to Members / 100 and then starts again: 1,000 callers in the full shop, 20 in
    // the smoke run. Times 100 it is a member with photo and habits, so each call has the full
    // work to do.
    caller = caller % (Members / 100) + 1;
    form->InsertLog(Phone(caller * 100));
    // A lookup that finds nothing would be quicker and give a flattering figure, so the window's
    // contents are checked in each round.
    if (form->lblName->text().isEmpty() || form->lstRoom->count() != 5) state.SkipWithError("the caller was not shown");
  }
  // The window has to go while the QApplication of main() still exists.
  TPhoneLogBrowseForm::Free();
}
BENCHMARK(BM_CallToTheShownLog)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

// The floor: the same reads and the save, without the window.
void BM_CallServerReadsAlone(benchmark::State& state) {
  Shop();
  int caller = 0;
  for (auto _ : state) {
    caller = caller % (Members / 100) + 1;
    const QString phone = Phone(caller * 100);
    // The proxies and datasets are made anew in each round, so their making is part of the floor.
    TPhoneLogRuleClient log;
    TClientDataSet row(QStringLiteral("row"));
    // Brings the log table's columns, which the row appended below needs.
    row.SetData(log.GetStruct());
    TClientDataSet member(QStringLiteral("member"));
    member.SetData(TClientRuleClient().GetVByPhone(phone));
    // The member's id comes from the lookup by number and is the key of the four reads after it,
    // so these cannot be moved ahead of it.
    const QString id = member.FieldByName(QStringLiteral("F_ID"))->AsString();
    TClientUsedStatRuleClient stat;
    benchmark::DoNotOptimize(stat.GetDataRoom(id));
    benchmark::DoNotOptimize(stat.GetDataGoods(id));
    benchmark::DoNotOptimize(stat.GetDataWorker(id));
    benchmark::DoNotOptimize(stat.GetDataTea(id));
    row.Append();
    // Each saved row needs a key of its own. The caller's number differs in each of the 50 rounds;
    // it would repeat only after Members / 100 of them.
    row.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("floor-%1-%2").arg(caller).arg(state.iterations()));
    row.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
    row.FieldByName(QStringLiteral("F_TIME"))->SetAsDateTime(TDateTime::Now());
    row.FieldByName(QStringLiteral("F_PHONE"))->SetAsString(phone);
    row.Post();
    int errors = 0;
    QString message;
    // The delta carries just the one appended row, so the save's cost does not include other log
    // entries.
    log.Save(row.Delta(), errors, message);
    if (errors != 0) state.SkipWithError("the call was not logged");
  }
}
BENCHMARK(BM_CallServerReadsAlone)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is made, which reads it. Offscreen lets the window run without
  // a display; a platform already named in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
