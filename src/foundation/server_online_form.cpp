/*
 * Paints one of two text lines into an off-screen image and shows that image as a shaped,
 * frameless window. Showing the window resets the state, draws the first line and starts the
 * timer; each tick then swaps the line through Blink. DrawLine is the single place that renders:
 * it also moves the window, makes it click-through and cuts its mask, while paintEvent just copies
 * the image. The window flags themselves hold the top-most and click-through state, and FReshowing
 * keeps a flag change from counting as a real hide or show.
 */
#include "foundation/server_online_form.h"

#include <QAction>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include "foundation/app_message_box.h"

namespace {
constexpr int kSurfaceWidth = 755;
constexpr int kSurfaceHeight = 350;
// In milliseconds, the time each line stays up.
constexpr int kBlinkInterval = 3000;
}  // namespace

TServerOnlineForm::TServerOnlineForm(QWidget* aOwner) : TBaseForm(aOwner) {
  // A layered tool window: no frame, no task-bar button, see-through.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  setFixedSize(kSurfaceWidth, kSurfaceHeight);

  FMenu = new QMenu(this);
  miTopMost = FMenu->addAction(QStringLiteral(u"总在最前"));
  miTopMost->setCheckable(true);
  miClickThrough = FMenu->addAction(QStringLiteral(u"背景穿透"));
  miExit = FMenu->addAction(QStringLiteral(u"退出"));
  // The new state is derived from the window flag, not from the check mark, which Qt has already
  // flipped when triggered arrives; SetTopMost then sets the mark to match.
  connect(miTopMost, &QAction::triggered, this, [this] { SetTopMost(!TopMost()); });
  connect(miClickThrough, &QAction::triggered, this, [this] {
    SetClickThrough();
    AppMessageBox(QStringLiteral(u"你已关闭不了程序了，请从任务管理器里关闭"), QStringLiteral(u"提示"), MB::OK);
  });
  connect(miExit, &QAction::triggered, this, &QWidget::close);

  FTimer = new QTimer(this);
  FTimer->setInterval(kBlinkInterval);
  connect(FTimer, &QTimer::timeout, this, &TServerOnlineForm::Blink);
}

TServerOnlineForm::~TServerOnlineForm() = default;

bool TServerOnlineForm::ClickThrough() const { return windowFlags().testFlag(Qt::WindowTransparentForInput); }

bool TServerOnlineForm::TopMost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TServerOnlineForm::SetTopMost(bool aOn) {
  miTopMost->setChecked(aOn);
  ChangeFlag(Qt::WindowStaysOnTopHint, aOn);
}

void TServerOnlineForm::ChangeFlag(Qt::WindowType aFlag, bool aOn) {
  // DrawLine asks for click-through at every blink, so without this return the window would be
  // hidden and shown again each time.
  if (windowFlags().testFlag(aFlag) == aOn) return;
  const bool visible = isVisible();
  // Both the hiding by the flag change and the show() below can reach setVisible. The guard makes
  // it pass them straight through, leaving the timer, the current line and the highlight alone.
  FReshowing = true;
  setWindowFlag(aFlag, aOn);
  if (visible) show();
  FReshowing = false;
}

void TServerOnlineForm::SetClickThrough() {
  ChangeFlag(Qt::WindowTransparentForInput, true);
}

// Window flags change only while hidden (a change hides the window), so the
// showing steps run before the window appears.
void TServerOnlineForm::setVisible(bool aVisible) {
  // Runs only on a real change from hidden to shown; a repeated show does not restart the
  // blinking.
  if (!FReshowing && aVisible && !isVisible()) {
    m_Kind = 0;
    m_bBack = false;
    SetTopMost(true);
    // The second line is empty for type 1, so the text is visible for three seconds and gone for
    // three. Other types keep the lines as they are.
    if (FType == 1) {
      m_pszbuf[0] = QStringLiteral(u"已暂停自动排钟!");
      m_pszbuf[1].clear();
    }
    DrawLine(m_pszbuf[m_Kind], m_bBack);
    FTimer->start();
  } else if (!FReshowing && !aVisible) {
    FTimer->stop();
  }
  TBaseForm::setVisible(aVisible);
}

void TServerOnlineForm::Blink() {
  m_Kind = m_Kind == 0 ? 1 : 0;
  DrawLine(m_pszbuf[m_Kind], m_bBack);
}

void TServerOnlineForm::DrawLine(const QString& aText, bool aHighlighted) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  // Centres by counting 25 pixels, the font size, per character. Eight characters on a screen 1920
  // wide put the left edge at 960 - 100 = 860.
  move(area.left() + area.width() / 2 - 25 * int(aText.size()) / 2, area.top());
  SetClickThrough();

  FSurface = QImage(kSurfaceWidth, kSurfaceHeight, QImage::Format_ARGB32_Premultiplied);
  FSurface.fill(Qt::transparent);
  QPainter p(&FSurface);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (aHighlighted) p.fillRect(FSurface.rect(), QColor(0, 0, 0, 40));
  QFont font(QStringLiteral(u"宋体"));
  font.setPixelSize(25);
  QPainterPath path;
  const int ascent = QFontMetrics(font).ascent();
  // addText takes the baseline, so adding the ascent puts the top of the text about 10 pixels
  // down.
  path.addText(QPointF(10, 10 + ascent), font, aText);
  p.strokePath(path, QPen(QColor(215, 215, 215, 155), 3));
  // Strokes of growing width overlap, so the outline is darkest at the glyph's edge and fades
  // outwards.
  for (int width = 1; width <= 3; ++width) p.strokePath(path, QPen(QColor(0, 0, 0, 62), width));
  QLinearGradient fill(0, 0, 0, 90);
  fill.setColorAt(0, QColor(30, 120, 195));
  fill.setColorAt(1, Qt::white);
  p.fillPath(path, fill);
  QLinearGradient gloss(0, 0, 0, 60);
  gloss.setColorAt(0, QColor(255, 255, 255, 60));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillPath(path, gloss);
  p.end();
  // The window is shaped to what is drawn: without a compositing manager a
  // see-through window shows black where it is clear, over the board.
  const QBitmap shape = QBitmap::fromImage(FSurface.createAlphaMask());
  const QRegion drawn(shape);
  // An empty region would remove the mask and expose the whole rectangle, so a blank line leaves a
  // single pixel instead.
  setMask(drawn.isEmpty() ? QRegion(0, 0, 1, 1) : drawn);
  update();
}

void TServerOnlineForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode replaces the pixels together with their alpha; blending would let the former line
  // show through.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, FSurface);
}

void TServerOnlineForm::mousePressEvent(QMouseEvent* aEvent) {
  // Remembers where inside the window it was grabbed, so that mouseMoveEvent keeps that point
  // under the pointer.
  if (aEvent->button() == Qt::LeftButton) FDragOffset = aEvent->globalPosition().toPoint() - pos();
  TBaseForm::mousePressEvent(aEvent);
}

void TServerOnlineForm::mouseMoveEvent(QMouseEvent* aEvent) {
  if (aEvent->buttons() & Qt::LeftButton) move(aEvent->globalPosition().toPoint() - FDragOffset);
  TBaseForm::mouseMoveEvent(aEvent);
}

void TServerOnlineForm::enterEvent(QEnterEvent* aEvent) {
  m_bBack = true;
  DrawLine(m_pszbuf[m_Kind], m_bBack);
  TBaseForm::enterEvent(aEvent);
}

void TServerOnlineForm::leaveEvent(QEvent* aEvent) {
  m_bBack = false;
  DrawLine(m_pszbuf[m_Kind], m_bBack);
  TBaseForm::leaveEvent(aEvent);
}

void TServerOnlineForm::contextMenuEvent(QContextMenuEvent* aEvent) { FMenu->popup(aEvent->globalPos()); }
