// The pop-up windows' place by the task bar: the lower right corner of the
// primary display, above the task bar. The task bar is the strip of the
// display that its available area leaves out.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The task bar's rectangle on a display (empty when the available area is
// the whole display).
QRect TaskBarRect(const QRect& aScreen, const QRect& aAvailable);
// left = the display's width - the window's width, top = the display's
// height - the task bar's height - the window's height (from the display's
// corner). A task bar at a side is as high as the display, which would put
// the window above it: its height then counts as 0.
QPoint TaskBarCornerPlace(const QRect& aScreen, const QRect& aTaskBar, const QSize& aWindow);
// aWindow moved there on the primary display; the place.
QPoint PlaceByTaskBar(QWidget* aWindow);
