// DesignHookUtils: run-time layout design of one panel of a window. While a
// window designs, the controls under the root panel route their keyboard and
// mouse input to the window's TDesignerHook (an event filter) instead of
// acting on it: a click selects, a drag moves (confined to the control's
// parent), eight grab handles resize, Ctrl/Shift with the arrow keys move and
// size by one pixel, and a rubber band on a container selects what it
// touches. Only Left, Top, Width and Height of existing controls change;
// keeping the new layout is the window's own business.
#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRubberBand>
#include <QWidget>

class TDesignerHook;

enum class TGrabHandleDirect { fdLeftUp, fdUp, fdRightUp, fdRight, fdRightDown, fdDown, fdLeftDown, fdLeft };

// One of the eight 4 x 4 squares around a selected control, in the control's
// parent; dragging it moves that edge (or corner).
class TGrabHandle : public QWidget {
  Q_OBJECT
 public:
  TGrabHandle(TDesignerHook* aDesigner, TGrabHandleDirect aDirect, QWidget* aControl);

  TDesignerHook* Designer() const { return FDesigner; }
  TGrabHandleDirect Direct() const { return FDirect; }
  QWidget* Control() const { return FControl; }
  // The control's address, kept after it is freed.
  const QWidget* ControlId() const { return FControlId; }
  QColor Colour() const { return FColour; }
  void SetColour(const QColor& aColour);
  // Shown: painted and answering the mouse. A handle stays a visible widget
  // while hidden so that a drag started on it keeps its mouse.
  bool Shown() const { return FShown; }
  void SetShown(bool aShown);
  // Bounds and cursor from its control.
  void PlaceGrabHandle();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  TDesignerHook* FDesigner;
  TGrabHandleDirect FDirect;
  QPointer<QWidget> FControl;
  const QWidget* FControlId;
  QColor FColour = Qt::black;
  bool FShown = false;
  QPoint FBeforDragPos;
};

class TDesignerHook : public QObject {
  Q_OBJECT
 public:
  TDesignerHook(QWidget* aForm, QWidget* aRoot);
  ~TDesignerHook() override;

  QWidget* Form() const { return FForm; }
  QWidget* Root() const { return FRoot; }
  QWidget* Controls(int aIndex) const { return FControls.value(aIndex); }
  int ControlCount() const { return int(FControls.size()); }
  bool Dragging() const { return FDragging; }
  bool Selecting() const { return FSelecting; }
  // The rubber band as last drawn (screen coordinates), empty when none.
  QRect RubberBand() const { return FSelecting ? FOldRect : QRect(); }
  // The handles of aControl, in direction order.
  QList<TGrabHandle*> Handles(QWidget* aControl) const;

  void SelectControl(QWidget* aItem);
  void UnselectIndex(int aIndex);
  void UnselectControl(QWidget* aItem);
  void ClearSelection();
  void SelectInRect(QWidget* aContainer, const QRect& aRect);
  // aControl lies under aRoot (its parent chain holds it).
  static bool IsOwnedBy(QWidget* aControl, QWidget* aRoot);
  void UpdateGrabHandles(bool aShow);
  void FreeGrabHandles(QWidget* aControl);
  void SetDragging(bool aValue);
  // A name not given before: aBaseName and 32 hexadecimal digits.
  static QString UniqueName(const QString& aBaseName);

  virtual void DesignMouseDown(QWidget* aSender, Qt::KeyboardModifiers aShift, QPoint aGlobal);
  virtual void DesignMouseUp(QWidget* aSender, Qt::KeyboardModifiers aShift, QPoint aGlobal);
  virtual void DesignMouseMove(QWidget* aSender, Qt::KeyboardModifiers aShift, QPoint aGlobal);
  virtual void DesignKeyDown(QWidget* aSender, int aKey, Qt::KeyboardModifiers aShift);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  friend class TGrabHandle;
  void CaptureAndClipMouse(QWidget* aControl);
  void ReleaseMouse();
  // The pointer confined to the clipping rectangle of a move drag.
  QPoint Clipped(QPoint aGlobal) const;

  QPointer<QWidget> FForm, FRoot;
  QList<QWidget*> FControls;
  QList<TGrabHandle*> FHandles;
  QPointer<QWidget> FDraggingControl;
  bool FDragging = false, FSelecting = false, FBandDrawn = false;
  QPoint FBeforDragPos, FPointStart, FPointEnd;
  QRect FOldRect, FNewRect, FMouseRect;
  QPointer<QRubberBand> FBand;
};

// Starts designing aRoot of aForm; the hook lives until EndDesign (or the
// form). oHook, when given, receives it.
void BeginDesign(QWidget* aForm, QWidget* aRoot, TDesignerHook** oHook = nullptr);
// Ends designing: the hook, its handles and its selection are freed.
void EndDesign(QWidget* aForm);
// The hook aForm designs with, null when it does not.
TDesignerHook* DesignerOf(const QWidget* aForm);
// Puts aControl and everything under it into design state (or out of it).
void SetDesigningRecursive(QWidget* aControl, bool aValue);
bool IsDesigning(const QWidget* aControl);
QRect PointsToRect(QPoint aA, QPoint aB);
bool RectsOverlap(const QRect& aA, const QRect& aB);
