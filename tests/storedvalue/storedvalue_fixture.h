// The in-process server with a shop, card types, workers and members for
// the recharge tests, and the recharge's datasets as a window holds them.
#pragma once
#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "appserver/database.h"
#include "cards/verification_word.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "tests/support/camera_keys.h"
#include "tests/support/proxy_fixture.h"

// Gives every stored-value test the same start on an in-process server that is shared by its
// suite. SetUp saves the global settings, fixes those the recharge depends on, resets the tables
// and then opens the datasets; TearDown puts the globals back. A test adds its member with SQL,
// calls Prepare to fill the recharge row and AddShare for sellers, and passes Sets() to the code
// under test. Results are read straight from the server's database, and the template at the end
// swaps that database for PostgreSQL without touching a test.
inline QString Q(const char* a) { return QString::fromUtf8(a); }

class StoredValueTest : public ::testing::Test {
 public:
  // The server is started once for each suite, not for each test, so whatever a test writes stays
  // until SetUp deletes it.
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    // The three globals are copied before the first change below; a setting changed ahead of these
    // lines would leak into later tests.
    FSystem = SystemParameter;
    FShop = ShopParameter;
    FRights = UserPopedom;
    // Every right is granted at first. A test that needs a refusal overwrites a single position.
    UserPopedom = QString(400, u'6');
    CdsDSSM = &FModule;
    CurrentShopID = Q("001");
    ComputerShopID = Q("001");
    LoginUserName = Q("管理员");
    // The windows' kept ticks and copies start afresh in every test.
    for (const char* store : {"GridIni/SupplementEdit.ini", "GridIni/CreditForm.ini"})
      QFile::remove(WexoAppPath() + QString::fromLatin1(store));
    // Fixed values, so that no result depends on defaults or on the test before. A test that needs
    // another mode sets it after SetUp, and TearDown undoes it.
    SystemParameter.IsMoneySaveCard = 0;
    SystemParameter.CardDeductType = 0;
    SystemParameter.DeductOddmentType = 1;
    SystemParameter.IsDataUpLoad = false;
    SystemParameter.EnableClientPresentMoney = false;
    SystemParameter.GTGoods = Q("产品");
    SystemParameter.GTServe = Q("服务");
    SystemParameter.ShowGTServe = true;
    ShopParameter.IsCompelVerificationClinetCanMoney = false;
    // Members and card types are deleted by prefix, SV and S, which leaves other rows alone; test
    // ids have to keep to these prefixes to be cleaned up. The card type S1 costs 1000, stores
    // 1250 and has a discount of 80. Deleting before inserting keeps its key from clashing with
    // the previous test's row.
    Sql(Q("DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENTPAYMENT; DELETE FROM T_SUPPLEMENTBYTIME;"
          "DELETE FROM T_SUPPLEMENTWORKER; DELETE FROM T_ARREARAGE; DELETE FROM T_MONEYLOG;"
          "DELETE FROM T_MEMBERBYTIME; DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_CLIENT WHERE F_ID LIKE 'SV%';"
          "DELETE FROM T_CARDTYPE WHERE F_ID LIKE 'S%'; DELETE FROM T_CARDTYPEBYTIME WHERE F_CARDTYPEID LIKE 'S%';"
          "INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_PRICE, F_CANCOSTMONEY, F_REBATE, F_SERVEREBATE, F_GOODSREBATE,"
          " F_SERVEREBATE1, F_SERVEREBATE2, F_SERVEREBATE3, F_GOODSREBATE1, F_DEDUCT, F_ISTIME, F_STATE, F_ISFIXED,"
          " F_CANCHANGEMONEY, F_ISLEASTMONEY, F_LEASTMONEY, F_FIRSTLIMITMONEY, F_CREDITMONEY, F_INTEGRALTYPE, F_INTEGRAL)"
          " VALUES ('S1', '金卡', 1000, 1250, 80, 80, 80, 80, 80, 80, 80, 5, 0, 0, 0, 1, 1, 500, 300, 0, 0, 0);"
          "INSERT INTO T_CARDTYPEBYTIME (F_AUTOID, F_CARDTYPEID, F_GOODSID, F_AMOUNT, F_PRICE, F_REMARK)"
          " VALUES (990001, 'S1', 'G1', 10, 50, '按次');"));
    // Has to follow the SQL above, because it reads the card types from the server and would
    // otherwise miss S1.
    OpenDataSets();
    FWorkers.FieldDefs().Add(Q("F_ID"), ftString, 10);
    FWorkers.FieldDefs().Add(Q("F_ARCHIVESID"), ftString, 10);
    FWorkers.CreateDataSet();
    FWorkers.AppendRecord({Variant(Q("101")), Variant(Q("A101"))});
    FWorkers.AppendRecord({Variant(Q("102")), Variant(Q("A102"))});
  }
  // Clears the pointer to the member FModule and restores what SetUp saved. A derived fixture
  // calls this last, after its own clearing.
  void TearDown() override {
    CdsDSSM = nullptr;
    SystemParameter = FSystem;
    ShopParameter = FShop;
    UserPopedom = FRights;
  }
  static void Sql(const QString& aSql) { FFixture->Server().Database().ExecuteScript(aSql); }
  // No row gives a null string, which compares equal to an empty one, so a check against empty
  // text cannot tell a missing row from an empty value.
  static QString One(const QString& aSql) {
    QSqlQuery q = FFixture->Server().Database().Exec(aSql, {});
    return q.next() ? ColumnText(q, 0) : QString();
  }
  // The first column of every row, joined by commas.
  static QString Joined(const QString& aSql) { return JoinedColumn(FFixture->Server().Database(), aSql, u','); }
  // Each row's columns joined by '|', the rows by ';'.
  static QString Rows(const QString& aSql) { return JoinedRows(FFixture->Server().Database(), aSql, u'|', u';'); }
  // The moment the statement reads first, as "yyyy-mm-dd hh:nn:ss".
  static QString Moment(const QString& aSql) {
    return ReadMomentOf(FFixture->Server().Database(), aSql, Q("yyyy-mm-dd hh:nn:ss"));
  }
  // The one discount goes into all seven discount fields. The id should begin with SV, or the next
  // SetUp will not delete the member; the name is 会员 plus the id. The amounts go into the SQL
  // unquoted and must be plain numbers.
  static void AddMember(const QString& aID, const QString& aMoney, const QString& aRebate = Q("100"),
                        const QString& aShop = Q("001")) {
    Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_CANCOSTMONEY, F_SHOPID, F_INTEGRAL, F_REBATE, F_GOODSREBATE,"
          " F_SERVEREBATE, F_GOODSREBATE1, F_SERVEREBATE1, F_SERVEREBATE2, F_SERVEREBATE3, F_ARREARAGEMONEY,"
          " F_SUPPLEMENTTOTALMONEY, F_SUPPLEMENTTOTALTIME, F_MOVETEL, F_ISSMSAWOKE)"
          " VALUES ('%1', '会员%1', '正常', %2, '%4', 0, %3, %3, %3, %3, %3, %3, %3, 0, 0, 0, '13900000000', 1)")
            .arg(aID, aMoney, aRebate, aShop));
  }

  // Makes all datasets new, which destroys those of an earlier call, then gives them their
  // structures and loads the card types. The objects must exist before Sets() is passed on.
  void OpenDataSets() {
    for (auto* p : {&cdsClient, &cdsSupplement, &cdsShop, &cdsSupplementByTime, &cdsVCardTypeByTime, &cdsMemberByTime,
                    &cdsArrearage, &cdsSupplementWorker, &cdsVCardType, &cdsSupplementPayment, &cdsSupplementPay})
      *p = std::make_unique<TClientDataSet>();
    TSupplementLogic::OpenSupplementStructures(Sets());
    cdsVCardType->SetData(TCardTypeRuleClient().GetVAll(true));
    cdsVCardTypeByTime->SetData(TCardTypeRuleClient().GetVCardTypeByTimeAll(true));
    cdsShop->FieldDefs().Add(Q("F_ID"), ftString, 10);
    for (const char* f : {"F_CANVIP", "F_CANREBATE", "F_ALLOWRECHARGED"}) cdsShop->FieldDefs().Add(Q(f), ftInteger);
    cdsShop->CreateDataSet();
    // The two shops differ only in F_CANVIP: 001 has it, 002 does not.
    cdsShop->AppendRecord({Variant(Q("001")), Variant(1), Variant(1), Variant(1)});
    cdsShop->AppendRecord({Variant(Q("002")), Variant(0), Variant(1), Variant(1)});
  }
  TSupplementDataSets Sets() const { return SupplementDataSetsOf(*this); }
  // A new recharge row of aMoney paid for aStored, the member loaded as the
  // window loads it and the card type's timed items kept.
  void Prepare(const QString& aMember, const char* aMoney, const char* aStored, const QString& aCardType = Q("S1")) {
    // The member is read from the server, so AddMember has to come first.
    cdsClient->SetData(TClientRuleClient().GetByID(aMember));
    cdsMemberByTime->SetData(TClientRuleClient().GetMemberByTimeByID(aMember));
    // For S1 the filter reads F_CARDTYPEID = 'S1', so the timed items of other card types stay out
    // of the recharge.
    cdsVCardTypeByTime->SetFilter(Q("F_CARDTYPEID = '%1'").arg(aCardType));
    cdsVCardTypeByTime->SetFiltered(true);
    // The row is left unposted, so a test can still change its fields after Prepare returns.
    cdsSupplement->Append();
    auto put = [&](const char* f, const Variant& v) { cdsSupplement->FieldByName(Q(f))->SetAsVariant(v); };
    put("F_ID", Variant(Q("-999")));
    put("F_CLIENTID", Variant(aMember));
    put("F_SHOPID", Variant(Q("001")));
    put("F_DATETIME", Variant(TDateTime::Now()));
    put("F_USERID", Variant(LoginUserName));
    put("F_TYPE", Variant(Q("现金")));
    put("F_MONEY", Variant(Currency::parse(Q(aMoney))));
    put("F_CANCOSTMONEY", Variant(Currency::parse(Q(aStored))));
    put("F_INTEGRAL", Variant(Currency()));
    put("F_PRESENTMONEY", Variant(Currency()));
    put("F_CREDITMONEY", Variant(Currency()));
    // No card type is stored as NULL, not as an empty id.
    put("F_CARDTYPEID", aCardType.isEmpty() ? Variant::Null() : Variant(aCardType));
    put("F_SUPPLEMENTTYPE", Variant(Q("续充")));
  }
  // Adds one seller's share and posts it at once; calling it again adds another row.
  void AddShare(const char* aArchives, const char* aShare) {
    cdsSupplementWorker->Append();
    cdsSupplementWorker->FieldByName(Q("F_ID"))->SetAsString(Q("-1"));
    cdsSupplementWorker->FieldByName(Q("F_WORKERID"))->SetAsString(Q(aArchives));
    cdsSupplementWorker->FieldByName(Q("F_SUPPLEMENTID"))->SetAsString(Q("-10000"));
    cdsSupplementWorker->FieldByName(Q("F_MONEYFACTOR"))->SetAsCurrency(Currency::parse(Q(aShare)));
    cdsSupplementWorker->FieldByName(Q("F_DEDUCTFACTOR"))->SetAsCurrency(Currency());
    cdsSupplementWorker->Post();
  }
  // The defaults match the card type S1, 金卡 at 80. The id is always SV1, so a test using this
  // needs a member of that id.
  static TUIValue UI(const QString& aRebate = Q("80"), const QString& aCardType = Q("金卡")) {
    TUIValue u;
    u.ID = Q("SV1");
    u.GoodsRebate = u.ServerRebate = u.GoodsRebate1 = u.ServerRebate1 = u.ServerRebate2 = u.ServerRebate3 = aRebate;
    u.CardType = aCardType;
    return u;
  }

  // Held once in the base class, so the static SQL helpers and the derived suites all reach the
  // same server.
  static inline TProxyFixture* FFixture = nullptr;
  TCdsDSSM FModule;
  TBillSession FBill;  // the open bill the windows work on
  // A reference into FModule, which must therefore stay declared above it: members are initialised
  // in the order of declaration.
  TClientDataSet& FWorkers = *FModule.cdsWorkerAllNatural();
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
  QString FRights;
  std::unique_ptr<TClientDataSet> cdsClient, cdsSupplement, cdsShop, cdsSupplementByTime, cdsVCardTypeByTime,
      cdsMemberByTime, cdsArrearage, cdsSupplementWorker, cdsVCardType, cdsSupplementPayment, cdsSupplementPay;
};

// The same suite with its server on PostgreSQL.
template <class TSuite>
class StoredValueOnPostgres : public TSuite {
 public:
  // Hides the base version, which would start the default database. The inherited
  // TearDownTestSuite still deletes the server, since both use the same pointer.
  static void SetUpTestSuite() { TSuite::FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};
