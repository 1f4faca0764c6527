// The module graph as the build declares it, checked against the sources,
// and the application server's libraries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "fixture_tree.h"
#include "include_graph.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TModuleGraph ProjectGraph() { return TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH)); }

// A small house: core at the bottom, a module over it, a second module that
// uses both with a library in a sub-folder, and the shell over them, which
// reaches core only through the others.
TModuleGraph FixtureGraph() {
  return TModuleGraph::Parse(
      u"core\tsrc/core\tQt6::Core\n"
      u"goods\tsrc/goods\tcore\n"
      u"checkout\tsrc/checkout\tgoods core\n"
      u"checkout_shared\tsrc/checkout/shared\tcheckout\n"
      u"shell\tsrc/shell\tcheckout_shared goods\n"_s);
}

}  // namespace

TEST(IncludeGraph, ProjectIncludesFollowTheDeclaredGraph) {
  const TModuleGraph g = ProjectGraph();
  ASSERT_NE(g.Find(u"wexo_platform"_s), nullptr);
  ASSERT_NE(g.Find(u"wexo_appserver"_s), nullptr);
  EXPECT_EQ(g.Cycles(), QStringList());
  const QString root = QStringLiteral(WEXO_SOURCE_ROOT);
  const QStringList bad = IncludeViolations(g, root, SrvHeaderOwners(g, root, QStringLiteral(WEXO_GENERATED_ROOT)));
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

// The architecture page draws the graph as the build declares it: the rows
// "| `module` | folder | dependencies |" of its table, project modules only,
// "wexo_" left out.
TEST(IncludeGraph, TheArchitecturePageDrawsTheDeclaredGraph) {
  const TModuleGraph g = ProjectGraph();
  QStringList expected;
  QSet<QString> names;
  for (const TModuleNode& m : g.Modules()) names.insert(m.name);
  for (const TModuleNode& m : g.Modules()) {
    QStringList deps;
    for (const QString& d : m.deps)
      if (names.contains(d)) deps << (d.startsWith(u"wexo_"_s) ? d.mid(5) : d);
    expected << m.name + u' ' + m.folder + u' ' + (deps.isEmpty() ? u"(none)"_s : deps.join(u", "_s));
  }
  QFile page(QStringLiteral(WEXO_SOURCE_ROOT "/docs/ARCHITECTURE.md"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  static const QRegularExpression row(QStringLiteral(R"re(^\| `([^`]+)` \| ([^ |]+) \| ([^|]+) \|$)re"));
  QStringList drawn;
  bool inTable = false;
  for (const QString& line : QString::fromUtf8(page.readAll()).split(u'\n')) {
    if (line.startsWith(u"| module | folder | declared project dependencies |"_s)) inTable = true;
    else if (inTable && !line.startsWith(u'|')) break;
    const auto m = row.match(line);
    if (inTable && m.hasMatch()) drawn << m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3).trimmed();
  }
  expected.sort();
  drawn.sort();
  EXPECT_EQ(drawn, expected);
}

// The README's first bill puts the job number where the technician entry
// has its field (the rotation tests hold the window to it).
TEST(Readme, TheFirstBillFindsTheJobNumberFieldBelowTheLinesTechnicians) {
  QFile readme(QStringLiteral(WEXO_SOURCE_ROOT "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll()).simplified();
  EXPECT_TRUE(text.contains(u"into the field below the line's list of technicians"_s));
  EXPECT_FALSE(text.contains(u"field above the list"_s));
}

TEST(IncludeGraph, PlantedIncludesAgainstTheGraphAreFound) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(root, u"src/core/text.h"_s, "#pragma once\n");
  WriteFixtureFile(root, u"src/goods/goods.h"_s, "#include \"core/text.h\"\n#include <vector>\n");
  WriteFixtureFile(root, u"src/checkout/bill.cpp"_s,
        "#include \"bill.h\"\n#include \"goods/goods.h\"\n#include \"core/text.h\"\n");
  WriteFixtureFile(root, u"src/checkout/bill.h"_s, "#pragma once\n");
  WriteFixtureFile(root, u"src/checkout/shared/print.h"_s, "#pragma once\n");
  WriteFixtureFile(root, u"src/checkout/shared/print.cpp"_s, "#include \"print.h\"\n#include \"checkout/bill.h\"\n");
  WriteFixtureFile(root, u"src/shell/main.cpp"_s, "#include \"goods/goods.h\"\n#include \"checkout/shared/print.h\"\n");
  const TModuleGraph g = FixtureGraph();
  EXPECT_EQ(IncludeViolations(g, root), QStringList());

  // Upward: a module includes the shell above it.
  WriteFixtureFile(root, u"src/goods/price.cpp"_s, "#include \"goods/goods.h\"\n\n#include \"shell/main_form.h\"\n");
  // Undeclared: a sub-folder library is not a dependency of its parent
  // folder, even when included by a path beside the file.
  WriteFixtureFile(root, u"src/checkout/total.cpp"_s, "  #  include \"shared/print.h\"\n");
  // Undeclared direct uses: the shell reaches core and checkout through
  // checkout_shared, but a module names every module it includes.
  WriteFixtureFile(root, u"src/shell/status.cpp"_s, "#include \"core/text.h\"\n#include \"checkout/bill.h\"\n");
  const QStringList bad = IncludeViolations(g, root);
  EXPECT_EQ(bad.size(), 4) << bad.join(u'\n').toStdString();
  EXPECT_TRUE(bad.contains(u"src/goods/price.cpp:3: includes \"shell/main_form.h\": goods does not use shell"_s))
      << bad.join(u'\n').toStdString();
  EXPECT_TRUE(bad.contains(
      u"src/checkout/total.cpp:1: includes \"shared/print.h\": checkout does not use checkout_shared"_s))
      << bad.join(u'\n').toStdString();
  EXPECT_TRUE(bad.contains(u"src/shell/status.cpp:1: includes \"core/text.h\": shell does not use core"_s))
      << bad.join(u'\n').toStdString();
  EXPECT_TRUE(bad.contains(u"src/shell/status.cpp:2: includes \"checkout/bill.h\": shell does not use checkout"_s))
      << bad.join(u'\n').toStdString();
}

TEST(IncludeGraph, CyclesAndMalformedGraphs) {
  EXPECT_EQ(FixtureGraph().Cycles(), QStringList());
  const TModuleGraph cyclic = TModuleGraph::Parse(
      u"a\tsrc/a\tb\nb\tsrc/b\tc Qt6::Core\nc\tsrc/c\ta\nd\tsrc/d\td\n"_s);
  EXPECT_EQ(cyclic.Cycles(), (QStringList{u"a -> b -> c -> a"_s, u"d -> d"_s}));
  EXPECT_THROW(TModuleGraph::Parse(u"a src/a b\n"_s), std::runtime_error);
  EXPECT_THROW(TModuleGraph::Parse(u"a\tsrc/a\t\na\tsrc/b\t\n"_s), std::runtime_error);
  EXPECT_TRUE(FixtureGraph().Reach(u"shell"_s).contains(u"Qt6::Core"_s));
  EXPECT_FALSE(FixtureGraph().Reach(u"goods"_s).contains(u"checkout"_s));
}

TEST(WidgetFreeCore, ApplicationServerLinksNoWidgetsOrGui) {
  const QStringList ui{u"Qt6::Widgets"_s, u"Qt6::Gui"_s, u"Qt6::PrintSupport"_s, u"Qt6::Multimedia"_s};
  const TModuleGraph g = ProjectGraph();
  for (const QString& module : {u"wexo_appserver"_s, u"wexo_platform"_s, u"wexo_signatures"_s})
    for (const QString& lib : ui) EXPECT_FALSE(g.Reach(module).contains(lib)) << module.toStdString() << " " << lib.toStdString();

  QProcess ldd;
  ldd.start(u"ldd"_s, {QStringLiteral(WEXO_APPSERVER_BINARY)});
  ASSERT_TRUE(ldd.waitForFinished(60000));
  const QString libs = QString::fromLocal8Bit(ldd.readAllStandardOutput());
  ASSERT_TRUE(libs.contains(u"libQt6Core"_s)) << libs.toStdString();
  EXPECT_FALSE(libs.contains(u"libQt6Widgets"_s)) << libs.toStdString();
  EXPECT_FALSE(libs.contains(u"libQt6Gui"_s)) << libs.toStdString();
}
