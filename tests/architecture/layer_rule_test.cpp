// The layer rule over the declared graph, and the generated server headers
// checked like every other include.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "fixture_tree.h"
#include "include_graph.h"
#include "layer_rule.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The layer file is looked up in the folder that holds the graph file, so the two must stay side
// by side.
QHash<QString, QString> ProjectLayers() {
  return ReadModuleLayers(QFileInfo(QStringLiteral(WEXO_MODULE_GRAPH)).dir().filePath(u"module_layers.txt"_s));
}

}  // namespace

// Four known modules are looked up before the rule runs. A module that is absent from the layer
// file makes value() return an empty string, so the comparison fails for a missing entry as well
// as for a wrong one.
TEST(Layers, DeclaredDependenciesNameOnlyLowerLayers) {
  const TModuleGraph g = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const QHash<QString, QString> layers = ProjectLayers();
  EXPECT_EQ(layers.value(u"wexo_platform"_s), u"core"_s);
  EXPECT_EQ(layers.value(u"wexo_mainwindow"_s), u"shell"_s);
  EXPECT_EQ(layers.value(u"wexo_checkout"_s), u"engine"_s);
  EXPECT_EQ(layers.value(u"wexo_rules_checkout"_s), u"server"_s);
  // The list is joined into one string so that a failure prints the violations themselves; no
  // violations join to "".
  EXPECT_EQ(LayerViolations(g, layers).join(u'\n').toStdString(), "");
}

// A clean graph is checked first, then the same graph with five planted modules, so that a
// reported line can come only from a planted module.
TEST(Layers, PlantedUpwardEdgesAndMissingLayersAreFound) {
  const QHash<QString, QString> layers = ParseModuleLayers(
      u"core\tcore\nui\tbase\nproxies\tlink\ncards\tengine\ncheckout\tengine\ncashier\twindow\n"
      u"members_forms\twindow\nshell\tshell\napp\tapp\nserver\tserver\nrules\tserver\n"_s);
  // A graph line is name, folder and the dependencies split by spaces, with tabs between the
  // three. The extra lines are appended to a fixed base, so a planted module adds edges and
  // changes none of the base ones. Qt6::Core and Qt6::Widgets have no layer and are no project
  // modules; the clean check shows that they are passed over.
  const auto graph = [](const QString& extra) {
    return TModuleGraph::Parse(u"core\tsrc/core\tQt6::Core\n"
                               u"ui\tsrc/ui\tcore Qt6::Widgets\n"
                               u"proxies\tsrc/proxies\tcore\n"
                               u"cards\tsrc/cards\tproxies ui core\n"
                               u"checkout\tsrc/checkout\tcards proxies\n"
                               u"cashier\tsrc/cashier\tcheckout cards\n"
                               u"members_forms\tsrc/members/forms\tcashier\n"
                               u"shell\tsrc/shell\tcashier members_forms\n"
                               u"app\tsrc/app\tshell cards core\n"
                               u"server\tappserver\tcore\n"
                               u"rules\tappserver/rules/x\tserver core\n"_s +
                               extra);
  };
  // The base holds edges inside one layer too: checkout uses cards, both engine, and rules uses
  // server, both server. They must stay allowed, as must an edge that skips layers, such as app
  // using core.
  EXPECT_EQ(LayerViolations(graph({}), layers), QStringList());

  // The modules mix allowed and forbidden edges. engine_up uses cards of its own layer, which must
  // not be reported, next to cashier and shell, which must.
  const TModuleGraph bad = graph(
      u"engine_up\tsrc/e\tcards cashier shell\n"     // an engine names a window module and the shell
      u"window_up\tsrc/w\tcashier shell\n"            // a window module names the shell
      u"base_up\tsrc/b\tcore proxies\n"               // the foundation names the link above it
      u"server_client\tappserver/rules/y\trules cards\n"  // a rule names a client module
      u"client_server\tsrc/c\trules\n"_s);           // and a client module a server one
  // client_server is left without a layer at first, to get the "has no layer" line.
  QHash<QString, QString> planted = layers;
  planted.insert(u"engine_up"_s, u"engine"_s);
  planted.insert(u"window_up"_s, u"window"_s);
  planted.insert(u"base_up"_s, u"base"_s);
  planted.insert(u"server_client"_s, u"server"_s);
  // The comparison is exact, order included: modules by name, and cashier before shell within
  // engine_up. While client_server has no layer its edge to rules is not reported, because there
  // is no layer to judge it by.
  EXPECT_EQ(LayerViolations(bad, planted).join(u'\n').toStdString(),
            (QStringList{u"base_up (base) uses proxies (link)"_s, u"client_server has no layer"_s,
                         u"engine_up (engine) uses cashier (window)"_s, u"engine_up (engine) uses shell (shell)"_s,
                         u"server_client (server) uses cards (engine)"_s, u"window_up (window) uses shell (shell)"_s})
                .join(u'\n')
                .toStdString());
  // With a layer given, the edge itself is judged: a window module may not use a server one,
  // although server is no step on the ladder from core to app. The other planted violations remain
  // in the list, hence contains() and not an exact comparison.
  planted.insert(u"client_server"_s, u"window"_s);
  EXPECT_TRUE(LayerViolations(bad, planted).contains(u"client_server (window) uses rules (server)"_s));

  // The three bad inputs are a layer the rule does not know, a module given both core and link,
  // and a space where the tab belongs.
  EXPECT_THROW(ParseModuleLayers(u"a\tmiddle\n"_s), std::runtime_error);
  EXPECT_THROW(ParseModuleLayers(u"a\tcore\na\tlink\n"_s), std::runtime_error);
  EXPECT_THROW(ParseModuleLayers(u"a core\n"_s), std::runtime_error);
}

// The include checks of the project (IncludeGraph, ServerRuleGraph) take
// these owners.
TEST(ServerHeaders, EachGeneratedServerHeaderBelongsToTheRuleFoldersDefiningIt) {
  const TModuleGraph g = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const QHash<QString, QStringList> owners =
      SrvHeaderOwners(g, QStringLiteral(WEXO_SOURCE_ROOT), QStringLiteral(WEXO_GENERATED_ROOT));
  // Other folders may define methods of the checkout's rule too, so the test asks that
  // wexo_rules_checkout is among the owners; the card header below must have exactly one.
  EXPECT_TRUE(owners.value(u"srv/frontdesk/check_out_rule.h"_s).contains(u"wexo_rules_checkout"_s));
  EXPECT_EQ(owners.value(u"srv/members/card_change_rule.h"_s), QStringList{u"wexo_rules_cards"_s});
  // An owner is a rule folder's module or the application server itself. A header with an empty
  // owner list passes here, as the inner loop has nothing to visit.
  for (auto it = owners.begin(); it != owners.end(); ++it)
    for (const QString& o : it.value())
      EXPECT_TRUE(o.startsWith(u"wexo_rules_"_s) || o == u"wexo_appserver"_s) << it.key().toStdString() << " " << o.toStdString();
}

TEST(ServerHeaders, PlantedIncludesOfAnotherFoldersRulesAreFound) {
  // The generated headers lie beside the source tree, not in it, so the two roots have to be
  // passed separately. The folder is removed when dir goes out of scope.
  QTemporaryDir dir;
  const QString root = dir.path() + u"/tree"_s;
  const QString generated = dir.path() + u"/generated"_s;
  // Two rule classes: the checkout's, defined by the checkout folder and
  // one method by reception; the member's, defined by members; a third
  // that no folder defines.
  WriteFixtureFile(generated, u"srv/frontdesk/check_out_rule.h"_s,
                   "#pragma once\nnamespace srv {\nclass TCheckOutRule : public TServerRule {\n};\n}\n");
  // Two classes share this header and only the second gets a method, from members/card.cpp. One
  // defined class is enough to give the header an owner.
  WriteFixtureFile(generated, u"srv/members/client_rule.h"_s,
                   "#pragma once\nnamespace srv {\nclass TClientRule : public TServerRule {\n};\n"
                   "class TClientCardRule : public TServerRule {\n};\n}\n");
  WriteFixtureFile(generated, u"srv/members/unused_rule.h"_s, "namespace srv {\nclass TUnusedRule : public TServerRule {};\n}\n");
  WriteFixtureFile(root, u"appserver/rules/checkout/save.cpp"_s,
                   "#include \"srv/frontdesk/check_out_rule.h\"\nbool srv::TCheckOutRule::Save() { return true; }\n");
  // This second definer gives check_out_rule.h two owners.
  WriteFixtureFile(root, u"appserver/rules/reception/find.cpp"_s,
                   "#include \"srv/frontdesk/check_out_rule.h\"\nVariant srv::TCheckOutRule::Find(int) { return {}; }\n");
  // The blanks around "::" and before "(" are deliberate: the definition must still be recognised.
  WriteFixtureFile(root, u"appserver/rules/members/card.cpp"_s,
                   "#include \"srv/members/client_rule.h\"\nVariant srv::TClientCardRule :: Get (){ return {}; }\n");
  // This file includes the header but defines nothing, so rules_reports must not become an owner.
  // The include is allowed because the module declares rules_members.
  WriteFixtureFile(root, u"appserver/rules/reports/day.cpp"_s, "#include \"srv/members/client_rule.h\"\n");
  const TModuleGraph g = TModuleGraph::Parse(
      u"server\tappserver\t\n"
      u"rules_members\tappserver/rules/members\tserver\n"
      u"rules_reception\tappserver/rules/reception\tserver\n"
      u"rules_checkout\tappserver/rules/checkout\tserver\n"
      u"rules_reports\tappserver/rules/reports\tserver rules_members\n"
      u"cashier\tsrc/cashier\t\n"_s);
  const QHash<QString, QStringList> owners = SrvHeaderOwners(g, root, generated);
  // The owners come back sorted: checkout stands before reception although the graph lists
  // reception first.
  EXPECT_EQ(owners.value(u"srv/frontdesk/check_out_rule.h"_s), (QStringList{u"rules_checkout"_s, u"rules_reception"_s}));
  EXPECT_EQ(owners.value(u"srv/members/client_rule.h"_s), QStringList{u"rules_members"_s});
  // value() gives an empty list for an unknown header too, so contains() is what proves that the
  // header is known and merely has no owner.
  EXPECT_TRUE(owners.contains(u"srv/members/unused_rule.h"_s));
  EXPECT_EQ(owners.value(u"srv/members/unused_rule.h"_s), QStringList());
  EXPECT_EQ(IncludeViolations(g, root, owners).join(u'\n').toStdString(), "");

  // Another folder's rules undeclared, a client module reaching the
  // server's rules, and a header whose rules nobody defines.
  WriteFixtureFile(root, u"appserver/rules/reports/money.cpp"_s, "\n#include \"srv/frontdesk/check_out_rule.h\"\n");
  WriteFixtureFile(root, u"src/cashier/pay.cpp"_s, "#include \"srv/members/client_rule.h\"\n");
  // The file lies in the members folder and the header under srv/members, yet this is a violation:
  // ownership comes from the method definitions, not from the matching folder name.
  WriteFixtureFile(root, u"appserver/rules/members/old.cpp"_s, "#include \"srv/members/unused_rule.h\"\n");
  QStringList bad = IncludeViolations(g, root, owners);
  bad.sort();
  EXPECT_EQ(bad.join(u'\n').toStdString(), (QStringList{
                     u"appserver/rules/members/old.cpp:1: includes \"srv/members/unused_rule.h\": no module defines its rules"_s,
                     u"appserver/rules/reports/money.cpp:2: includes \"srv/frontdesk/check_out_rule.h\": rules_reports does not use rules_checkout or rules_reception"_s,
                     u"src/cashier/pay.cpp:1: includes \"srv/members/client_rule.h\": cashier does not use rules_members"_s})
                                                .join(u'\n')
                                                .toStdString());
}
