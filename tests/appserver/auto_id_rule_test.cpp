// The numbering service on its database: blocks and keys per kind and
// shop, shared sequences, refusals, and callers on many connections at once,
// on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "appserver/rules/foundation/auto_id_rule.h"
#include "platform/dbx_error.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The numbering service's methods, called over a connection as a
// workstation calls them.
class TNumbering {
 public:
  explicit TNumbering(TSQLConnection& c) : FConn(c) {}
  // Inputs go to ordinals 0 and 1 and the answer is read from ordinal 2, after the inputs. The
  // answer is the last number of the reserved block: with a count of 2 on a fresh kind it is 2,
  // and the caller owns 1 and 2.
  int GetNewAutoID(int kind, int count) {
    auto cmd = Command("GetNewAutoID");
    Int(*cmd, 0, kind);
    Int(*cmd, 1, count);
    cmd->ExecuteUpdate();
    return Value(*cmd, 2)->GetInt32();
  }
  QString GetNewStringID(int kind, int count) {
    auto cmd = Command("GetNewStringID");
    Int(*cmd, 0, kind);
    Int(*cmd, 1, count);
    cmd->ExecuteUpdate();
    return Value(*cmd, 2)->GetWideString();
  }
  // Ordinals 0 to 3 are inputs, 4 brings back the format and 5 the last number of the block. A
  // caller that does not need the format passes null.
  int GetNewStringIDSByShop(int kind, int count, const QString& shop, QString* format) {
    auto cmd = Command("GetNewStringIDSByShop");
    Int(*cmd, 0, kind);
    Int(*cmd, 1, count);
    Int(*cmd, 2, 2);
    Value(*cmd, 3)->SetWideString(shop);
    cmd->ExecuteUpdate();
    if (format) *format = Value(*cmd, 4)->GetWideString();
    return Value(*cmd, 5)->GetInt32();
  }
  QString GetNewStringIDByShop(int kind, const QString& shop) {
    auto cmd = Command("GetNewStringIDByShop");
    Int(*cmd, 0, kind);
    Value(*cmd, 1)->SetWideString(shop);
    cmd->ExecuteUpdate();
    return Value(*cmd, 2)->GetWideString();
  }
  // The two numbering calls that take just a shop share this shape: the shop goes in at ordinal 0
  // and the finished number comes out at ordinal 1.
  QString ShopText(const char* method, const QString& shop) {
    auto cmd = Command(method);
    Value(*cmd, 0)->SetWideString(shop);
    cmd->ExecuteUpdate();
    return Value(*cmd, 1)->GetWideString();
  }
  QString GetNewJoinID(const QString& shop) { return ShopText("GetNewJoinID", shop); }
  QString GetNewArchivesId(const QString& shop) { return ShopText("GetNewArchivesId", shop); }

 private:
  std::unique_ptr<TDBXCommand> Command(const char* method) {
    return MakeCommand(FConn, QStringLiteral("TAutoIDRule.") + QLatin1String(method));
  }
  // Ordinals count from zero over the inputs and outputs together, with the method's result behind
  // the last parameter.
  static TDBXValue* Value(TDBXCommand& cmd, int o) {
    return cmd.Parameters()->GetParameterByOrdinal(o)->Value();
  }
  static void Int(TDBXCommand& cmd, int o, int v) { Value(cmd, o)->SetInt32(v); }
  // Held by reference, so the connection must outlive this object. A test that replaces its
  // connection needs a new TNumbering as well.
  TSQLConnection& FConn;
};

// The message of a refused call.
template <class F>
QString Refusal(F call) {
  // A call that is not refused yields a null string, which differs from the expected messages, so
  // a missing refusal fails the comparison.
  try {
    call();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

// Each test runs once per database kind. The members are built in the order they stand: the
// server, a connection to it, then the caller bound to that connection.
class AutoIDRuleTest : public ::testing::TestWithParam<TSqlDialect::Kind> {
 protected:
  // The lambda runs on the spot, because the options depend on GetParam() and the server must have
  // them when it is constructed.
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.kind = GetParam();
    o.threads = 8;
    return o;
  }()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();
  TNumbering ids{*conn};

  // Reads the stored counter past the service: the last number handed out, or -1 when there is no
  // row. Qt binds a null QString as SQL NULL, and a comparison with NULL matches no row, so the
  // shop goes through NotNullText; the concurrency test passes a null shop.
  qlonglong Counter(const QString& counter, const QString& shop) {
    QSqlQuery q = server.Database().Prepare(
        QStringLiteral("SELECT F_LASTID FROM T_AUTOID WHERE F_COUNTER = ? AND F_SHOPID = ?"));
    q.addBindValue(counter);
    q.addBindValue(NotNullText(shop));
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toLongLong() : -1;
  }
  // Plants a counter near its limit without drawing the numbers before it. It inserts and does not
  // update, so it is meant for a counter that has no row yet.
  void SetCounter(const QString& counter, const QString& shop, qlonglong last) {
    QSqlQuery q = server.Database().Prepare(
        QStringLiteral("INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES (?, ?, ?)"));
    q.addBindValue(counter);
    q.addBindValue(NotNullText(shop));
    q.addBindValue(last);
    TDatabase::Exec(q);
  }
};

TEST_P(AutoIDRuleTest, KeysFollowOneSequencePerKindAndShop) {
  // Text keys of a shop: blocks and single keys share the shop's sequence.
  EXPECT_EQ(ids.GetNewStringIDByShop(5, "001"), QStringLiteral("001-000001"));
  QString format;
  // The sequence stands at 1 from the call before, so a block of three takes 2, 3 and 4 and the
  // answer is 4. The next single key is therefore 5.
  EXPECT_EQ(ids.GetNewStringIDSByShop(5, 3, "001", &format), 4);
  // A printf format that pads to six digits, 4 becoming 000004. The shop prefix is not part of it.
  EXPECT_EQ(format, QStringLiteral("%.6d"));
  EXPECT_EQ(ids.GetNewStringIDByShop(5, "001"), QStringLiteral("001-000005"));
  // Another shop and another kind count on their own.
  EXPECT_EQ(ids.GetNewStringIDByShop(5, "002"), QStringLiteral("002-000001"));
  EXPECT_EQ(ids.GetNewStringIDSByShop(6, 2, "001", nullptr), 2);

  // Integer keys and text keys without a shop: one sequence per kind, so
  // that no number of the kind is handed out twice in either form.
  EXPECT_EQ(ids.GetNewAutoID(0, 2), 2);
  EXPECT_EQ(ids.GetNewStringID(0, 1), QStringLiteral("000003"));
  EXPECT_EQ(ids.GetNewStringIDSByShop(0, 2, "", nullptr), 5);
  EXPECT_EQ(ids.GetNewStringIDByShop(0, ""), QStringLiteral("000006"));
  EXPECT_EQ(ids.GetNewAutoID(0, 1), 7);
  EXPECT_EQ(ids.GetNewStringIDSByShop(0, 1, "001", nullptr), 1);  // the shop's own sequence
  EXPECT_EQ(ids.GetNewStringID(57, 1), QStringLiteral("000001"));

  // Group numbers and archive numbers: counters of their own per shop.
  EXPECT_EQ(ids.GetNewJoinID("001"), QStringLiteral("001-0001"));
  EXPECT_EQ(ids.GetNewJoinID("001"), QStringLiteral("001-0002"));
  EXPECT_EQ(ids.GetNewJoinID("002"), QStringLiteral("002-0001"));
  EXPECT_EQ(ids.GetNewArchivesId("001"), QStringLiteral("001-0001"));
  EXPECT_EQ(ids.GetNewArchivesId(""), QStringLiteral("0001"));
  // Rows are keyed by the counter's name and the shop. A kind is stored under its number written
  // as text, so kind 5 is the counter "5".
  EXPECT_EQ(Counter("JOIN", "001"), 2);
  EXPECT_EQ(Counter("5", "001"), 5);
  EXPECT_EQ(Counter("0", ""), 7);

  // The counters live in the database: a restarted server goes on.
  conn.reset();
  server.Stop();
  server.Start();
  conn = server.Connect();
  // The member ids still refers to the connection that was reset above, so calls after the restart
  // go through a new object.
  TNumbering again(*conn);
  EXPECT_EQ(again.GetNewStringIDByShop(5, "001"), QStringLiteral("001-000006"));
  // Kind 0 stood at 7 before the restart, so a block of three takes 8 to 10.
  EXPECT_EQ(again.GetNewAutoID(0, 3), 10);
  EXPECT_EQ(again.GetNewJoinID("001"), QStringLiteral("001-0003"));
}

TEST_P(AutoIDRuleTest, RefusesBadRequestsAndAnExhaustedKindWithoutMovingTheCounter) {
  EXPECT_EQ(Refusal([&] { ids.GetNewAutoID(-1, 1); }), QStringLiteral("编号类型-1无效"));
  EXPECT_EQ(Refusal([&] { ids.GetNewAutoID(3, 0); }), QStringLiteral("编号个数0无效"));
  EXPECT_EQ(Refusal([&] { ids.GetNewStringIDSByShop(3, -2, "001", nullptr); }),
            QStringLiteral("编号个数-2无效"));
  // Just the start of this message is compared, so the test does not depend on what follows it.
  EXPECT_TRUE(Refusal([&] {
                ids.GetNewStringIDByShop(3, QString(60, QLatin1Char('1')));
              }).startsWith(QStringLiteral("店号过长")));
  // -1 means no row: the refused calls on kind 3 did not even create a counter.
  EXPECT_EQ(Counter("3", ""), -1);
  EXPECT_EQ(Counter("3", "001"), -1);

  // Numbers are 32-bit: the last one is handed out, then the kind is used up.
  SetCounter("7", "", INT32_MAX - 2);
  // From INT32_MAX - 2 three numbers would end one past the limit. The whole block is refused and
  // not shortened to the two that are left.
  EXPECT_EQ(Refusal([&] { ids.GetNewAutoID(7, 3); }), QStringLiteral("编号类型7的编号已用完"));
  EXPECT_EQ(Counter("7", ""), INT32_MAX - 2);
  // Two numbers fit exactly, INT32_MAX - 1 and INT32_MAX, which shows that the refusal before used
  // nothing up.
  EXPECT_EQ(ids.GetNewAutoID(7, 2), INT32_MAX);
  EXPECT_EQ(Refusal([&] { ids.GetNewStringID(7, 1); }), QStringLiteral("编号类型7的编号已用完"));
  EXPECT_EQ(Counter("7", ""), INT32_MAX);
  // Other kinds are not affected.
  EXPECT_EQ(ids.GetNewAutoID(8, 1), 1);
}

// Callers on connections of their own, each reserving blocks of several
// kinds and shops in every form at once: every number of a kind and shop
// is handed out exactly once, and together they leave no gap.
TEST_P(AutoIDRuleTest, ConcurrentCallersNeverGetOverlappingBlocks) {
  constexpr int threadCount = 6;
  constexpr int rounds = 12;
  const QStringList shops = {QString(), QStringLiteral("001"), QStringLiteral("002")};
  std::mutex lock;
  // A multiset keeps a number that was handed out twice, so the repeat shows later when its size
  // is compared with that of a plain set.
  std::map<std::pair<int, QString>, std::multiset<int>> taken;  // (kind, shop) -> numbers
  std::multiset<QString> joins;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t)
    threads.emplace_back([&, t] {
      // An exception that left the thread's function would end the whole test program, so it is
      // turned into a test failure here.
      try {
        auto own = server.Connect();
        TNumbering n(*own);
        for (int r = 0; r < rounds; ++r) {
          // The choices follow from t and r, so a run is repeatable per thread. For t = 2 and r =
          // 3 the kind is 41, the sum 5 picks shop "002", the count is 2 and the form is case 1.
          const int kind = r % 2 == 0 ? 0 : 41;
          const QString shop = shops[(t + r) % shops.size()];
          const int count = 1 + (t + r) % 4;
          std::vector<int> got;
          switch ((t + r) % 4) {
            case 0: {
              const int last = shop.isEmpty() ? n.GetNewAutoID(kind, count)
                                              : n.GetNewStringIDSByShop(kind, count, shop, nullptr);
              // The answer is the end of the block, so the numbers are counted back from it: last
              // 5 with count 2 gives 4 and 5.
              for (int k = 1; k <= count; ++k) got.push_back(last - count + k);
              break;
            }
            case 1: {
              const int last = n.GetNewStringIDSByShop(kind, count, shop, nullptr);
              for (int k = 1; k <= count; ++k) got.push_back(last - count + k);
              break;
            }
            case 2: {
              const QString key = n.GetNewStringIDByShop(kind, shop);
              const QString prefix = shop.isEmpty() ? QString() : shop + QLatin1Char('-');
              // The key must be the shop, a dash and exactly six more characters, "001-000005" for
              // example; without a shop it is the six alone.
              if (!key.startsWith(prefix) || key.size() != prefix.size() + 6) ++failures;
              got.push_back(key.mid(prefix.size()).toInt());
              break;
            }
            default: {
              if (shop.isEmpty()) {
                got.push_back(n.GetNewStringID(kind, 1).toInt());
              } else {
                // Group numbers run on a counter apart from the kinds, so they are collected
                // separately and got stays empty for this round.
                const QString join = n.GetNewJoinID(shop);
                // This lock ends with the else block, before the same mutex is taken again below.
                // std::mutex is not recursive, so holding it longer would deadlock the thread.
                std::lock_guard g(lock);
                joins.insert(join);
              }
              break;
            }
          }
          std::lock_guard g(lock);
          // The map entry is made inside the loop, so a round with nothing in got leaves no empty
          // set behind. The checks after the join rely on that when they dereference begin().
          for (int v : got) taken[{kind, shop}].insert(v);
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failures;
      }
    });
  // After the join no other thread touches the collections, so they are read without the lock.
  for (auto& th : threads) th.join();
  ASSERT_EQ(failures.load(), 0);
  ASSERT_FALSE(taken.empty());
  for (const auto& [scope, numbers] : taken) {
    const std::set<int> unique(numbers.begin(), numbers.end());
    EXPECT_EQ(unique.size(), numbers.size())
        << "kind " << scope.first << " shop " << scope.second.toStdString();
    EXPECT_EQ(*unique.begin(), 1);
    // Distinct numbers that start at 1 have no gap exactly when the largest equals their count. 1,
    // 2 and 4 are three numbers with a largest of 4 and would fail.
    EXPECT_EQ(*unique.rbegin(), int(unique.size())) << "a gap in kind " << scope.first;
    EXPECT_EQ(Counter(QString::number(scope.first), scope.second), qlonglong(unique.size()));
  }
  EXPECT_EQ(std::set<QString>(joins.begin(), joins.end()).size(), joins.size());
}

INSTANTIATE_TEST_SUITE_P(Databases, AutoIDRuleTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // The text becomes the end of the test's name, where GoogleTest accepts
                           // letters and digits but no spaces or dashes.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
