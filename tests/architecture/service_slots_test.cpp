// Every service slot a module declares is filled by a module of the program
// (none waits for a later subsystem); the architecture page lists them all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/modules.h"
#include "fixture_tree.h"
#include "foundation/module_registry.h"
#include "include_graph.h"
#include "service_slots.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the program's own registration on a local registry, so the test sees the slots and fillers
// as the program would have them.
std::vector<TFilledSlot> ProgramSlots() {
  TModuleRegistry registry;
  RegisterWexoModules(registry);
  std::vector<TFilledSlot> out;
  for (const TServiceSlotEntry& e : registry.Slots()) out.push_back({e.Name, e.Filler});
  return out;
}

// Two kinds of slot are probed: this plain struct, filled without an argument, and the interface
// below, filled with a pointer to an object the test owns.
struct TProbeSlot {};

class TProbeDevice {
 public:
  virtual ~TProbeDevice() = default;
  virtual int Answer() = 0;
};
class TProbeDeviceOfTest : public TProbeDevice {
 public:
  int Answer() override { return 7; }
};

}  // namespace

// These declarations stand in a .cpp file. DeclaredSlots reads only *.h, so the probes never count
// among the program's slots.
WEXO_SERVICE_SLOT(TProbeSlot);
WEXO_SERVICE_SLOT(TProbeDevice);

// Declarations come from the sources and fillings from the running registration; the page is then
// compared with both.
TEST(ServiceSlots, EveryDeclaredSlotOfTheProgramIsFilled) {
  const TModuleGraph graph = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  const std::vector<TDeclaredSlot> declared = DeclaredSlots(graph, QStringLiteral(WEXO_SOURCE_ROOT));
  const std::vector<TFilledSlot> filled = ProgramSlots();
  const QStringList bad = SlotViolations(declared, filled);
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();

  QFile page(QStringLiteral(WEXO_SOURCE_ROOT "/docs/ARCHITECTURE.md"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // Both lists are sorted, so the rows of the page may stand in any order.
  EXPECT_EQ(DocumentedSlots(QString::fromUtf8(page.readAll())), ExpectedSlotRows(declared, filled));
}

TEST(ServiceSlots, AnUnfilledSlotAWrongMarkAndAnUndeclaredFillingFail) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(root, u"src/board/board_cashier.h"_s,
            "#pragma once\nstruct TBoardCashier {};\nWEXO_SERVICE_SLOT(TBoardCashier);\n"
            "struct TBoardPhone {};\n  WEXO_LATER_SERVICE_SLOT(TBoardPhone, \"devices\");\n");
  WriteFixtureFile(root, u"src/board/sub/seat.h"_s, "WEXO_SERVICE_SLOT(TSeat);\n");
  // The folder of seat lies inside that of board. TSeat must be counted once, for seat, so the
  // total is three and not four.
  const TModuleGraph graph = TModuleGraph::Parse(u"board\tsrc/board\t\nseat\tsrc/board/sub\tboard\n"_s);
  const std::vector<TDeclaredSlot> declared = DeclaredSlots(graph, root);
  ASSERT_EQ(declared.size(), 3u);

  // A slot marked for later fails, filled or not.
  EXPECT_EQ(SlotViolations(declared, {{u"TBoardCashier"_s, u"cashier"_s}, {u"TSeat"_s, u"cashier"_s}}),
            QStringList{u"src/board/board_cashier.h:5: slot TBoardPhone is marked for later (devices)"_s});
  // The later slot needs no filling to get its row; the text of its mark takes the filler's place.
  EXPECT_EQ(ExpectedSlotRows(declared, {{u"TBoardCashier"_s, u"cashier"_s}, {u"TSeat"_s, u"cashier"_s}}),
            (QStringList{u"TBoardCashier board cashier"_s, u"TBoardPhone board later: devices"_s, u"TSeat seat cashier"_s}));

  // TBoardCashier is left unfilled, TBoardPhone is filled in spite of its mark, TSeat has no
  // filler name and TOther is declared nowhere.
  const QStringList bad = SlotViolations(
      declared, {{u"TBoardPhone"_s, u"devices"_s}, {u"TSeat"_s, QString()}, {u"TOther"_s, u"cashier"_s}});
  // The declared slots are reported first, in the order of their declaration, then the fillings in
  // the order given. TSeat counts as filled, so it gets the line about registration and not the
  // one about a missing filler.
  EXPECT_EQ(bad, (QStringList{
                     u"src/board/board_cashier.h:3: slot TBoardCashier of board has no filler"_s,
                     u"src/board/board_cashier.h:5: slot TBoardPhone is marked for later (devices) but devices fills it"_s,
                     u"slot TSeat is filled outside a module's registration"_s,
                     u"slot TOther is filled by cashier but no header declares it"_s,
                 }));

  // The rows for `TX` and `TY` stand under other headings and must be skipped. The page lists
  // TBoardPhone first, while the result is sorted.
  const QString page = u"## Slots\n| `TX` | a | b |\n### Service slots\n\n| slot | declared | filled |\n|---|---|---|\n"
                       u"| `TBoardPhone` | `board` | later: devices |\n| `TBoardCashier` | `board` | `cashier` |\n### Next\n| `TY` | c | d |\n"_s;
  EXPECT_EQ(DocumentedSlots(page), (QStringList{u"TBoardCashier board cashier"_s, u"TBoardPhone board later: devices"_s}));
}

// The empty slot's answer is the registry's alone: a window or engine that
// writes it by hand fails, a comment that names it does not.
TEST(ServiceSlots, NotAvailableIsWrittenOnlyByTheRegistry) {
  const TModuleGraph graph = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  EXPECT_EQ(HandWrittenNotAvailable(graph, QStringLiteral(WEXO_SOURCE_ROOT)), QStringList());

  QTemporaryDir dir;
  const QString root = dir.path();
  // Holds the phrase in code, but at the one path that is exempt.
  WriteFixtureFile(root, u"src/foundation/module_registry.h"_s,
                   "inline const QString NotAvailableText = QStringLiteral(u\"该功能暂未开放!\");\n");
  WriteFixtureFile(root, u"src/board/board.cpp"_s,
                   "// an empty slot says \"该功能暂未开放!\"\n"
                   "void F() { Notice(QStringLiteral(u\"该功能暂未开放!\")); }\n");
  const TModuleGraph planted = TModuleGraph::Parse(u"foundation\tsrc/foundation\t\nboard\tsrc/board\tfoundation\n"_s);
  EXPECT_EQ(HandWrittenNotAvailable(planted, root), QStringList{u"src/board/board.cpp:2"_s});
}

// The newest bill session alive is the checkout engine's own: the other
// modules are handed their session or ask the checkout module's slots.
TEST(ServiceSlots, OnlyTheCheckoutEngineTakesTheNewestBillSession) {
  const TModuleGraph graph = TModuleGraph::Read(QStringLiteral(WEXO_MODULE_GRAPH));
  // The closing "/" exempts the whole checkout folder.
  EXPECT_EQ(CodeNaming(graph, QStringLiteral(WEXO_SOURCE_ROOT), u"CurrentBillSession"_s, u"src/checkout/"_s),
            QStringList());

  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFixtureFile(root, u"src/checkout/open_bill.cpp"_s,
                   "TBillSession* F() { return CurrentBillSession(); }\n");
  WriteFixtureFile(root, u"src/board/board.cpp"_s,
                   "// not CurrentBillSession()\nvoid F() { CurrentBillSession()->Close(); }\n");
  const TModuleGraph planted =
      TModuleGraph::Parse(u"checkout\tsrc/checkout\t\nboard\tsrc/board\tcheckout\n"_s);
  EXPECT_EQ(CodeNaming(planted, root, u"CurrentBillSession"_s, u"src/checkout/"_s),
            QStringList{u"src/board/board.cpp:2"_s});
}

TEST(ServiceSlots, TheRegistryFillsFindsAndEmptiesASlot) {
  TModuleRegistry registry;
  EXPECT_EQ(registry.Find<TProbeSlot>(), nullptr);
  // The registry passes itself to the function and notes the module's name as the filler of what
  // is filled meanwhile.
  registry.Register(u"wexo_probe"_s, [](TModuleRegistry& r) { r.Fill<TProbeSlot>(); });
  ASSERT_NE(registry.Find<TProbeSlot>(), nullptr);
  ASSERT_EQ(registry.Slots().size(), 1u);
  EXPECT_EQ(registry.Slots()[0].Filler, u"wexo_probe"_s);
  // A filled slot refuses a second Fill; replacing takes Refill.
  EXPECT_THROW(registry.Fill<TProbeSlot>(), std::logic_error);
  // This call is made outside a registration, so the filler's name becomes empty, the state
  // SlotViolations reports.
  registry.Refill<TProbeSlot>();
  EXPECT_EQ(registry.Slots()[0].Filler, QString());
  registry.Empty<TProbeSlot>();
  EXPECT_EQ(registry.Find<TProbeSlot>(), nullptr);
}

// An interface's slot holds the filler's object, which stays the filler's.
TEST(ServiceSlots, AnInterfaceSlotHoldsTheFillersObject) {
  // Declared outside the block so that it outlives the registry.
  TProbeDeviceOfTest device;
  {
    TModuleRegistry registry;
    registry.Fill<TProbeDevice>(&device);
    // The very same object must come back, not a copy.
    ASSERT_EQ(registry.Find<TProbeDevice>(), &device);
    EXPECT_EQ(registry.Find<TProbeDevice>()->Answer(), 7);
    EXPECT_THROW(registry.Fill<TProbeDevice>(&device), std::logic_error);
    // Declared after the registry and so destroyed before it. The slot is emptied and given device
    // again before the block ends, so it does not keep a pointer to a dead object.
    TProbeDeviceOfTest other;
    EXPECT_EQ(&registry.Refill<TProbeDevice>(&other), &other);
    registry.Empty<TProbeDevice>();
    EXPECT_EQ(registry.Find<TProbeDevice>(), nullptr);
    // Leaves the slot filled while the registry is destroyed, which is the case the last check is
    // about.
    registry.Fill<TProbeDevice>(&device);
  }
  // device still answers after the registry is gone: the registry did not take it over.
  EXPECT_EQ(device.Answer(), 7);
}
