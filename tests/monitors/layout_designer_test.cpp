// The run-time layout designer by synthetic input on a small window: the
// selection by click, Shift and Ctrl, drags confined to the parent, the
// keys, the grab handles and the rubber band.
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "monitors/design/design_hook_utils.h"
#include "monitors/forms/monitor_form.h"

namespace {

// A control that counts the mouse presses it sees itself.
class TCountingFrame : public QFrame {
 public:
  using QFrame::QFrame;
  int Presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++Presses;
    QFrame::mousePressEvent(e);
  }
};

class LayoutDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TCountingFrame>();
    Form->setGeometry(100, 100, 400, 300);
    Root = new QFrame(Form.get());
    Root->setGeometry(10, 10, 380, 280);
    A = Control(Root, 20, 20, 50, 30);
    B = Control(Root, 100, 20, 50, 30);
    C = new QLabel(QStringLiteral(u"标签"), Root);
    C->setGeometry(20, 100, 40, 20);
    P = Control(Root, 200, 100, 150, 150);
    D = Control(P, 10, 10, 30, 30);
    Form->show();
    BeginDesign(Form.get(), Root, &Hook);
    ASSERT_TRUE(Hook);
  }

  static TCountingFrame* Control(QWidget* parent, int x, int y, int w, int h) {
    auto* c = new TCountingFrame(parent);
    c->setGeometry(x, y, w, h);
    return c;
  }
  static void Mouse(QWidget* w, QEvent::Type t, QPoint local, Qt::KeyboardModifiers mods = {},
                    Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(t, QPointF(local), QPointF(w->mapToGlobal(local)), t == QEvent::MouseMove ? Qt::NoButton : b,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), mods);
    QCoreApplication::sendEvent(w, &e);
  }
  static void Click(QWidget* w, Qt::KeyboardModifiers mods = {}) {
    Mouse(w, QEvent::MouseButtonPress, QPoint(3, 3), mods);
    Mouse(w, QEvent::MouseButtonRelease, QPoint(3, 3), mods);
  }
  // A drag of w from its point (3, 3) by aDelta.
  static void Drag(QWidget* w, QPoint aDelta, QPoint aFrom = QPoint(3, 3), Qt::KeyboardModifiers mods = {}) {
    const QPoint g = w->mapToGlobal(aFrom);
    Mouse(w, QEvent::MouseButtonPress, aFrom, mods);
    Mouse(w, QEvent::MouseMove, w->mapFromGlobal(g + aDelta), mods);
    Mouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(g + aDelta), mods);
  }
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  TGrabHandle* Handle(QWidget* c, TGrabHandleDirect d) const {
    for (TGrabHandle* h : Hook->Handles(c))
      if (h->Direct() == d) return h;
    return nullptr;
  }
  int Shown(QWidget* c) const {
    int n = 0;
    for (TGrabHandle* h : Hook->Handles(c)) n += h->Shown();
    return n;
  }

  std::unique_ptr<TCountingFrame> Form;
  QFrame* Root = nullptr;
  TCountingFrame *A = nullptr, *B = nullptr, *P = nullptr, *D = nullptr;
  QLabel* C = nullptr;
  TDesignerHook* Hook = nullptr;
};

TEST_F(LayoutDesignerTest, ClicksShiftAndCtrlChooseTheSelection) {
  Click(A);
  ASSERT_EQ(Hook->ControlCount(), 1);
  EXPECT_EQ(Hook->Controls(0), A);
  EXPECT_EQ(A->Presses, 0);  // the control never sees its input
  EXPECT_EQ(Hook->Handles(A).size(), 8);
  EXPECT_EQ(Shown(A), 8);
  EXPECT_EQ(Handle(A, TGrabHandleDirect::fdRight)->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(Handle(A, TGrabHandleDirect::fdLeftUp)->Colour(), QColor(Qt::black));
  EXPECT_EQ(Handle(A, TGrabHandleDirect::fdLeftUp)->geometry(), QRect(18, 18, 4, 4));
  EXPECT_EQ(Handle(A, TGrabHandleDirect::fdDown)->geometry(), QRect(20 + 23, 48, 4, 4));

  // Shift adds: two selected show only their corners, in the workspace
  // colour with the plain cursor.
  Click(B, Qt::ShiftModifier);
  ASSERT_EQ(Hook->ControlCount(), 2);
  EXPECT_EQ(Shown(A), 4);
  EXPECT_EQ(Shown(B), 4);
  EXPECT_FALSE(Handle(B, TGrabHandleDirect::fdUp)->Shown());
  EXPECT_NE(Handle(B, TGrabHandleDirect::fdRightDown)->Colour(), QColor(Qt::black));
  EXPECT_EQ(Handle(B, TGrabHandleDirect::fdRightDown)->cursor().shape(), Qt::ArrowCursor);
  // A handle of a multiple selection resizes nothing.
  const QRect before = B->geometry();
  TGrabHandle* corner = Handle(B, TGrabHandleDirect::fdRightDown);
  Drag(corner, QPoint(10, 10), QPoint(1, 1));
  EXPECT_EQ(B->geometry(), before);

  // Shift on a selected control takes it out; on the root nothing.
  Click(A, Qt::ShiftModifier);
  ASSERT_EQ(Hook->ControlCount(), 1);
  EXPECT_EQ(Hook->Controls(0), B);
  EXPECT_TRUE(Hook->Handles(A).isEmpty());
  Click(Root, Qt::ShiftModifier);
  EXPECT_EQ(Hook->ControlCount(), 1);

  // Ctrl on a control without children selects it alone; Ctrl on a label
  // (no window of its own) clears the selection.
  Click(A, Qt::ControlModifier);
  ASSERT_EQ(Hook->ControlCount(), 1);
  EXPECT_EQ(Hook->Controls(0), A);
  Click(C, Qt::ControlModifier);
  EXPECT_EQ(Hook->ControlCount(), 0);

  // The right button and double clicks are swallowed; the form keeps its own.
  Mouse(B, QEvent::MouseButtonPress, QPoint(3, 3), {}, Qt::RightButton);
  EXPECT_EQ(B->Presses, 0);
  EXPECT_EQ(Hook->ControlCount(), 0);
  Mouse(Form.get(), QEvent::MouseButtonPress, QPoint(395, 295));
  EXPECT_EQ(Form->Presses, 1);
}

TEST_F(LayoutDesignerTest, DragsMoveTheSelectionInsideItsParent) {
  Click(A);
  Click(B, Qt::ShiftModifier);
  Drag(A, QPoint(15, 5));
  EXPECT_EQ(A->pos(), QPoint(35, 25));
  EXPECT_EQ(B->pos(), QPoint(115, 25));
  EXPECT_FALSE(Hook->Dragging());
  EXPECT_EQ(Shown(A), 4);  // the handles come back after the drag

  // A selected control of another parent leaves the selection at the first move.
  Click(D, Qt::ShiftModifier);
  ASSERT_EQ(Hook->ControlCount(), 3);
  const QPoint d = D->pos();
  Drag(A, QPoint(1, 0));
  EXPECT_EQ(Hook->ControlCount(), 2);
  EXPECT_EQ(D->pos(), d);
  EXPECT_EQ(A->pos(), QPoint(36, 25));

  // The pointer stays in the parent's client area: a drag far to the right
  // ends with the pointer on the root's last column.
  Click(A);
  Drag(A, QPoint(2000, 0));
  EXPECT_EQ(A->x() + 3, Root->width() - 1);
  EXPECT_EQ(A->y(), 25);
  Drag(A, QPoint(-5000, -5000));
  EXPECT_EQ(A->pos(), QPoint(-3, -3));
}

TEST_F(LayoutDesignerTest, KeysMoveAndSizeByOnePixel) {
  Click(A);
  A->setGeometry(20, 20, 2, 30);
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    QRect expected;
  } cases[] = {
      {Qt::Key_Right, Qt::ControlModifier, QRect(21, 20, 2, 30)},
      {Qt::Key_Down, Qt::ControlModifier, QRect(21, 21, 2, 30)},
      {Qt::Key_Left, Qt::ControlModifier, QRect(20, 21, 2, 30)},
      {Qt::Key_Up, Qt::ControlModifier, QRect(20, 20, 2, 30)},
      {Qt::Key_Left, Qt::ShiftModifier, QRect(20, 20, 2, 30)},  // 2 pixels wide stays
      {Qt::Key_Right, Qt::ShiftModifier, QRect(20, 20, 3, 30)},
      {Qt::Key_Down, Qt::ShiftModifier, QRect(20, 20, 3, 31)},
      {Qt::Key_Up, Qt::ShiftModifier, QRect(20, 20, 3, 30)},
      {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, QRect(21, 20, 3, 30)},  // Ctrl first
      {Qt::Key_Right, Qt::NoModifier, QRect(21, 20, 3, 30)},
      {Qt::Key_Shift, Qt::ShiftModifier, QRect(21, 20, 3, 30)},
      {Qt::Key_A, Qt::ControlModifier, QRect(21, 20, 3, 30)},
  };
  for (const auto& c : cases) {
    Key(A, c.key, c.mods);
    EXPECT_EQ(A->geometry(), c.expected) << c.key;
  }
  EXPECT_EQ(Handle(A, TGrabHandleDirect::fdRight)->geometry().x(), 21 + 3 - 2);
  // Keys reaching the form act on the selection too.
  Key(Form.get(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(A->y(), 21);
}

TEST_F(LayoutDesignerTest, HandlesResizeOutsideTheDeadZoneAndAboveTwoPixels) {
  Click(A);
  TGrabHandle* leftUp = Handle(A, TGrabHandleDirect::fdLeftUp);
  ASSERT_TRUE(leftUp->Shown());
  Drag(leftUp, QPoint(10, 10), QPoint(1, 1));
  EXPECT_EQ(A->geometry(), QRect(30, 30, 40, 20));
  EXPECT_EQ(leftUp->geometry().topLeft(), QPoint(28, 28));
  // One pixel changes nothing.
  Drag(Handle(A, TGrabHandleDirect::fdRightDown), QPoint(1, 1), QPoint(1, 1));
  EXPECT_EQ(A->geometry(), QRect(30, 30, 40, 20));
  // The right edge down to 2 pixels; a step that would leave less is refused.
  TGrabHandle* right = Handle(A, TGrabHandleDirect::fdRight);
  Drag(right, QPoint(-38, 0), QPoint(1, 1));
  EXPECT_EQ(A->width(), 2);
  Drag(right, QPoint(-5, 0), QPoint(1, 1));
  EXPECT_EQ(A->width(), 2);
  // A corner applies each of its edges on its own condition.
  Drag(Handle(A, TGrabHandleDirect::fdRightDown), QPoint(-10, 6), QPoint(1, 1));
  EXPECT_EQ(A->geometry(), QRect(30, 30, 2, 26));
  EXPECT_FALSE(Hook->Dragging());
}

TEST_F(LayoutDesignerTest, TheRubberBandSelectsTheControlsItTouches) {
  Mouse(Root, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_TRUE(Hook->Selecting());
  Mouse(Root, QEvent::MouseMove, QPoint(110, 60));
  EXPECT_EQ(Hook->RubberBand(), QRect(Root->mapToGlobal(QPoint(5, 5)), Root->mapToGlobal(QPoint(110, 60))));
  Mouse(Root, QEvent::MouseButtonRelease, QPoint(110, 60));
  EXPECT_FALSE(Hook->Selecting());
  ASSERT_EQ(Hook->ControlCount(), 2);
  EXPECT_EQ(Hook->Controls(0), A);
  EXPECT_EQ(Hook->Controls(1), B);

  // With Ctrl on a container the band selects among its children only.
  Mouse(P, QEvent::MouseButtonPress, QPoint(1, 1), Qt::ControlModifier);
  Mouse(P, QEvent::MouseMove, QPoint(60, 60), Qt::ControlModifier);
  Mouse(P, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::ControlModifier);
  ASSERT_EQ(Hook->ControlCount(), 1);
  EXPECT_EQ(Hook->Controls(0), D);

  // A band over nothing leaves the selection empty.
  Mouse(Root, QEvent::MouseButtonPress, QPoint(300, 10));
  Mouse(Root, QEvent::MouseButtonRelease, QPoint(300, 10));
  EXPECT_EQ(Hook->ControlCount(), 0);
}

TEST_F(LayoutDesignerTest, EndingOrFreeingLeavesNoHandleBehind) {
  Click(A);
  Click(B, Qt::ShiftModifier);
  delete B;
  B = nullptr;
  ASSERT_EQ(Hook->ControlCount(), 1);
  EXPECT_EQ(Hook->Handles(A).size(), 8);
  EXPECT_EQ(Root->findChildren<TGrabHandle*>().size(), 8);
  EndDesign(Form.get());
  EXPECT_FALSE(DesignerOf(Form.get()));
  EXPECT_FALSE(IsDesigning(A));
  EXPECT_TRUE(Root->findChildren<TGrabHandle*>().isEmpty());
  Click(A);
  EXPECT_EQ(A->Presses, 1);

  EXPECT_TRUE(TDesignerHook::UniqueName(QStringLiteral("lbl")).contains(QRegularExpression(QStringLiteral("^lbl[0-9A-F]{32}$"))));
  EXPECT_EQ(PointsToRect(QPoint(9, 2), QPoint(3, 7)), QRect(QPoint(3, 2), QPoint(9, 7)));
  EXPECT_FALSE(RectsOverlap(QRect(0, 0, 10, 10), QRect(10, 0, 5, 5)));
}

TEST(WallScreenLayoutDesign, AScreenTakesTheFocusOnlyWhileItDesigns) {
  auto* screen = new TMonitorForm();
  auto* panel = new QFrame(screen);
  auto* label = new QLabel(QStringLiteral("1"), panel);
  screen->show();
  screen->BeginLayoutDesign(panel);
  EXPECT_TRUE(screen->LayoutDesigning());
  EXPECT_FALSE(screen->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(IsDesigning(label));
  EXPECT_TRUE(screen->isVisible());
  screen->EndLayoutDesign();
  EXPECT_FALSE(screen->LayoutDesigning());
  EXPECT_TRUE(screen->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_FALSE(IsDesigning(label));
  delete screen;
}

// A panel with fields, or a field clicked, takes the keys: the screen takes
// the focus while the panel shows or until another window takes it.
TEST(WallScreenLayoutDesign, TypedPanelsAndFieldsTakeTheFocusForTheirTime) {
  auto* screen = new TMonitorForm();
  auto* panel = new QFrame(screen);
  auto* field = new QLineEdit(screen);
  panel->hide();
  screen->TypedWhileShown(panel);
  screen->TypedOnClick(field);
  screen->show();
  const auto takesFocus = [screen] { return !(screen->windowFlags() & Qt::WindowDoesNotAcceptFocus); };
  EXPECT_FALSE(takesFocus());
  panel->show();
  EXPECT_TRUE(takesFocus());
  EXPECT_TRUE(screen->isVisible());
  panel->hide();
  EXPECT_FALSE(takesFocus());
  QTest::mouseClick(field, Qt::LeftButton);
  EXPECT_TRUE(takesFocus());
  EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 2000));
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(screen, &deactivate);
  EXPECT_FALSE(takesFocus());
  EXPECT_TRUE(screen->isVisible());
  delete screen;
}

}  // namespace
