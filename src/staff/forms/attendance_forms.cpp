/*
 * Shows a shop's attendance as a painted month calendar of workers by days, as one worker's
 * clockings and leave, as counted totals per worker, as a month table and as a device log. The
 * windows read through the rule clients into client datasets of their own and show these through
 * dataset models; the month calendar instead turns its sets into a calendar object that a
 * hand-painted view draws. Double clicks in the calendar and in the month table open the
 * one-worker window with a period and a number filled in. The totals are read by a background task
 * that posts its results back as numbered messages, so its window fills up after it has opened.
 * While a calendar window is open, the one-worker window borrows its colours through a shared
 * pointer.
 */
#include "staff/forms/attendance_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_template.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/worker_browse.h"

namespace {

// The messages of the totals task, in the order it posts them. OmniEventMonitorTaskMessage
// branches on the same numbers, and a failed read is posted as 999, which must stay apart from
// these.
constexpr int MsgSumStart = 998, MsgSumWorkers = 150, MsgSumClocks = 151, MsgSumRoster = 152, MsgSumFinish = 997;
const QString TipCaption = QStringLiteral(u"岚舟软件提示");

// Returns the static pointer by reference so that the calendar window's constructor and destructor
// can assign it. It does not own the window and is null while none is registered.
TAttendanceCompositeForm*& OpenComposite() {
  static TAttendanceCompositeForm* form = nullptr;
  return form;
}

// Takes the text only in the full form "hh:mm:ss" after trimming. "08:30:00" is read as half past
// eight, while "08:30" or an empty text gives aDefault.
QTime TimeOfText(const QString& aText, const QTime& aDefault) {
  const QTime t = QTime::fromString(aText.trimmed(), QStringLiteral("hh:mm:ss"));
  return t.isValid() ? t : aDefault;
}

// The row over the month views: 店号 (this shop) and 日期 (the month).
QHBoxLayout* ShopMonthRow(QWidget* aOwner, QVBoxLayout* aRoot, QComboBox*& oShop, QDateEdit*& oMonth) {
  // Both widgets come back through the reference parameters, and the row itself is returned so
  // that the caller can append its own controls to it.
  auto* top = new QHBoxLayout;
  aRoot->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), aOwner));
  oShop = new QComboBox(aOwner);
  // The current shop is the only entry, so the box shows the shop rather than offering a choice.
  // Without a current shop it holds an empty text and is disabled.
  oShop->addItem(CurrentShopID);
  oShop->setEnabled(!CurrentShopID.isEmpty());
  top->addWidget(oShop);
  top->addWidget(new QLabel(QStringLiteral(u"日期"), aOwner));
  // The date starts as today although only year and month are displayed, so users of it must build
  // the first of the month themselves, as LoadMonth does.
  oMonth = new QDateEdit(RoutineNow().toQDate(), aOwner);
  oMonth->setDisplayFormat(QStringLiteral("yyyy/MM"));
  top->addWidget(oMonth);
  return top;
}

// A worker's clockings of the period, in the detail window.
void ShowAttendanceDetail(QWidget* aOwner, const QDateTime& aStart, const QDateTime& aEnd, const QString& aWorkerID) {
  // The period has to be set before the worker, because WorkerIDExit reads the rows for whatever
  // period the fields hold. That call is made by hand since setText does not emit editingFinished.
  // The window lives on the stack, so exec keeps the caller waiting until it is closed.
  TAttendanceAmplyForm detail(aOwner);
  detail.edtStartDate->setDateTime(aStart);
  detail.edtEndDate->setDateTime(aEnd);
  detail.dbeWorkerID->setText(aWorkerID);
  detail.WorkerIDExit();
  detail.exec();
}

QString CompositeIni() { return WexoAppPath() + QStringLiteral("GridIni/AttendanceCompositeForm.Ini"); }

}  // namespace

// A mark without a colour of its own gives white. White therefore means "nothing to show" in the
// grid, which is why Refresh refuses it for the first three swatches.
QColor TAttendanceColours::Of(TAttendanceMark aMark) const {
  switch (aMark) {
    case TAttendanceMark::Late: return Later;
    case TAttendanceMark::Early: return Early;
    case TAttendanceMark::Leave: return Leave;
    case TAttendanceMark::Normal: return Normal;
    default: return Qt::white;
  }
}

// ---- TAttendanceCalendarView ----

namespace {
// Pixel sizes of the parts that do not depend on the user's cell size: the worker column and each
// of the two heading rows. CellRect and CellAt are inverses of each other and must go on using the
// same numbers.
constexpr int FirstColumnWidth = 90, HeadRowHeight = 26;

// A cell's one-pixel frame inside r, the same however the paint is clipped.
void CalendarFrame(QPainter& p, const QRect& r) {
  // The right and bottom edges of a QRect are inclusive, so the four strips lie inside the cell
  // and never touch a neighbour's pixels. That lets one cell be repainted alone.
  const QColor grid(192, 192, 192);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), grid);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), grid);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), grid);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), grid);
}
}

TAttendanceCalendarView::TAttendanceCalendarView(QWidget* aParent) : QWidget(aParent) {
  // Qt no longer clears the ground before a paint, so paintEvent has to cover the whole dirty
  // rectangle itself. It does so with its first white fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Takes a calendar that has just been built and sets up the grid for it. The pointer is kept, not
// a copy, so the calendar must stay alive while the view shows it. After a rebuild this has to be
// called again, since the laid-out cells and the widget's size are taken from the calendar's days
// and workers.
void TAttendanceCalendarView::SetCalendar(const TAttendanceCalendar* aCalendar, int aShiftCount, int aCellWidth,
                                          int aCellHeight, const TAttendanceColours& aColours) {
  FCalendar = aCalendar;
  FShiftCount = aShiftCount;
  FCellWidth = aCellWidth;
  FCellHeight = aCellHeight;
  FColours = aColours;
  // Gives the fonts their fixed places: 0 is 8 point, 1 is 8 point bold, 2 is 9 point and 3 is 9
  // point bold. LayOut picks them by these indexes.
  for (int i = 0; i < 4; ++i) {
    FFonts[i] = font();
    FFonts[i].setPointSize(i < 2 ? 8 : 9);
    FFonts[i].setBold(i % 2 == 1);
  }
  // Drops the cached cell layouts and makes room for the new grid. It must come after FCalendar is
  // set, because both counts are read from it: 31 days and 10 workers give 33 x 12 = 396 entries.
  FLooks.assign(size_t(ColumnCount()) * size_t(RowCount()), TCellLook());
  // The widget is as large as the far corner of its last cell. With 31 days and 52 pixel cells the
  // last column starts at 90 + 31 * 52 = 1702, so the view is 1754 wide. The 1 is added because
  // right() and bottom() are inclusive.
  const QRect last = CellRect(ColumnCount() - 1, RowCount() - 1);
  setFixedSize(last.right() + 1, last.bottom() + 1);
  update();
}

// Column 0 holds the workers, columns 1 to DayCount() the days, and the one after them the totals.
// Without a calendar just the worker column is left.
int TAttendanceCalendarView::ColumnCount() const { return FCalendar ? FCalendar->DayCount() + 2 : 1; }
// Two heading rows come before the workers, so worker n stands in row n + 2. Without workers one
// blank row is kept under the headings.
int TAttendanceCalendarView::RowCount() const {
  const int workers = FCalendar ? int(FCalendar->Workers().size()) : 0;
  return workers == 0 ? 3 : workers + 2;
}

// Works in unscrolled widget coordinates. With cells of 52 x 45, column 3 and row 4 start at x =
// 90 + 2 * 52 = 194 and y = 52 + 2 * 45 = 142.
QRect TAttendanceCalendarView::CellRect(int aCol, int aRow) const {
  const int x = aCol == 0 ? 0 : FirstColumnWidth + (aCol - 1) * FCellWidth;
  const int y = aRow < 2 ? aRow * HeadRowHeight : 2 * HeadRowHeight + (aRow - 2) * FCellHeight;
  return QRect(x, y, aCol == 0 ? FirstColumnWidth : FCellWidth, aRow < 2 ? HeadRowHeight : FCellHeight);
}

// The inverse of CellRect: with cells of 52 x 45 the point (200, 150) gives column 1 + 110 / 52 =
// 3 and row 2 + 98 / 45 = 4. The sizes are held at 1 or more so that a zero cell size cannot
// divide by zero.
std::pair<int, int> TAttendanceCalendarView::CellAt(const QPoint& aPoint) const {
  int col = aPoint.x() < FirstColumnWidth ? 0 : 1 + (aPoint.x() - FirstColumnWidth) / std::max(1, FCellWidth);
  int row = aPoint.y() < 2 * HeadRowHeight ? aPoint.y() / HeadRowHeight
                                           : 2 + (aPoint.y() - 2 * HeadRowHeight) / std::max(1, FCellHeight);
  // Negative points need their own test, because x below the first column's width already counts
  // as column 0 and -5 / 26 truncates to row 0. A point outside the grid gives -1 for both parts,
  // never for just one.
  if (col >= ColumnCount() || row >= RowCount() || aPoint.x() < 0 || aPoint.y() < 0) return {-1, -1};
  return {col, row};
}

// The scroll area scrolls by moving this widget to negative positions, so the negated position is
// the hidden part at the left and top. It is held at 0 when the widget is not shifted that way.
QPoint TAttendanceCalendarView::Scrolled() const { return QPoint(std::max(0, -pos().x()), std::max(0, -pos().y())); }

std::pair<int, int> TAttendanceCalendarView::ShownCellAt(const QPoint& aPoint) const {
  // The worker column and the two heading rows lie over the scrolled cells.
  const QPoint off = Scrolled();
  // A point over a pinned strip is brought back to where that strip lies unscrolled, each
  // direction on its own. Scrolled 300 to the right, a click at x = 340 lies 40 pixels into the
  // visible part, so x becomes 40 and the worker column is hit instead of the day beneath it.
  QPoint at = aPoint;
  if (at.x() - off.x() < FirstColumnWidth) at.setX(at.x() - off.x());
  if (at.y() - off.y() < 2 * HeadRowHeight) at.setY(at.y() - off.y());
  return CellAt(at);
}

// Remembers the pressed cell for the double click. A press outside the grid gives -1, which
// becomes row 0 and so counts as a heading.
void TAttendanceCalendarView::mousePressEvent(QMouseEvent* aEvent) {
  const auto [col, row] = ShownCellAt(aEvent->position().toPoint());
  FFromCol = std::max(0, col);
  FFromRow = std::max(0, row);
}

// Uses the cell of the last press, which Qt delivers before the double click. Rows 0 and 1 are
// headings and are ignored, whereas the worker column passes like a day does.
void TAttendanceCalendarView::mouseDoubleClickEvent(QMouseEvent*) {
  if (FFromRow > 1 && CellDoubleClicked) CellDoubleClicked(FFromCol, FFromRow);
}

// Paints in layers: the cells at their scrolled places, then the heading rows, the worker column
// and the corner shifted back into sight. Each layer covers what scrolled beneath it, so the order
// matters, with the corner last because both strips run under it.
void TAttendanceCalendarView::paintEvent(QPaintEvent* aEvent) {
  QPainter p(this);
  const QRect dirty = aEvent->rect();
  p.fillRect(dirty, Qt::white);
  // Only the cells the dirty rectangle touches.
  const auto [fromCol, fromRow] = CellAt(dirty.topLeft());
  auto [toCol, toRow] = CellAt(dirty.bottomRight());
  // The rectangle starts beyond the grid, so the white fill was all that was needed.
  if (fromCol < 0) return;
  // The end lies past the grid in at least one direction, and CellAt then gives no usable part.
  // Both ends go to the last cell: a few cells too many may be painted, but none is missed.
  if (toCol < 0) toCol = ColumnCount() - 1, toRow = RowCount() - 1;
  toCol = std::min(toCol, ColumnCount() - 1);
  toRow = std::min(toRow, RowCount() - 1);
  if (fromRow < 2 && fromCol == 0) PaintCell(p, 0, 0, CellRect(0, 0));  // the merged corner
  // The two cells at the top left are left out of the loop because the merged corner stands in
  // their place.
  for (int row = fromRow; row <= toRow; ++row)
    for (int col = fromCol; col <= toCol; ++col)
      if (col > 0 || row > 1) PaintCell(p, col, row, CellRect(col, row));
  // The heading rows, the worker column and their corner stay in sight as
  // the days and workers scroll by.
  const QPoint off = Scrolled();
  // The painter is shifted instead of the cells, so PaintCell still gets the plain CellRect and
  // can use the cached layout.
  if (off.y() > 0) {
    p.save();
    p.translate(0, off.y());
    // Starts at column 1, since column 0 of the headings belongs to the corner. The columns keep
    // their scrolled x and are shifted downwards only.
    for (int col = std::max(1, fromCol); col <= toCol; ++col)
      for (int row = 0; row < 2; ++row) PaintCell(p, col, row, CellRect(col, row));
    p.restore();
  }
  if (off.x() > 0) {
    p.save();
    p.translate(off.x(), 0);
    // Starts at row 2 for the same reason. The rows keep their scrolled y and are shifted sideways
    // only.
    for (int row = std::max(2, fromRow); row <= toRow; ++row) PaintCell(p, 0, row, CellRect(0, row));
    p.restore();
  }
  // Shifted both ways and painted last, so the corner hides the headings and the numbers that slid
  // beneath it.
  if (!off.isNull()) {
    p.save();
    p.translate(off);
    PaintCell(p, 0, 0, CellRect(0, 0));
    p.restore();
  }
}

// Draws one cell from its cached look. For the corner r is not used: the frame is computed from
// both heading rows, so a single call for cell (0, 0) paints the whole of it.
void TAttendanceCalendarView::PaintCell(QPainter& p, int aCol, int aRow, const QRect& r) {
  if (aCol == 0 && aRow < 2) {  // one merged cell
    const QRect merged = CellRect(0, 0).united(CellRect(0, 1));
    p.fillRect(merged, QColor(236, 233, 216));
    CalendarFrame(p, merged);
    p.setPen(Qt::black);
    p.setFont(FFonts[0]);
    p.drawText(merged, Qt::AlignCenter, QStringLiteral(u"员工"));
    return;
  }
  const TCellLook& look = LookOf(aCol, aRow, r.size());
  p.fillRect(r, look.Fill);
  CalendarFrame(p, r);
  // Text places are relative to the cell's top left, so the same layout serves the normal paint
  // and the shifted strips.
  for (const TCellText& t : look.Texts) {
    p.setFont(FFonts[t.Font]);
    p.setPen(t.Pen);
    p.drawStaticText(r.topLeft() + t.At, t.Text);
  }
}

// Lays a cell out on its first paint and keeps the result until SetCalendar clears it. With 33
// columns, row 2 and column 1 are entry 67. aSize counts at the first call only, which is enough
// because cell sizes change only through SetCalendar, and that empties the cache.
const TAttendanceCalendarView::TCellLook& TAttendanceCalendarView::LookOf(int aCol, int aRow, const QSize& aSize) {
  TCellLook& look = FLooks[size_t(aRow) * size_t(ColumnCount()) + size_t(aCol)];
  if (!look.Ready) {
    LayOut(look, aCol, aRow, aSize);
    look.Ready = true;
  }
  return look;
}

// Turns a cell into a fill colour and a list of placed texts, without painting. Headings and
// worker names are finished in the first part; the rest handles a day's roster and clock times and
// the totals column.
void TAttendanceCalendarView::LayOut(TCellLook& aLook, int aCol, int aRow, const QSize& aSize) {
  const bool fixed = aCol == 0 || aRow < 2;
  const int days = FCalendar ? FCalendar->DayCount() : 0;
  const int workers = FCalendar ? int(FCalendar->Workers().size()) : 0;
  // Cell takes the worker from 0 but the column as it stands, with 1 for the first day and days +
  // 1 for the totals. The pointer stays null for headings and for the blank row of an empty
  // calendar.
  const TCalendarCell* cell = !fixed && aRow - 2 < workers ? &FCalendar->Cell(aRow - 2, aCol) : nullptr;
  aLook.Fill = fixed ? QColor(236, 233, 216) : cell ? FColours.Of(cell->Mark) : QColor(Qt::white);
  const QFontMetrics fm(FFonts[0]);
  // aPlace gives the top left from the laid-out text's size.
  auto add = [&](const QString& aText, int aFont, const QColor& aPen, const std::function<QPoint(QSizeF)>& aPlace) {
    if (aText.isEmpty()) return;
    TCellText t;
    t.Text = QStaticText(aText);
    // Without this QStaticText would guess the format, and a name containing markup could be shown
    // as rich text.
    t.Text.setTextFormat(Qt::PlainText);
    // The text is laid out with its own font before its size is asked for. Otherwise the centred
    // and right-aligned places would be computed for the default font.
    t.Text.prepare(QTransform(), FFonts[aFont]);
    t.At = aPlace(t.Text.size());
    t.Pen = aPen;
    t.Font = aFont;
    aLook.Texts.push_back(std::move(t));
  };
  if (fixed) {
    QString text;
    // Column 0 gets here from row 2 down only, because PaintCell draws the corner itself. aRow - 2
    // is therefore never negative.
    if (aCol == 0 && aRow - 2 < workers) {
      const TCalendarWorker& w = FCalendar->Workers()[size_t(aRow - 2)];
      text = w.Number + u'-' + w.Name;
    } else if (aRow == 0 && aCol <= days) {
      text = QString::number(aCol);
    } else if (aRow == 1 && aCol <= days && FCalendar) {
      // Column 1 is the first day itself, hence the subtraction.
      text = WeekdayCaption(FCalendar->FirstDay().addDays(aCol - 1));
    } else if (aRow == 1 && aCol == days + 1) {
      text = QStringLiteral(u"合计");
    }
    add(text, 0, Qt::black, [&](QSizeF s) {
      // Half of the spare room goes to each side. A text larger than the cell gets a negative
      // offset and overhangs evenly on both sides.
      return QPoint(int((aSize.width() - s.width()) / 2), int((aSize.height() - s.height()) / 2));
    });
    return;
  }
  if (!cell || !cell->Used) return;
  if (!cell->ScheduleName.isEmpty()) {
    // Leave and suspension come as roster names and are told apart from shifts by these exact
    // texts. They are drawn in olive, shifts in blue.
    const bool leave = cell->ScheduleName == u"请假" || cell->ScheduleName == u"暂停";
    // Stands on the bottom edge, out of the way of the clock times, which fill the cell from the
    // top.
    add(cell->ScheduleName, 0, leave ? QColor(128, 128, 0) : QColor(Qt::blue),
        [&](QSizeF) { return QPoint(1, aSize.height() - 1 - fm.height()); });
  }
  // Clock times run down the right edge, 11 pixels a line, from the highest slot to the first.
  // Slots are numbered from 1 while the vector starts at 0. Slots without a time take no line.
  int line = 0;
  for (int k = std::min(FShiftCount, int(cell->Slots.size())); k >= 1; --k) {
    const TCalendarSlot& s = cell->Slots[size_t(k - 1)];
    if (s.Time.isEmpty()) continue;
    if (s.Flag == 2 && line % 2 == 0) ++line;
    const int top = 11 * line;
    // The width is rounded up before it is taken from the right edge, so a fraction of a pixel
    // cannot push the last digit into the frame. Flagged times are bold: red for flag 1, purple
    // for flag 2.
    add(s.Time, s.Flag != 0 ? 3 : 2, s.Flag == 1 ? QColor(Qt::red) : s.Flag == 2 ? QColor(128, 0, 128) : QColor(Qt::black),
        [&](QSizeF z) { return QPoint(aSize.width() - 2 - int(std::ceil(z.width())), top); });
    ++line;
  }
  // The totals, one line of 11 pixels each.
  auto write = [&](int aLine, int aDx, const QString& aText, const QColor& aColour, bool aBold) {
    add(aText, aBold ? 1 : 0, aColour, [&](QSizeF) { return QPoint(1 + aDx, 11 * aLine); });
  };
  // The next free line of the totals. Parts without a count take no line, so the following ones
  // move up.
  int n = 0;
  if (cell->AttendanceCount >= 1 && aCol == days + 1) {
    if (cell->UpCount >= 1) {
      write(n, 0, QStringLiteral(u"上%1").arg(cell->UpCount), Qt::black, false);
      // The late count stands on the line of the arrivals, 27 pixels in, and so appears only when
      // there are arrivals. 20 arrivals with 2 late ones read "上20" and "迟2" side by side. The
      // early count below follows the departures in the same way.
      if (cell->LaterCount > 0) write(n, 27, QStringLiteral(u"迟%1").arg(cell->LaterCount), Qt::red, true);
      ++n;
    }
    if (cell->DownCount >= 1) {
      write(n, 0, QStringLiteral(u"下%1").arg(cell->DownCount), Qt::black, false);
      if (cell->EarlyCount > 0) write(n, 27, QStringLiteral(u"早%1").arg(cell->EarlyCount), QColor(128, 0, 128), true);
      ++n;
    }
    write(n++, 0, QStringLiteral(u"考: %1次").arg(cell->AttendanceCount), Qt::black, true);
  }
  // The rounded value decides whether the line appears, but the exact one is printed. 0.6 days
  // round to 1 and are shown as 0.6, while 0.5 rounds to the even 0 and is left out.
  if (aCol == days + 1 && std::nearbyint(cell->LeaveDayCount) >= 1)
    write(n++, 0, QStringLiteral(u"假: %1天").arg(cell->LeaveDayCount), QColor(128, 128, 0), true);
  if (aCol == days + 1 && cell->NonDayCount > 0)
    write(n, 0, QStringLiteral(u"缺: %1天").arg(cell->NonDayCount), palette().color(QPalette::Disabled, QPalette::Text), true);
}

// ---- TAttendanceCompositeForm ----

TAttendanceCompositeForm* TAttendanceCompositeForm::Current() { return OpenComposite(); }

// Builds the controls, restores the settings, then reads the shifts and the current month. A
// failure while reading is shown to the user and the window still opens. It registers itself as
// the current calendar at the very end.
TAttendanceCompositeForm::TAttendanceCompositeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FHeadShip(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FVAttendance(std::make_unique<TClientDataSet>(QStringLiteral("cdsVAttendance"))),
      FWorkerLeave(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerLeave"))),
      FDispose(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"))) {
  setObjectName(QStringLiteral("AttendanceCompositeForm"));
  setWindowTitle(QStringLiteral(u"考勤综合报表"));
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* root = new QVBoxLayout(this);
  QHBoxLayout* top = ShopMonthRow(this, root, cbbShopId, edtDateEhMonth);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新"), this);
  top->addWidget(btnRefresh);
  top->addWidget(new QLabel(QStringLiteral(u"职务"), this));
  cbbHeadShip = new QComboBox(this);
  cbbHeadShip->setMinimumWidth(90);
  top->addWidget(cbbHeadShip);
  // This order, normal, late, early and leave, is also the index that SetColour takes and the
  // order of the settings keys. All of these lists must change together.
  const char16_t* names[] = {u"正常", u"迟到", u"早退", u"请假"};
  for (int i = 0; i < 4; ++i) {
    Shapes[i] = new QPushButton(QString::fromUtf16(names[i]), this);
    Shapes[i]->setFixedWidth(44);
    top->addWidget(Shapes[i]);
    connect(Shapes[i], &QPushButton::clicked, this, [this, i] {
      const QColor now = i == 0 ? FColours.Normal : i == 1 ? FColours.Later : i == 2 ? FColours.Early : FColours.Leave;
      // PickColour, when set, answers in place of the dialog. A cancelled dialog returns an
      // invalid colour, and the swatch then stays as it was.
      const QColor chosen = PickColour ? PickColour(now) : QColorDialog::getColor(now, this);
      // Changes the swatch and this window's colours only. The view works with the copy it got
      // from SetCalendar, so the grid shows the new colour after the next Build.
      if (chosen.isValid()) SetColour(i, chosen);
    });
  }
  top->addStretch();
  top = new QHBoxLayout;
  root->addLayout(top);
  chkHideNormal = new QCheckBox(QStringLiteral(u"隐藏正常考勤时间"), this);
  chkHideNoDispose = new QCheckBox(QStringLiteral(u"隐藏没班次的员工"), this);
  chkHideNoDispose->setChecked(true);
  top->addWidget(chkHideNormal);
  top->addWidget(chkHideNoDispose);
  top->addWidget(new QLabel(QStringLiteral(u"高"), this));
  edtHeight = new QLineEdit(QStringLiteral("25"), this);
  edtHeight->setFixedWidth(32);
  top->addWidget(edtHeight);
  top->addWidget(new QLabel(QStringLiteral(u"宽"), this));
  edtWidth = new QLineEdit(QStringLiteral("50"), this);
  edtWidth->setFixedWidth(32);
  top->addWidget(edtWidth);
  top->addStretch();
  scroll = new QScrollArea(this);
  advsgMain = new TAttendanceCalendarView(scroll);
  scroll->setWidget(advsgMain);
  // The fixed column and rows are painted where the scrolled view shows.
  for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, advsgMain, [this] { advsgMain->update(); });
  root->addWidget(scroll, 1);

  // The settings file; a white swatch takes its default.
  {
    const TIniFile ini(CompositeIni());
    const QString s = QStringLiteral("Options");
    chkHideNormal->setChecked(ini.ReadBool(s, QStringLiteral("HideNormal"), false));
    chkHideNoDispose->setChecked(ini.ReadBool(s, QStringLiteral("HideNoDispose"), true));
    edtHeight->setText(ini.ReadString(s, QStringLiteral("Height"), QStringLiteral("25")));
    edtWidth->setText(ini.ReadString(s, QStringLiteral("Width"), QStringLiteral("50")));
    const TAttendanceColours defaults;
    // Pointers into FColours, so the loop below writes the members directly. The defaults and the
    // keys have to stand in the same order.
    QColor* colours[] = {&FColours.Normal, &FColours.Later, &FColours.Early, &FColours.Leave};
    const QColor base[] = {defaults.Normal, defaults.Later, defaults.Early, defaults.Leave};
    const char* keys[] = {"ShapeNormal", "ShapeLater", "ShapeEarly", "ShapeLeave"};
    for (int i = 0; i < 4; ++i) {
      // A missing key gives an empty text, and from that an invalid colour, so the first start
      // falls back to the defaults just as a white entry does.
      const QColor c(ini.ReadString(s, QString::fromLatin1(keys[i]), QString()));
      *colours[i] = c.isValid() && c != QColor(Qt::white) ? c : base[i];
    }
  }
  // The members already hold these values; the call is made for the button backgrounds.
  for (int i = 0; i < 4; ++i) SetColour(i, i == 0 ? FColours.Normal : i == 1 ? FColours.Later : i == 2 ? FColours.Early : FColours.Leave);

  // Kept as a replaceable function, so the double click can be handled without opening the modal
  // window.
  ShowDetail = [this](const QDateTime& aStart, const QDateTime& aEnd, const QString& aWorkerID) {
    ShowAttendanceDetail(this, aStart, aEnd, aWorkerID);
  };
  advsgMain->CellDoubleClicked = [this](int aCol, int aRow) { OpenDetail(aCol, aRow); };
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  // clicked comes from the user alone, so restoring the settings above does not start a read. Both
  // boxes read the month again, while a change of job title only rebuilds.
  connect(chkHideNormal, &QCheckBox::clicked, this, [this] { Refresh(); });
  connect(chkHideNoDispose, &QCheckBox::clicked, this, [this] { Refresh(); });
  // activated is not emitted when the program changes the list. LoadMonth can therefore clear and
  // refill the box without causing a Build halfway through its reads.
  connect(cbbHeadShip, &QComboBox::activated, this, [this] { HeadShipChanged(); });

  RunShowingFailure([&] { FSchedule->SetData(TScheduleRuleClient().GetByShopId(cbbShopId->currentText())); });
  // Counted once, for the life of the window. When the shifts could not be read it is 0, and the
  // cells then show no clock times, because LayOut goes no further than this count.
  FShiftCount = FSchedule->Active() ? FSchedule->RecordCount() : 0;
  // Without the month's data there is nothing to build, and the view keeps its empty grid.
  if (RunShowingFailure([&] { LoadMonth(); })) Build();
  OpenComposite() = this;
}

TAttendanceCompositeForm::~TAttendanceCompositeForm() {
  // Another calendar window may have registered since. Only the registered one clears the pointer,
  // so closing the older window does not unregister the newer.
  if (OpenComposite() == this) OpenComposite() = nullptr;
}

// aWhich is 0 normal, 1 late, 2 early or 3 leave and is not checked. The member and the button's
// background are set together so that they cannot differ.
void TAttendanceCompositeForm::SetColour(int aWhich, const QColor& aColour) {
  QColor* colours[] = {&FColours.Normal, &FColours.Later, &FColours.Early, &FColours.Leave};
  *colours[aWhich] = aColour;
  Shapes[aWhich]->setStyleSheet(QStringLiteral("background-color: %1").arg(aColour.name()));
}

// Reads everything the calendar needs for the chosen shop and month. Failures are thrown to the
// caller, which then skips Build. Sets read before the failure are already replaced, yet the grid
// goes on showing the former calendar.
void TAttendanceCompositeForm::LoadMonth() {
  const QString shop = cbbShopId->currentText();
  const QDate m = edtDateEhMonth->date();
  // For any day in February 2024 this gives the 1st and, 28 days later, the 29th.
  const QDate first(m.year(), m.month(), 1), last = first.addDays(first.daysInMonth() - 1);
  FWorker->SetData(TWorkerRuleClient().GetNaturalByShopID(shop));
  FHeadShip->SetData(THeadShipRuleClient().GetAllHeadShipBytype(0, false));
  // Keeps the job titles that take part in attendance, so the others never reach the box.
  FHeadShip->SetFilter(QStringLiteral("F_ATTENDANCE = 1"));
  FHeadShip->SetFiltered(true);
  // Refilling puts the choice back to the first entry, "全部". A full reload therefore also drops
  // the job title filter, while Build alone keeps it.
  cbbHeadShip->clear();
  cbbHeadShip->addItem(QStringLiteral(u"全部"));
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next())
    cbbHeadShip->addItem(FHeadShip->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                         FHeadShip->FieldByName(QStringLiteral("F_ID"))->AsString());
  // The last business day ends on the next month's first day: the reads
  // reach its end, so the last day's clocks are not lost.
  const QString end = QDateTime(last.addDays(1), TimeOfText(WorkerQueueEndTime(), QTime(23, 59, 59)))
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // With an end time of 02:00:00, February 2024 is read from "2024-02-01" to "2024-03-01
  // 02:00:00".
  const QString start = first.toString(QStringLiteral("yyyy-MM-dd"));
  // The clock read takes the shop as a quoted list entry; the leave and roster reads take the bare
  // number.
  FVAttendance->SetData(TAttendanceRuleClient().GetVByDateID(start, end, u'\'' + shop + u'\'', QString()));
  FWorkerLeave->SetData(TWorkerLeaveRuleClient().GetBetweenDate(start, end, shop));
  FDispose->SetData(TDisposeRuleClient().GetByMonth(TDateTime::fromQDate(first), shop));
}

// Makes the calendar from the sets already loaded and the current options, without asking the
// server. This is why a change of job title can call it directly.
void TAttendanceCompositeForm::Build() {
  TCalendarOptions o;
  o.Month = edtDateEhMonth->date();
  o.DayStart = TimeOfText(WorkerQueueStartTime(), QTime(0, 0));
  o.DayEnd = TimeOfText(WorkerQueueEndTime(), QTime(23, 59, 59));
  o.ShiftCount = FShiftCount;
  o.HideNormal = chkHideNormal->isChecked();
  o.HideNoDispose = chkHideNoDispose->isChecked();
  // Entry 0 is "全部" and carries no id, so an empty HeadShipID stands for no restriction.
  o.HeadShipID = cbbHeadShip->currentIndex() > 0 ? cbbHeadShip->currentData().toString() : QString();
  o.Now = RoutineNow().toQDateTime();
  TClientDataSet empty;
  // The shared shift list is preferred while it is open; the one read by this window is the
  // fallback.
  TClientDataSet* shifts = CdsDSSM && CdsDSSM->cdsSchedule()->Active() ? CdsDSSM->cdsSchedule() : FSchedule.get();
  FCalendar.Build(o, *FWorker, *shifts, *FVAttendance, *FWorkerLeave, *FDispose);
  // The typed sizes are enlarged by fixed margins: 50 and 25 become cells of 52 x 45. A text that
  // is not a number counts as 0 and gives 2 x 20.
  advsgMain->SetCalendar(&FCalendar, FShiftCount, edtWidth->text().toInt() + 2, edtHeight->text().toInt() + 20, FColours);
}

void TAttendanceCompositeForm::Refresh() {
  // White is the ground of cells without a mark, so one of these states in white could not be told
  // from an empty day.
  if (FColours.Normal == QColor(Qt::white) || FColours.Later == QColor(Qt::white) || FColours.Early == QColor(Qt::white)) {
    AppMessageBox(QStringLiteral(u"正常/迟到/早退 颜色不能为白色,请检查！"), TipCaption, MB::ICONINFORMATION);
    return;
  }
  // After a failed read the old grid stays, rather than one built from a mixture of old and new
  // sets.
  if (!RunShowingFailure([&] { LoadMonth(); })) return;
  Build();
}

// Must not go through Refresh: LoadMonth refills the box and would throw away the choice just
// made.
void TAttendanceCompositeForm::HeadShipChanged() { Build(); }

void TAttendanceCompositeForm::OpenDetail(int aCol, int aRow) {
  // Headings are refused, and so is the blank row of a calendar without workers, which has no
  // entry to look up.
  if (aRow <= 1 || aRow - 2 >= int(FCalendar.Workers().size())) return;
  const QString number = FCalendar.Workers()[size_t(aRow - 2)].Number;
  if (number.isEmpty() || !ShowDetail) return;
  // The calendar works out the period that belongs to the column; this window only passes it on.
  const auto [start, end] = FCalendar.DetailRange(aCol);
  ShowDetail(start, end, number);
}

void TAttendanceCompositeForm::FormCloseQuery(bool& CanClose) {
  // The base class may refuse the close, and the settings are then not written.
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  // The settings folder may not exist yet, and it has to be there before the file is written into
  // it.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(CompositeIni());
  const QString s = QStringLiteral("Options");
  ini.WriteBool(s, QStringLiteral("HideNormal"), chkHideNormal->isChecked());
  ini.WriteBool(s, QStringLiteral("HideNoDispose"), chkHideNoDispose->isChecked());
  ini.WriteString(s, QStringLiteral("Height"), edtHeight->text());
  ini.WriteString(s, QStringLiteral("Width"), edtWidth->text());
  const QColor colours[] = {FColours.Normal, FColours.Later, FColours.Early, FColours.Leave};
  const char* keys[] = {"ShapeNormal", "ShapeLater", "ShapeEarly", "ShapeLeave"};
  // name() gives the colour as "#rrggbb", which the constructor turns back into a QColor.
  for (int i = 0; i < 4; ++i) ini.WriteString(s, QString::fromLatin1(keys[i]), colours[i].name());
}

// ---- TAttendanceAmplyForm ----

namespace {

// The minutes column on its state's colour.
class TMinuteDelegate : public QStyledItemDelegate {
 public:
  TMinuteDelegate(TAttendanceAmplyForm* aForm, TClientDataSet* aRows) : QStyledItemDelegate(aForm), FForm(aForm), FRows(aRows) {}
  // The state is in another column than the minutes, so it is fetched from the dataset by the
  // view's row number. This relies on the grid showing the dataset's rows in their own order.
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    TField* state = FRows->FindField(QStringLiteral("F_STATE"));
    // A repaint can ask for a row that is no longer in the set after a reload, and a set without
    // F_STATE has nothing to colour.
    if (!state || i.row() >= FRows->RecordCount()) return;
    const QString s = FRows->ValueAt(i.row(), state->Index()).toString();
    if (s == u"迟到" || s == u"早退") o->backgroundBrush = FForm->MinuteColour(s);
  }

 private:
  TAttendanceAmplyForm* FForm;
  TClientDataSet* FRows;
};

// Takes the time of day from a field that holds a text or a moment. Of "1899-12-30 08:30:00" the
// last eight characters give 08:30:00; if they are no time, the field's date value is asked
// instead. A missing or null field gives an invalid time.
QTime ShiftTimeOf(TClientDataSet* d, const char* aField) {
  TField* f = d->FindField(QString::fromLatin1(aField));
  if (!f || f->IsNull()) return QTime();
  const QString text = f->AsString();
  const QTime t = QTime::fromString(text.right(8), QStringLiteral("hh:mm:ss"));
  return t.isValid() ? t : f->AsDateTime().toQDateTime().time();
}

}  // namespace

// Builds the window and its two lists without reading anything. The data comes through
// WorkerIDExit, either as the number field is left or by a direct call from ShowAttendanceDetail.
TAttendanceAmplyForm::TAttendanceAmplyForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FVAttendance(std::make_unique<TClientDataSet>(QStringLiteral("cdsVAttendance"))),
      FWorkerLeave(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerLeave"))) {
  setObjectName(QStringLiteral("AttendanceAmplyForm"));
  setWindowTitle(QStringLiteral(u"考勤综合历程"));
  resize(900, 600);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  edtStartDate = new QDateTimeEdit(this);
  edtEndDate = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {edtStartDate, edtEndDate}) e->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  top->addWidget(new QLabel(QStringLiteral(u"日期"), this));
  top->addWidget(edtStartDate);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(edtEndDate);
  top->addWidget(new QLabel(QStringLiteral(u"工    号"), this));
  dbeWorkerID = new QLineEdit(this);
  dbeWorkerID->setMaximumWidth(80);
  top->addWidget(dbeWorkerID);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  top->addWidget(btnRefresh);
  top->addWidget(new QPushButton(QStringLiteral(u"员工综合历程"), this));
  top->addWidget(new QPushButton(QStringLiteral(u"改"), this));
  top->addWidget(btnReturn);
  top->addStretch();
  auto* info = new QHBoxLayout;
  root->addLayout(info);
  auto* more = new QHBoxLayout;
  root->addLayout(more);
  // The tuples carry the address of the label member, so the loop can create the label and store
  // it where WorkerIDExit later fills it in.
  for (auto [row, label, caption] :
       {std::tuple{info, &lblShop, u"店    号"}, std::tuple{info, &lblName, u"姓名"}, std::tuple{info, &lblHeadShip, u"职务"},
        std::tuple{info, &lblState, u"状态"}, std::tuple{info, &lblAttID, u"考 勤 号"},
        std::tuple{more, &lblTrueName, u"真实姓名"}, std::tuple{more, &lblSex, u"性别"},
        std::tuple{more, &lblWorkerDay, u"工作天数"}}) {
    row->addWidget(new QLabel(QString::fromUtf16(caption), this));
    *label = new QLabel(this);
    (*label)->setMinimumWidth(60);
    row->addWidget(*label);
  }
  more->addStretch();
  info->addWidget(new QLabel(QStringLiteral(u"工龄(月)"), this));
  edtSyc = new QLineEdit(this);
  edtSyc->setReadOnly(true);
  edtSyc->setMaximumWidth(60);
  info->addWidget(edtSyc);
  info->addStretch();
  auto* tabs = new QTabWidget(this);
  root->addWidget(tabs, 1);
  // Adds one tab with a grid over a total line. The grid and the label are returned through the
  // reference parameters.
  auto page = [&](const QString& aCaption, QTableView*& aGrid, QLabel*& aFooter) {
    auto* w = new QWidget(tabs);
    auto* v = new QVBoxLayout(w);
    aGrid = new QTableView(w);
    aGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(aGrid, 1);
    aFooter = new QLabel(QStringLiteral(u"合计：0"), w);
    v->addWidget(aFooter);
    tabs->addTab(w, aCaption);
  };
  page(QStringLiteral(u"考勤"), grdAttendance, lblClockCount);
  page(QStringLiteral(u"请假"), grdLeave, lblLeaveCount);
  // The minutes are not sent by the server but worked out for each row here. The field has to
  // exist before the first data arrives and before the columns below name it.
  FVAttendance->AddField(QStringLiteral("F_Minute"), ftInteger, 0, fkCalculated);
  FVAttendance->OnCalcFields = [](TClientDataSet* d) {
    // A field that is missing or null becomes an invalid moment, so AttendanceMinute can be called
    // for incomplete rows too.
    auto at = [d](const char* f) {
      TField* x = d->FindField(QString::fromLatin1(f));
      return x && !x->IsNull() ? x->AsDateTime().toQDateTime() : QDateTime();
    };
    const std::optional<int> m =
        AttendanceMinute(d->FieldByName(QStringLiteral("F_STATE"))->AsString(), at("F_DATETIME"), at("F_ONTIME"),
                         ShiftTimeOf(d, "F_SCHEDULETIME"), ShiftTimeOf(d, "F_SCHEDULETIMEOFF"), ShopParameter.AttendanceMode);
    // No result leaves the field null, so the cell stays empty instead of showing 0 minutes.
    if (m) d->FieldByName(QStringLiteral("F_Minute"))->SetAsInteger(*m);
  };
  FClockModel = new TDataSetModel(FVAttendance.get(), this);
  FClockModel->SetReadOnly(true);
  FClockModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                           {QStringLiteral("F_SCHEDULENAME"), QStringLiteral(u"班次")},
                           {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                           {QStringLiteral("F_DATETIME"), QStringLiteral(u"考勤时间")},
                           {QStringLiteral("F_ONTIME"), QStringLiteral(u"应到时间")},
                           {QStringLiteral("F_Minute"), QStringLiteral(u"迟/早分钟")},
                           {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdAttendance->setModel(FClockModel);
  KeepGridColumns(grdAttendance, FClockModel);
  // The clock rows' numbers carry the shop and kind before the counter.
  grdAttendance->setColumnWidth(0, WidthToShow(grdAttendance, QStringLiteral("001-KQ000000")));
  // 5 is the place of F_Minute in the column list above, counted from 0. Moving that column means
  // changing this number.
  grdAttendance->setItemDelegateForColumn(5, new TMinuteDelegate(this, FVAttendance.get()));
  FLeaveModel = new TDataSetModel(FWorkerLeave.get(), this);
  FLeaveModel->SetReadOnly(true);
  FLeaveModel->SetColumns({{QStringLiteral("F_BEGINTIME"), QStringLiteral(u"开始时间")},
                           {QStringLiteral("F_ENDTIME"), QStringLiteral(u"结束时间")},
                           {QStringLiteral("F_ENDLEAVETIME"), QStringLiteral(u"销假时间")},
                           {QStringLiteral("F_STATE"), QStringLiteral(u"类型")},
                           {QStringLiteral("F_DAYCOUNT"), QStringLiteral(u"天数")},
                           {QStringLiteral("F_REASON"), QStringLiteral(u"原因")},
                           {QStringLiteral("F_ISLEAVE"), QStringLiteral(u"算入请假")},
                           {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")}});
  grdLeave->setModel(FLeaveModel);
  KeepGridColumns(grdLeave, FLeaveModel);
  connect(dbeWorkerID, &QLineEdit::editingFinished, this, [this] {
    // The field also loses the focus when the user clicks the return button. Without this test an
    // unfinished number would raise the "not found" message on the way out.
    if (!btnReturn->hasFocus()) WorkerIDExit();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // The worker is loaded once, as the focus leaves his number.
  SetEnterMovesOn({}, false);
}

TAttendanceAmplyForm::~TAttendanceAmplyForm() {
  // The models are children of the window and are deleted after its members, so the datasets are
  // gone before them. They are detached here so that they do not point at freed sets.
  FClockModel->SetDataSet(nullptr);
  FLeaveModel->SetDataSet(nullptr);
}

// Takes the colours of the open calendar so that both windows agree, and red or purple when none
// is open. Anything but "迟到" gets the early colour; the delegate asks for the two states only.
QColor TAttendanceAmplyForm::MinuteColour(const QString& aState) const {
  const TAttendanceCompositeForm* calendar = TAttendanceCompositeForm::Current();
  if (aState == u"迟到") return calendar ? calendar->Colours().Later : QColor(Qt::red);
  return calendar ? calendar->Colours().Early : QColor(128, 0, 128);
}

// Looks the typed number up, fills the labels and goes on to LoadRows. The number is first turned
// into the archives id, which is what the server reads use.
void TAttendanceAmplyForm::WorkerIDExit() {
  const QString number = dbeWorkerID->text().trimmed();
  if (number.isEmpty()) return;
  const QString archives = GetWorkerArchivesID(number);
  // When the read itself fails the error has been shown already, and the labels and FLoaded stay
  // as they were.
  if (!RunShowingFailure([&] { FWorker->SetData(TWorkerRuleClient().GetByID(archives)); })) return;
  // Says whether FWorker holds a worker. Refresh checks it because LoadRows takes the archives id
  // from that record.
  FLoaded = FWorker->Active() && !FWorker->IsEmpty() && !archives.isEmpty();
  if (!FLoaded) {
    AppMessageBox(QStringLiteral(u"该工号不存在!"), TipCaption, MB::ICONINFORMATION);
    dbeWorkerID->setFocus();
    return;
  }
  // A field the server did not send reads as an empty label instead of raising an error.
  auto text = [this](const char* f) {
    TField* x = FWorker->FindField(QString::fromLatin1(f));
    return x ? x->AsString() : QString();
  };
  lblShop->setText(text("F_SHOPID"));
  lblName->setText(text("F_NAME"));
  lblState->setText(text("F_STATE"));
  lblAttID->setText(text("F_ATTID"));
  lblTrueName->setText(text("F_TRUENAME"));
  lblSex->setText(text("F_SEX"));
  // Whole days since the start of work, empty without a start.
  TField* started = FWorker->FindField(QStringLiteral("F_STARTWORKINGDATE"));
  // Counts calendar days, not the first one: a start on 1 January seen on 31 January gives 30.
  lblWorkerDay->setText(started && !started->IsNull() && started->AsDateTime().toQDate().isValid()
                            ? QString::number(started->AsDateTime().toQDate().daysTo(RoutineNow().toQDate()))
                            : QString());
  // Guarded on its own, so a failed read of the job title does not keep the clockings and leave
  // from loading.
  RunShowingFailure([&] {
    TClientDataSet title;
    title.SetData(THeadShipRuleClient().GetHeadShipByID(text("F_HEADSHIPID")));
    lblHeadShip->setText(title.Active() && !title.IsEmpty() ? title.FieldByName(QStringLiteral("F_NAME"))->AsString() : QString());
  });
  LoadRows();
}

// Reads the clockings and the leave of the loaded worker and recomputes the totals and the
// seniority. It needs a record in FWorker, so callers check FLoaded first.
void TAttendanceAmplyForm::LoadRows() {
  const QString archives = FWorker->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
  const QDateTime start = edtStartDate->dateTime(), end = edtEndDate->dateTime();
  const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  RunShowingFailure([&] {
    // The clockings are limited to the period and the current shop by the server. The leave comes
    // for the worker as a whole and is cut to the period by the filter below.
    FVAttendance->SetData(TAttendanceRuleClient().GetVByDateID(start.toString(fmt), end.toString(fmt),
                                                               u'\'' + CurrentShopID + u'\'', archives));
    FWorkerLeave->SetData(TWorkerLeaveRuleClient().GetByWorkerID(archives));
  });
  // The leave of the period: running at its start (ending after it), or
  // beginning within it (the start counted in).
  TClientDataSet& l = *FWorkerLeave;
  const QString s = start.toString(fmt), e = end.toString(fmt);
  if (l.Active())
    RunShowingFailure([&] {
      // For a period of 1 to 31 March, leave from 27 February to 2 March passes the first half,
      // and leave starting exactly at the period's start passes the second. Leave that ends
      // exactly at the start, or begins exactly at the end, is left out.
      l.SetFilter(QStringLiteral("(F_BeginTime < '%1' and F_EndTime > '%1') or (F_BeginTime >= '%1' and F_BeginTime < '%2')").arg(s, e));
      l.SetFiltered(true);
    });
  // Set again after each read, since it needs the field of an open set. It changes only the text
  // shown: the tick for 1 and nothing for other values.
  if (TField* f = l.Active() ? l.FindField(QStringLiteral("F_ISLEAVE")) : nullptr)
    f->OnGetText = [](TField* x, QString& t, bool) { t = x->AsInteger() == 1 ? QStringLiteral(u"√") : QString(); };
  FClockModel->Refresh();
  FLeaveModel->Refresh();
  lblClockCount->setText(QStringLiteral(u"合计：%1").arg(FVAttendance->Active() ? FVAttendance->RecordCount() : 0));
  // The days are summed over the filtered rows, so both figures of the line describe the leave
  // that is listed. A leave reaching over the edge of the period counts with its full days.
  double days = 0;
  for (l.First(); l.Active() && !l.Eof(); l.Next()) days += l.FieldByName(QStringLiteral("F_DAYCOUNT"))->AsFloat();
  lblLeaveCount->setText(QStringLiteral(u"合计：%1  天数：%2").arg(l.Active() ? l.RecordCount() : 0).arg(days, 0, 'f', 1));
  // Seniority in months at the cut-off of the period's end.
  const int types[] = {2, 1, 0, 3};
  const int mode = ShopParameter.SycCalMode >= 0 && ShopParameter.SycCalMode <= 3 ? types[ShopParameter.SycCalMode] : 0;
  TDateTime until = TDateTime::fromQDateTime(end);
  if (ShopParameter.SycIsUseLeaveDay && CdsDSSM && CdsDSSM->cdsVLeave()->Active()) {
    const Variant v = CdsDSSM->cdsVLeave()->Lookup(QStringLiteral("F_WORKERID"), Variant(dbeWorkerID->text().trimmed()),
                                                 QStringLiteral("F_DAYCONT"));
    // Leave taken moves the cut-off back by whole days, rounded up, so 2.5 days shorten the
    // service by 3.
    if (!v.isEmptyOrNull()) until = until.IncDay(-int(std::ceil(v.toDouble())));
  }
  TField* started = FWorker->FindField(QStringLiteral("F_STARTWORKINGDATE"));
  int months = 0;
  // A missing start, or one before 1900, is treated as not entered and gives 0 months.
  if (started && !started->IsNull() && started->AsDateTime().toQDate() >= QDate(1900, 1, 1)) {
    const TDateTime cut = GetMonthCutoffDate(mode, ShopParameter.SycCalHalfMonthDay, until);
    // 30.4375 is the average month, 365.25 / 12. The fraction is cut off, so 365 days are 11
    // months and 366 days are 12.
    months = int((cut.value() - started->AsDateTime().value()) / 30.4375);
  }
  edtSyc->setText(QString::number(months));
}

void TAttendanceAmplyForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  dbeWorkerID->setFocus();
}

// Reads the rows again for the worker last looked up. If none is loaded, the focus goes back to
// the number, and leaving that field does the lookup.
void TAttendanceAmplyForm::Refresh() {
  if (dbeWorkerID->text().trimmed().isEmpty()) {
    dbeWorkerID->setFocus();
    AppMessageBox(QStringLiteral(u"请输入员工工号！"), TipCaption, MB::ICONINFORMATION);
    return;
  }
  if (FLoaded) LoadRows();
  else dbeWorkerID->setFocus();
}

// ---- TAttendanceSumForm ----

namespace {
// The file's name is not that of this window; its values are kept apart there under the section
// "AttendanceSum".
QString SumIni() { return WexoAppPath() + QStringLiteral("GridIni/GoodsBrowse.Ini"); }
}  // namespace

TAttendanceSumForm::TAttendanceSumForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FAttendance(std::make_unique<TClientDataSet>(QStringLiteral("cdsAttendance"))),
      FDispose(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"))),
      FSum(std::make_unique<TClientDataSet>(QStringLiteral("cdsAttendanceSum"))) {
  setObjectName(QStringLiteral("AttendanceSumForm"));
  setWindowTitle(QStringLiteral(u"考勤统计报表"));
  resize(900, 600);
  // Copied once, so a later change of the shop setting does not alter a window that is already
  // open. It decides whether the roster is read and whether the expected count is asked for.
  FAttendanceMode = ShopParameter.AttendanceMode;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  const QDateTime now = RoutineNow().toQDateTime();
  // Thirty days back to the end of today. Both end days count, so RangeChanged makes this 31.
  dtpStartDate = new QDateTimeEdit(QDateTime(now.date().addDays(-30), QTime(0, 0)), this);
  dtpEndDate = new QDateTimeEdit(QDateTime(now.date(), QTime(23, 59, 59)), this);
  for (QDateTimeEdit* e : {dtpStartDate, dtpEndDate}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(dtpEndDate);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setMinimumWidth(100);
  FillShopCheckCombo(cxccbShop);
  cxccbShop->setEnabled(HasPopedom(23));
  top->addWidget(cxccbShop);
  lblTimes = new QLabel(QStringLiteral(u"应到次数"), this);
  edtTimes = new QLineEdit(this);
  edtTimes->setMaximumWidth(50);
  top->addWidget(lblTimes);
  top->addWidget(edtTimes);
  // The expected count matters only without the roster mode; FillSum does not read it otherwise.
  lblTimes->setVisible(!FAttendanceMode);
  edtTimes->setVisible(!FAttendanceMode);
  top->addStretch();
  top = new QHBoxLayout;
  root->addLayout(top);
  cbAwoke = new QCheckBox(QStringLiteral(u"上次考勤提醒"), this);
  top->addWidget(cbAwoke);
  edtDay = new QLineEdit(QStringLiteral("1"), this);
  edtDay->setMaxLength(3);
  // Keeps the days to 0 to 999 when typed. An emptied field is still possible, and ApplyReminder
  // takes it as 0.
  edtDay->setValidator(new QIntValidator(0, 999, edtDay));
  edtDay->setMaximumWidth(40);
  top->addWidget(edtDay);
  top->addWidget(new QLabel(QStringLiteral(u"天"), this));
  bbtnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {bbtnRefresh, bbtnPrint, bbtnReturn}) top->addWidget(b);
  top->addStretch();
  {
    const TIniFile ini(SumIni());
    cbAwoke->setChecked(ini.ReadBool(QStringLiteral("AttendanceSum"), QStringLiteral("Awoke"), false));
    edtDay->setText(ini.ReadString(QStringLiteral("AttendanceSum"), QStringLiteral("Day"), QStringLiteral("1")));
  }
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblFooter);
  // The order of these definitions is the order in which FillSum appends its values, so the two
  // must be changed together.
  FSum->FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10);
  FSum->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  for (const char* f : {"F_WorkTimes", "F_NotWorkTimes", "F_EarlyTimes", "F_LaterTimes"})
    FSum->FieldDefs().Add(QString::fromLatin1(f), ftFloat);
  FSum->FieldDefs().Add(QStringLiteral("F_WORKINGDAY"), ftInteger);
  FSum->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  FSum->FieldDefs().Add(QStringLiteral("F_NotAttendanceDays"), ftFloat);
  FSum->CreateDataSet();
  FModel = new TDataSetModel(FSum.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_WORKERID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_WorkTimes"), QStringLiteral(u"考勤次数")},
                      {QStringLiteral("F_NotWorkTimes"), QStringLiteral(u"未到次数")},
                      {QStringLiteral("F_EarlyTimes"), QStringLiteral(u"早退次数")},
                      {QStringLiteral("F_LaterTimes"), QStringLiteral(u"迟到次数")},
                      {QStringLiteral("F_WORKINGDAY"), QStringLiteral(u"工作天数")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_NotAttendanceDays"), QStringLiteral(u"距上次考勤(天)")}});
  grid->setModel(FModel);
  grid->resizeColumnsToContents();
  connect(dtpStartDate, &QDateTimeEdit::dateTimeChanged, this, [this] { RangeChanged(); });
  connect(dtpEndDate, &QDateTimeEdit::dateTimeChanged, this, [this] { RangeChanged(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadDataSource(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // The signals were connected after the dates were set, so the expected count is filled in by
  // hand here. It has to be there when the load started next reaches FillSum.
  RangeChanged();
  LoadDataSource();
}

// The model is a child of the window and outlives FSum, so it lets go of the set first.
TAttendanceSumForm::~TAttendanceSumForm() { FModel->SetDataSet(nullptr); }

// The times of day do not count: from 1 to 31 March is a difference of 30 days, and adding the
// first day gives 31. A count typed by hand is overwritten whenever a date changes.
void TAttendanceSumForm::RangeChanged() {
  edtTimes->setText(QString::number(dtpStartDate->dateTime().daysTo(dtpEndDate->dateTime()) + 1));
}

// The disabled button doubles as the busy flag, so nothing else may enable or disable it.
bool TAttendanceSumForm::Loading() const { return !bbtnRefresh->isEnabled(); }

// Starts the reads in a background task; OmniEventMonitorTaskMessage takes the results. A second
// call during a load is ignored, so two loads never mix their sets.
void TAttendanceSumForm::LoadDataSource() {
  if (Loading()) return;
  bbtnRefresh->setEnabled(false);
  // Everything taken from the controls is read here and captured by value, so that the task itself
  // touches no widget.
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  // The reads always cover whole days, whatever times the two fields show.
  const QString start = dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  const QString end = dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
  const TDateTime startDate = TDateTime::fromQDate(dtpStartDate->date()), endDate = TDateTime::fromQDate(dtpEndDate->date());
  const bool roster = FAttendanceMode;
  RunBaseTask(QStringLiteral("RunRefeshData"), [=](TTaskContext& task) {
    task.Comm(MsgSumStart, QStringLiteral("START"));
    // Runs one read and posts its data, or posts 999 with the name of the read and the error. As
    // the exception ends here, the remaining reads still run and the finish message is still sent,
    // which is what frees the button.
    auto step = [&task](const char* aName, int aMsg, const std::function<Variant()>& aRead) {
      try {
        task.Comm(aMsg, aRead().toBytes());
      } catch (const std::exception& e) {
        task.Comm(999, QString::fromLatin1(aName) + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
      }
    };
    step("WorkerRule.GetByShopID", MsgSumWorkers, [&] { return TWorkerRuleClient().GetByShopID(shops); });
    step("AttendanceRule.GetVByDateID", MsgSumClocks, [&] { return TAttendanceRuleClient().GetVByDateID(start, end, shops, QString()); });
    if (roster)
      step("DisposeRule.GetByBetweenMonth", MsgSumRoster, [&] { return TDisposeRuleClient().GetByBetweenMonth(startDate, endDate); });
    task.Comm(MsgSumFinish, QStringLiteral("FINISH"));
  });
}

// Stores each packet as it arrives and computes only at the finish message, when the reads are
// over. Message 999 is not handed to the base class; the set whose read failed keeps its former
// content.
void TAttendanceSumForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  if (aMsgID != 999) TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID == MsgSumWorkers) {
    FWorker->SetDataPacket(aData.toByteArray());
    FWorker->SetFilter(QStringLiteral("F_State='正常'"));
    FWorker->SetFiltered(true);
  } else if (aMsgID == MsgSumClocks) {
    FAttendance->SetDataPacket(aData.toByteArray());
  } else if (aMsgID == MsgSumRoster) {
    FDispose->SetDataPacket(aData.toByteArray());
  } else if (aMsgID == MsgSumFinish) {
    // A failure in the calculation is shown and ends here, so the button is enabled again in that
    // case too.
    RunShowingFailure([&] { FillSum(); });
    // Has to follow FillSum, which switches the filter off before it refills the rows.
    if (IsAWokeShow) ApplyReminder();
    bbtnRefresh->setEnabled(true);
  }
}

// Computes the totals from the stored sets and refills the grid and the footer.
void TAttendanceSumForm::FillSum() {
  TAttendanceSumInput in;
  in.Start = dtpStartDate->dateTime();
  in.End = dtpEndDate->dateTime();
  in.AttendanceMode = FAttendanceMode;
  in.Now = RoutineNow().toQDateTime();
  if (!FAttendanceMode) {
    bool ok = false;
    in.ExpectedTimes = edtTimes->text().trimmed().toInt(&ok);
    // Thrown before FSum is touched, so a wrong entry leaves the former figures in the grid.
    if (!ok) throw std::runtime_error(("'" + edtTimes->text() + "' is not a valid integer value").toStdString());
  }
  // A reminder filter may still be on from the last load. It is removed first, so that the new
  // rows are entered and summed unfiltered.
  FSum->SetFiltered(false);
  FSum->EmptyDataSet();
  // The filtered worker list: its visible rows only.
  TClientDataSet workers;
  // Works on a copy, so FWorker keeps its own position. The filter is set again on the copy.
  workers.SetData(FWorker->Active() ? FWorker->Data() : Variant());
  if (FWorker->Active()) {
    workers.SetFilter(QStringLiteral("F_State='正常'"));
    workers.SetFiltered(true);
  }
  TClientDataSet shown;
  if (workers.Active()) {
    shown.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
    shown.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
    shown.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
    shown.FieldDefs().Add(QStringLiteral("F_ARCHIVESID"), ftString, 10);
    shown.CreateDataSet();
    for (workers.First(); !workers.Eof(); workers.Next()) {
      // A field the server did not send becomes an empty value, so the record still has its four
      // parts in the order defined above.
      auto v = [&workers](const char* f) {
        TField* x = workers.FindField(QString::fromLatin1(f));
        return x ? x->AsVariant() : Variant();
      };
      shown.AppendRecord({v("F_ID"), v("F_NAME"), v("F_SHOPID"), v("F_ARCHIVESID")});
    }
  }
  // The values follow the field order set in the constructor. An empty shop is stored as null
  // rather than as an empty text.
  for (const TAttendanceSumRow& r : FillAttendanceSum(in, shown, *FAttendance, *FDispose))
    FSum->AppendRecord({Variant(r.WorkerID), Variant(r.Name), Variant(r.WorkTimes), Variant(r.NotWorkTimes),
                        Variant(r.EarlyTimes), Variant(r.LaterTimes), Variant(r.WorkingDay),
                        r.ShopID.isEmpty() ? Variant() : Variant(r.ShopID), Variant(r.NotAttendanceDays)});
  FModel->Refresh();
  // The columns take the width of their captions and figures, so the last
  // one ("距上次考勤(天)") is not cut off at the window's edge.
  grid->resizeColumnsToContents();
  // Summed before ApplyReminder can filter the set. The footer therefore covers the whole list
  // even when the reminder then shows fewer rows.
  double sums[4] = {0, 0, 0, 0};
  const char* names[] = {"F_WorkTimes", "F_NotWorkTimes", "F_EarlyTimes", "F_LaterTimes"};
  for (FSum->First(); !FSum->Eof(); FSum->Next())
    for (int i = 0; i < 4; ++i) sums[i] += FSum->FieldByName(QString::fromLatin1(names[i]))->AsFloat();
  lblFooter->setText(QStringLiteral(u"合计:%1  考勤次数:%2  未到次数:%3  早退次数:%4  迟到次数:%5")
                         .arg(FSum->RecordCount())
                         .arg(sums[0])
                         .arg(sums[1])
                         .arg(sums[2])
                         .arg(sums[3]));
}

// Shows those whose last attendance is more than the given days ago: "1" keeps 2 days and leaves
// out exactly 1. A text that is no number counts as 0.
void TAttendanceSumForm::ApplyReminder() {
  RunShowingFailure([&] {
    FSum->SetFilter(QStringLiteral("F_NotAttendanceDays >") + QString::number(edtDay->text().toInt()));
    FSum->SetFiltered(true);
  });
  FModel->Refresh();
}

void TAttendanceSumForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // The constructor starts the load, and it may end before or after the window is shown. If it has
  // ended, the filter is set here; if not, the finish message does it.
  if (IsAWokeShow && !Loading()) ApplyReminder();
}

void TAttendanceSumForm::Print() {
  TReport report;
  RunShowingFailure([&] {
    report.LoadFromFile(QDir(WexoAppPath()).filePath(QStringLiteral("Report/AttendanceSum.fr3")));
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Both date texts are optional in the template: an object that is not found is passed over.
    if (TReportObject* o = report.FindObject(QStringLiteral("StartDate"))) o->Lines = {dtpStartDate->dateTime().toString(fmt)};
    if (TReportObject* o = report.FindObject(QStringLiteral("EndDate"))) o->Lines = {dtpEndDate->dateTime().toString(fmt)};
    report.BindDataSet(QStringLiteral("frxDBDataset1"), FSum.get());
    // ShowPrint, when set, receives the finished report in place of the preview window.
    if (ShowPrint) ShowPrint(report); else TReportPreviewForm::ShowReport(report, this);
  });
  // Stands outside the guarded part, so the current folder is put back after a failure as well.
  QDir::setCurrent(WexoAppPath());
}

void TAttendanceSumForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  // Written only when the base class agrees to the close, to the same section the constructor
  // reads.
  if (!CanClose) return;
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(SumIni());
  ini.WriteBool(QStringLiteral("AttendanceSum"), QStringLiteral("Awoke"), cbAwoke->isChecked());
  ini.WriteString(QStringLiteral("AttendanceSum"), QStringLiteral("Day"), edtDay->text());
}

// ---- TAttendanceLookForm ----

namespace {

// Day texts in red when late, purple when early.
class TDayTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    // The first three columns are the number, the name and the total, and keep their normal
    // colour.
    if (i.column() < 3) return;
    const QString text = i.data().toString();
    if (text.contains(u"迟到")) o->palette.setColor(QPalette::Text, Qt::red);
    // Tested second, so a day that is both late and early ends up purple.
    if (text.contains(u"早退")) o->palette.setColor(QPalette::Text, QColor(128, 0, 128));
  }
};

}  // namespace

// Builds an empty list and reads nothing; the month is loaded by the refresh button. Until then
// FRows is closed, which OpenDetail and HeadShipChanged check.
TAttendanceLookForm::TAttendanceLookForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsToatlAttendance"))),
      FHeadShip(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))) {
  setObjectName(QStringLiteral("AttendanceLookForm"));
  setWindowTitle(QStringLiteral(u"考勤总报表"));
  resize(1000, 640);
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* root = new QVBoxLayout(this);
  QHBoxLayout* top = ShopMonthRow(this, root, cbbShopId, edtDateEhMonth);
  top->addWidget(new QLabel(QStringLiteral(u"职务"), this));
  cbbHeadShip = new TCheckComboBox(this);
  cbbHeadShip->setMinimumWidth(120);
  top->addWidget(cbbHeadShip);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnExcel = new QPushButton(QStringLiteral(u"导出Excel"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnRefresh, btnExcel, btnReturn}) top->addWidget(b);
  top->addStretch();
  cxgrdDispose = new QTableView(this);
  cxgrdDispose->verticalHeader()->setDefaultSectionSize(50);
  cxgrdDispose->setItemDelegate(new TDayTextDelegate(cxgrdDispose));
  FModel = CountedList(this, root, cxgrdDispose, FRows.get(), lblCount);
  std::vector<std::pair<QString, QString>> columns{{QStringLiteral("F_WorkerID"), QStringLiteral(u"工号")},
                                                   {QStringLiteral("F_WorkerName"), QStringLiteral(u"姓名")},
                                                   {QStringLiteral("F_Remark"), QStringLiteral(u"合计")}};
  // There are 31 day columns whatever the month. Day d stands in column d + 2, counted from 0, and
  // OpenDetail relies on that to get the day back.
  for (int d = 1; d <= 31; ++d) columns.emplace_back(QStringLiteral("F_%1").arg(d), QStringLiteral(u"%1日").arg(d));
  FModel->SetColumns(columns);
  cxgrdDispose->setModel(FModel);
  cxgrdDispose->setObjectName(QStringLiteral("cxgrdDispose"));
  // 工号, 姓名 and 合计 stay at the left beside the days.
  FreezeLeadingColumns(cxgrdDispose, 3);
  auto* pool = new TcxGridMenuPool(cxgrdDispose, false, false, this);
  ShowDetail = [this](const QDateTime& aStart, const QDateTime& aEnd, const QString& aWorkerID) {
    ShowAttendanceDetail(this, aStart, aEnd, aWorkerID);
  };
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbbHeadShip, &TCheckComboBox::CheckedChanged, this, [this] { HeadShipChanged(); });
  connect(cxgrdDispose, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { OpenDetail(i.column()); });
  connect(btnExcel, &QPushButton::clicked, this, [this, pool] {
    const QString file = QFileDialog::getSaveFileName(this, QString(), windowTitle() + QStringLiteral(".xlsx"),
                                                      QStringLiteral(u"Excel文件(*.xlsx)"));
    QString error;
    // A cancelled dialog gives an empty name, and nothing is exported or reported.
    if (!file.isEmpty() && !pool->ExportXlsx(file, &error)) AppMessageBox(error, AppCaption, MB::ICONERROR);
    QDir::setCurrent(WexoAppPath());
  });
}

TAttendanceLookForm::~TAttendanceLookForm() { FModel->SetDataSet(nullptr); }

void TAttendanceLookForm::Refresh() {
  const QDate m = edtDateEhMonth->date();
  const QDate first(m.year(), m.month(), 1), last = first.addDays(first.daysInMonth() - 1);
  FStart = QDateTime(first, QTime(0, 0));
  // Reaches to the end of the day after the month, so that a last business day running past
  // midnight is complete. For February 2024 the period ends on 1 March at 23:59:59.
  FEnd = QDateTime(last.addDays(1), QTime(23, 59, 59));
  // Remembered before the new data comes in and set again at the end, so a reload keeps the rows
  // narrowed as they were.
  const QString filter = FRows->Filter();
  RunShowingFailure([&] {
    FRows->SetData(TAttendanceRuleClient().GetTotalData(TDateTime::fromQDateTime(FStart), TDateTime::fromQDateTime(FEnd),
                                                        WorkerQueueStartTime(), WorkerQueueEndTime(), cbbShopId->currentText()));
    FHeadShip->SetData(TBaseInfoRuleClient().GetAll(2, false, false));
  });
  if (!FHeadShip->Active()) return;
  FHeadShip->SetFilter(QStringLiteral("F_ATTENDANCE = 1"));
  FHeadShip->SetFiltered(true);
  QStringList ids;
  // Clearing and refilling the box would otherwise emit CheckedChanged, and HeadShipChanged would
  // replace the filter while the list is half built.
  const QSignalBlocker block(cbbHeadShip);
  cbbHeadShip->ClearItems();
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next()) {
    const QString id = FHeadShip->FieldByName(QStringLiteral("F_ID"))->AsString();
    // Ids are compared in their quoted form, as they are stored, and a repeated one is entered
    // once.
    if (ids.contains(u'\'' + id + u'\'')) continue;
    ids << u'\'' + id + u'\'';
    const QString name = FHeadShip->FieldByName(QStringLiteral("F_NAME"))->AsString();
    cbbHeadShip->AddItem(name, name);
  }
  // The ids of the attendance job titles in the form an IN list needs. HeadShipChanged falls back
  // to it when nothing is ticked.
  FHeadIdList = ids.join(u',');
  if (FRows->Active() && !filter.isEmpty()) RunShowingFailure([&] {
      FRows->SetFilter(filter);
      FRows->SetFiltered(true);
    });
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->Active() ? FRows->RecordCount() : 0));
}

// Filters the rows already loaded by the ticked job titles, without a new read. Ticks on titles 3
// and 5 give F_HEADSHIPID IN ('3','5').
void TAttendanceLookForm::HeadShipChanged() {
  QStringList ticked;
  for (int i = 0; i < cbbHeadShip->ItemCount(); ++i) {
    if (!cbbHeadShip->Checked(i)) continue;
    // The box holds names only, so the id is looked up again by name; a name without a match is
    // passed over.
    const Variant id = FHeadShip->Lookup(QStringLiteral("F_NAME"), Variant(cbbHeadShip->itemText(i)), QStringLiteral("F_ID"));
    if (!id.isEmptyOrNull()) ticked << u'\'' + id.toString() + u'\'';
  }
  const QString ids = ticked.isEmpty() ? FHeadIdList : ticked.join(u',');
  if (!FRows->Active()) return;
  RunShowingFailure([&] {
    // No ids at all, neither ticked nor known, would give an empty list in the brackets, so the
    // filter is switched off instead.
    FRows->SetFilter(ids.isEmpty() ? QString() : QStringLiteral("F_HEADSHIPID IN (") + ids + u')');
    FRows->SetFiltered(!ids.isEmpty());
  });
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
}

// The column comes from the click, but the worker is taken from the dataset's current record, so
// that must be the clicked row.
void TAttendanceLookForm::OpenDetail(int aColumn) {
  if (!FRows->Active() || FRows->IsEmpty() || !ShowDetail) return;
  const QString worker = FRows->FieldByName(QStringLiteral("F_WorkerID"))->AsString();
  if (worker.isEmpty()) return;
  const QTime start = TimeOfText(WorkerQueueStartTime(), QTime(0, 0)), end = TimeOfText(WorkerQueueEndTime(), QTime(23, 59, 59));
  const QDate m = edtDateEhMonth->date();
  if (aColumn >= 3) {
    // Column 7 is the 5th: the detail runs from the 5th at the business day's start to the 6th at
    // its end, which covers a shift past midnight.
    const QDate day(m.year(), m.month(), aColumn - 2);
    ShowDetail(QDateTime(day, start), QDateTime(day.addDays(1), end), worker);
  } else {
    // The three leading columns open the whole period of the last refresh. FEnd already lies on
    // the day after the month, so no day is added here.
    ShowDetail(QDateTime(FStart.date(), start), QDateTime(FEnd.date(), end), worker);
  }
}

// ---- TATTLogForm ----

TATTLogForm::TATTLogForm(QWidget* aOwner) : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsATTLog"))) {
  setObjectName(QStringLiteral("ATTLogForm"));
  setWindowTitle(QStringLiteral(u"考勤日志浏览"));
  resize(900, 600);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setMinimumWidth(100);
  FillShopCheckCombo(cxccbShop);
  cxccbShop->setEnabled(HasPopedom(23));
  top->addWidget(cxccbShop);
  // The first period comes from the present moment and the shop's business hours, with midnight
  // and 23:59:59 standing in for hours that cannot be read.
  const auto [start, end] = DeviceLogPeriod(RoutineNow().toQDateTime(), TimeOfText(WorkerQueueStartTime(), QTime(0, 0)),
                                            TimeOfText(WorkerQueueEndTime(), QTime(23, 59, 59)));
  dbDateEhStart = new QDateTimeEdit(start, this);
  dbDateEhEnd = new QDateTimeEdit(end, this);
  for (QDateTimeEdit* e : {dbDateEhStart, dbDateEhEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  top->addWidget(dbDateEhStart);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(dbDateEhEnd);
  top->addWidget(new QLabel(QStringLiteral(u"工号"), this));
  edtWorkerId = new QLineEdit(this);
  edtWorkerId->setMaximumWidth(80);
  top->addWidget(edtWorkerId);
  top->addStretch();
  top = new QHBoxLayout;
  root->addLayout(top);
  bbtnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnImportExcel = new QPushButton(QStringLiteral(u"导出&Excel"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {bbtnRefresh, bbtnImportExcel, bbtnReturn}) top->addWidget(b);
  top->addStretch();
  cxgrdMain = new QTableView(this);
  FModel = CountedList(this, root, cxgrdMain, FRows.get(), lblCount);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"考勤编号")}, {QStringLiteral("F_NO"), QStringLiteral(u"设备号")},
                      {QStringLiteral("F_ATTID"), QStringLiteral(u"考勤号")}, {QStringLiteral("F_WORKERID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},    {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},  {QStringLiteral("F_STATE"), QStringLiteral(u"考勤状态")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  cxgrdMain->setModel(FModel);
  KeepGridColumns(cxgrdMain, FModel);
  auto* pool = new TcxGridMenuPool(cxgrdMain, false, false, this);
  // Set before the test below asks for the layout file.
  pool->SetIniName(QStringLiteral("ExLogForm"));
  // Without a stored layout the first list read sizes the columns.
  FFitColumns = !QFileInfo::exists(pool->IniFileName());
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // One function for the button and the grid's menu entry, so both export alike. AskExportFile,
  // when set, supplies the name in place of the dialog.
  const auto exportExcel = [this, pool] {
    const QString file = AskExportFile ? AskExportFile()
                                       : QFileDialog::getSaveFileName(this, QString(), QStringLiteral(u"考勤日志.xlsx"),
                                                                      QStringLiteral(u"Excel文件(*.xlsx)"));
    QString error;
    if (!file.isEmpty() && !pool->ExportXlsx(file, &error)) AppMessageBox(error, AppCaption, MB::ICONERROR);
    QDir::setCurrent(WexoAppPath());
  };
  connect(bbtnImportExcel, &QPushButton::clicked, this, exportExcel);
  pool->GridMenu()->addSeparator();
  pool->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, exportExcel);
  Refresh();
}

TATTLogForm::~TATTLogForm() { FModel->SetDataSet(nullptr); }

// Reads the log for the chosen shops, period and number and renews the list. The constructor calls
// it too, so the window opens with data.
void TATTLogForm::Refresh() {
  const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  RunShowingFailure([&] {
    FRows->SetData(TAttendanceRuleClient().GetExDataByDateID(dbDateEhStart->dateTime().toString(fmt),
                                                             dbDateEhEnd->dateTime().toString(fmt),
                                                             TAppInfo::GetShopID(cxccbShop), edtWorkerId->text().trimmed()));
  });
  // Set after each read, since it needs the field of an open set. 1 is shown as success and 0 as
  // failure; null and other values stay blank.
  if (TField* f = FRows->Active() ? FRows->FindField(QStringLiteral("F_STATE")) : nullptr)
    f->OnGetText = [](TField* x, QString& t, bool) {
      t = x->IsNull() ? QString() : x->AsInteger() == 1 ? QStringLiteral(u"成功") : x->AsInteger() == 0 ? QStringLiteral(u"失败") : QString();
    };
  FModel->Refresh();
  // Done once, on the first read that succeeds, so later refreshes do not undo widths the user has
  // changed.
  if (FFitColumns && FRows->Active()) {
    // The columns take the width of their captions and texts (a time
    // whole), so the state and the remark are not cut at the window's edge.
    FFitColumns = false;
    cxgrdMain->resizeColumnsToContents();
    // The time column is only ever widened here, to the room a full moment needs. The column is
    // looked up by name, and a negative answer means it is not in the list.
    if (const int time = FModel->ColumnOf(QStringLiteral("F_DATETIME")); time >= 0)
      cxgrdMain->setColumnWidth(time, std::max(cxgrdMain->columnWidth(time), MomentWidth(cxgrdMain)));
  }
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->Active() ? FRows->RecordCount() : 0));
}
