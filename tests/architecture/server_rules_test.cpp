// The application server's house: each schema table has one owning folder,
// the rule folders (appserver/rules/<module>/) form a graph without cycles,
// and every rule file includes only its own folder's modules and those its
// folder declares directly.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fixture_tree.h"
#include "include_graph.h"
#include "schema_owner.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A small server: the shared helpers, two rule folders and the program.
TModuleGraph FixtureServer(const QString& roomboardDeps) {
  // roomboardDeps becomes the third column of rules_roomboard, so a test can choose between a
  // clean graph and one with a cycle by a single string. The other modules stay the same, with
  // rules_checkout always using rules_roomboard.
  return TModuleGraph::Parse(u"core\tsrc/core\t\n"
                             u"server\tappserver\tcore\n"
                             u"rules_roomboard\tappserver/rules/roomboard\t"_s +
                             roomboardDeps +
                             u"\n"
                             u"rules_checkout\tappserver/rules/checkout\tserver core rules_roomboard\n"
                             u"program\tappserver/program\tserver rules_checkout\n"_s);
}

// The rule classes whose methods more than one module defines, as
// "TClass: module module".
QStringList SplitRuleClasses(const QHash<QString, QSet<QString>>& definers) {
  QStringList out;
  for (auto it = definers.begin(); it != definers.end(); ++it) {
    // A class defined by a single module is whole, so it gives no line.
    if (it.value().size() < 2) continue;
    QStringList modules(it.value().begin(), it.value().end());
    // A QSet has no fixed order; without the sort the text of a line could change from run to run.
    modules.sort();
    out << it.key() + u": "_s + modules.join(u' ');
  }
  // The same holds for the order of the classes in the QHash.
  out.sort();
  return out;
}

}  // namespace

// The first three files keep the rule and the next two break it, so the second expectation holds
// just the violations those two add.
TEST(ServerSchemaOwner, TableWidenedOrCreatedOutsideItsOwnerFails) {
  QTemporaryDir dir;
  const QString root = dir.path();
  // The commented ALTER names T_CHECKOUT, a table that mainwindow creates. If comments were read
  // as statements, this line would be reported.
  WriteFixtureFile(root, u"members/051_members.sql"_s,
            "-- ALTER TABLE T_CHECKOUT in a comment is no statement\n"
            "CREATE TABLE IF NOT EXISTS T_CLIENT (F_ID VARCHAR(20));\n"
            "ALTER TABLE T_CLIENT ADD COLUMN F_NAME VARCHAR(50);\n");
  WriteFixtureFile(root, u"mainwindow/070_startup.sql"_s, "CREATE TABLE T_CHECKOUT (F_ID VARCHAR(30));\n");
  // Written in lower case, in a later file of the same folder: it must be matched to T_CLIENT and
  // its owner, members.
  WriteFixtureFile(root, u"members/185_birthdays.sql"_s, "alter table t_client add column F_BORNDATE TIMESTAMP;\n");
  EXPECT_EQ(SchemaOwnerViolations(root), QStringList());

  // Creating a new table here is allowed; widening T_CLIENT, which members/051 created, is not.
  WriteFixtureFile(root, u"checkout/090_checkout.sql"_s,
            "CREATE TABLE T_MEMBERBYTIME (F_ID VARCHAR(50));\n"
            "ALTER TABLE T_CLIENT ADD COLUMN F_REBATE NUMERIC(9,2);\n");
  // IF NOT EXISTS does not excuse a second creator. mainwindow stays the owner because 070 sorts
  // before 120, although the cashier folder sorts before mainwindow.
  WriteFixtureFile(root, u"cashier/120_checkout_packet.sql"_s,
            "CREATE TABLE IF NOT EXISTS T_CHECKOUT (F_ID VARCHAR(30));\n\nALTER TABLE T_SUPPLEMENT ADD COLUMN F_X INTEGER;\n");
  // The order is that of the check, not of the paths: creations outside the owner come first, then
  // the ALTER statements in file-number order, so 090 stands before 120.
  EXPECT_EQ(SchemaOwnerViolations(root),
            (QStringList{u"cashier/120_checkout_packet.sql:1: CREATE TABLE T_CHECKOUT outside its owner mainwindow"_s,
                         u"checkout/090_checkout.sql:2: ALTER TABLE T_CLIENT outside its owner members"_s,
                         u"cashier/120_checkout_packet.sql:3: ALTER TABLE T_SUPPLEMENT, which no schema folder creates"_s}));
}

// A mark passes when another schema file, in whatever folder, has the number it names. A number
// that no file has and the file's own number both fail.
TEST(ServerSchemaOwner, PartSplitFromANumberNoOtherFileHasFails) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(root, u"foundation/040_jobs.sql"_s, "CREATE TABLE T_ROOMJSON (F_SHOPID VARCHAR(10));\n");
  // The part has a lower number than the file it names and lies in another folder. Neither
  // matters, as 040 exists.
  WriteFixtureFile(root, u"reception/036_receptions.sql"_s,
                   "-- split from 040: applied with 040_jobs.sql on a database that had it.\n"
                   "CREATE TABLE T_RECEIVE (F_ID VARCHAR(30));\n");
  EXPECT_EQ(SchemaOwnerViolations(root), QStringList());
  // T_RECEIVE belongs to reception, so the ALTER in this file and the next is in order and the
  // marks alone are reported.
  WriteFixtureFile(root, u"reception/041_columns.sql"_s,
                   "-- split from 080: the room board's columns.\nALTER TABLE T_RECEIVE ADD COLUMN F_JOINID VARCHAR(30);\n");
  WriteFixtureFile(root, u"reception/043_more.sql"_s, "-- split from 043\nALTER TABLE T_RECEIVE ADD COLUMN F_AMOUNT INTEGER;\n");
  EXPECT_EQ(SchemaOwnerViolations(root),
            (QStringList{u"reception/041_columns.sql:1: split from 080, which is no other schema file"_s,
                         u"reception/043_more.sql:1: split from 043, which is no other schema file"_s}));
}

// The path is joined from adjacent literals, so WEXO_SOURCE_ROOT has to be a string literal
// itself.
TEST(ServerSchemaOwner, ServerSchemaFilesKeepEachTableInItsOwnersFolder) {
  const QStringList bad = SchemaOwnerViolations(QStringLiteral(WEXO_SOURCE_ROOT "/appserver/schema"));
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

TEST(ServerRuleGraph, CycleAndUndeclaredIncludesOfRuleFoldersAreFound) {
  // roomboard uses server and core, and checkout uses roomboard: the edges run one way.
  EXPECT_EQ(FixtureServer(u"server core"_s).Cycles(), QStringList());
  // Here roomboard uses checkout back. The cycle is expected once, starting at rules_checkout and
  // ending with the name it began with.
  EXPECT_EQ(FixtureServer(u"server rules_checkout"_s).Cycles(),
            QStringList{u"rules_checkout -> rules_roomboard -> rules_checkout"_s});

  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(root, u"src/core/text.h"_s, "#pragma once\n");
  WriteFixtureFile(root, u"appserver/server_rule.h"_s, "#pragma once\n#include \"core/text.h\"\n");
  WriteFixtureFile(root, u"appserver/rules/roomboard/board.h"_s, "#pragma once\n");
  // Covers an include from the file's own folder and one from a declared module. The srv/ header
  // gives no violation because no owners are passed to IncludeViolations in this test.
  WriteFixtureFile(root, u"appserver/rules/roomboard/board.cpp"_s,
            "#include \"board.h\"\n#include \"appserver/server_rule.h\"\n#include \"srv/frontdesk/room_rule.h\"\n");
  // The same header is named from the source root and from appserver/. Both forms must lead to
  // rules_roomboard, which rules_checkout declares.
  WriteFixtureFile(root, u"appserver/rules/checkout/bill.cpp"_s,
            "#include \"appserver/rules/roomboard/board.h\"\n#include \"rules/roomboard/board.h\"\n"
            "#include \"core/text.h\"\n");
  WriteFixtureFile(root, u"appserver/program/main.cpp"_s, "#include \"appserver/server_rule.h\"\n");
  // roomboard declares just server, and server declares core. That makes core reachable but not
  // declared, which the clock.cpp case below relies on.
  const TModuleGraph g = FixtureServer(u"server"_s);
  EXPECT_EQ(IncludeViolations(g, root), QStringList());

  // Reached only through a dependency: a direct use must be declared.
  WriteFixtureFile(root, u"appserver/rules/roomboard/clock.cpp"_s, "#include \"core/text.h\"\n");
  // Upward, by either path form.
  WriteFixtureFile(root, u"appserver/rules/roomboard/tile.cpp"_s,
            "#include \"appserver/rules/checkout/bill.h\"\n#include \"rules/checkout/bill.h\"\n");
  WriteFixtureFile(root, u"appserver/rules/checkout/bill.h"_s, "#pragma once\n");
  // Replaces the clean main.cpp from above. program declares rules_checkout, which uses
  // rules_roomboard, but a use at second hand does not count.
  WriteFixtureFile(root, u"appserver/program/main.cpp"_s, "#include \"appserver/rules/roomboard/board.h\"\n");
  QStringList bad = IncludeViolations(g, root);
  // Sorted so that the expectation does not depend on the order in which modules and files are
  // visited.
  bad.sort();
  EXPECT_EQ(bad,
            (QStringList{
                u"appserver/program/main.cpp:1: includes \"appserver/rules/roomboard/board.h\": program does not use rules_roomboard"_s,
                u"appserver/rules/roomboard/clock.cpp:1: includes \"core/text.h\": rules_roomboard does not use core"_s,
                u"appserver/rules/roomboard/tile.cpp:1: includes \"appserver/rules/checkout/bill.h\": rules_roomboard does not use rules_checkout"_s,
                u"appserver/rules/roomboard/tile.cpp:2: includes \"rules/checkout/bill.h\": rules_roomboard does not use rules_checkout"_s}));
}

TEST(ServerRuleGraph, RealRuleFoldersAreAcyclicModulesWithTheirDirectUses) {
  const TModuleGraph g = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const QString root = QStringLiteral(WEXO_SOURCE_ROOT);
  // Every rule folder is a module of its own.
  for (const QString& folder : QDir(root + u"/appserver/rules"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // x.cpp is a made-up name, used to ask which module a file in this folder would belong to. A
    // result alone is not enough: a module covering a wider folder could answer, so its folder
    // must be the rule folder itself.
    const TModuleNode* m = g.Owner(u"appserver/rules/"_s + folder + u"/x.cpp"_s);
    // An ASSERT, because m is dereferenced on the next line.
    ASSERT_NE(m, nullptr) << folder.toStdString();
    EXPECT_EQ(m->folder, u"appserver/rules/"_s + folder) << folder.toStdString();
  }
  // Cycles that touch no server module are left out of this test's result.
  QStringList serverCycles;
  for (const QString& c : g.Cycles())
    if (c.contains(u"wexo_rules_"_s) || c.contains(u"wexo_appserver"_s)) serverCycles << c;
  EXPECT_EQ(serverCycles, QStringList());
  // With the owners passed, includes of generated srv/ headers are judged too, unlike in the
  // fixture test above.
  const QStringList bad = IncludeViolations(g, root, SrvHeaderOwners(g, root, QStringLiteral(WEXO_GENERATED_ROOT)));
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

// A rule class is whole in one folder: the methods another folder serves
// under the class's name belong to a class of that folder ("served by").
TEST(ServerRuleGraph, ARuleClassDefinedInTwoFoldersIsFound) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(
      root, u"appserver/rules/roomboard/board.cpp"_s,
      "QString srv::TRoomRule::GetName() { return {}; }\nVariant srv::TRoomRule::GetAll() { return {}; }\n");
  // The comment names a method of TRoomRule and must not count as a definition. TRoomCheckoutRule
  // is a class of its own, despite the similar name.
  WriteFixtureFile(
      root, u"appserver/rules/checkout/bill.cpp"_s,
      "// not srv::TRoomRule::Close(int)\nbool srv::TRoomCheckoutRule::Close(int) { return true; }\n");
  const TModuleGraph g = FixtureServer(u"server"_s);
  EXPECT_EQ(SplitRuleClasses(RuleClassDefiners(g, root)), QStringList());
  // The blanks around "::" must not hide the definition, which makes checkout the second definer
  // of TRoomRule.
  WriteFixtureFile(root, u"appserver/rules/checkout/room.cpp"_s, "void srv::TRoomRule :: Open (int) {}\n");
  EXPECT_EQ(SplitRuleClasses(RuleClassDefiners(g, root)),
            QStringList{u"TRoomRule: rules_checkout rules_roomboard"_s});
}

TEST(ServerRuleGraph, EveryRealRuleClassIsDefinedInOneFolder) {
  const TModuleGraph g = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const QHash<QString, QSet<QString>> definers = RuleClassDefiners(g, QStringLiteral(WEXO_SOURCE_ROOT));
  // Guards against an empty success: if the scan found no definitions, there would be no split
  // classes to report either.
  EXPECT_GT(definers.size(), 50);
  EXPECT_EQ(SplitRuleClasses(definers).join(u'\n').toStdString(), "");
}
