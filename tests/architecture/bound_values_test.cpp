// The server's rules bind their values in the order of the text's marks:
// no statement appends to one list from two operands evaluated in no set
// order (GCC's build bound the shops before the period of the goods sales
// footer, which PostgreSQL refused and SQLite compared wrongly).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "bound_values.h"
#include "fixture_tree.h"

TEST(BoundValues, TwoAppendsInOneExpressionAreFoundAndStatementsInTurnPass) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteFixtureFile(dir.path(), QStringLiteral("rules/a.cpp"),
                   "QString A(QVariantList& values) {\n"
                   "  // InIds(x, values) + RoomIs(y, values)\n"
                   "  return QStringLiteral(\"F_A = ? AND \") + InIds(a, values) +\n"
                   "         RoomIs(b, values);\n"
                   "}\n");
  WriteFixtureFile(dir.path(), QStringLiteral("rules/b.cpp"),
                   "void B(QVariantList& values, std::vector<Variant>& p) {\n"
                   "  QString s = QStringLiteral(\"x; y\") + InIds(a, values);\n"
                   "  s += RoomIs(b, values);\n"
                   "  Db().Exec(s + InIds(c, values), values);\n"
                   "  s += e ? ShopOrUnassigned(f, g, p) : InCondition(f, h, p);\n"
                   "}\n");
  // A choice inside one of the operands chooses no append.
  WriteFixtureFile(dir.path(), QStringLiteral("rules/c.cpp"),
                   "void C(QVariantList& values) {\n"
                   "  sql = DayShares(db, a ? T::X : T::Y, nullptr, values) + InIds(b, values);\n"
                   "}\n");
  // A copy of the list beside an append: the copy may be taken first.
  WriteFixtureFile(dir.path(), QStringLiteral("rules/d.cpp"),
                   "void D(std::vector<Variant>& params) {\n"
                   "  const QString sql = QStringLiteral(\"a\") + InCondition(c, ids, params);\n"
                   "  Db().Exec(sql, BoundValues(params));\n"
                   "  Db().Exec(QStringLiteral(\"b\") + InCondition(c, ids, params), BoundValues(params));\n"
                   "}\n");
  EXPECT_EQ(TwiceBoundStatements(dir.path()), (QStringList{QStringLiteral("rules/a.cpp:1"), QStringLiteral("rules/c.cpp:1"),
                                                           QStringLiteral("rules/d.cpp:3")}));
}

TEST(BoundValues, TheServersRulesBindInTheOrderOfTheirText) {
  const QStringList found = TwiceBoundStatements(QStringLiteral(WEXO_SOURCE_ROOT "/appserver"));
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
