/*
 * Applies the table of menu rights to the main window's items, one entry after another, and then
 * hides those listed top menus that have nothing left to show. Later steps read the visibility
 * that earlier ones set, so the order of the table and of the two passes matters.
 */
#include "mainwindow/mi_visiable.h"

#include <QAction>
#include <QMenu>

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menu_items.h"

namespace {

// "a|b": any of the rights, "a&b": all of them.
bool Granted(const QString& aRights) {
  // One "&" anywhere makes the whole text an all-of test, so the two signs cannot be mixed in one
  // entry.
  const bool all = aRights.contains(u'&');
  const QStringList rights = aRights.split(all ? u'&' : u'|', Qt::SkipEmptyParts);
  for (const QString& r : rights) {
    const bool has = HasPopedomIn(UserPopedom, r.toInt());
    if (all && !has) return false;
    if (!all && has) return true;
  }
  // With "12&15" and only right 12 held, the loop has already returned false at 15. Getting here
  // means no right was missing ("&") or none was held ("|"); a text without rights grants nothing.
  return all && !rights.isEmpty();
}

}  // namespace

void TMIVisiable::ProcessAll(TMainForm& aForm) {
  for (const TMenuRightEntry& e : MenuRightEntries()) {
    QAction* item = aForm.MenuItem(QString::fromLatin1(e.Item));
    if (!item) continue;
    if (*e.SameAs) {
      if (const QAction* same = aForm.MenuItem(QString::fromLatin1(e.SameAs))) item->setVisible(same->isVisible());
    } else {
      item->setVisible(Granted(QString::fromLatin1(e.Rights)));
    }
  }
  // Must come last, as it counts children by the visibility set above.
  HideEmptyTopMenus(aForm);
}

bool TMIVisiable::HasVisibleChildItem(const QAction* aItem) {
  const QMenu* menu = aItem ? aItem->menu() : nullptr;
  if (!menu) return false;
  for (const QAction* child : menu->actions())
    if (child->isVisible() && !child->isSeparator()) return true;
  return false;
}

void TMIVisiable::HideEmptyTopMenus(TMainForm& aForm) {
  for (const char* name : {"miCheckOut", "j1", "mmiStorageMange", "mmiAccount", "miWorkerManage", "miBaseInfo",
                           "miDyeBurn", "miDestineManage"})
    if (QAction* top = aForm.MenuItem(QString::fromLatin1(name))) top->setVisible(HasVisibleChildItem(top));
}
