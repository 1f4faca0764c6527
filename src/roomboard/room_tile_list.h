// TRoomTileList: the tile list of the room boards (lvRoom), drawn by
// itself: one tile per room or hand tag, laid out in rows, each painted
// from its row through BuildTileFace. It keeps the selection and reports
// clicks, double clicks, typed characters and presses.
#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>
#include <functional>

class QMimeData;
#include <vector>

#include "roomboard/room_tile.h"

class TRoomTileList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TRoomTileList(QWidget* aParent = nullptr);

  // The context of the tiles' paint: what every tile of one pass shares
  // (the clock, the snapshot time, the options ...), made once per pass,
  // then what one tile adds to it (its call text, lock, elapsed time); the
  // list sets Selected and CallBlink itself.
  using TSharedContextSource = std::function<TTileContext()>;
  using TContextSource = std::function<void(const TTileRow& row, TTileContext& context)>;
  void SetContextSource(TSharedContextSource aShared, TContextSource aSource) {
    FSharedContext = std::move(aShared);
    FContext = std::move(aSource);
  }
  void SetSettings(const TTileSettings& aSettings);
  // The filter board draws the group number 10 pixels higher.
  void SetFilterBoard(bool aValue) {
    FFilterBoard = aValue;
    ForgetPictures();
  }
  const TTileSettings& Settings() const { return FSettings; }

  // Replaces the tiles (the rows in display order); only the tiles whose
  // face changed are painted again.
  void SetTiles(TTileKind aKind, std::vector<TTileRow> aRows);
  // Asks for a paint of each tile whose face or place differs from what was
  // painted last (a full paint when most of them do). A grab of the list
  // counts as a paint.
  void UpdateChangedTiles();
  // The indexes of the tiles painted since the last call (tests, benchmarks).
  std::vector<int> TakePaintedTiles();
  void Clear();
  TTileKind Kind() const { return FKind; }
  int Count() const { return int(FRows.size()); }
  const TTileRow& Row(int aIndex) const { return FRows[size_t(aIndex)]; }
  QString Caption(int aIndex) const { return FRows[size_t(aIndex)].ShowID; }
  int IndexOf(const QString& aCaption) const;

  int SelectedIndex() const { return FSelected; }
  void SetSelectedIndex(int aIndex);  // -1: none

  // While set, no tile is painted (the list is being rebuilt).
  void SetNotDrawItem(bool aValue) { FNotDrawItem = aValue; }
  // Paints the tiles with these captions at once in the call colour.
  void PaintCallBlink(const QStringList& aCaptions);
  // The face the tile shows now (what a paint draws).
  TTileFace Face(int aIndex, bool aCallBlink = false) const;
  QRect TileRect(int aIndex) const;
  int TileAt(const QPoint& aPos) const;

  // Drag and drop: aBegin answers whether a press on tile i with that
  // button starts a room drag (moved past the drag distance); aDrop takes
  // what is dropped on the viewport at a point.
  using TBeginDrag = std::function<bool(int aIndex, Qt::MouseButton aButton)>;
  using TDrop = std::function<void(const QPoint& aPos, const QMimeData* aData)>;
  void SetDragHooks(TBeginDrag aBegin, TDrop aDrop);

 Q_SIGNALS:
  void TileClicked(int index);
  void TileDoubleClicked(int index);
  void TilePressed(int index, Qt::MouseButton button);
  void SelectionChanged(int index);
  void CharTyped(QChar ch);
  // A right click on a tile without a drag: the room menu.
  void TileContextMenu(int index, const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void UpdateScroll();
  TTileContext SharedContext() const;
  TTileFace Face(int aIndex, bool aCallBlink, const TTileContext& aShared) const;
  // Paints a face in its box; aDrawn, when given, is grown by the bounds of
  // what it drew.
  void PaintTile(QPainter& p, const QRect& aBox, const TTileFace& f, QRect* aDrawn = nullptr) const;
  // Whether the tiles can be painted from their pictures: a plain
  // background and a whole pixel ratio, and pictures of the viewport's dpi.
  bool PicturesFit() const;
  int Columns() const;
  // The fonts of the small marks, made once (the texts' fonts are settings).
  struct TFonts {
    QFont Point8, Point10;
  };
  TFonts FFonts;
  TTileSettings FSettings;
  TSharedContextSource FSharedContext;
  TContextSource FContext;
  TTileKind FKind = TTileKind::Room;
  std::vector<TTileRow> FRows;
  // What each tile showed at its last paint, and where.
  struct TPainted {
    bool Valid = false;
    QRect Box;
    TTileFace Face;
  };
  std::vector<TPainted> FPainted;
  // Each tile in sight painted once into a picture of its box over the
  // background, painted again only when its face changes. A face that draws
  // outside its box is painted straight (with its neighbours, in order).
  struct TPicture {
    TTileFace Face;
    QPixmap Pixmap;
    bool Inside = false;
  };
  std::vector<TPicture> FPictures;
  // What the pictures were painted with.
  QColor FPictureBase;
  qreal FPictureRatio = 0;
  void ForgetPictures();
  std::vector<int> FPaintLog;
  int FSelected = -1;
  int FPressed = -1;
  bool FNotDrawItem = false;
  bool FFilterBoard = false;
  QStringList FBlink;
  TBeginDrag FBeginDrag;
  TDrop FDrop;
  QPoint FPressPos;
  Qt::MouseButton FPressButton = Qt::NoButton;
  bool FDragged = false;
};
