// The system and shop parameter records, loaded from the real parameter
// services of the in-process server: typed conversions, exact ids, reloads,
// the error lists, and the shop parameter rows the server keeps per shop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <iterator>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "foundation/app_info.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "proxies/members/system_parameters_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Plays a server whose parameter rows lack F_VALUE (an older or damaged
// one), which this server never answers.
class TBrokenSystemParametersRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // Selects only the ids. The fetch itself succeeds and the rows can be located, but reading the
  // value of a row fails, so the error arises per field and not for the load as a whole.
  Variant GetAll(bool) { return Packets().Query(QStringLiteral("SELECT F_ID FROM T_SYSTEMPARAMETER")); }
};
class TBrokenWorkerQueueParameterRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The same for the shop rows, still filtered by shop, so the shop needs rows before a lookup can
  // fail on one.
  Variant GetByShopID(const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT F_ID FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ?"),
                           {Variant(aShopID)});
  }
};

// Chooses the rules of the fixture's server: its own, or its own with the two parameter rules
// above put in.
enum class TServerKind { Real, BrokenRows };

// Returns the callback that changes the server's registry. For Real it is an empty function, which
// leaves the registry as it is.
std::function<void(TRuleRegistry&)> Rules(TServerKind kind) {
  if (kind == TServerKind::Real) return {};
  return [](TRuleRegistry& r) {
    // The name must be that of the real rule, since the loads under test ask for it by this name.
    r.Class<TBrokenSystemParametersRule>(QStringLiteral("TSystemParametersRule"))
        .Method(u"GetAll", &TBrokenSystemParametersRule::GetAll);
    r.Class<TBrokenWorkerQueueParameterRule>(QStringLiteral("TWorkerQueueParameterRule"))
        .Method(u"GetByShopID", &TBrokenWorkerQueueParameterRule::GetByShopID);
  };
}

class SystemParameterTest : public ::testing::Test {
 protected:
  // The kind comes in through the constructor because the server is built with its rules as a
  // member, before SetUp runs.
  explicit SystemParameterTest(TServerKind kind = TServerKind::Real) : FFixture(Rules(kind)) {}
  void SetUp() override {
    // The loads reach their datasets through this global, so it has to point to the module before
    // a test calls one.
    CdsDSSM = &FModule;
    SystemParameter = TSystemParameter();
    ShopParameter = TShopWorkerQueueParameter();
    ClockNamedText.clear();
    ClockRankText.clear();
  }
  // The global pointer is cleared while FModule still exists, and the records and clock words
  // return to their initial state so that no test sees values loaded by another.
  void TearDown() override {
    CdsDSSM = nullptr;
    SystemParameter = TSystemParameter();
    ShopParameter = TShopWorkerQueueParameter();
    ClockNamedText.clear();
    ClockRankText.clear();
  }

  TDatabase& Db() { return FFixture.Server().Database(); }
  // Runs a statement directly on the server's database, past the proxies. The values are bound in
  // order to the question marks.
  void Exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = Db().Prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    TDatabase::Exec(q);
  }
  // Returns the first column of the first row. A query without rows gives -1, which cannot be
  // mistaken for a count of 0.
  int Count(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = Db().Prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  // Sets a system parameter row, creating it when missing; a null value
  // removes the row.
  void SetSystem(const QString& id, const QString& value) {
    // Deleting first means a repeated call replaces the row and never leaves two with the same id.
    Exec(QStringLiteral("DELETE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {id});
    // Only a null string means "no row". An empty but non-null string is inserted, which lets a
    // test tell a missing parameter from one with an empty value.
    if (!value.isNull()) Exec(QStringLiteral("INSERT INTO T_SYSTEMPARAMETER (F_ID, F_VALUE) VALUES (?, ?)"), {id, value});
  }
  QString LogFile(const QString& name) const { return FFixture.Folder() + QStringLiteral("/LocalData/") + name; }
  // Reads an error list as GBK and splits it at CRLF. The last line also ends in CRLF, so the
  // empty piece behind it is dropped: "old\r\n" gives one line, "old". A file that cannot be
  // opened gives an empty list.
  QStringList LogLines(const QString& name) const {
    QFile f(LogFile(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = Gbk::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  void WriteOldLog(const QString& name) {
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(FFixture.Folder() + QStringLiteral("/LocalData"));
    QFile f(LogFile(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
  }

  // Declared before FModule and therefore destroyed after it: the module's datasets are gone
  // before the server and its folder are.
  TProxyFixture FFixture;
  TCdsDSSM FModule;
};

// Runs the same setup against the server whose parameter rows have no value column.
class BrokenRowsTest : public SystemParameterTest {
 protected:
  BrokenRowsTest() : SystemParameterTest(TServerKind::BrokenRows) {}
};
// The server's parameter table gone: its read fails.
class FailingFetchTest : public SystemParameterTest {
 protected:
  void SetUp() override {
    // The base setup comes first; the table is renamed only afterwards, so a later fetch of the
    // system parameters meets a missing table.
    SystemParameterTest::SetUp();
    Exec(QStringLiteral("ALTER TABLE T_SYSTEMPARAMETER RENAME TO T_SYSTEMPARAMETER_GONE"));
  }
};

// The server holds a row for every field of both records, with the
// defaults written down in its schema.
TEST_F(SystemParameterTest, ServerHoldsARowForEveryFieldWithItsDefault) {
  TSystemParametersRuleClient system;
  TClientDataSet rows(QStringLiteral("rows"));
  rows.SetData(system.GetAll(true));
  // Together with the Locate of each field below, the equal count shows that the table has no rows
  // beyond the fields of the record.
  EXPECT_EQ(rows.RecordCount(), int(SystemParameterFields().size()));
  // The defaults that differ from the general rule. A field not listed here is expected to be
  // empty when it is text and "0" for the other kinds.
  const std::map<QString, QString> chosen = {
      {QStringLiteral("ProjectCaption"), QStringLiteral("岚舟管理系统")},
      {QStringLiteral("BusinessStartTime"), QStringLiteral("08:00:00")},
      {QStringLiteral("BusinessEndTime"), QStringLiteral("08:00:00")},
      {QStringLiteral("ClockNamed"), QStringLiteral("点钟")},
      {QStringLiteral("ClockRank"), QStringLiteral("排钟")},
      {QStringLiteral("ReadCardWaitMillisecond"), QStringLiteral("500")},
      {QStringLiteral("ReConnectTime"), QStringLiteral("1")}};
  for (const auto& f : SystemParameterFields()) {
    const QString id = QString::fromUtf16(f.Name);
    ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(id))) << id.toStdString();
    const auto it = chosen.find(id);
    const QString expected = it != chosen.end() ? it->second
                             : f.Kind == TParameterKind::Text ? QString()
                                                              : QStringLiteral("0");
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_VALUE"))->AsString(), expected) << id.toStdString();
  }

  TWorkerQueueParameterRuleClient shop;
  // The shop table starts without rows for a shop; this call makes them, whereas the system rows
  // above were there from the start.
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  rows.SetData(shop.GetByShopID(QStringLiteral("001")));
  EXPECT_EQ(rows.RecordCount(), int(ShopParameterFields().size()));
  for (const auto& f : ShopParameterFields()) {
    const QString id = QString::fromUtf16(f.Name);
    ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(id))) << id.toStdString();
    // BusinessPercentage: the whole figures for operators without right 108.
    const QString expected = id == u"BusinessPercentage"           ? QStringLiteral("100")
                             : f.Kind == TParameterKind::Text ? QString()
                                                              : QStringLiteral("0");
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_VALUE"))->AsString(), expected) << id.toStdString();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
    // A row made from its default starts out not hidden.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ISHIDE"))->AsInteger(), 0);
  }
}

// Value text to typed field, for each kind, through one load.
TEST_F(SystemParameterTest, LoadConvertsEachValueByTheFieldsKind) {
  struct TCase {
    const char* id;
    QString value;  // null: no row
  };
  // Of these switch values only "1" is true; "2", "true", a blank and "-1" are all false. Text
  // that is no whole number gives 0, and so does 2147483648, one above the largest 32-bit int,
  // instead of wrapping to a negative number. Money that cannot be read gives 0 as well.
  const TCase cases[] = {
      {"IsUseCredit", QStringLiteral("1")},   {"IsRoomCost", QStringLiteral("2")},
      {"IsChain", QStringLiteral("true")},    {"Chain", QStringLiteral(" ")},
      {"SaveImageToDB", QStringLiteral("")},  {"IsPriorCheckout", QString()},
      {"IsUseLocalData", QStringLiteral("-1")},
      {"SkipNum", QStringLiteral("42")},      {"OddmentType", QStringLiteral("-7")},
      {"UpLoadDataType", QStringLiteral("abc")}, {"DeductType", QStringLiteral("")},
      {"CardDeductType", QStringLiteral("2147483648")}, {"ReConnectTime", QString()},
      {"PresentRebate", QStringLiteral("12.5")}, {"ClientAwokeMoney", QStringLiteral("abc")},
      {"OddmentMax", QStringLiteral("-3.25")},
      {"ProjectCaption", QStringLiteral(" 岚舟 总店 ")}, {"CardPassword", QString()},
  };
  for (const TCase& c : cases) SetSystem(QString::fromLatin1(c.id), c.value);
  SystemParameter.IsPriorCheckout = true;  // a field without row falls back
  // Set to values other than the fallback, so the checks below can only pass if the load itself
  // writes these fields.
  SystemParameter.ReConnectTime = 9;
  SystemParameter.CardPassword = QStringLiteral("old");

  LoadSystemParameter();

  const TSystemParameter& p = SystemParameter;
  EXPECT_TRUE(p.IsUseCredit);
  EXPECT_FALSE(p.IsRoomCost);
  EXPECT_FALSE(p.IsChain);
  EXPECT_FALSE(p.Chain);
  EXPECT_FALSE(p.SaveImageToDB);
  EXPECT_FALSE(p.IsPriorCheckout);
  EXPECT_FALSE(p.IsUseLocalData);
  EXPECT_EQ(p.SkipNum, 42);
  EXPECT_EQ(p.OddmentType, -7);
  EXPECT_EQ(p.UpLoadDataType, 0);
  EXPECT_EQ(p.DeductType, 0);
  EXPECT_EQ(p.CardDeductType, 0);
  EXPECT_EQ(p.ReConnectTime, 0);
  // Currency holds ten-thousandths: 12.5 is 125000 raw, and -3.25 is -32500.
  EXPECT_EQ(p.PresentRebate, Currency::fromRaw(125000));
  EXPECT_EQ(p.PresentRebate.toString(), QStringLiteral("12.5"));
  EXPECT_EQ(p.ClientAwokeMoney, Currency());
  EXPECT_EQ(p.OddmentMax, Currency::fromRaw(-32500));
  // Text is taken as it stands, with its leading, inner and trailing blanks.
  EXPECT_EQ(p.ProjectCaption, QStringLiteral(" 岚舟 总店 "));
  EXPECT_TRUE(p.CardPassword.isEmpty());
  EXPECT_EQ(p.BusinessStartTime, QStringLiteral("08:00:00"));  // untouched default row
  // The rows stay in the shared dataset.
  EXPECT_EQ(CdsDSSM->cdsSystem()->RecordCount(), Count(QStringLiteral("SELECT COUNT(*) FROM T_SYSTEMPARAMETER")));
  // Missing rows and unreadable values are ordinary fallbacks, not failures, so no error list is
  // written for them.
  EXPECT_FALSE(QFile::exists(LogFile(QStringLiteral("SystemParameterError.Log"))));
}

// Ids match whole and with their letter case; the dataset's current row
// moves to the row found.
TEST_F(SystemParameterTest, IdsMatchExactlyWithLetterCase) {
  // For each field the exact id is removed and a near match planted: other case, a longer name, a
  // trailing or a leading blank. The planted values differ from the fallback, so a loose match
  // would show in the record.
  SetSystem(QStringLiteral("IsUseCredit"), QString());
  SetSystem(QStringLiteral("isusecredit"), QStringLiteral("1"));
  SetSystem(QStringLiteral("SkipNum"), QString());
  SetSystem(QStringLiteral("SkipNumber"), QStringLiteral("5"));
  SetSystem(QStringLiteral("ProjectCaption"), QString());
  SetSystem(QStringLiteral("ProjectCaption "), QStringLiteral("总店"));
  SetSystem(QStringLiteral("IsRoomCost"), QString());
  SetSystem(QStringLiteral(" IsRoomCost"), QStringLiteral("1"));
  SetSystem(QStringLiteral("PresentRebate"), QString());
  SetSystem(QStringLiteral("presentrebate"), QStringLiteral("0.8"));
  LoadSystemParameter();
  EXPECT_FALSE(SystemParameter.IsUseCredit);
  EXPECT_EQ(SystemParameter.SkipNum, 0);
  EXPECT_TRUE(SystemParameter.ProjectCaption.isEmpty());
  EXPECT_FALSE(SystemParameter.IsRoomCost);
  EXPECT_EQ(SystemParameter.PresentRebate, Currency());
  // The copy for other threads must agree with the record after the load.
  EXPECT_EQ(SystemParameterCopy().PresentRebate, Currency());
  EXPECT_FALSE(QFile::exists(LogFile(QStringLiteral("SystemParameterError.Log"))));

  // Looks up directly in the dataset that the load above filled, without a new fetch.
  TGetSystemParameter lookup(CdsDSSM);
  EXPECT_TRUE(lookup.GetBooleanByID(QStringLiteral("isusecredit")));
  // A lookup has a side effect: it leaves the dataset on the row it found, so code that walks the
  // same dataset must not count on its position afterwards.
  EXPECT_EQ(CdsDSSM->cdsSystem()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("isusecredit"));
  EXPECT_FALSE(lookup.GetBooleanByID(QStringLiteral("IsUseCredit")));
  EXPECT_EQ(lookup.GetIntegerByID(QStringLiteral("SkipNumber")), 5);
  EXPECT_EQ(lookup.GetIntegerByID(QStringLiteral("SkipNum")), 0);
  // The same row text "5" read as money. The conversion follows the method called, not anything
  // stored with the row.
  EXPECT_EQ(lookup.GetFloatByID(QStringLiteral("SkipNumber")), Currency(5));
  EXPECT_EQ(lookup.GetStringByID(QStringLiteral("SKIPNUMBER")), QString());
}

// A reload overwrites every field: a parameter the server no longer sends
// is back to false, 0 or empty.
TEST_F(SystemParameterTest, ReloadResetsParametersTheServerNoLongerSends) {
  // One parameter of each kind: Boolean, Integer, money and text.
  SetSystem(QStringLiteral("IsDataUpLoad"), QStringLiteral("1"));
  SetSystem(QStringLiteral("SkipNum"), QStringLiteral("5"));
  SetSystem(QStringLiteral("PresentRebate"), QStringLiteral("0.5"));
  SetSystem(QStringLiteral("GTServe"), QStringLiteral("足浴"));
  LoadSystemParameter();
  EXPECT_TRUE(SystemParameter.IsDataUpLoad);
  EXPECT_EQ(SystemParameter.GTServe, QStringLiteral("足浴"));

  // Removes the rows after a load that had set the fields, so the second load has old values to
  // clear.
  for (const char* id : {"IsDataUpLoad", "SkipNum", "PresentRebate", "GTServe"})
    SetSystem(QString::fromLatin1(id), QString());
  LoadSystemParameter();
  EXPECT_FALSE(SystemParameter.IsDataUpLoad);
  EXPECT_EQ(SystemParameter.SkipNum, 0);
  EXPECT_EQ(SystemParameter.PresentRebate, Currency());
  EXPECT_TRUE(SystemParameter.GTServe.isEmpty());
}

// ClockNamed and ClockRank reach the process-wide texts through the system
// load only.
TEST_F(SystemParameterTest, ClockWordsAreCopiedBySystemLoadOnly) {
  TWorkerQueueParameterRuleClient shop;
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  // The shop load must leave both clock words empty, as SetUp left them.
  LoadShopParameter(QStringLiteral("001"));
  EXPECT_TRUE(ClockNamedText.isEmpty());
  EXPECT_TRUE(ClockRankText.isEmpty());

  // Only this word is changed. The other one arrives with its default, which shows that each text
  // comes from its own row.
  SetSystem(QStringLiteral("ClockRank"), QStringLiteral("轮钟"));
  LoadSystemParameter();
  EXPECT_EQ(ClockNamedText, QStringLiteral("点钟"));
  EXPECT_EQ(ClockRankText, QStringLiteral("轮钟"));
}

// A load without failures leaves an older error list alone.
TEST_F(SystemParameterTest, CleanLoadsWriteNoErrorList) {
  // Both lists hold a marker line, so a load that rewrote or emptied the file would be noticed.
  WriteOldLog(QStringLiteral("SystemParameterError.Log"));
  WriteOldLog(QStringLiteral("ShopParameterError.Log"));
  LoadSystemParameter();
  LoadShopParameter(QStringLiteral("001"));  // a shop without rows: all fields "not found"
  EXPECT_EQ(LogLines(QStringLiteral("SystemParameterError.Log")), QStringList{QStringLiteral("old")});
  EXPECT_EQ(LogLines(QStringLiteral("ShopParameterError.Log")), QStringList{QStringLiteral("old")});
}

// Rows without F_VALUE: every lookup fails. The walk goes on; text fields
// become empty, the others keep their value and are listed, after the name
// of the failing lookup.
TEST_F(BrokenRowsTest, FieldFailuresAreListedAndTheLoadGoesOn) {
  // Every kind gets a value other than its fallback, so that a field which was kept can be told
  // from one which was reset.
  SystemParameter.SkipNum = 9;
  SystemParameter.IsUseCredit = true;
  SystemParameter.ProjectCaption = QStringLiteral("old");
  SystemParameter.PresentRebate = Currency(3);
  WriteOldLog(QStringLiteral("SystemParameterError.Log"));

  LoadSystemParameter();

  EXPECT_EQ(SystemParameter.SkipNum, 9);
  EXPECT_TRUE(SystemParameter.IsUseCredit);
  EXPECT_EQ(SystemParameter.PresentRebate, Currency(3));
  EXPECT_TRUE(SystemParameter.ProjectCaption.isEmpty());
  const QStringList lines = LogLines(QStringLiteral("SystemParameterError.Log"));
  // Stops before the fixed positions below are read from a list that is too short.
  ASSERT_GT(lines.size(), 6);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 系统参数错误列表:"))) << lines[0].toStdString();
  EXPECT_NE(lines[0], QStringLiteral(" 系统参数错误列表:"));  // a time stamp first
  // sVersionFileName (text), IsPriorCheckout (Boolean), DefaultGoodsId
  // (text), SkipNum (Integer), CurMonth (text), Chain, PresentRebate (money).
  const QStringList head = lines.mid(1, 9);
  EXPECT_EQ(head, (QStringList{"GetStringByID", "GetBooleanByID", "IsPriorCheckout", "GetStringByID",
                               "GetIntegerByID", "SkipNum", "GetStringByID", "GetBooleanByID", "Chain"}));
  EXPECT_EQ(lines.mid(10, 2), (QStringList{"GetFloatByID", "PresentRebate"}));
  int textFields = 0;
  for (const auto& f : SystemParameterFields()) textFields += f.Kind == TParameterKind::Text;
  const int fields = int(SystemParameterFields().size());
  // One heading, one line per field for the lookup, and one more for each field that is not text.
  // The old marker line is not counted, so the list was replaced and not appended to.
  EXPECT_EQ(lines.size(), 1 + fields + (fields - textFields));

  TWorkerQueueParameterRuleClient shop;
  // Without rows the lookups would end as "not found" and nothing would be listed.
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  ShopParameter.IsUseWorkerQueue = true;
  LoadShopParameter(QStringLiteral("001"));
  EXPECT_TRUE(ShopParameter.IsUseWorkerQueue);
  const QStringList shopLines = LogLines(QStringLiteral("ShopParameterError.Log"));
  ASSERT_GT(shopLines.size(), 3);
  EXPECT_TRUE(shopLines[0].endsWith(QStringLiteral(" 店内参数错误列表:")));
  // The first two shop fields are Booleans: lookup name, field name, then the lookup name of the
  // second.
  EXPECT_EQ(shopLines.mid(1, 3), (QStringList{"GetBooleanByID", "IsTechnicianQueryByOnline", "GetBooleanByID"}));
}

// A failing fetch reaches the caller; the record and the old list stay.
TEST_F(FailingFetchTest, FetchFailureRaisesAndChangesNothing) {
  SystemParameter.SkipNum = 9;
  ClockNamedText = QStringLiteral("x");
  // Unlike a failing lookup, which the load handles field by field, a failing fetch leaves the
  // function as an exception, so callers have to be ready for it.
  EXPECT_THROW(LoadSystemParameter(), std::exception);
  // Shows that the record is not reset ahead of the fetch: after a failure the former values are
  // still in use.
  EXPECT_EQ(SystemParameter.SkipNum, 9);
  EXPECT_EQ(ClockNamedText, QStringLiteral("x"));
  EXPECT_FALSE(QFile::exists(LogFile(QStringLiteral("SystemParameterError.Log"))));
}

// Each shop has its own parameters; the load reads the one asked for.
TEST_F(SystemParameterTest, LoadShopParameterReadsTheGivenShop) {
  // Shop 001 gets values that differ from the defaults and 002 gets "true", which does not read as
  // a set switch. Loading 001 first makes anything left over visible after loading 002.
  TWorkerQueueParameterRuleClient shop;
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  shop.InitWorkerQueueByShopID(QStringLiteral("002"));
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("IsUseWorkerQueue"), QStringLiteral("1"), QStringLiteral("001")));
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("SycCalMode"), QStringLiteral("3"), QStringLiteral("001")));
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("SatisfyCardGoodsID"), QStringLiteral("G01"), QStringLiteral("001")));
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("IsUseWorkerQueue"), QStringLiteral("true"), QStringLiteral("002")));

  LoadShopParameter(QStringLiteral("001"));
  EXPECT_TRUE(ShopParameter.IsUseWorkerQueue);
  EXPECT_EQ(ShopParameter.SycCalMode, int(SycDateTypeHalfMonth));
  EXPECT_EQ(ShopParameter.SatisfyCardGoodsID, QStringLiteral("G01"));
  // The dataset holds the rows of the loaded shop only, although the table has rows for both.
  EXPECT_EQ(CdsDSSM->cdsWorkerQueueParameter()->RecordCount(), int(ShopParameterFields().size()));

  LoadShopParameter(QStringLiteral("002"));
  EXPECT_FALSE(ShopParameter.IsUseWorkerQueue);
  // Back from 3 to the default of shop 002, so the second load replaced the first and did not
  // merge with it.
  EXPECT_EQ(ShopParameter.SycCalMode, 0);
  EXPECT_TRUE(ShopParameter.SatisfyCardGoodsID.isEmpty());
  EXPECT_FALSE(QFile::exists(LogFile(QStringLiteral("ShopParameterError.Log"))));
}

// The shop record reads its rows by the same rules: ids whole and with
// their letter case, blanks included; values by the field's kind.
TEST_F(SystemParameterTest, ShopIdsAndValuesFollowTheSameRules) {
  struct TCase {
    const char* id;
    const char* value;
  };
  // Each row tests one reading rule. "3.5" is no whole number and gives 0, and "-12" keeps its
  // sign. A blank in front of the 1 is accepted in a value, while a blank around an id makes it a
  // different id.
  const TCase rows[] = {
      {"SatisfyCardGoodsId", "G01"},  {"satisfycardgoodsid", "G02"},  // SatisfyCardGoodsID: other case
      {" IsUseWorkerQueue", "1"},     {"IsUseWorkerQueue ", "1"},     // blanks around the id
      {"IsUseCombineSchedule", "2"},  {"IsUseDayReport", "true"},     {"IsUseTheWatch", " "},
      {"IsBroadCast", ""},            {"IsSendSmart", "1"},           {"RoomChinese", " 1"},
      {"WorkerQueueType", "abc"},     {"StartWorkerQueueType", "3.5"}, {"OneRowsWorkerAmount", "-12"},
      {"DefaultColWidth", ""},        {"DefaultRowHeight", "80"},
      {"WorkerQueueStartTime", " 09:30:00 "}, {"DefaultQueueGoodsId", ""},
  };
  // Written straight to the table because UpdateValueByID refuses unknown ids, and
  // InitWorkerQueueByShopID would add the correctly spelled rows.
  for (const TCase& c : rows)
    Exec(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES (?, ?, ?)"),
         {QString::fromLatin1(c.id), QStringLiteral("005"), QString::fromLatin1(c.value)});
  // Former values that the load has to clear, both where no id matches and where the value is
  // empty or unreadable.
  ShopParameter.SatisfyCardGoodsID = QStringLiteral("old");
  ShopParameter.IsUseWorkerQueue = true;
  ShopParameter.DefaultQueueGoodsId = QStringLiteral("old");
  ShopParameter.WorkerQueueType = 4;

  LoadShopParameter(QStringLiteral("005"));

  const TShopWorkerQueueParameter& p = ShopParameter;
  EXPECT_TRUE(p.SatisfyCardGoodsID.isEmpty());
  EXPECT_FALSE(p.IsUseWorkerQueue);
  EXPECT_FALSE(p.IsUseCombineSchedule);
  EXPECT_FALSE(p.IsUseDayReport);
  EXPECT_FALSE(p.IsUseTheWatch);
  EXPECT_FALSE(p.IsBroadCast);
  EXPECT_TRUE(p.IsSendSmart);
  EXPECT_TRUE(p.RoomChinese);  // a leading blank still reads as 1
  EXPECT_EQ(p.WorkerQueueType, 0);
  EXPECT_EQ(p.StartWorkerQueueType, 0);
  EXPECT_EQ(p.OneRowsWorkerAmount, -12);
  EXPECT_EQ(p.DefaultColWidth, 0);
  EXPECT_EQ(p.DefaultRowHeight, 80);
  EXPECT_EQ(p.WorkerQueueStartTime, QStringLiteral(" 09:30:00 "));
  EXPECT_TRUE(p.DefaultQueueGoodsId.isEmpty());
  EXPECT_EQ(p.OverNightGoodsID, QString());  // no row
  // Rows that match no field are still kept in the dataset; they are just not copied into the
  // record.
  EXPECT_EQ(CdsDSSM->cdsWorkerQueueParameter()->RecordCount(), int(std::size(rows)));
  EXPECT_FALSE(QFile::exists(LogFile(QStringLiteral("ShopParameterError.Log"))));

  // Other threads read whole copies.
  EXPECT_EQ(ShopParameterCopy().DefaultRowHeight, 80);
  EXPECT_TRUE(ShopParameterCopy().IsSendSmart);
}

// InitWorkerQueueByShopID makes the shop's rows once: later calls keep the
// values and add only defaults that are new.
TEST_F(SystemParameterTest, InitWorkerQueueCreatesTheShopsRowsOnce) {
  const QString countSql = QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ?");
  const int fields = int(ShopParameterFields().size());
  TWorkerQueueParameterRuleClient shop;
  // A null shop id is accepted but creates nothing. The count below covers the whole table, not
  // one shop.
  shop.InitWorkerQueueByShopID(QString());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER")), 0);

  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  EXPECT_EQ(Count(countSql, {QStringLiteral("001")}), fields);
  // Changes a value between the calls, so the later calls would be caught if they wrote the
  // defaults over it.
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("WorkerQueueStartTime"), QStringLiteral("09:30:00"),
                                   QStringLiteral("001")));
  // A default added after the shop already has its rows. The next call must bring in exactly this
  // one, hence fields + 1, and the call after it must add nothing.
  Exec(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETERDEFAULT (F_ID, F_VALUE, F_TYPE) VALUES (?, ?, ?)"),
       {QStringLiteral("NewSwitch"), QStringLiteral("1"), QStringLiteral("排钟")});
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  EXPECT_EQ(Count(countSql, {QStringLiteral("001")}), fields + 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ? AND F_ID = ? "
                                 "AND F_VALUE = ?"),
                  {QStringLiteral("001"), QStringLiteral("WorkerQueueStartTime"), QStringLiteral("09:30:00")}),
            1);
  // Work on shop 001 creates no rows for another shop.
  EXPECT_EQ(Count(countSql, {QStringLiteral("002")}), 0);

  TClientDataSet types(QStringLiteral("types"));
  types.SetData(shop.GetType());
  EXPECT_EQ(types.RecordCount(), 1);
  EXPECT_EQ(types.FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral("排钟"));
}

// UpdateValueByID writes only known parameters; a parameter the shop lacks
// is made from its default.
TEST_F(SystemParameterTest, UpdateValueByIDSetsKnownParametersOnly) {
  TWorkerQueueParameterRuleClient shop;
  // Shop 003 has no rows yet, so this has to create the row from its default and set it in the
  // same call.
  EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("SpecialSwitchId"), QStringLiteral("2"), QStringLiteral("003")));
  EXPECT_FALSE(shop.UpdateValueByID(QStringLiteral("NoSuchParameter"), QStringLiteral("1"), QStringLiteral("003")));
  // Known ids are matched with their letter case too, so this spelling counts as unknown and adds
  // no row: the count below stays at 1.
  EXPECT_FALSE(shop.UpdateValueByID(QStringLiteral("specialswitchid"), QStringLiteral("1"), QStringLiteral("003")));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ?"),
                  {QStringLiteral("003")}),
            1);
  // Fills in the shop's other rows and has to leave the value "2" set above alone.
  shop.InitWorkerQueueByShopID(QStringLiteral("003"));
  LoadShopParameter(QStringLiteral("003"));
  EXPECT_EQ(ShopParameter.SpecialSwitchId, QStringLiteral("2"));
}

// The parameter window's saves go to the tables; the shop copy reports
// what it changed.
TEST_F(SystemParameterTest, SavesCopiesAndRestartValues) {
  TSystemParametersRuleClient system;
  TClientDataSet rows(QStringLiteral("rows"));
  rows.SetData(system.GetAll(true));
  ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("IsUseCredit"))));
  // The change must go through Edit and Post to appear in Delta, which is what Save sends.
  rows.Edit();
  rows.FieldByName(QStringLiteral("F_VALUE"))->SetAsString(QStringLiteral("1"));
  rows.FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("会员"));
  rows.Post();
  // Starts at -1 so that the 0 checked below must come from Save.
  int errors = -1;
  QString message;
  system.Save(rows.Delta(), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  LoadSystemParameter();
  EXPECT_TRUE(SystemParameter.IsUseCredit);
  TClientDataSet types(QStringLiteral("types"));
  types.SetData(system.GetType());
  // Here the rows without a type count as one type of their own. The shop's GetType lists only
  // types that are filled in.
  EXPECT_EQ(types.RecordCount(), 2);  // "" and "会员"
  EXPECT_TRUE(types.Locate(QStringLiteral("F_TYPE"), Variant(QString())));
  EXPECT_TRUE(types.Locate(QStringLiteral("F_TYPE"), Variant(QStringLiteral("会员"))));

  TWorkerQueueParameterRuleClient shop;
  shop.InitWorkerQueueByShopID(QStringLiteral("001"));
  shop.UpdateValueByID(QStringLiteral("IsUseWorkerQueue"), QStringLiteral("1"), QStringLiteral("001"));
  shop.UpdateValueByID(QStringLiteral("DefaultQueueGoodsId"), QStringLiteral("G7"), QStringLiteral("001"));
  shop.InitWorkerQueueByShopID(QStringLiteral("002"));
  // The target starts with a value of its own, so the copy has to replace it and report both the
  // old and the new one.
  shop.UpdateValueByID(QStringLiteral("DefaultQueueGoodsId"), QStringLiteral("G9"), QStringLiteral("002"));
  // Copying a shop onto itself is refused, with the reason in message.
  EXPECT_FALSE(shop.CopyParameterBetweenShops(QStringLiteral("001"), QStringLiteral("001"), message));
  EXPECT_EQ(message, QStringLiteral("复制的店号和目标的店号不能相同！"));
  // Shop 009 has no rows, so there is nothing to copy and the call reports failure.
  EXPECT_FALSE(shop.CopyParameterBetweenShops(QStringLiteral("009"), QStringLiteral("002"), message));
  ASSERT_TRUE(shop.CopyParameterBetweenShops(QStringLiteral("001"), QStringLiteral("002"), message));
  EXPECT_TRUE(message.contains(QStringLiteral("修改 IsUseWorkerQueue: 0 -> 1"))) << message.toStdString();
  // The part before the arrow is the target's old value (G9 of 002), the part after it the
  // source's (G7 of 001).
  EXPECT_TRUE(message.contains(QStringLiteral("修改 DefaultQueueGoodsId: G9 -> G7")));
  LoadShopParameter(QStringLiteral("002"));
  EXPECT_TRUE(ShopParameter.IsUseWorkerQueue);
  EXPECT_EQ(ShopParameter.DefaultQueueGoodsId, QStringLiteral("G7"));

  // Edits of the shop list saved as a delta.
  rows.SetData(shop.GetByShopID(QStringLiteral("002")));
  ASSERT_TRUE(rows.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("IsUseWorkerQueue"))));
  rows.Edit();
  rows.FieldByName(QStringLiteral("F_VALUE"))->SetAsString(QStringLiteral("0"));
  rows.Post();
  shop.Save(rows.Delta(), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  LoadShopParameter(QStringLiteral("002"));
  EXPECT_FALSE(ShopParameter.IsUseWorkerQueue);

  // Empty until a value is saved; afterwards GetRebootValue returns the same text that
  // SaveRebootValue handed back.
  EXPECT_TRUE(shop.GetRebootValue(QStringLiteral("001")).isEmpty());
  const QString reboot = shop.SaveRebootValue(QStringLiteral("001"));
  EXPECT_FALSE(reboot.isEmpty());
  EXPECT_EQ(shop.GetRebootValue(QStringLiteral("001")), reboot);
  EXPECT_TRUE(shop.GetLastSynDateTime(QStringLiteral("001")).isEmpty());
}

// The shop parameter rows on PostgreSQL: the same server statements on the
// other database, through a pool as the workstation has it.
TEST(SystemParameterPostgresTest, ShopRowsAndCopiesOnPostgreSQL) {
  // Built without the fixture class, so this test sets up the server, the connection pool and the
  // globals itself and has to take them down again at its end.
  TAppServerFixture::Options o;
  o.kind = TSqlDialect::Kind::PostgreSQL;
  o.threads = 4;
  TAppServerFixture server(o);
  QTemporaryDir dir;
  SetWexoAppPath(dir.path());
  QFile f(dir.filePath(QStringLiteral("dsDataBase.Connection")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=10000\nCommunicationTimeout=30000\n")
              .arg(server.Port())
              .toUtf8());
  // Closes the file so that its buffered text is on disk before the pool is set up.
  f.close();
  TIniFile ini(dir.filePath(QStringLiteral("System.ini")));
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), server.User());
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), server.Password());
  ::DataBaseFile = QStringLiteral("127.0.0.1");
  // The pool size and the connection settings are put in place before Init is called on the pool.
  WexoPoolSize = 3;
  auto pool = std::make_unique<TDSConnectionPool>();
  pool->Init();
  // The global only borrows the pool; the local unique_ptr remains the owner.
  GlobalConnectionPool = pool.get();
  TCdsDSSM module;
  CdsDSSM = &module;
  {
    // The proxies and datasets live in a block of their own and are gone well before the pool is
    // destroyed.
    TWorkerQueueParameterRuleClient shop;
    shop.InitWorkerQueueByShopID(QStringLiteral("001"));
    // The repeated call shows that creating the rows only once also works with this database's
    // statements.
    shop.InitWorkerQueueByShopID(QStringLiteral("001"));
    EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("IsUseWorkerQueue"), QStringLiteral("1"), QStringLiteral("001")));
    // Shop 002 was never initialised, so this makes its single row. The copy then adds the others
    // and changes this one from 2 to the 0 of shop 001.
    EXPECT_TRUE(shop.UpdateValueByID(QStringLiteral("SycCalMode"), QStringLiteral("2"), QStringLiteral("002")));
    QString message;
    EXPECT_TRUE(shop.CopyParameterBetweenShops(QStringLiteral("001"), QStringLiteral("002"), message)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("修改 SycCalMode: 2 -> 0"))) << message.toStdString();
    const QString reboot = shop.SaveRebootValue(QStringLiteral("002"));
    EXPECT_EQ(shop.SaveRebootValue(QStringLiteral("002")).isEmpty(), false);
    EXPECT_FALSE(reboot.isEmpty());
    TClientDataSet types(QStringLiteral("types"));
    types.SetData(shop.GetType());
    // No shop parameter has a type filled in here, so the list is empty, while the system list
    // below still has one entry for its rows without a type.
    EXPECT_EQ(types.RecordCount(), 0);
    TSystemParametersRuleClient system;
    types.SetData(system.GetType());
    EXPECT_EQ(types.RecordCount(), 1);
  }
  LoadShopParameter(QStringLiteral("002"));
  EXPECT_TRUE(ShopParameter.IsUseWorkerQueue);
  EXPECT_EQ(ShopParameter.SycCalMode, 0);
  LoadSystemParameter();
  EXPECT_EQ(SystemParameter.ProjectCaption, QStringLiteral("岚舟管理系统"));
  // Shop 002 had one row before the copy; a full set now shows that the copy creates missing rows
  // as well as changing existing ones.
  EXPECT_EQ(CdsDSSM->cdsWorkerQueueParameter()->RecordCount(), int(ShopParameterFields().size()));

  // Cleared while the module still exists, as it is a local that goes away at the end of the test.
  CdsDSSM = nullptr;
  SystemParameter = TSystemParameter();
  ShopParameter = TShopWorkerQueueParameter();
  ClockNamedText.clear();
  ClockRankText.clear();
  // The global is unset before reset destroys the pool, so it never points to a dead object. The
  // pool goes here, ahead of the server it connects to.
  GlobalConnectionPool = nullptr;
  pool.reset();
  SetWexoAppPath(QString());
}

}  // namespace
