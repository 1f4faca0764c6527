// TMIVisiable: shows the main window's menu items by the operator's rights
// (run once at the window's creation when the system parameter
// ShowNoPopedomMenu is 1). Visibility only: every command tests its right
// again when it runs.
#pragma once

class QAction;
class TMainForm;

class TMIVisiable {
 public:
  // Sets each covered item visible exactly when UserPopedom grants its
  // rights (Enabled is left alone), then hides the empty top-level menus.
  static void ProcessAll(TMainForm& aForm);
  // True when a direct child of aItem's menu is visible and no separator.
  static bool HasVisibleChildItem(const QAction* aItem);
  static void HideEmptyTopMenus(TMainForm& aForm);
};
