/*
 * Binds two datasets filled by the caller to two read-only grids in a frameless topmost window,
 * and sizes that window by which grid has rows. SetClient and SetDestine come first, then
 * ShowHint, because the layout is computed from the row counts at that moment. HideMe unbinds both
 * grids, so the datasets have to be set again before the next show. The checkbox writes the
 * show-this-popup switch both to the stored settings and to the board's own flag.
 */
#include "roomboard/state_hint_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_display_settings.h"

namespace {

// The two grid zones add up to the full height: 146 + 77 = 223. ShowHint relies on this when it
// drops one zone.
constexpr int HintHeight = 223, DestineTop = 146, DestineHeight = 77, HintWidth = 360;

// The listed columns in their order and widths; the others hidden.
void ShowColumns(QTableView* aView, TDataSetModel* aModel, const std::vector<std::pair<const char*, int>>& aColumns) {
  // Every column is hidden first, so fields not listed stay out of sight whatever the dataset
  // carries. A listed name the dataset lacks is skipped without using up a position, and the next
  // found column takes its place. The visual index is read anew for each move because earlier
  // moves shift the other sections.
  QHeaderView* header = aView->horizontalHeader();
  for (int c = 0; c < aModel->columnCount(); ++c) aView->setColumnHidden(c, true);
  int visual = 0;
  for (const auto& [name, width] : aColumns) {
    const int c = aModel->ColumnOf(QString::fromLatin1(name));
    if (c < 0) continue;
    aView->setColumnHidden(c, false);
    aView->setColumnWidth(c, width);
    header->moveSection(header->visualIndex(c), visual++);
  }
}

QTableView* HintGrid(QWidget* aParent, const char* aName, TDataSetModel* aModel) {
  auto* view = new QTableView(aParent);
  view->setObjectName(QString::fromLatin1(aName));
  view->setModel(aModel);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(18);
  return view;
}

}  // namespace

// Each axis is decided separately. With a board 1024 wide and a popup 360 wide, a pointer at x 900
// gives 1260, past the edge, so the popup goes to 900 - 360 = 540. At x 664 the sum is exactly
// 1024, which still fits, and x stays.
QPoint StateHintPosition(const QPoint& aMouse, const QSize& aPopup, const QSize& aBoard) {
  const int x = aMouse.x() + aPopup.width() > aBoard.width() ? aMouse.x() - aPopup.width() : aMouse.x();
  const int y = aMouse.y() + aPopup.height() > aBoard.height() ? aMouse.y() - aPopup.height() : aMouse.y();
  return {x, y};
}

// The board is the Qt parent, so the popup is destroyed with it at the latest.
TStateHinTForm::TStateHinTForm(TRoomBoardForm* aBoard)
    : QWidget(aBoard, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FBoard(aBoard),
      FWorkerModel(new TDataSetModel(this)),
      FDestineModel(new TDataSetModel(this)) {
  setObjectName(QStringLiteral("StateHinTForm"));
  setWindowTitle(QStringLiteral("员工上钟信息"));
  setWindowOpacity(215.0 / 255.0);
  FWorkerModel->SetReadOnly(true);
  FDestineModel->SetReadOnly(true);
  cxgrdWorker = HintGrid(this, "cxgrdWorker", FWorkerModel);
  cxgrdDestine = HintGrid(this, "cxgrdDestine", FDestineModel);
  chkNotShow = new QCheckBox(QStringLiteral("不再显示本窗口"), this);
  chkNotShow->setObjectName(QStringLiteral("chkNotShow"));
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, [this] { HideMe(); });
  // Uses clicked, not toggled: setChecked in ShowHint does not emit clicked, so showing the popup
  // never writes the setting.
  connect(chkNotShow, &QCheckBox::clicked, this, [this](bool aChecked) { NotShowAgain(aChecked); });
  resize(HintWidth, HintHeight);
}

// The models are children and outlive this body, so they let go of the caller's datasets here,
// before Qt deletes them.
TStateHinTForm::~TStateHinTForm() {
  FWorkerModel->SetDataSet(nullptr);
  FDestineModel->SetDataSet(nullptr);
}

// A null dataset leaves the earlier binding in place. Binding comes before ShowColumns, which
// looks the columns up in the model by field name.
void TStateHinTForm::SetClient(TClientDataSet* aDataSet) {
  if (!aDataSet) return;
  FWorkerModel->SetDataSet(aDataSet);
  ShowColumns(cxgrdWorker, FWorkerModel,
              {{"F_ROOMSHOWID", 64}, {"F_HANDBRANDSHOWID", 50}, {"F_NAME", 58}, {"F_STARTDATETIME", 64},
               {"F_WORKERCOSTTIMES", 64}, {"F_ISNAMED", 36}});
}

void TStateHinTForm::SetDestine(TClientDataSet* aDataSet) {
  if (!aDataSet) return;
  FDestineModel->SetDataSet(aDataSet);
  ShowColumns(cxgrdDestine, FDestineModel,
              {{"F_TelPhone", 110}, {"F_NAME", 58}, {"F_ROOMSHOWID", 64}, {"F_WORKERID", 64}, {"F_STARTDATETIME", 50}});
}

TClientDataSet* TStateHinTForm::Client() const { return FWorkerModel->DataSet(); }
TClientDataSet* TStateHinTForm::Destine() const { return FDestineModel->DataSet(); }

void TStateHinTForm::HideMe() {
  FWorkerModel->SetDataSet(nullptr);
  FDestineModel->SetDataSet(nullptr);
  hide();
}

// With rows in both grids the window is 223 high. With technician rows only, the lower grid goes
// and 223 - 77 = 146 remains. Without technician rows the reservations grid moves up into the
// first grid's place, also at 146, even when it is empty itself.
void TStateHinTForm::ShowHint() {
  const int buttons = 24;
  int height = HintHeight;
  const bool workers = FWorkerModel->rowCount() > 0, destines = FDestineModel->rowCount() > 0;
  // An earlier show may have hidden either grid, so both start visible and at their full-layout
  // places.
  cxgrdWorker->setVisible(true);
  cxgrdDestine->setVisible(true);
  cxgrdWorker->setGeometry(0, buttons, HintWidth, DestineTop - buttons);
  cxgrdDestine->setGeometry(0, DestineTop, HintWidth, DestineHeight);
  if (workers && !destines) {
    height -= DestineHeight;
    cxgrdDestine->setVisible(false);
  } else if (!workers) {
    cxgrdDestine->setGeometry(cxgrdWorker->geometry());
    cxgrdWorker->setVisible(false);
    height = DestineTop;
  }
  chkNotShow->setGeometry(4, 2, 160, 20);
  btnClose->setGeometry(HintWidth - 64, 1, 60, 22);
  chkNotShow->setChecked(FBoard && !FBoard->IsShowStateHintForm);
  resize(HintWidth, height);
  show();
  raise();
}

// The box means "do not show" while the stored switch means "show", hence the negation throughout.
// A registered service with a setter takes precedence; otherwise the settings are read, changed in
// one switch and written back whole, which keeps the other switches. The board's flag follows in
// both cases.
void TStateHinTForm::NotShowAgain(bool aChecked) {
  if (const TRoomDisplaySetup* setup = FindService<TRoomDisplaySetup>(); setup && setup->SetStateHintShown) {
    setup->SetStateHintShown(FBoard, !aChecked);
  } else {
    TRoomDisplaySettings s = ReadRoomDisplaySettings(DefaultRoomDisplaySettings());
    s.Switches.insert(QStringLiteral("chkStateHintForm"), !aChecked);
    WriteRoomDisplaySettings(s);
  }
  if (FBoard) FBoard->IsShowStateHintForm = !aChecked;
}

// Up and Down move the dataset's current record rather than a grid selection, and are consumed
// here. Other keys, or a grid without an active dataset, get the default handling.
void TStateHinTForm::keyPressEvent(QKeyEvent* e) {
  TClientDataSet* ds = FWorkerModel->DataSet();
  if (ds && ds->Active() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    if (e->key() == Qt::Key_Up)
      ds->Prior();
    else
      ds->Next();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TStateHinTForm::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    HideMe();
    return;
  }
  // Remembers where inside the window it was gripped. With the window at (200,100) and a press at
  // (250,110) the offset is (50,10); dragging to (300,150) then puts the window at (250,140).
  if (e->button() == Qt::LeftButton) FDragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(e);
}

void TStateHinTForm::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - FDragFrom);
  QWidget::mouseMoveEvent(e);
}

void TStateHinTForm::mouseDoubleClickEvent(QMouseEvent*) { hide(); }

void TStateHinTForm::changeEvent(QEvent* e) {
  // Hiding an active window changes activation too; the visibility test keeps that from calling
  // HideMe once more.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) HideMe();
  QWidget::changeEvent(e);
}

// Closing destroys the popup, unlike hiding. deleteLater waits for the event loop, so this event
// still ends on a live object, but a pointer kept elsewhere must not be used afterwards.
void TStateHinTForm::closeEvent(QCloseEvent* e) {
  e->accept();
  deleteLater();
}
