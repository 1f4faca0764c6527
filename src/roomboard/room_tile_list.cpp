/*
 * Lays out the tiles in a scrolling grid, paints them and reports mouse, key and drag input as
 * signals or hook calls. SetTiles takes the rows; Face joins a row with the shared and per-tile
 * context and lets BuildTileFace compute its look. FPainted remembers the face and place last
 * painted, so UpdateChangedTiles can invalidate just the tiles that differ. FPictures keeps
 * ready-drawn pixmaps, which paintEvent reuses while the face and size stay the same. Anything
 * that changes the look without being part of the face must therefore call ForgetPictures.
 */
#include "roomboard/room_tile_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontInfo>
#include <QMimeData>

#include "roomboard/board_drag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pixels between tiles and along the left and top edges. With the default 104 by 87 tile, columns
// start 110 pixels apart and rows 93.
constexpr int Gap = 6;
// The smallest size a group number is drawn in to fit beside the guest count.
constexpr int MinJoinPixels = 8;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double x) { return int(std::nearbyint(x)); }

QFont PixelFont(const QString& family, int px, bool bold) {
  QFont f(family);
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// Point sizes depend on the device's logical DPI, which is why PicturesFit compares the DPI of a
// pixmap with that of the viewport.
QFont PointFont(int pt, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(pt);
  f.setBold(bold);
  return f;
}

// One text drawn with its top-left corner at (x, y).
void TextAt(QPainter& p, int x, int y, const QString& text) {
  // drawText expects the baseline, so the ascent is added to turn a top edge into one.
  p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

int Tw(const QPainter& p, const QString& t) { return p.fontMetrics().horizontalAdvance(t); }
int Th(const QPainter& p) { return p.fontMetrics().height(); }

}  // namespace

// The viewport must fill its own background, because paintEvent draws nothing between the tiles.
// Strong focus lets the list take keys after a click or Tab.
TRoomTileList::TRoomTileList(QWidget* parent)
    : QAbstractScrollArea(parent),
      FFonts{PointFont(8, true), PointFont(10, true)} {
  setObjectName(QStringLiteral("lvRoom"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(true);
  horizontalScrollBar()->setEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Fonts are read from the settings while painting and aren't part of a face, so kept pictures
// would go on showing the old ones. The tile size may have changed as well, hence the new scroll
// range and the full repaint.
void TRoomTileList::SetSettings(const TTileSettings& s) {
  FSettings = s;
  ForgetPictures();
  UpdateScroll();
  viewport()->update();
}

// PaintTile depends on FKind, which a face doesn't record, so a new kind drops the pictures and
// repaints everything. The selection is kept by index, not by caption, and is dropped without a
// signal when the list gets too short. UpdateScroll comes before the comparison because TileRect
// uses the scroll position.
void TRoomTileList::SetTiles(TTileKind kind, std::vector<TTileRow> rows) {
  const bool sameKind = kind == FKind;
  if (!sameKind) ForgetPictures();
  FKind = kind;
  FRows = std::move(rows);
  if (FSelected >= Count()) FSelected = -1;
  UpdateScroll();
  if (sameKind) {
    UpdateChangedTiles();
  } else {
    viewport()->update();
  }
}

void TRoomTileList::Clear() {
  FRows.clear();
  FSelected = -1;
  UpdateScroll();
  viewport()->update();
}

// Compares what each tile should look like now with what was last painted and invalidates the
// differences.
void TRoomTileList::UpdateChangedTiles() {
  QRegion region;
  int changed = 0;
  // Runs over the longer of the two lists, so places painted for rows that are now gone are
  // cleared as well.
  const int n = std::max(Count(), int(FPainted.size()));
  const QRect view = viewport()->rect();
  const TTileContext shared = SharedContext();
  for (int i = 0; i < n; ++i) {
    // An entry that isn't Valid was never fully painted in its present face, so the tile counts as
    // changed.
    const TPainted* was = i < int(FPainted.size()) && FPainted[size_t(i)].Valid ? &FPainted[size_t(i)] : nullptr;
    if (i >= Count()) {
      if (was) region += was->Box;
      continue;
    }
    const QRect box = TileRect(i);
    if (!box.intersects(view)) continue;
    // The comparison uses the face without blink. A tile last painted blinking thus differs and
    // returns to its normal look.
    if (was && was->Box == box && was->Face == Face(i, false, shared)) continue;
    region += box;
    if (was && was->Box != box) region += was->Box;
    ++changed;
  }
  if (region.isEmpty()) return;
  // Above half of the tiles one full update replaces the region: 6 changed of 10 repaint all, 5 of
  // 10 just their own boxes.
  if (changed * 2 > Count()) {
    viewport()->update();
  } else {
    viewport()->update(region);
  }
}

// Hands over the log and leaves it empty, so the next call returns tiles painted since this one.
std::vector<int> TRoomTileList::TakePaintedTiles() { return std::exchange(FPaintLog, {}); }

int TRoomTileList::IndexOf(const QString& caption) const {
  for (int i = 0; i < Count(); ++i)
    if (FRows[size_t(i)].ShowID == caption) return i;
  return -1;
}

// An index out of range means no selection, and an unchanged index sends no signal. FSelected is
// set before the update because Face reads it, and listeners are told last, when the list already
// has its new state.
void TRoomTileList::SetSelectedIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  if (index == FSelected) return;
  FSelected = index;
  UpdateChangedTiles();
  Q_EMIT SelectionChanged(index);
}

// A viewport 560 wide fits (560 - 6) / 110 = 5 columns. The minimum of 1 keeps TileRect and
// UpdateScroll from dividing by zero in a very narrow window.
int TRoomTileList::Columns() const {
  return std::max(1, (viewport()->width() - Gap) / (FSettings.RoomWidth + Gap));
}

// Gives viewport coordinates, so tiles scrolled off the top have a negative y. Unscrolled with 5
// columns, index 7 is column 2 of row 1: x = 6 + 2 * 110 = 226, y = 6 + 93 = 99.
QRect TRoomTileList::TileRect(int index) const {
  const int cols = Columns();
  const int x = Gap + (index % cols) * (FSettings.RoomWidth + Gap);
  const int y = Gap + (index / cols) * (FSettings.RoomHeight + Gap) - verticalScrollBar()->value();
  return QRect(x, y, FSettings.RoomWidth, FSettings.RoomHeight);
}

// A point in a gap belongs to no tile and gives -1.
int TRoomTileList::TileAt(const QPoint& pos) const {
  for (int i = 0; i < Count(); ++i)
    if (TileRect(i).contains(pos)) return i;
  return -1;
}

// The row count rounds up: 12 tiles in 5 columns need 3 rows and 6 + 3 * 93 = 285 pixels, so a
// viewport 200 high scrolls from 0 to 85. A list that fits gets the range 0 to 0.
void TRoomTileList::UpdateScroll() {
  const int rows = (Count() + Columns() - 1) / Columns();
  const int height = Gap + rows * (FSettings.RoomHeight + Gap);
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

// Painting and comparing fetch this once per pass and hand it to Face for each tile. Without a
// hook the defaults of TTileContext apply.
TTileContext TRoomTileList::SharedContext() const {
  return FSharedContext ? FSharedContext() : TTileContext{};
}

TTileFace TRoomTileList::Face(int index, bool callBlink) const {
  return Face(index, callBlink, SharedContext());
}

// The index must name an existing row; it isn't checked. FContext runs last and can overwrite any
// field, Selected and CallBlink included.
TTileFace TRoomTileList::Face(int index, bool callBlink, const TTileContext& shared) const {
  const TTileRow& row = FRows[size_t(index)];
  TTileContext c = shared;
  c.Selected = index == FSelected;
  c.CallBlink = callBlink;
  if (FContext) FContext(row, c);
  return BuildTileFace(FKind, row, FSettings, c);
}

// repaint paints before it returns, while FBlink is still filled. With update the painting would
// come after the clear and nothing would blink.
void TRoomTileList::PaintCallBlink(const QStringList& captions) {
  FBlink = captions;
  viewport()->repaint();
  FBlink.clear();
}

// Works relative to the box, so the same code draws on the viewport or into a pixmap at (0, 0). If
// drawn is given, it grows to enclose the painted parts, which tells paintEvent whether the tile
// stayed within its box.
void TRoomTileList::PaintTile(QPainter& p, const QRect& box, const TTileFace& f, QRect* drawn) const {
  const int L = box.left(), T = box.top(), W = box.width(), H = box.height();
  const bool room = FKind == TTileKind::Room;
  const TTileFonts& fonts = FSettings.FontsOf(f.Fonts);

  QPainterPath path;
  path.addRoundedRect(QRectF(box.adjusted(3, 3, -3, -3)), 5, 5);
  p.fillPath(path, f.Background);
  p.setPen(QColor(0, 0, 0, 60));
  p.drawPath(path);

  // One text with its top-left corner at (x, y), its pixels counted in the ink.
  const auto text = [&p, drawn](int x, int y, const QString& t) {
    TextAt(p, x, y, t);
    if (drawn && !t.isEmpty())
      *drawn |= p.fontMetrics().boundingRect(t).translated(x, y + p.fontMetrics().ascent());
  };
  if (drawn) *drawn |= box.adjusted(3, 3, -3, -3);
  // Each text in its element's font of the tile state, in that font's colour.
  const auto use = [&p](const TTileFont& aFont) {
    p.setFont(aFont.Font);
    p.setPen(aFont.Color);
  };
  use(fonts.Number);
  if (!f.Activated) p.setPen(QColor(Qt::black));
  const int numberTh = Th(p);
  int left = L + Round((W - Tw(p, f.Number)) / 2.0);
  // With a room type the number moves left and the type is centred at three quarters of the width.
  // For W 104 and a number 40 wide, the number starts at 26 - 10 = 16 and the type is centred on
  // 78.
  if (room && !f.RoomType.isEmpty()) left = L + W / 4 - Tw(p, f.Number) / 4;
  text(left, T + 2, f.Number);
  if (room && !f.RoomType.isEmpty()) text(L + Round(W * 0.75) - Tw(p, f.RoomType) / 2, T + 2, f.RoomType);

  // These stay at the left and top edge when no guest text is drawn, which leaves the group number
  // nearly the whole width.
  int guestsRight = L, guestsBottom = T;
  if (room) {
    use(fonts.Guest);
    const int mid = T + Round((H - Th(p)) / 2.0);
    const int left = L + Round((W - Tw(p, f.Guests)) / 2.0);
    text(left, mid + 2, f.Guests);
    if (!f.Guests.isEmpty()) {
      guestsRight = left + Tw(p, f.Guests);
      guestsBottom = mid + 2 + Th(p);
    }
  }

  use(f.StateLineInFreeFont ? FSettings.FontsOf(TTileFontSet::Free).State : fonts.State);
  const int lineTh = Th(p);
  // The extra line takes the bottom and pushes the state line one line up; without it the state
  // line sits 5 pixels above the bottom.
  if (!f.Extra.isEmpty()) text(L + 2 + Round((W - Tw(p, f.Extra)) / 2.0), T + H - lineTh, f.Extra);
  text(L + 2 + Round((W - Tw(p, f.StateLine)) / 2.0),
       f.Extra.isEmpty() ? T + H - lineTh - 5 : T + H - 2 * lineTh, f.StateLine);

  if (!f.Join.isEmpty()) {
    use(fonts.Join);
    // A group number too long for the room right of the guest count is
    // drawn smaller, down to a size still read, so it leaves the count free.
    const int room = L + W - 7 - (guestsRight + 3);
    // For W 104 and a guest text ending 60 pixels from the left, 104 - 7 - 63 = 34 pixels are
    // free. The size drops pixel by pixel, starting from the size really in use, until the text
    // fits or MinJoinPixels is reached.
    QFont font = p.font();
    for (int px = QFontInfo(font).pixelSize(); Tw(p, f.Join) > room && px > MinJoinPixels;) {
      font.setPixelSize(--px);
      p.setFont(font);
    }
    int top = T + Round((H - Th(p)) / 2.0) + (FFilterBoard ? 0 : 10);
    // Still too long in the smallest size: below the count.
    if (Tw(p, f.Join) > room) top = std::max(top, guestsBottom + 1);
    text(L + W - Tw(p, f.Join) - 7, top, f.Join);
  }
  // The middle is measured in the guest font for hand tags too, since the booking and stop marks
  // hang 15 pixels below it.
  p.setFont(fonts.Guest.Font);
  const int mid = T + Round((H - Th(p)) / 2.0);
  if (!f.Destine.isEmpty()) {
    p.setFont(FFonts.Point8);
    p.setPen(QColor(0, 0, 255));
    text(L + Round((W - Tw(p, f.Destine)) / 2.0), mid + 15, f.Destine);
  }
  if (!f.Stop.isEmpty()) {
    p.setFont(FFonts.Point10);
    p.setPen(QColor(255, 0, 0));
    text(L + W - Tw(p, f.Stop) - 7, mid + 15, f.Stop);
  }
  if (!f.Named.isEmpty()) {
    use(FSettings.NamedFont);
    text(L + 5, T + numberTh + 10, f.Named);
  }
  if (!f.Counter.isEmpty()) {
    use(fonts.Counter);
    text(L + (f.CounterAtLeft5 ? 5 : 10), T + Round((H - Th(p)) / 2.0), f.Counter);
  }
  if (f.Mute) {
    p.setFont(FFonts.Point8);
    p.setPen(QColor(0, 0, 255));
    text(L + 10, T + Round((H - Th(p)) / 2.0) + 10, QStringLiteral("静音"));
  }
  if (!f.Vacancy.isEmpty()) {
    p.setFont(FFonts.Point8);
    p.setPen(QColor(166, 202, 240));
    text(L + W - Tw(p, f.Vacancy) - 5, T + 5, f.Vacancy);
  }
  if (!f.Lock.isEmpty()) {
    p.setPen(QColor(255, 0, 0));
    text(L + Round(W - Tw(p, f.Lock) / 2.0) - 17, T + 5, f.Lock);
  }
  if (f.PrepayPicture > 0) {
    // A round seal: 未结清 in red, 已结清 in mint green.
    const QColor ink = f.PrepayPicture == 1 ? QColor(220, 30, 30, 170) : QColor(40, 180, 120, 170);
    // A default tile gives a diameter of 87 - 16 = 71 and a word 17 pixels high.
    const int d = std::min(W, H) - 16;
    const QRect seal(L + (W - d) / 2, T + (H - d) / 2, d, d);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(seal);
    p.setFont(PixelFont(QStringLiteral("SimSun"), d / 4, true));
    const QString word = f.PrepayPicture == 1 ? QStringLiteral("未结清") : QStringLiteral("已结清");
    p.drawText(seal, Qt::AlignCenter, word);
    if (drawn)
      *drawn |= seal.adjusted(-2, -2, 2, 2) | p.fontMetrics().boundingRect(seal, Qt::AlignCenter, word);
    // The painter goes on to the next tile when drawing directly, so antialiasing is switched off
    // again.
    p.setRenderHint(QPainter::Antialiasing, false);
  }
}

void TRoomTileList::ForgetPictures() { FPictures.clear(); }

// Pictures are used only if they would match direct painting: the background must be a plain
// colour that can fill a pixmap, the pixel ratio a whole number, and the DPI equal so that point
// fonts keep their size.
bool TRoomTileList::PicturesFit() const {
  const qreal ratio = viewport()->devicePixelRatioF();
  return palette().base().style() == Qt::SolidPattern && ratio == std::floor(ratio) &&
         QPixmap(1, 1).logicalDpiY() == viewport()->logicalDpiY() &&
         QPixmap(1, 1).logicalDpiX() == viewport()->logicalDpiX();
}

void TRoomTileList::paintEvent(QPaintEvent* e) {
  if (FNotDrawItem) return;
  // The viewport fills its background itself (autoFillBackground).
  QPainter p(viewport());
  const QRegion& region = e->region();
  FPainted.resize(size_t(Count()));
  const TTileContext shared = SharedContext();
  const bool pictures = PicturesFit();
  const QColor base = palette().base().color();
  const qreal ratio = viewport()->devicePixelRatioF();
  // The background colour and pixel ratio are baked into the pixmaps but not into the faces, so a
  // change of either drops them all.
  if (!pictures || base != FPictureBase || ratio != FPictureRatio) {
    ForgetPictures();
    FPictureBase = base;
    FPictureRatio = ratio;
  }
  if (pictures) FPictures.resize(size_t(Count()));
  std::vector<int> tiles;
  // Stays true while each tile to be painted keeps its ink within its own box.
  bool inside = true;
  for (int i = 0; i < Count(); ++i) {
    const QRect r = TileRect(i);
    TPainted& painted = FPainted[size_t(i)];
    // Tiles outside the view lose their pixmap, which bounds the memory used by a long list, and
    // their entry no longer counts as painted.
    if (r.bottom() < 0 || r.top() > viewport()->height()) {
      painted.Valid = false;
      if (pictures) FPictures[size_t(i)] = {};
      continue;
    }
    if (!region.intersects(r)) continue;
    painted.Face = Face(i, FBlink.contains(FRows[size_t(i)].ShowID), shared);
    painted.Box = r;
    // A tile cut by the region shows only part of its new face.
    painted.Valid = QRegion(r.intersected(viewport()->rect())).subtracted(region).isEmpty();
    tiles.push_back(i);
    if (!pictures) continue;
    TPicture& picture = FPictures[size_t(i)];
    // Pixmaps are sized in device pixels: a 104 by 87 tile at ratio 2 needs 208 by 174.
    const QSize pixels = r.size() * ratio;
    if (picture.Pixmap.size() != pixels || !(picture.Face == painted.Face)) {
      picture.Face = painted.Face;
      picture.Pixmap = QPixmap(pixels);
      picture.Pixmap.setDevicePixelRatio(ratio);
      // The corners and the 3 pixel margin around the rounded shape stay unpainted by PaintTile,
      // so the background must be there first.
      picture.Pixmap.fill(base);
      QPainter q(&picture.Pixmap);
      const QRect box(QPoint(0, 0), r.size());
      QRect ink;
      PaintTile(q, box, picture.Face, &ink);
      // One pixel is kept free at each edge. Ink beyond that could be cut off by the pixmap.
      picture.Inside = box.adjusted(1, 1, -1, -1).contains(ink);
    }
    inside = inside && picture.Inside;
  }
  // Painting needs a second pass because one tile with spilling ink decides for all: a neighbour's
  // opaque pixmap would cover the spill, so then each tile is painted directly.
  for (const int i : tiles) {
    if (pictures && inside)
      p.drawPixmap(FPainted[size_t(i)].Box.topLeft(), FPictures[size_t(i)].Pixmap);
    else
      PaintTile(p, FPainted[size_t(i)].Box, FPainted[size_t(i)].Face);
    FPaintLog.push_back(i);
  }
  // Keeps the log from growing without end if TakePaintedTiles isn't called.
  if (FPaintLog.size() > 100000) FPaintLog.clear();
}

// A new width can change the number of columns, and with it the rows and the scroll range.
void TRoomTileList::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScroll();
}

// The press data is stored before the signals go out. A press in a gap clears the selection but
// sends no TilePressed; on a tile, SelectionChanged comes before TilePressed.
void TRoomTileList::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const int i = TileAt(e->pos());
  FPressed = i;
  FPressPos = e->pos();
  FPressButton = e->button();
  FDragged = false;
  SetSelectedIndex(i);
  if (i >= 0) Q_EMIT TilePressed(i, e->button());
}

void TRoomTileList::mouseReleaseEvent(QMouseEvent* e) {
  const int i = TileAt(e->pos());
  // A click counts only if press and release hit the same tile, so sliding off a tile cancels it.
  if (e->button() == Qt::LeftButton && i >= 0 && i == FPressed) Q_EMIT TileClicked(i);
  // The mouse's room menu comes at the right button's release, so that a
  // right drag (grouping) can start, on X11 too, where the context-menu
  // event comes at the press.
  if (e->button() == Qt::RightButton && FPressButton == Qt::RightButton && !FDragged)
    Q_EMIT TileContextMenu(i, e->globalPosition().toPoint());
  FPressed = -1;
}

// The keyboard's menu key; the mouse's menu comes at the release above.
void TRoomTileList::contextMenuEvent(QContextMenuEvent* e) {
  // Accepted in every case, so the event doesn't travel on to the parent widget.
  e->accept();
  if (e->reason() == QContextMenuEvent::Mouse || FDragged) return;
  Q_EMIT TileContextMenu(TileAt(e->pos()), e->globalPos());
}

// Without a begin hook no drag starts, and without a drop hook none is accepted.
void TRoomTileList::SetDragHooks(TBeginDrag begin, TDrop drop) {
  FBeginDrag = std::move(begin);
  FDrop = std::move(drop);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void TRoomTileList::mouseMoveEvent(QMouseEvent* e) {
  if (FPressed < 0 || FDragged || !FBeginDrag || !(e->buttons() & FPressButton) ||
      (e->pos() - FPressPos).manhattanLength() < QApplication::startDragDistance())
    return;
  // Set before the hook is asked, so a refused drag isn't offered again at each further move and
  // no room menu follows at the release.
  FDragged = true;
  if (!FBeginDrag(FPressed, FPressButton)) return;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(TBoardRoomDrag::MimeType(), Caption(FPressed).toUtf8());
  drag->setMimeData(data);
  // Blocks until the drag ends. The caption was copied into the mime data beforehand, so the drop
  // target doesn't depend on the tile index.
  drag->exec(Qt::MoveAction);
}

namespace {
bool TileListAccepts(const QMimeData* data) {
  return data && (data->hasFormat(TBoardRoomDrag::MimeType()) || data->hasFormat(BoardWorkerMimeType));
}
}  // namespace

void TRoomTileList::dragEnterEvent(QDragEnterEvent* e) {
  if (FDrop && TileListAccepts(e->mimeData())) e->acceptProposedAction();
}

void TRoomTileList::dragMoveEvent(QDragMoveEvent* e) {
  if (FDrop && TileListAccepts(e->mimeData())) e->acceptProposedAction();
}

void TRoomTileList::dropEvent(QDropEvent* e) {
  if (!FDrop || !TileListAccepts(e->mimeData())) return;
  e->acceptProposedAction();
  FDrop(e->position().toPoint(), e->mimeData());
}

// Qt sends the second press of a double click here instead of to mousePressEvent. FPressed is
// still -1 from the first release, so the second release gives no further TileClicked.
void TRoomTileList::mouseDoubleClickEvent(QMouseEvent* e) {
  const int i = TileAt(e->pos());
  if (i >= 0) Q_EMIT TileDoubleClicked(i);
}

// Arrows stop at the ends instead of wrapping. With 5 columns, 12 tiles and tile 8 selected, Up
// goes to 3 while Down would reach 13 and stays. With nothing selected, Left and Right pick the
// first tile.
void TRoomTileList::keyPressEvent(QKeyEvent* e) {
  const int cols = Columns();
  int to = FSelected;
  switch (e->key()) {
    case Qt::Key_Left: to = std::max(0, FSelected - 1); break;
    case Qt::Key_Right: to = std::min(Count() - 1, FSelected + 1); break;
    case Qt::Key_Up: to = FSelected - cols >= 0 ? FSelected - cols : FSelected; break;
    case Qt::Key_Down: to = FSelected + cols < Count() ? FSelected + cols : FSelected; break;
    case Qt::Key_Return:
    // Enter is reported as character 13, in the same stream as typed text.
    case Qt::Key_Enter: Q_EMIT CharTyped(QChar(13)); return;
    default:
      if (!e->text().isEmpty()) {
        for (QChar c : e->text()) Q_EMIT CharTyped(c);
        return;
      }
      // Keys without text are left to the scroll area.
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
  if (to != FSelected && to >= 0) {
    SetSelectedIndex(to);
    ensurePolished();
  }
}
