/*
 * Works out where the task bar lies from the difference between a display's full and available
 * areas, and puts a window in the lower right corner above it. The two calculations take plain
 * rectangles; only PlaceByTaskBar touches the real display and window.
 */
#include "mainwindow/task_bar_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// QRect's bottom() is top + height - 1, hence the + 1. On 1920x1080 with 1040 rows available the
// bottoms are 1079 and 1039, which gives a bar at y 1040 that is 40 high. The first edge that
// differs wins, in the order bottom, top, left, right.
QRect TaskBarRect(const QRect& aScreen, const QRect& aAvailable) {
  if (aAvailable.bottom() < aScreen.bottom())
    return QRect(aScreen.left(), aAvailable.bottom() + 1, aScreen.width(), aScreen.bottom() - aAvailable.bottom());
  if (aAvailable.top() > aScreen.top())
    return QRect(aScreen.left(), aScreen.top(), aScreen.width(), aAvailable.top() - aScreen.top());
  if (aAvailable.left() > aScreen.left())
    return QRect(aScreen.left(), aScreen.top(), aAvailable.left() - aScreen.left(), aScreen.height());
  if (aAvailable.right() < aScreen.right())
    return QRect(aAvailable.right() + 1, aScreen.top(), aScreen.right() - aAvailable.right(), aScreen.height());
  return QRect();
}

QPoint TaskBarCornerPlace(const QRect& aScreen, const QRect& aTaskBar, const QSize& aWindow) {
  const int bar = aTaskBar.height() >= aScreen.height() ? 0 : aTaskBar.height();
  return aScreen.topLeft() + QPoint(aScreen.width() - aWindow.width(), aScreen.height() - bar - aWindow.height());
}

QPoint PlaceByTaskBar(QWidget* aWindow) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return aWindow->pos();
  const QRect area = screen->geometry();
  // frameGeometry counts the window's frame and title bar, so these too stay above the task bar.
  const QPoint place = TaskBarCornerPlace(area, TaskBarRect(area, screen->availableGeometry()), aWindow->frameGeometry().size());
  aWindow->move(place);
  return place;
}
