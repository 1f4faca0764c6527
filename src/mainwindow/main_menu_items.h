// The main window's menu tree and the operator rights that show its items,
// as tables the window builds its menus from.
#pragma once
#include <span>

// One item of the menu bar or of a popup menu ("pmClient", "pmGoods",
// "pmReport", "pmAnalysis" as the parent).
struct TMainMenuItem {
  enum : unsigned { Hidden = 1, Disabled = 2, Submenu = 4, NoCommand = 8 };
  const char* Name;
  const char16_t* Caption;
  const char* Parent;    // empty: the menu bar
  const char* ShortCut;  // as QKeySequence reads it, empty: none
  unsigned Flags;
  const char* Twin;      // the item whose command this one runs, empty: its own
};

// An item shown by the operator's rights: Rights "a|b" any of them, "a&b"
// all of them; with SameAs set, the item takes that item's visibility.
struct TMenuRightEntry {
  const char* Item;
  const char* Rights;
  const char* SameAs;
};

std::span<const TMainMenuItem> MainMenuItems();
// In the order they are applied (a SameAs entry follows its item).
std::span<const TMenuRightEntry> MenuRightEntries();
