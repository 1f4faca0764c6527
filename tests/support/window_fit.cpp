/*
 * Measures a live window's widgets after layout and reports what it finds as lines of text, so an
 * empty list means a pass. Sizes are only meaningful once pending layout work is done, which is
 * why Settle() follows each show and resize. FitProblems() and GrowsWith() may leave the window at
 * a new size, while the column and date check only reads. The settings class changes global
 * parameters and restores them in its destructor.
 */
#include "tests/support/window_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace {

// Labels a widget for a report line: its object name, or its class when it has none, with the text
// of a label or button added, as in okButton"OK".
QString Name(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  if (auto* l = qobject_cast<const QLabel*>(w)) return name + u'"' + l->text() + u'"';
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return name + u'"' + b->text() + u'"';
  return name;
}

// Parts of a scrolled area (its viewport's contents, its bars) and Qt's own
// helpers move inside it by design.
bool Scrolled(const QWidget* w, const QWidget* aWindow) {
  // Climbs from the widget to the window, so one scrolled ancestor at any depth is enough.
  for (const QWidget* p = w; p && p != aWindow; p = p->parentWidget()) {
    const QWidget* up = p->parentWidget();
    // True for the area's bars and for whatever lies in its viewport; the area itself goes on to
    // be checked.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(up))
      if (p != area->viewport() || w != p) return true;
    if (qobject_cast<const QTabBar*>(up)) return true;
    if (p->objectName().startsWith(QLatin1String("qt_"))) return true;
  }
  return false;
}

// Handling one event can post others, such as a resize that asks for a new layout, hence several
// rounds.
void Settle(QWidget* aWindow) {
  if (QLayout* l = aWindow->layout()) l->activate();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

QStringList FitProblems(QWidget* aWindow, bool aMaximised, QSize aScreen) {
  QStringList problems;
  aWindow->show();
  Settle(aWindow);
  // The whole screen, as maximising gives it there (this screen is another).
  if (aMaximised || (aWindow->windowState() & Qt::WindowMaximized)) {
    // The maximised state has to go before the resize, or the window would keep the size of the
    // screen the test runs on.
    aWindow->setWindowState(aWindow->windowState() & ~Qt::WindowMaximized);
    aWindow->resize(aScreen);
    Settle(aWindow);
  }
  const QRect screen(QPoint(0, 0), aScreen);
  // The window can be larger than it was asked to be, as its minimum size wins: a minimum width of
  // 1100 is reported on a 1024 screen.
  if (aWindow->width() > aScreen.width() || aWindow->height() > aScreen.height())
    problems << QStringLiteral("window %1x%2").arg(aWindow->width()).arg(aWindow->height());
  // In window coordinates, so where the window stands on the screen doesn't matter. Controls past
  // the screen's edge count as outside even when the window itself reaches that far.
  const QRect inside = aWindow->rect() & screen;
  for (QWidget* w : aWindow->findChildren<QWidget*>()) {
    // Leaves out child dialogs and popups, controls hidden within the window (such as those on a
    // tab page not in front), and those without a size.
    if (w->isWindow() || !w->isVisibleTo(aWindow) || w->size().isEmpty() || Scrolled(w, aWindow)) continue;
    const QRect r(w->mapTo(aWindow, QPoint(0, 0)), w->size());
    // A control at x 980 that is 60 wide ends at 1040, past 1024. It gets this one line and the
    // later checks are skipped.
    if (!inside.contains(r)) {
      problems << QStringLiteral("%1 outside at %2,%3 %4x%5").arg(Name(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      continue;
    }
    QWidget* parent = w->parentWidget();
    // Direct children of the window were covered by the check above; deeper ones can lie inside
    // the window and still be clipped by their parent.
    if (parent != aWindow && !parent->rect().contains(w->geometry())) {
      problems << QStringLiteral("%1 cut by %2").arg(Name(w), Name(parent));
      continue;
    }
    // A label or button narrower than its text (rich text and pictures aside).
    QString text;
    // text stays empty for a control that isn't to be measured, such as a wrapped label or a
    // password box; it then needs 0 and passes.
    int room = w->width();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->wordWrap() && label->pixmap().isNull() && label->textFormat() != Qt::RichText &&
          !Qt::mightBeRichText(label->text()))
        text = label->text();
      room = label->contentsRect().width() - 2 * label->margin();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // The "&" marking a shortcut key isn't drawn as part of the text, so it must not count. A
      // button 80 wide has room for 76.
      text = button->text().remove(u'&');
      room = w->width() - 4;
    } else if (auto* box = qobject_cast<QLineEdit*>(w); box && box->echoMode() == QLineEdit::Normal) {
      // A box whose text, as the window put it there, is cut (a moment, a
      // period, a name); a folder's path scrolls, as a typed text may.
      if (!box->text().contains(u'/') || box->text().contains(u' ')) text = box->text();
      const QMargins m = box->textMargins();
      room = box->contentsRect().width() - m.left() - m.right() - 4;
    }
    // Only the first line of a text is measured. value(0) also copes with a missing one.
    text = text.split(u'\n').value(0);
    const int needed = text.isEmpty() ? 0 : w->fontMetrics().horizontalAdvance(text);
    if (needed > room) problems << QStringLiteral("%1 too narrow: %2 < %3").arg(Name(w)).arg(room).arg(needed);
  }
  return problems;
}

QStringList UnreadableColumnsAndDates(QWidget* aWindow) {
  QStringList problems;
  // Matches "F_NAME", "f_name", "QTY" and "ORDER_NO"; "Qty", captions with a space and empty ones
  // pass.
  static const QRegularExpression raw(QStringLiteral("^([Ff]_\\w*|[A-Z][A-Z0-9_]*)$"));
  for (QTableView* grid : aWindow->findChildren<QTableView*>()) {
    // Without a visible header there is no caption for the operator to read.
    if (!grid->isVisibleTo(aWindow) || !grid->model() || grid->horizontalHeader()->isHidden()) continue;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0) continue;
      const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
      if (raw.match(caption).hasMatch()) problems << grid->objectName() + QStringLiteral(" column ") + caption;
    }
  }
  for (QDateTimeEdit* box : aWindow->findChildren<QDateTimeEdit*>()) {
    if (!box->isVisibleTo(aWindow)) continue;
    const QString form = box->displayFormat();
    // False for a box that shows only a time, which is then left alone.
    const bool date = box->displayedSections() & QDateTimeEdit::DateSections_Mask;
    // A month box (no day) shows the year and month alone.
    const bool month = !(box->displayedSections() & QDateTimeEdit::DaySection) &&
                       (form == QLatin1String("yyyy/MM") || form == QLatin1String("yyyy-MM"));
    if (date && !month && !form.startsWith(QLatin1String("yyyy-MM-dd")) && !form.startsWith(QLatin1String("yyyy/MM/dd")))
      problems << box->objectName() + QStringLiteral(" shows ") + form + QStringLiteral(": ") + box->text();
  }
  return problems;
}

bool GrowsWith(QWidget* aWindow, QSize aLarger) {
  // Lists and grids are scroll areas too. Without a visible one the width is 0 before and after,
  // and the answer is false.
  const auto widest = [aWindow] {
    int width = 0;
    for (QAbstractScrollArea* a : aWindow->findChildren<QAbstractScrollArea*>())
      if (a->isVisibleTo(aWindow)) width = std::max(width, a->width());
    return width;
  };
  Settle(aWindow);
  // Taken at the window's present size, so a window already as wide as aLarger can't pass.
  const int before = widest();
  aWindow->setWindowState(aWindow->windowState() & ~Qt::WindowMaximized);
  aWindow->resize(aLarger);
  Settle(aWindow);
  // A window with a fixed size, or a minimum above aLarger, fails the first half.
  return aWindow->size() == aLarger && widest() > before;
}

// The copies are made in the initialiser list, before the body changes anything; setting the
// switches first would save the wrong values.
TWideningSettings::TWideningSettings() : FSystem(SystemParameter), FShop(ShopParameter) {
  ShopParameter.IsUseDayReport = true;
  for (bool* shown : {&SystemParameter.ShowGTServe, &SystemParameter.ShowGTServe1, &SystemParameter.ShowGTServe2,
                      &SystemParameter.ShowGTServe3, &SystemParameter.ShowGTGoods1})
    *shown = true;
}

TWideningSettings::~TWideningSettings() {
  // Whole objects are put back, so any other change made to them in the meantime is undone as
  // well.
  SystemParameter = FSystem;
  ShopParameter = FShop;
}
