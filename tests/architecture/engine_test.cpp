// The subsystems' engines (wexo_library ENGINE) hold no windows: their own
// sources include no Qt Widgets, Gui or PrintSupport header and their
// declared dependencies name none of those libraries. Their windows are
// sub-folder libraries of their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fixture_tree.h"
#include "include_graph.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// These names serve both as folders below Qt's header root and as prefixes of an include, while
// kWindowQtLibraries holds the same three libraries as a module's dependency column spells them.
// Change both lists together.
const QStringList kWindowQtModules{u"QtWidgets"_s, u"QtGui"_s, u"QtPrintSupport"_s};
const QStringList kWindowQtLibraries{u"Qt6::Widgets"_s, u"Qt6::Gui"_s, u"Qt6::PrintSupport"_s};

// Every header name of the window libraries as the installed Qt has them
// (<QWidget>, <qwidget.h>, <QAction> ...).
QSet<QString> WindowHeaders() {
  QSet<QString> out;
  // A module folder that isn't there gives an empty list and no error, so
  // PlantedWindowsInAnEngineAreFound first checks that some well-known names were really
  // collected.
  const QString root = QLibraryInfo::path(QLibraryInfo::HeadersPath);
  for (const QString& module : kWindowQtModules)
    for (const QString& name : QDir(root + u'/' + module).entryList(QDir::Files)) out.insert(name);
  return out;
}

// An include with a module prefix, such as QtWidgets/QLabel, is decided by its text alone. A bare
// name such as QWidget or qaction.h must be in the collected set, and case counts.
bool IsWindowHeader(const QString& aInclude, const QSet<QString>& aHeaders) {
  for (const QString& module : kWindowQtModules)
    if (aInclude.startsWith(module + u'/')) return true;
  return aHeaders.contains(aInclude);
}

// What the engines of the graph do against the rule, as
// "file:line: includes <x>: engine a" and "a links Qt6::Widgets".
QStringList EngineViolations(const TModuleGraph& aGraph, const QStringList& aEngines, const QString& aRoot) {
  // Matches angle brackets only, and nothing but blanks may stand before the #. So "  #  include
  // <QWidget>" is seen, while "// <QWidget>" is not.
  static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*<([^>]+)>)re"));
  const QSet<QString> headers = WindowHeaders();
  QStringList out;
  for (const QString& name : aEngines) {
    const TModuleNode* m = aGraph.Find(name);
    // A listed engine without a module is reported instead of skipped, as otherwise its sources
    // would go unchecked unnoticed.
    if (!m) {
      out << name + u" is no module of the graph"_s;
      continue;
    }
    // Looks at the engine's own declared dependencies, not at what it reaches through other
    // modules.
    for (const QString& lib : kWindowQtLibraries)
      if (m->deps.contains(lib)) out << QStringLiteral("%1 links %2").arg(name, lib);
    // The walk leaves out files that a deeper module owns, which is why a forms library below an
    // engine's folder may include window headers.
    ForEachModuleLine(aGraph, *m, aRoot, {u"*.h"_s, u"*.cpp"_s}, [&](const QString& rel, int n, const QString& line) {
      const auto match = includeLine.match(line);
      if (match.hasMatch() && IsWindowHeader(match.captured(1).trimmed(), headers))
        out << QStringLiteral("%1:%2: includes <%3>: engine %4").arg(rel).arg(n).arg(match.captured(1), name);
    });
  }
  // Files come in directory order, so sorting is what lets a test compare the whole list.
  out.sort();
  return out;
}

// The list lies beside the module graph, one name to a line. An unreadable file gives an empty
// list, which fails the contains checks of the test below.
QStringList ProjectEngines() {
  const QString file = QFileInfo(QStringLiteral(WEXO_MODULE_GRAPH)).dir().filePath(u"engine_modules.txt"_s);
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(Engines, SubsystemEnginesHoldNoWindowsAndSitBelowTheCheckoutEngine) {
  const TModuleGraph g = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const QStringList engines = ProjectEngines();
  for (const QString& name : {u"wexo_cards"_s, u"wexo_members"_s, u"wexo_storedvalue"_s, u"wexo_goods"_s, u"wexo_staff"_s,
                             u"wexo_rotation_queue"_s, u"wexo_devices_lockers"_s, u"wexo_pay_orders"_s}) {
    // For each name, checkout must reach the engine, directly or through others, and the engine
    // must not reach checkout. The two together put it strictly below.
    EXPECT_TRUE(engines.contains(name)) << name.toStdString();
    EXPECT_TRUE(g.Reach(u"wexo_checkout"_s).contains(name)) << name.toStdString();
    EXPECT_FALSE(g.Reach(name).contains(u"wexo_checkout"_s)) << name.toStdString();
  }
  const QStringList bad = EngineViolations(g, engines, QStringLiteral(WEXO_SOURCE_ROOT));
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

TEST(Engines, PlantedWindowsInAnEngineAreFound) {
  const QSet<QString> headers = WindowHeaders();
  for (const QString& h : {u"QWidget"_s, u"QDialog"_s, u"QAction"_s, u"qwidget.h"_s, u"QColor"_s})
    EXPECT_TRUE(headers.contains(h)) << h.toStdString();
  EXPECT_FALSE(headers.contains(u"QString"_s));

  QTemporaryDir dir;
  const QString root = dir.path();
  // goods is clean but has a window library nested in its folder, and staff breaks the rule by its
  // declaration alone.
  const TModuleGraph g = TModuleGraph::Parse(
      u"core\tsrc/core\tQt6::Core\n"
      u"goods\tsrc/goods\tcore\n"
      u"goods_forms\tsrc/goods/forms\tgoods Qt6::Widgets\n"
      u"staff\tsrc/staff\tcore Qt6::Widgets\n"_s);
  WriteFixtureFile(root, u"src/goods/price.h"_s, "#pragma once\n#include <QString>\n#include <vector>\n#include \"core/text.h\"\n");
  WriteFixtureFile(root, u"src/goods/forms/goods_form.cpp"_s, "#include <QDialog>\n#include <QtWidgets/QLabel>\n");
  WriteFixtureFile(root, u"src/staff/roster.cpp"_s, "#include <QDate>\n");
  // The QDialog in goods_form.cpp belongs to goods_forms, so goods has nothing to report yet.
  EXPECT_EQ(EngineViolations(g, {u"goods"_s}, root), QStringList());

  WriteFixtureFile(root, u"src/goods/price.cpp"_s, "#include \"price.h\"\n// <QWidget>\n  #  include <QWidget>\n");
  WriteFixtureFile(root, u"src/goods/unit/unit.h"_s, "#include <QtWidgets/QLabel>\n#include <qaction.h>\n#include <QtGui/QFont>\n");
  // The list is in sorted order: "pay", then "src/", then "staff". The roster's QDate is no window
  // header, so staff appears just for its link.
  EXPECT_EQ(EngineViolations(g, {u"goods"_s, u"staff"_s, u"pay"_s}, root),
            (QStringList{u"pay is no module of the graph"_s,
                         u"src/goods/price.cpp:3: includes <QWidget>: engine goods"_s,
                         u"src/goods/unit/unit.h:1: includes <QtWidgets/QLabel>: engine goods"_s,
                         u"src/goods/unit/unit.h:2: includes <qaction.h>: engine goods"_s,
                         u"src/goods/unit/unit.h:3: includes <QtGui/QFont>: engine goods"_s,
                         u"staff links Qt6::Widgets"_s}));
}
