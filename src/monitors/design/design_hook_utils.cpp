/*
 * Lets the user select, move and resize the controls of a live form with mouse and keyboard.
 * BeginDesign creates one hook per form, marks the widgets under the root as being designed and
 * installs the hook as their event filter; the filter turns input into selection, dragging or key
 * steps and keeps it from the controls. Each selected control has eight TGrabHandle widgets, which
 * resize it directly and report the drag to the hook. FDragging and FSelecting separate moving
 * controls from drawing a selection band, and every end of a drag places the handles again.
 */
#include "monitors/design/design_hook_utils.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QUuid>
#include <utility>

namespace {

// The dynamic property marks a widget as being designed, and the object name is how DesignerOf
// finds the hook.
const char* const kDesigningProperty = "wexoDesigning";
const char* const kHookName = "wexoDesignerHook";
// The workspace colour of the handles of a multiple selection.
const QColor kWorkspaceColour(171, 171, 171);

// A label is drawn on its parent and holds nothing: the designer treats it
// as a control without a window of its own.
bool IsWindowed(const QWidget* w) { return w && !qobject_cast<const QLabel*>(w); }

// Handles and the band are children of the same containers as the controls, so they must be told
// apart or they would be selected and designed themselves.
bool IsDesignAid(const QObject* o) { return dynamic_cast<const TGrabHandle*>(o) || qobject_cast<const QRubberBand*>(o); }

// Direct children only; child widgets that are windows, such as dialogs, are left out.
QList<QWidget*> ChildControls(const QWidget* w) {
  QList<QWidget*> out;
  for (QObject* o : w->children())
    if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && !IsDesignAid(c)) out << c;
  return out;
}

// The cast holds for mouse events alone; eventFilter calls this only in its mouse branches.
QPoint GlobalPos(const QEvent* e) { return static_cast<const QMouseEvent*>(e)->globalPosition().toPoint(); }

}  // namespace

// ---- Grab handles ------------------------------------------------------

TGrabHandle::TGrabHandle(TDesignerHook* aDesigner, TGrabHandleDirect aDirect, QWidget* aControl)
    : QWidget(aControl->parentWidget()), FDesigner(aDesigner), FDirect(aDirect), FControl(aControl), FControlId(aControl) {
  setObjectName(QStringLiteral("GrabHandle%1").arg(int(aDirect)));
  // A new handle lets clicks through until SetShown(true) is called.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The handle is a child of the control's parent, so the control's geometry can be used for it
  // without conversion.
  PlaceGrabHandle();
  show();
}

void TGrabHandle::SetColour(const QColor& aColour) {
  FColour = aColour;
  update();
}

// The widget is not hidden, just unpainted and open to clicks. Starting a resize turns all handles
// off, including the pressed one, which must go on receiving the moves of that drag.
void TGrabHandle::SetShown(bool aShown) {
  FShown = aShown;
  setAttribute(Qt::WA_TransparentForMouseEvents, !aShown);
  update();
}

// Centres the 4 by 4 square on a corner or on the middle of an edge. For a control at (10, 20) of
// 100 by 40, fdUp lands at (58, 18) and fdRightDown at (108, 58).
void TGrabHandle::PlaceGrabHandle() {
  if (!FControl) return;
  const QRect c = FControl->geometry();
  const int l = c.x(), t = c.y(), w = c.width(), h = c.height();
  int x = 0, y = 0;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  switch (FDirect) {
    case TGrabHandleDirect::fdLeftUp: x = l - 2, y = t - 2, cursor = Qt::SizeFDiagCursor; break;
    case TGrabHandleDirect::fdUp: x = l + (w - 4) / 2, y = t - 2, cursor = Qt::SizeVerCursor; break;
    case TGrabHandleDirect::fdRightUp: x = l + w - 2, y = t - 2, cursor = Qt::SizeBDiagCursor; break;
    case TGrabHandleDirect::fdRight: x = l + w - 2, y = t + (h - 4) / 2, cursor = Qt::SizeHorCursor; break;
    case TGrabHandleDirect::fdRightDown: x = l + w - 2, y = t + h - 2, cursor = Qt::SizeFDiagCursor; break;
    case TGrabHandleDirect::fdDown: x = l + (w - 4) / 2, y = t + h - 2, cursor = Qt::SizeVerCursor; break;
    case TGrabHandleDirect::fdLeftDown: x = l - 2, y = t + h - 2, cursor = Qt::SizeBDiagCursor; break;
    case TGrabHandleDirect::fdLeft: x = l - 2, y = t + (h - 4) / 2, cursor = Qt::SizeHorCursor; break;
  }
  setGeometry(x, y, 4, 4);
  // The arrow shows that handles do not resize while several controls are selected.
  setCursor(FDesigner->ControlCount() > 1 ? Qt::ArrowCursor : cursor);
  // Kept above the siblings, which could otherwise cover the handle.
  raise();
}

void TGrabHandle::paintEvent(QPaintEvent*) {
  if (!FShown) return;
  QPainter(this).fillRect(rect(), FColour);
}

void TGrabHandle::mousePressEvent(QMouseEvent* aEvent) {
  QWidget::mousePressEvent(aEvent);
  // The base class ignores the event, so it is accepted after that call; otherwise the press would
  // go on to the parent.
  aEvent->accept();
  // Several controls are not resized by handle.
  if (aEvent->button() != Qt::LeftButton || FDesigner->ControlCount() > 1) return;
  FDesigner->SetDragging(true);
  FBeforDragPos = aEvent->globalPosition().toPoint();
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* aEvent) {
  QWidget::mouseMoveEvent(aEvent);
  if (!FDesigner->Dragging() || !FControl) return;
  const QPoint p = aEvent->globalPosition().toPoint();
  // Measured backwards: dx is positive when the pointer went left, dy when it went up.
  const int dx = FBeforDragPos.x() - p.x(), dy = FBeforDragPos.y() - p.y();
  // Steps under 2 pixels on both axes wait; the start point is not moved, so slow movement adds
  // up.
  if (std::abs(dx) < 2 && std::abs(dy) < 2) return;
  QRect g = FControl->geometry();
  using D = TGrabHandleDirect;
  const D d = FDirect;
  // Each edge changes only while the control stays wider (higher) than 1.
  if (d == D::fdLeftUp || d == D::fdLeftDown || d == D::fdLeft) {
    // Dragging the left edge 10 to the right gives dx = -10, so a width of 100 becomes 90. setLeft
    // keeps the right edge in place.
    if (g.width() + dx > 1) {
      g.setLeft(g.left() - dx);
      // The start point follows only when the edge did. Once the limit stops the edge, the pointer
      // has to come back before the edge moves again.
      FBeforDragPos.setX(p.x());
    }
  } else if (d == D::fdRightUp || d == D::fdRight || d == D::fdRightDown) {
    // setWidth keeps the left edge: 10 to the right gives dx = -10 and a width of 110.
    if (g.width() - dx > 1) {
      g.setWidth(g.width() - dx);
      FBeforDragPos.setX(p.x());
    }
  }
  if (d == D::fdLeftUp || d == D::fdUp || d == D::fdRightUp) {
    if (g.height() + dy > 1) {
      g.setTop(g.top() - dy);
      FBeforDragPos.setY(p.y());
    }
  } else if (d == D::fdRightDown || d == D::fdDown || d == D::fdLeftDown) {
    if (g.height() - dy > 1) {
      g.setHeight(g.height() - dy);
      FBeforDragPos.setY(p.y());
    }
  }
  FControl->setGeometry(g);
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* aEvent) {
  QWidget::mouseReleaseEvent(aEvent);
  // Ends the drag and, through UpdateGrabHandles, puts the handles around the new size.
  FDesigner->SetDragging(false);
}

// ---- The hook -----------------------------------------------------------

TDesignerHook::TDesignerHook(QWidget* aForm, QWidget* aRoot) : QObject(aForm), FForm(aForm), FRoot(aRoot) {
  setObjectName(QString::fromLatin1(kHookName));
}

TDesignerHook::~TDesignerHook() {
  FControls.clear();
  // Deleting a handle fires its destroyed signal, which removes it from FHandles. The list is
  // emptied first so that the loop runs over a copy that does not change.
  for (TGrabHandle* h : std::exchange(FHandles, {})) delete h;
  delete FBand.data();
  // Unmarks the whole form, so deleting the hook alone is enough to end the design state.
  if (FForm) SetDesigningRecursive(FForm, false);
}

// Matches by ControlId, the plain address, which can still be compared while the control is being
// destroyed.
QList<TGrabHandle*> TDesignerHook::Handles(QWidget* aControl) const {
  QList<TGrabHandle*> out;
  for (TGrabHandle* h : FHandles)
    if (h->ControlId() == aControl) out << h;
  return out;
}

void TDesignerHook::SelectControl(QWidget* aItem) {
  // The root, the form, a control without a parent and one already selected are refused, so
  // FControls holds no duplicates.
  if (!aItem || aItem == FRoot || aItem == FForm || FControls.contains(aItem) || !aItem->parentWidget()) return;
  FControls << aItem;
  // A control freed while selected leaves the selection with its handles.
  connect(aItem, &QObject::destroyed, this, [this, aItem] {
    FControls.removeAll(aItem);
    FreeGrabHandles(aItem);
  });
  // The loop number is cast to the direction, so the enum has to keep its eight values at 0 to 7.
  for (int d = 0; d < 8; ++d) {
    auto* h = new TGrabHandle(this, TGrabHandleDirect(d), aItem);
    // A handle can also die with its parent widget; this removes it from the list before anyone
    // uses it again.
    connect(h, &QObject::destroyed, this, [this, h] { FHandles.removeAll(h); });
    FHandles << h;
  }
}

void TDesignerHook::UnselectIndex(int aIndex) {
  if (aIndex < 0 || aIndex >= FControls.size()) return;
  QWidget* c = FControls.takeAt(aIndex);
  // Without this, selecting the control again would add a second connection.
  disconnect(c, &QObject::destroyed, this, nullptr);
  FreeGrabHandles(c);
}

// For a control that is not selected indexOf gives -1, which UnselectIndex ignores.
void TDesignerHook::UnselectControl(QWidget* aItem) { UnselectIndex(int(FControls.indexOf(aItem))); }

void TDesignerHook::ClearSelection() {
  // Runs backwards because each step takes an entry out of the list.
  for (int i = int(FControls.size()) - 1; i >= 0; --i) UnselectIndex(i);
}

// aRect is in the container's coordinates, like the geometry of its children. Touching the
// rectangle is enough; a control need not lie inside it.
void TDesignerHook::SelectInRect(QWidget* aContainer, const QRect& aRect) {
  ClearSelection();
  for (QWidget* c : ChildControls(aContainer))
    if (RectsOverlap(c->geometry(), aRect) && IsOwnedBy(c, FRoot)) SelectControl(c);
}

// Looks at ancestors only, so the root does not count as owned by itself.
bool TDesignerHook::IsOwnedBy(QWidget* aControl, QWidget* aRoot) {
  for (QWidget* p = aControl ? aControl->parentWidget() : nullptr; p; p = p->parentWidget())
    if (p == aRoot) return true;
  return false;
}

// One selected control shows all eight handles in black; two or more show just the four corners
// each, in grey. Handles are placed even when not shown, so they are right once they appear.
void TDesignerHook::UpdateGrabHandles(bool aShow) {
  const int n = ControlCount();
  for (TGrabHandle* h : FHandles) {
    h->SetColour(n < 2 ? QColor(Qt::black) : kWorkspaceColour);
    h->PlaceGrabHandle();
    const TGrabHandleDirect d = h->Direct();
    const bool corner = d == TGrabHandleDirect::fdLeftUp || d == TGrabHandleDirect::fdRightUp ||
                        d == TGrabHandleDirect::fdRightDown || d == TGrabHandleDirect::fdLeftDown;
    h->SetShown(aShow && (n == 1 || (n >= 2 && corner)));
  }
}

void TDesignerHook::FreeGrabHandles(QWidget* aControl) {
  // Handles returns a new list, so FHandles may shrink inside the loop.
  for (TGrabHandle* h : Handles(aControl)) {
    FHandles.removeAll(h);
    delete h;
  }
}

// Handles disappear during a drag and come back, freshly placed, at its end. Calling it with false
// outside a drag simply shows them.
void TDesignerHook::SetDragging(bool aValue) {
  FDragging = aValue;
  UpdateGrabHandles(!aValue);
}

QString TDesignerHook::UniqueName(const QString& aBaseName) {
  // Id128 writes the UUID as 32 hex digits without braces or hyphens, so the result can serve as
  // part of an identifier.
  return aBaseName + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

void TDesignerHook::CaptureAndClipMouse(QWidget* aControl) {
  // The press already holds the mouse for the control; the pointer is kept
  // inside the parent's client area.
  FMouseRect = QRect();
  if (QWidget* parent = aControl->parentWidget()) FMouseRect = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
}

void TDesignerHook::ReleaseMouse() { FMouseRect = QRect(); }

QPoint TDesignerHook::Clipped(QPoint p) const {
  if (FMouseRect.isEmpty()) return p;
  // right() and bottom() are the last pixels inside. With a parent from x = 100 and 200 wide, a
  // pointer at 350 is taken as 299.
  return {std::clamp(p.x(), FMouseRect.left(), FMouseRect.right()), std::clamp(p.y(), FMouseRect.top(), FMouseRect.bottom())};
}

// Shift adds or removes the pressed control. Ctrl, or a press on the root, clears the selection
// and starts a band if the widget has children. A plain press selects if needed and starts a move.
void TDesignerHook::DesignMouseDown(QWidget* aSender, Qt::KeyboardModifiers aShift, QPoint aGlobal) {
  if (FDragging) return;
  const bool selected = FControls.contains(aSender);
  const bool rootOrForm = aSender == FRoot || aSender == FForm;
  if (aShift & Qt::ShiftModifier) {
    if (rootOrForm) return;
    if (!selected) {
      SelectControl(aSender);
      SetDragging(false);
    } else {
      UnselectControl(aSender);
      UpdateGrabHandles(true);
    }
  } else if ((aShift & Qt::ControlModifier) || aSender == FRoot) {
    ClearSelection();
    // A label holds no children to band, so Ctrl on it just clears the selection.
    if (!IsWindowed(aSender)) return;
    if (!ChildControls(aSender).isEmpty()) {
      FPointStart = aGlobal;
      // Starts as one pixel, so a release without any move still gives a rectangle to select with.
      // The band widget itself is created by the first move.
      FOldRect = QRect(aGlobal, QSize(1, 1));
      FBandDrawn = false;
      FSelecting = true;
    } else if (!selected) {
      SelectControl(aSender);
      UpdateGrabHandles(true);
    }
  } else {
    if (rootOrForm) return;
    // Pressing a control that is already selected keeps the others, so the group can be dragged
    // together.
    if (!selected) {
      ClearSelection();
      SelectControl(aSender);
    }
    SetDragging(true);
    FDraggingControl = aSender;
    CaptureAndClipMouse(aSender);
    // Comes after CaptureAndClipMouse, since Clipped needs the rectangle set there.
    FBeforDragPos = Clipped(aGlobal);
  }
}

void TDesignerHook::DesignMouseMove(QWidget* aSender, Qt::KeyboardModifiers, QPoint aGlobal) {
  if (FDragging && FDraggingControl) {
    const QPoint p = Clipped(aGlobal);
    const QPoint delta = p - FBeforDragPos;
    // Backwards, because a control with a different parent from the pressed one is dropped from
    // the selection on the way.
    for (int i = int(FControls.size()) - 1; i >= 0; --i) {
      QWidget* c = FControls[i];
      if (c->parentWidget() == aSender->parentWidget()) c->move(c->pos() + delta);
      else UnselectIndex(i);
    }
    // Stores the clipped point: while the pointer stays beyond the parent's edge the delta on that
    // axis is 0 and the controls stop.
    FBeforDragPos = p;
  } else if (FSelecting) {
    FPointEnd = aGlobal;
    FNewRect = PointsToRect(FPointStart, FPointEnd);
    if (!FBand) FBand = new QRubberBand(QRubberBand::Rectangle, aSender);
    FBand->setParent(aSender);
    // The points are global, while the band is a child of the pressed widget, so the corner is
    // converted.
    FBand->setGeometry(QRect(aSender->mapFromGlobal(FNewRect.topLeft()), FNewRect.size()));
    FBand->show();
    FBandDrawn = true;
    // The release selects with this rectangle rather than with its own position.
    FOldRect = FNewRect;
  }
}

void TDesignerHook::DesignMouseUp(QWidget* aSender, Qt::KeyboardModifiers, QPoint) {
  if (FDragging && FDraggingControl) {
    // The clip rectangle goes and FDraggingControl is cleared before the handles are shown again.
    ReleaseMouse();
    FDraggingControl = nullptr;
    SetDragging(false);
  }
  if (!FSelecting) return;
  delete FBand.data();
  FSelecting = false;
  if (!IsWindowed(aSender)) return;
  // Converted to the container's coordinates for SelectInRect. After a click without a move this
  // is the one pressed pixel.
  const QRect r = PointsToRect(aSender->mapFromGlobal(FOldRect.topLeft()), aSender->mapFromGlobal(FOldRect.bottomRight()));
  SelectInRect(aSender, r);
  UpdateGrabHandles(true);
}

// Ctrl with an arrow moves every selected control by one pixel, Shift with an arrow resizes it;
// with both held, Ctrl wins. Other keys change nothing.
void TDesignerHook::DesignKeyDown(QWidget*, int aKey, Qt::KeyboardModifiers aShift) {
  const bool ctrl = aShift & Qt::ControlModifier, shift = aShift & Qt::ShiftModifier;
  if (FControls.isEmpty() || (!ctrl && !shift) || aKey == Qt::Key_Shift || aKey == Qt::Key_Control) return;
  if (FControls.size() == 1 && FControls.front() == FForm) return;
  UpdateGrabHandles(false);
  for (QWidget* c : FControls) {
    QRect g = c->geometry();
    if (ctrl) {
      if (aKey == Qt::Key_Left) g.translate(-1, 0);
      else if (aKey == Qt::Key_Up) g.translate(0, -1);
      else if (aKey == Qt::Key_Right) g.translate(1, 0);
      else if (aKey == Qt::Key_Down) g.translate(0, 1);
    } else {
      // Two pixels is the smallest size: at a width of 2, 2 - 1 > 1 is false and the width stays.
      if (aKey == Qt::Key_Left && g.width() - 1 > 1) g.setWidth(g.width() - 1);
      else if (aKey == Qt::Key_Up && g.height() - 1 > 1) g.setHeight(g.height() - 1);
      else if (aKey == Qt::Key_Right) g.setWidth(g.width() + 1);
      else if (aKey == Qt::Key_Down) g.setHeight(g.height() + 1);
    }
    c->setGeometry(g);
  }
  UpdateGrabHandles(true);
}

bool TDesignerHook::eventFilter(QObject* aWatched, QEvent* aEvent) {
  auto* sender = qobject_cast<QWidget*>(aWatched);
  // Design aids pass through untouched, which lets the handles receive their own mouse events.
  if (!sender || IsDesignAid(sender) || !IsDesigning(sender)) return false;
  bool input = false;
  switch (aEvent->type()) {
    case QEvent::KeyPress: {
      const auto* k = static_cast<QKeyEvent*>(aEvent);
      DesignKeyDown(sender, k->key(), k->modifiers());
      input = true;
      break;
    }
    case QEvent::MouseMove: {
      const auto* m = static_cast<QMouseEvent*>(aEvent);
      DesignMouseMove(sender, m->modifiers(), GlobalPos(aEvent));
      input = true;
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto* m = static_cast<QMouseEvent*>(aEvent);
      // Other buttons do no design work but still count as input, so a control does not see them.
      if (m->button() == Qt::LeftButton) {
        if (aEvent->type() == QEvent::MouseButtonPress) DesignMouseDown(sender, m->modifiers(), GlobalPos(aEvent));
        else DesignMouseUp(sender, m->modifiers(), GlobalPos(aEvent));
      }
      input = true;
      break;
    }
    // No design action belongs to these; they are marked as input just to keep them from the
    // controls.
    case QEvent::KeyRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      input = true;
      break;
    default:
      break;
  }
  // The form keeps its own keyboard and mouse; the controls never see theirs.
  return input && sender != FForm;
}

// ---- Unit routines -------------------------------------------------------

TDesignerHook* DesignerOf(const QWidget* aForm) {
  // Direct children only, so the hook of a form nested inside this one is not taken for its own.
  return aForm ? aForm->findChild<TDesignerHook*>(QString::fromLatin1(kHookName), Qt::FindDirectChildrenOnly) : nullptr;
}

void BeginDesign(QWidget* aForm, QWidget* aRoot, TDesignerHook** oHook) {
  // Any previous hook goes first: its destructor clears the marks on the form, which would undo
  // those set below if it ran later.
  delete DesignerOf(aForm);
  auto* hook = new TDesignerHook(aForm, aRoot);
  aForm->setProperty(kDesigningProperty, true);
  // The form gets its mark and filter here because the recursive call starts at the root, which
  // may be a widget inside it.
  aForm->installEventFilter(hook);
  SetDesigningRecursive(aRoot, true);
  if (oHook) *oHook = hook;
}

void EndDesign(QWidget* aForm) {
  // Runs while the hook still exists, because the filters are removed through the hook that
  // DesignerOf finds.
  SetDesigningRecursive(aForm, false);
  delete DesignerOf(aForm);
}

void SetDesigningRecursive(QWidget* aControl, bool aValue) {
  if (!aControl || IsDesignAid(aControl)) return;
  TDesignerHook* hook = nullptr;
  // Takes the nearest hook up the parent chain, so a control created during design can be passed
  // alone and still find its form's hook. Without a hook just the mark is set.
  for (QWidget* w = aControl; w && !hook; w = w->parentWidget()) hook = DesignerOf(w);
  aControl->setProperty(kDesigningProperty, aValue);
  if (hook) {
    // Qt does not install the same filter twice on one object, so repeating the call does not
    // double the events.
    if (aValue) aControl->installEventFilter(hook);
    else aControl->removeEventFilter(hook);
  }
  for (QWidget* c : ChildControls(aControl)) SetDesigningRecursive(c, aValue);
}

bool IsDesigning(const QWidget* aControl) { return aControl && aControl->property(kDesigningProperty).toBool(); }

// The corners may come in any order and both belong to the result: (5, 9) and (2, 3) give a
// rectangle at (2, 3) of 4 by 7, and two equal points give one pixel.
QRect PointsToRect(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

bool RectsOverlap(const QRect& a, const QRect& b) { return a.intersects(b); }
