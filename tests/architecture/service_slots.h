// The service slots the sources declare and the check of them against the
// slots the program's modules fill.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class TModuleGraph;

struct TDeclaredSlot {
  QString Name;
  QString Module;  // the module whose header declares it
  QString Later;   // the subsystem that fills it later; empty: filled now
  QString Where;   // file:line
};

struct TFilledSlot {
  QString Name;
  QString Filler;  // the module whose registration filled it
};

// Every WEXO_SERVICE_SLOT and WEXO_LATER_SERVICE_SLOT in the headers of the
// graph's modules below root.
std::vector<TDeclaredSlot> DeclaredSlots(const TModuleGraph& aGraph, const QString& aRoot);

// A declared slot that nothing fills, a slot marked for a later subsystem,
// a slot filled outside a registration and a filled slot no header
// declares, one line each.
QStringList SlotViolations(const std::vector<TDeclaredSlot>& aDeclared, const std::vector<TFilledSlot>& aFilled);

// The slot table of the architecture page: the rows of the table under the
// heading "### Service slots", "| `Name` | declaring module | filler |" (the
// filler "later: subsystem" for a later slot), as "Name declaring filler".
QStringList DocumentedSlots(const QString& aArchitecturePage);
// The same rows made from the declared and filled slots, sorted.
QStringList ExpectedSlotRows(const std::vector<TDeclaredSlot>& aDeclared, const std::vector<TFilledSlot>& aFilled);

// The places in the code of the graph's modules below root (comments left
// out) that contain aText, as file:line, outside aAllowed (a file, or a
// folder ending in "/").
QStringList CodeNaming(const TModuleGraph& aGraph, const QString& aRoot, const QString& aText,
                       const QString& aAllowed);
// Those that write the empty slot's answer "该功能暂未开放!" by hand; the
// registry's own definition (foundation/module_registry.h) is the one place
// allowed.
QStringList HandWrittenNotAvailable(const TModuleGraph& aGraph, const QString& aRoot);
