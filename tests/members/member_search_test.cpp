// The member searches over their indexes, on SQLite and PostgreSQL: over a
// generated shop (Chinese, Latin and accented names, telephone and mobile
// numbers, spell codes in either case, LIKE's wildcards, a value longer
// than the short-part table) the card dialog's search, the browser's typed
// search, the member find and the SMS fee's search give exactly the rows,
// in the order, of the plain LIKE statements they ran before the indexes
// (a name's case ignored on both databases); the members were written before
// the index came (the migration fills it) and after it (inserts, changes,
// renumbering, deletes); a save through the member editor is found at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "appserver/database.h"
#include "appserver/rules/members/member_search.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/procedure_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

using Kind = TSqlDialect::Kind;

const char* const IndexFile = "987_member_search_index.sql";

// Deterministic members: row i of the shop.
struct TGenerated {
  QString id, name, abc, mobile, telephone, shop, inner;
};

TGenerated Member(int i) {
  static const QStringList surnames = Q("张 王 李 赵 刘 陈 杨 黄 周 吴 欧阳 司徒").split(u' ');
  static const QStringList given = Q("伟 芳 娜 敏 静 丽 强 磊 军 洋 小美 建国").split(u' ');
  static const QStringList letters = Q("Z W L ZH LI CH Y H ZH W OY ST").split(u' ');
  static const QStringList latin = {Q("Anna"), Q("aNNa li"), Q("JOSÉ"), Q("josé"), Q("Straße"), Q("STRASSE"),
                                    Q("50%折"), Q("a_b"), Q("c\\d"), Q("引\"号'"), Q("😀小美"), Q("Ünal ünal")};
  const unsigned r = unsigned(i) * 2654435761u;
  TGenerated g;
  g.id = QStringLiteral("S%1").arg(i, 5, 10, QChar(u'0'));
  const int s = int(r % 12), n = int((r >> 8) % 12);
  if (i % 17 == 0) g.name = latin[(i / 17) % latin.size()];
  else if (i % 31 == 0) g.name = QString();
  else g.name = surnames[s] + given[n] + (i % 3 == 0 ? QString::number(i % 100) : QString());
  g.abc = i % 13 == 0 ? QString() : letters[s] + QStringLiteral("XYZ").mid(n % 3, 1);
  if (i % 2 == 0) g.abc = g.abc.toLower();
  g.mobile = i % 11 == 0 ? QString() : QStringLiteral("13%1").arg((r >> 4) % 1000000000u, 9, 10, QChar(u'0'));
  if (i % 23 == 0) g.mobile = QStringLiteral("+86 ") + g.mobile;
  g.telephone = i % 4 == 0 ? QStringLiteral("0755-%1").arg((r >> 6) % 100000000u, 8, 10, QChar(u'0')) : QString();
  g.shop = i % 5 == 0 ? QString() : i % 2 ? Q("001") : Q("002");
  g.inner = i % 7 == 0 ? QStringLiteral("IC%1").arg(i, 4, 10, QChar(u'0')) : QString();
  return g;
}

void Insert(TDatabase& db, int from, int to) {
  TWriteTransaction tx(db);
  QSqlQuery q = db.Prepare(QStringLiteral(
      "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_TELEPHONE, F_SHOPID, F_INTERNALCARDID, F_STATE, "
      "F_CANCOSTMONEY, F_INTEGRAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
  const auto text = [](const QString& s) { return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
  for (int i = from; i < to; ++i) {
    const TGenerated g = Member(i);
    for (const QString& v : {g.id, g.name, g.abc, g.mobile, g.telephone, g.shop, g.inner}) q.addBindValue(text(v));
    q.addBindValue(Q("正常"));
    TDatabase::Exec(q);
  }
  tx.Commit();
}

// A long name whose one-character part "鑫" lies past SQLite's short-part
// table.
const QString LongName = QString(280, u'x') + Q("鑫长名") + QString(30, u'y');

// The shop's database: members written before the index's migration, then
// more, some changed, renumbered and deleted; served in-process.
struct TShop {
  QTemporaryDir schema;
  std::unique_ptr<TProxyFixture> fixture;

  explicit TShop(Kind kind) {
    QDir builtIn(QStringLiteral(":/schema"));
    for (const QString& f : builtIn.entryList(QDir::Files))
      if (f != QLatin1String(IndexFile)) QFile::copy(builtIn.filePath(f), schema.filePath(f));
    fixture = std::make_unique<TProxyFixture>(
        nullptr, 4, [this](TAppServerSettings& s) { s.database.schemaDir = schema.path(); }, kind);
    TDatabase& db = fixture->Server().Database();
    Insert(db, 1, 900);
    QFile::copy(builtIn.filePath(QLatin1String(IndexFile)), schema.filePath(QLatin1String(IndexFile)));
    {
      TDatabase migrating(db.Settings());
      migrating.Open();
    }
    db.ReloadCatalog();
    Insert(db, 900, 1800);
    db.ExecuteScript(QStringLiteral(
        "UPDATE T_CLIENT SET F_NAME = 'Renamed' || F_ID, F_NAMEABC = NULL WHERE F_ID IN ('S00010', 'S00950', 'S00951');"
        "UPDATE T_CLIENT SET F_MOVETEL = '13800138000' WHERE F_ID IN ('S00012', 'S01200');"
        "UPDATE T_CLIENT SET F_ID = 'R' || F_ID WHERE F_ID IN ('S00020', 'S01020');"
        "UPDATE T_CLIENT SET F_CANCOSTMONEY = 5 WHERE F_ID LIKE 'S000%';"
        "UPDATE T_CLIENT SET F_ISSMSMONTHFEE = 1 WHERE F_ID LIKE '%0' OR F_ID LIKE '%3' OR F_ID LIKE '%7';"
        "DELETE FROM T_CLIENT WHERE F_ID IN ('S00030', 'S01030', 'S00040');"));
    // PostgreSQL keeps the declared length of 50.
    if (kind == Kind::SQLite) Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_NAME = ? WHERE F_ID = 'S00050'"), {LongName});
  }
  TDatabase& Db() { return fixture->Server().Database(); }
};

std::map<Kind, std::unique_ptr<TShop>>& Shops() {
  static std::map<Kind, std::unique_ptr<TShop>> shops;
  return shops;
}

QStringList Ids(QSqlQuery q) {
  QStringList ids;
  while (q.next()) ids << q.value(0).toString();
  return ids;
}

QStringList Ids(const Variant& packet) {
  TClientDataSet ds;
  ds.SetData(packet);
  QStringList ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids << ds.FieldByName(QStringLiteral("F_ID"))->AsString();
  return ids;
}

QString Containing(QString s) {
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + s + u'%';
}

class MemberSearchTest : public ::testing::TestWithParam<Kind> {
 protected:
  static void TearDownTestSuite() { Shops().clear(); }
  void SetUp() override {
    auto& shop = Shops()[GetParam()];
    if (!shop) shop = std::make_unique<TShop>(GetParam());
    SetWexoAppPath(shop->fixture->Folder());
    GlobalConnectionPool = &shop->fixture->Pool();
    CurrentShopID = Q("001");
  }
  TShop& Shop() { return *Shops()[GetParam()]; }
  TDatabase& Db() { return Shop().Db(); }

  // The card dialog's statement as it stood before the indexes.
  QStringList PlainCardDialog(const QString& text, const QString& shop) {
    return Ids(Db().Exec(
        QStringLiteral("SELECT c.F_ID FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE UPPER(c.F_NAME) LIKE UPPER(?) ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\' "
                       "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\' "
                       "ORDER BY CASE WHEN c.F_SHOPID = ? THEN 0 ELSE 1 END, c.F_SHOPID, c.F_ID"),
        {Containing(text), Containing(text), Containing(text), Containing(text.toUpper()), shop}));
  }
  // The browser's typed search before the indexes, in one shop or in all
  // (the shop condition is the method's own, unchanged).
  QStringList PlainTyped(const QString& text, const QString& shop) {
    const QString like = Containing(text.toUpper());
    QVariantList values{text, text, text, like, like, like, like};
    if (!shop.isEmpty()) values << shop;
    return Ids(Db().Exec(
        QStringLiteral("SELECT c.F_ID FROM T_CLIENT c WHERE ? <> '' AND (c.F_ID = ? OR c.F_INTERNALCARDID = ? "
                       "OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\' "
                       "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\') AND ") +
            (shop.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("COALESCE(c.F_SHOPID, '') IN (?)")) +
            QStringLiteral(" ORDER BY c.F_ID"),
        values));
  }
  // The member find's statement before the indexes.
  QStringList PlainFind(const QString& text) {
    const QString like = Containing(text.toUpper());
    return Ids(Db().Exec(
        QStringLiteral("SELECT c.F_ID FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE ? <> '' AND (c.F_ID = ? OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' OR c.F_TELEPHONE LIKE ? "
                       "ESCAPE '\\' OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\') "
                       "ORDER BY c.F_ID"),
        {text, text, like, like, like, like}));
  }
  // The SMS fee's search before the indexes: LIKE's wildcards as typed.
  QStringList PlainSms(const QString& text, const QString& shop) {
    const QString like = u'%' + text + u'%';
    return Ids(Db().Exec(
        QStringLiteral("SELECT c.F_ID FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE c.F_SHOPID = ? AND COALESCE(c.F_ISSMSMONTHFEE, 0) = 1 AND (UPPER(c.F_NAME) LIKE UPPER(?) "
                       "OR c.F_TELEPHONE LIKE ? OR c.F_MOVETEL LIKE ? OR UPPER(c.F_NAMEABC) LIKE ?) ORDER BY c.F_ID"),
        {shop, like, like, like, like}));
  }
  QStringList CardDialog(const QString& text, const QString& shop) {
    return Ids(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(text, shop));
  }
};

// One, two, three and more characters; wildcards, quotes and backslashes
// that LIKE takes literally; letters of either case; card numbers.
const char* const Searches[] = {
    "张", "伟", "阳", "1", "8", "a", "A", "z", "é", "É", "%", "_", "\\", "\"", "'", "😀", "ß", "鑫", "x",
    "张伟", "欧阳", "伟1", "13", "55", "zw", "ZW", "Zw", "an", "%折", "a_", "_b", "\\d", "-1", "ü", "Ü",
    "张伟1", "欧阳娜", "司徒建国", "138", "0755-", "anna", "ANNA", "josé", "JOSÉ", "straße", "STRASSE", "50%",
    "a_b", "c\\d", "引\"号'", "😀小美", "1380013", "+86 13", "renamed", "鑫长名", "xxxx鑫", "yyyy", "ünal",
    "S00012", "IC0042", "RS00020", "S00030", "zhx", "OYX", "ab%", "%%%"};

TEST_P(MemberSearchTest, SearchesGiveThePlainLikeRowsInTheirOrder) {
  int found = 0, smsFound = 0;
  for (const char* typed : Searches) {
    const QString text = Q(typed);
    SCOPED_TRACE(typed);
    const QStringList dialog = PlainCardDialog(text, Q("002"));
    EXPECT_EQ(CardDialog(text, Q("002")), dialog);
    EXPECT_EQ(Ids(TClientRuleClient().GetVByIDNamePhoneMoveTelOtherShop(text, Q("001"), true)), PlainTyped(text, {}));
    EXPECT_EQ(Ids(TClientRuleClient().GetByNamePhoneMoveTelNameABC(text)), PlainFind(text));
    const QStringList sms = PlainSms(text, Q("001"));
    EXPECT_EQ(Ids(TClientRuleClient().GetSMSByNamePhoneMoveTelNameABC(text, Q("001"))), sms);
    found += !dialog.isEmpty();
    smsFound += !sms.isEmpty();
  }
  EXPECT_GT(smsFound, int(std::size(Searches)) / 3);
  // Most searches find members: the comparison is not between empty lists.
  EXPECT_GT(found, int(std::size(Searches)) * 2 / 3);
}

// A Latin name is found whatever the case of the letters typed, on both
// databases: "anna" finds Anna and aNNa li, in the card dialog's search and
// (among the liable members) in the SMS fee's.
TEST_P(MemberSearchTest, LatinNamesAreFoundInEitherCase) {
  const QString named = Q("SELECT F_ID FROM T_CLIENT WHERE F_NAME IN ('Anna', 'aNNa li') ");
  const QStringList annas = Ids(Db().Exec(named + Q("ORDER BY F_ID"), {}));
  const QStringList liable =
      Ids(Db().Exec(named + Q("AND F_SHOPID = '001' AND COALESCE(F_ISSMSMONTHFEE, 0) = 1 ORDER BY F_ID"), {}));
  ASSERT_GE(annas.size(), 2);
  ASSERT_FALSE(liable.isEmpty());
  for (const char* typed : {"anna", "ANNA", "aNnA"}) {
    QStringList dialog = CardDialog(Q(typed), Q("001"));
    dialog.sort();
    EXPECT_EQ(dialog, annas) << typed;
    EXPECT_EQ(Ids(TClientRuleClient().GetSMSByNamePhoneMoveTelNameABC(Q(typed), Q("001"))), liable) << typed;
  }
}

// The short parts and (on SQLite) the trigram index narrow a search to few
// members; digits alone, in most members' numbers, are read in full.
TEST_P(MemberSearchTest, IndexesNarrowTheMembersRead) {
  const int all = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT")).toInt();
  const auto narrowed = [&](const QString& text) {
    const MemberSearch::TNarrowing n = MemberSearch::Candidates(Db(), {text});
    if (n.condition.isEmpty()) return -1;
    QVariantList values;
    for (const Variant& v : n.params) values << v.toString();
    return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT c WHERE ") + n.condition, values).toInt();
  };
  for (const char* typed : {"建国", "欧阳", "oy", "a_"}) {
    const int n = narrowed(Q(typed));
    EXPECT_GE(n, 1) << typed;
    EXPECT_LT(n, all / 10) << typed;
  }
  if (GetParam() == Kind::SQLite)
    for (const char* typed : {"欧阳娜", "1380013", "josé"}) {
      const int n = narrowed(Q(typed));
      EXPECT_GE(n, 1) << typed;
      EXPECT_LT(n, all / 10) << typed;
    }
  EXPECT_EQ(narrowed(Q("13")), -1);
}

// The member editor's save, a renumbering and a delete, each found (or no
// longer found) by the next search.
TEST_P(MemberSearchTest, EditorSavesRenumberingAndDeletesAreFoundAtOnce) {
  TClientRuleClient rule;
  TClientDataSet member;
  member.SetData(rule.GetByID(Q("N00001")));
  ASSERT_TRUE(member.IsEmpty());
  member.Append();
  member.FieldByName(Q("F_ID"))->SetAsString(Q("N00001"));
  member.FieldByName(Q("F_NAME"))->SetAsString(Q("诸葛亮亮"));
  member.FieldByName(Q("F_NAMEABC"))->SetAsString(Q("ZGLL"));
  member.FieldByName(Q("F_MOVETEL"))->SetAsString(Q("19912345678"));
  member.FieldByName(Q("F_STATE"))->SetAsString(Q("正常"));
  member.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
  member.Post();
  int errors = -1;
  QString message;
  rule.Save(member.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  for (const char* typed : {"诸", "诸葛", "葛亮亮", "gl", "zgll", "9912345"})
    EXPECT_EQ(CardDialog(Q(typed), Q("001")), QStringList{Q("N00001")}) << typed;

  member.SetData(rule.GetByID(Q("N00001")));
  member.Edit();
  member.FieldByName(Q("F_NAME"))->SetAsString(Q("司马懿"));
  member.Post();
  rule.Save(member.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_TRUE(CardDialog(Q("诸葛"), Q("001")).isEmpty());
  EXPECT_TRUE(CardDialog(Q("葛亮亮"), Q("001")).isEmpty());
  EXPECT_EQ(CardDialog(Q("司马"), Q("001")), QStringList{Q("N00001")});
  EXPECT_EQ(CardDialog(Q("司马懿"), Q("001")), QStringList{Q("N00001")});

  ASSERT_TRUE(TProcedureRuleClient().UpdateIDByTable(Variant::Null(), Q("T_CLIENT"), Q("F_ID"), Q("N00001"),
                                                     Q("N00002"), 1, message))
      << message.toStdString();
  EXPECT_EQ(CardDialog(Q("司马"), Q("001")), QStringList{Q("N00002")});
  EXPECT_EQ(Ids(rule.GetVByIDNamePhoneMoveTel(Q("马懿"), Q("001"))), QStringList{Q("N00002")});

  ASSERT_TRUE(rule.DeleteByID(Q("N00002"), message)) << message.toStdString();
  EXPECT_TRUE(CardDialog(Q("司马"), Q("001")).isEmpty());
  EXPECT_TRUE(CardDialog(Q("司马懿"), Q("001")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Databases, MemberSearchTest, ::testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         [](const auto& info) {
                           return info.param == Kind::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

}  // namespace
