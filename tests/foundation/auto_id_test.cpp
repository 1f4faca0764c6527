// The numbering routines against the real numbering service on the
// in-process server: which rows get ids, in which order and form, from how
// many server calls, and what stays as it was.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "appserver/rule_registry.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/server_call_log.h"

namespace {

// Plays a server that answers another number format, which this server
// never does (it always answers AutoIDServerFormat).
class TOtherFormatAutoIDRule : public srv::TAutoIDRule {
 public:
  using srv::TAutoIDRule::TAutoIDRule;
  int GetNewStringIDSByShop(int aTable, int aCount, int aType, const QString& aShopID, QString& oFormat) {
    const int last = srv::TAutoIDRule::GetNewStringIDSByShop(aTable, aCount, aType, aShopID, oFormat);
    oFormat = Format;
    return last;
  }
  static inline QString Format;
};

class AutoIDTest : public ::testing::Test {
 protected:
  // Moves a counter on, as earlier saves would have.
  void Advance(int kind, const QString& shop, int count) {
    AutoID::ReserveBlock(fixture.Server().Database(), kind, shop, count);
  }
  // The next number of the kind's counter: a block took exactly its rows.
  int Next(int kind, const QString& shop) { return AutoID::ReserveBlock(fixture.Server().Database(), kind, shop, 1); }
  QStringList Calls() { return FCalls->Take(QStringLiteral("TAutoIDRule")); }

  // F_ID, F_AutoID, F_NAME: two saved rows ("keep1", "keep2"), the second
  // then edited, and new rows with the given names appended after them.
  static std::unique_ptr<TClientDataSet> Rows(const QStringList& newNames, bool autoIDFirst = false) {
    auto ds = std::make_unique<TClientDataSet>(QStringLiteral("cdsRows"));
    if (autoIDFirst) ds->AddField(QStringLiteral("F_AUTOID"), ftInteger);
    ds->AddField(QStringLiteral("F_ID"), ftString, 20);
    if (!autoIDFirst) ds->AddField(QStringLiteral("F_AUTOID"), ftInteger);
    ds->AddField(QStringLiteral("F_NAME"), ftString, 20);
    ds->CreateDataSet();
    auto add = [&](const Variant& id, const Variant& autoID, const QString& name) {
      ds->Append();
      ds->FieldByName(QStringLiteral("F_ID"))->SetAsVariant(id);
      ds->FieldByName(QStringLiteral("F_AUTOID"))->SetAsVariant(autoID);
      ds->FieldByName(QStringLiteral("F_NAME"))->SetAsString(name);
      ds->Post();
    };
    add(Variant(QStringLiteral("keep1")), Variant(1), QStringLiteral("z1"));
    add(Variant(QStringLiteral("keep2")), Variant(2), QStringLiteral("z2"));
    ds->MergeChangeLog();
    ds->Last();
    ds->Edit();
    ds->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("z2改"));
    ds->Post();
    for (const QString& n : newNames) add(Variant::Null(), Variant::Null(), n);
    return ds;
  }
  // The values of one field by F_NAME, in dataset order.
  static QStringList Column(TClientDataSet& ds, const char* field) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
      out << ds.FieldByName(QStringLiteral("F_NAME"))->AsString() + QLatin1Char('=') +
                 ds.FieldByName(QString::fromLatin1(field))->AsString();
    return out;
  }

  std::shared_ptr<TServerCallLog> FCalls = std::make_shared<TServerCallLog>();
  TProxyFixture fixture{nullptr, 4, {}, TSqlDialect::Kind::SQLite, TServerCallLog::Logger(FCalls)};
};

TEST_F(AutoIDTest, IntegerBlockNumbersTheInsertedRowsInOrderOfTheNextDataField) {
  Advance(3, QString(), 1000);
  auto ds = Rows({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
  ds->SetIndexFieldNames(QStringLiteral("F_ID"));
  AssignAutoIDs(ds.get(), 3, 1);
  EXPECT_EQ(Calls(), QStringList{QStringLiteral("GetNewAutoID")});
  EXPECT_EQ(Next(3, QString()), 1004);
  // F_AUTOID is skipped as sort field, so the new rows go by F_NAME.
  ds->SetIndexFieldNames(QString());
  EXPECT_EQ(Column(*ds, "F_AUTOID"), (QStringList{"z1=1", "z2改=2", "c=1003", "a=1001", "b=1002"}));
  EXPECT_EQ(ds->ChangeCount(), 4);
  ds->SetRecNo(2);
  EXPECT_EQ(ds->UpdateStatus(), usModified);
  ds->SetRecNo(4);
  EXPECT_EQ(ds->UpdateStatus(), usInserted);
}

TEST_F(AutoIDTest, RestoresTheOrderAndTheControls) {
  auto ds = Rows({QStringLiteral("b"), QStringLiteral("a")});
  ds->AddIndex(QStringLiteral("ByName"), QStringLiteral("F_NAME"), ixDescending);
  ds->SetIndexName(QStringLiteral("ByName"));
  AssignAutoIDs(ds.get(), 3, 1);
  EXPECT_EQ(Calls(), QStringList{QStringLiteral("GetNewAutoID")});
  EXPECT_EQ(ds->IndexName(), QStringLiteral("ByName"));
  EXPECT_FALSE(ds->ControlsDisabled());
  EXPECT_EQ(Column(*ds, "F_AUTOID"), (QStringList{"z2改=2", "z1=1", "b=2", "a=1"}));

  ds->MergeChangeLog();  // saved: nothing new left
  for (const QString& order : {QStringLiteral("F_ID"), QString()}) {
    ds->SetIndexFieldNames(order);
    AssignAutoIDs(ds.get(), 3, 1);
    AssignAutoIDsByShop(ds.get(), 3, 1, QString());
    EXPECT_EQ(ds->IndexFieldNames(), order);
    EXPECT_EQ(ds->IndexName(), QString());
    EXPECT_FALSE(ds->ControlsDisabled());
  }
  EXPECT_EQ(Column(*ds, "F_AUTOID"), (QStringList{"z1=1", "z2改=2", "b=2", "a=1"}));
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(Next(3, QString()), 3);
}

// Both routines by shop, in each mode, with and without a shop: one block
// per call, F_ID texts in the server's format with the shop in front, or
// bare F_AUTOID numbers; integer and text keys of the kind never meet.
TEST_F(AutoIDTest, ByShopNumbersFromOneBlockInEachMode) {
  Advance(20, QStringLiteral("001"), 55);
  Advance(20, QString(), 55);
  struct Case {
    const char* shop;
    int mode;
    bool autoIDFirst;  // F_AUTOID first, so that F_ID is the sort field
    const char* call;
    const char* field;
    QStringList expected;
  } cases[] = {
      {"001", 2, false, "GetNewStringIDSByShop", "F_ID", {"x=001-000056", "y=001-000057"}},
      {"001", 1, true, "GetNewStringIDSByShop", "F_ID", {"x=001-000058", "y=001-000059"}},
      {"", 2, false, "GetNewStringIDSByShop", "F_ID", {"x=000056", "y=000057"}},
      {"", 1, false, "GetNewAutoID", "F_AUTOID", {"x=58", "y=59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shop) + " mode " + std::to_string(c.mode));
    auto ds = Rows({QStringLiteral("x"), QStringLiteral("y")}, c.autoIDFirst);
    AssignAutoIDsByShop(ds.get(), 20, c.mode, QString::fromLatin1(c.shop));
    EXPECT_EQ(Calls(), QStringList{QString::fromLatin1(c.call)});
    ds->SetIndexFieldNames(QStringLiteral("F_NAME"));
    QStringList expected = {
        QStringLiteral("z1=") + (QLatin1String(c.field) == QLatin1String("F_ID") ? "keep1" : "1"),
        QStringLiteral("z2改=") + (QLatin1String(c.field) == QLatin1String("F_ID") ? "keep2" : "2")};
    expected.append(c.expected);
    expected.sort();
    QStringList got = Column(*ds, c.field);
    got.sort();
    EXPECT_EQ(got, expected);
    // The other id field of the new rows is left empty.
    const char* other = QLatin1String(c.field) == QLatin1String("F_ID") ? "F_AUTOID" : "F_ID";
    ASSERT_TRUE(ds->Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral("y"))));
    EXPECT_TRUE(ds->FieldByName(QString::fromLatin1(other))->IsNull());
  }
  // A single key of the kind and shop continues the same sequence in the
  // same form.
  TAutoIDRuleClient client;
  EXPECT_EQ(client.GetNewStringIDByShop(20, QStringLiteral("001")), QStringLiteral("001-000060"));
}

// The sort passes over calculated fields: the new rows are numbered in the
// order of F_NAME, the lowest number first, whatever order they were added in.
TEST_F(AutoIDTest, ByShopNumbersInOrderOfTheFirstDataFieldAfterTheFirst) {
  TClientDataSet ds(QStringLiteral("cdsOrdered"));
  ds.AddField(QStringLiteral("F_ID"), ftString, 20);
  ds.AddField(QStringLiteral("F_SHOWN"), ftString, 20, fkCalculated);
  ds.AddField(QStringLiteral("F_NAME"), ftString, 20);
  ds.OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_SHOWN"))->SetAsString(QStringLiteral("x"));
  };
  ds.CreateDataSet();
  for (const char* name : {"c", "a", "b"}) {
    ds.Append();
    ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString::fromLatin1(name));
    ds.Post();
  }
  AssignAutoIDsByShop(&ds, 7, 2, QStringLiteral("01"));
  EXPECT_EQ(Calls(), QStringList{QStringLiteral("GetNewStringIDSByShop")});
  EXPECT_EQ(Next(7, QStringLiteral("01")), 4);
  EXPECT_EQ(ds.IndexFieldNames(), QString());
  EXPECT_EQ(Column(ds, "F_ID"), (QStringList{"c=01-000003", "a=01-000001", "b=01-000002"}));
}

TEST(AutoIDFormat, UsesTheFormatTheServerReturns) {
  TProxyFixture other([](TRuleRegistry& r) {
    r.Class<TOtherFormatAutoIDRule>(QStringLiteral("TAutoIDRule"))
        .Method(u"GetNewStringIDSByShop", &TOtherFormatAutoIDRule::GetNewStringIDSByShop);
  });
  const auto one = [](const QString& aShop) {
    TClientDataSet ds;
    ds.AddField(QStringLiteral("F_ID"), ftString, 20);
    ds.AddField(QStringLiteral("F_NAME"), ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({Variant::Null(), Variant(QStringLiteral("x"))});
    AssignAutoIDsByShop(&ds, 9, 2, aShop);
    return ds.FieldByName(QStringLiteral("F_ID"))->AsString();
  };
  TOtherFormatAutoIDRule::Format = QStringLiteral("%08d");
  EXPECT_EQ(one(QString()), QStringLiteral("00000001"));
  TOtherFormatAutoIDRule::Format = QString();  // none: six digits
  EXPECT_EQ(one(QStringLiteral("01")), QStringLiteral("01-000001"));
}

TEST_F(AutoIDTest, TextModeTakesOneKeyPerRow) {
  auto ds = Rows({QStringLiteral("b"), QStringLiteral("a")}, true);
  AssignAutoIDs(ds.get(), 57, 2);
  EXPECT_EQ(Calls(), (QStringList{"GetNewStringID", "GetNewStringID"}));
  EXPECT_EQ(Next(57, QString()), 3);
  QStringList got = Column(*ds, "F_ID");
  got.sort();
  EXPECT_EQ(got, (QStringList{"a=000001", "b=000002", "z1=keep1", "z2改=keep2"}));
}

TEST_F(AutoIDTest, WithoutNewRowsNothingIsAskedOrChanged) {
  auto ds = Rows({});
  ds->First();
  ds->Delete();
  const QByteArray before = ds->DataPacket();
  AssignAutoIDs(ds.get(), 3, 1);
  AssignAutoIDsByShop(ds.get(), 3, 2, QStringLiteral("001"));
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(ds->DataPacket(), before);
  EXPECT_EQ(ds->ChangeCount(), 2);
}

TEST_F(AutoIDTest, RefusesBeforeAskingTheServer) {
  TClientDataSet one;
  one.AddField(QStringLiteral("F_AUTOID"), ftInteger);
  one.CreateDataSet();
  one.Append();
  one.Post();
  for (int byShop = 0; byShop < 2; ++byShop) {
    try {
      byShop ? AssignAutoIDsByShop(&one, 3, 1, QString()) : AssignAutoIDs(&one, 3, 1);
      ADD_FAILURE() << "no error";
    } catch (const EWexoException& e) {
      EXPECT_EQ(e.Message(), AutoIDOneFieldText);
    }
    EXPECT_FALSE(one.ControlsDisabled());
  }
  // No id field to write into: refused before a number is taken.
  TClientDataSet noID;
  noID.AddField(QStringLiteral("F_NAME"), ftString, 10);
  noID.AddField(QStringLiteral("F_REMARK"), ftString, 10);
  noID.CreateDataSet();
  noID.AppendRecord({Variant("a"), Variant("b")});
  EXPECT_THROW(AssignAutoIDs(&noID, 3, 1), std::exception);
  EXPECT_THROW(AssignAutoIDsByShop(&noID, 3, 2, QStringLiteral("001")), std::exception);
  EXPECT_THROW(AssignAutoIDs(Rows({QStringLiteral("x")}).get(), 3, 3), EWexoException);
  EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(AutoIDTest, AServerRefusalReachesTheCallerAndNumbersNothing) {
  auto ds = Rows({QStringLiteral("x"), QStringLiteral("y")});
  ds->SetIndexFieldNames(QStringLiteral("F_NAME"));
  EXPECT_THROW(AssignAutoIDs(ds.get(), -1, 1), std::exception);
  EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("F_NAME"));
  EXPECT_FALSE(ds->ControlsDisabled());
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Column(*ds, "F_AUTOID"), (QStringList{"x=", "y=", "z1=1", "z2改=2"}));
}

// Workstations numbering at the same time on connections of their own
// never get the same key: with a shop, text keys of the shop's sequence;
// without one, integer keys and bare text keys, which share the kind's
// sequence. Together they leave no gap.
TEST_F(AutoIDTest, ConcurrentRoutinesNeverShareAKey) {
  constexpr int threadCount = 4, rounds = 8, rowsPerSave = 3;
  const QString shop = QStringLiteral("001");
  TUserConnection::Connection();  // made at start-up in the program
  std::mutex lock;
  std::multiset<QString> shopKeys;
  std::multiset<int> plainNumbers;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t)
    threads.emplace_back([&, t] {
      try {
        for (int r = 0; r < rounds; ++r) {
          auto ds = Rows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
          const int way = (t + r) % 4;
          switch (way) {
            case 0: AssignAutoIDsByShop(ds.get(), 41, 2, shop); break;
            case 1: AssignAutoIDs(ds.get(), 41, 1); break;
            case 2: AssignAutoIDsByShop(ds.get(), 41, 2, QString()); break;
            default: AssignAutoIDsByShop(ds.get(), 41, 1, QString()); break;
          }
          std::lock_guard g(lock);
          for (ds->First(); !ds->Eof(); ds->Next()) {
            if (ds->UpdateStatus() != usInserted) continue;
            const QString id = ds->FieldByName(QStringLiteral("F_ID"))->AsString();
            if (way == 0) {
              shopKeys.insert(id);
            } else if (way == 2) {
              if (id.size() != 6) ++failures;
              plainNumbers.insert(id.toInt());
            } else {
              plainNumbers.insert(ds->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
            }
          }
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failures;
      }
    });
  for (auto& th : threads) th.join();
  ASSERT_EQ(failures.load(), 0);
  const int saves = threadCount * rounds;
  std::set<QString> expectedShopKeys;
  for (int n = 1; n <= int(shopKeys.size()); ++n) expectedShopKeys.insert(AutoID::KeyText(n, shop));
  EXPECT_EQ(shopKeys.size(), size_t(saves / 4 * rowsPerSave));
  EXPECT_EQ(std::set<QString>(shopKeys.begin(), shopKeys.end()), expectedShopKeys);
  std::set<int> expectedNumbers;
  for (int n = 1; n <= int(plainNumbers.size()); ++n) expectedNumbers.insert(n);
  EXPECT_EQ(plainNumbers.size(), size_t(saves * 3 / 4 * rowsPerSave));
  EXPECT_EQ(std::set<int>(plainNumbers.begin(), plainNumbers.end()), expectedNumbers);
  EXPECT_EQ(Calls().size(), saves);  // one block per save
}

}  // namespace
