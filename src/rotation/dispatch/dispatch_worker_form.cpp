/*
 * Shows the record list kept by a TSmartDispatch in a table and hands typed job numbers back to it
 * for checking. Row r of the table is record r + 1 of that list, which Fill sets up and
 * EnterWorker relies on. LoadSelectWorker replaces the rules object, so it has to run before
 * LoadData and LoadWorkerQueue, or what they loaded is lost. FFilling marks the program's own
 * writes to the cells, and WorkerRecNo carries a refused row from EnterWorker to the next change
 * of the current cell.
 */
#include "rotation/dispatch/dispatch_worker_form.h"

#include <iterator>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/key_preview.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "serverlink/cds_dssm.h"

using namespace DispatchData;

namespace {

struct TColumn {
  const char* Field;
  const char16_t* Caption;
};
// The order is relied on by number: WorkerColumn is 4, and Fill treats 2, 3 and 9 specially. A
// column inserted in between shifts all of these.
const TColumn Columns[] = {{"F_ID", u"消费编号"},         {"F_NAME", u"项目"},      {"F_HANDBRANDID", u"手牌"},
                           {"F_ROOMID", u"房间"},         {"F_WORKERID", u"工号"},  {"F_ISNAMED", u"指定"},
                           {"f_headshipname", u"职务"},   {"F_SEX", u"性别"},       {"F_HEADSHIPID", u"职务编号"},
                           {"F_ENTERDATETIME", u"入单时间"}, {"F_GOODSID", u"产品编号"}};
constexpr int WorkerColumn = 4;

}  // namespace

TDispatchWorkerForm::TDispatchWorkerForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DispatchWorkerForm"));
  setWindowTitle(QStringLiteral(u"智能派工"));
  auto* v = new QVBoxLayout(this);
  lblRoom = new QLabel(this);
  v->addWidget(lblRoom);
  grdDispatchWorker = new QTableWidget(0, int(std::size(Columns)), this);
  QStringList captions;
  for (const TColumn& c : Columns) captions << QString::fromUtf16(c.Caption);
  grdDispatchWorker->setHorizontalHeaderLabels(captions);
  v->addWidget(grdDispatchWorker);
  auto* buttons = new QHBoxLayout();
  bbtnOk = new QPushButton(QStringLiteral(u"确认&S"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addStretch();
  buttons->addWidget(bbtnOk);
  buttons->addWidget(bbtnReturn);
  v->addLayout(buttons);
  FRules = std::make_unique<TSmartDispatch>(CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr, nullptr);
  // Fill and EnterWorker raise this signal too when they write cells; FFilling keeps those writes
  // from being taken for typed job numbers.
  connect(grdDispatchWorker, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (FFilling || column != WorkerColumn) return;
    EnterWorker(row, grdDispatchWorker->item(row, column)->text());
  });
  // After a refusal the next move is sent back. With row 2 refused, WorkerRecNo is 3, so a move to
  // row 3 returns to row 2. It is zeroed before setCurrentCell because that call raises this
  // signal again.
  connect(grdDispatchWorker, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
    if (WorkerRecNo <= 0) return;
    const int row = WorkerRecNo - 1;
    WorkerRecNo = 0;
    grdDispatchWorker->setCurrentCell(row, WorkerColumn);
  });
  connect(bbtnOk, &QPushButton::clicked, this, [this] { SaveDispatchWorker(); });
  connect(bbtnReturn, &QPushButton::clicked, this, [this] { reject(); });
  // Enter moves on outside the grid; in the grid it goes to the next row's
  // job number (the preview installed last sees a key first).
  SetEnterMovesOn({grdDispatchWorker});
  // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain
  // Enter. The ancestor test takes in an open cell editor, which is a child of the grid.
  InstallKeyPreview(this, [this](QKeyEvent* aKey, QWidget* aControl) {
    if (!IsEnterPress(aKey) || (aKey->modifiers() & ~Qt::KeypadModifier)) return false;
    if (aControl != grdDispatchWorker && !grdDispatchWorker->isAncestorOf(aControl)) return false;
    NextWorkerCell();
    return true;
  });
}

TDispatchWorkerForm::~TDispatchWorkerForm() = default;

void TDispatchWorkerForm::LoadSelectWorker(TClientDataSet* aDataSet) {
  FSelection = aDataSet;
  FRules = std::make_unique<TSmartDispatch>(CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr, aDataSet);
}

void TDispatchWorkerForm::LoadData(const Variant& aDelta, bool aIsUseWalkthrough) {
  FRules->LoadData(aDelta, aIsUseWalkthrough);
  Fill();
}

void TDispatchWorkerForm::LoadWorkerQueue(const Variant& aDelta) {
  FRules->LoadWorkerQueue(aDelta, ShopParameter.IsStopAutoDispathByOverTime);
}

void TDispatchWorkerForm::Fill() {
  FFilling = true;
  TClientDataSet& list = FRules->List();
  grdDispatchWorker->setRowCount(list.RecordCount());
  int row = 0;
  for (list.First(); !list.Eof(); list.Next(), ++row)
    for (int c = 0; c < int(std::size(Columns)); ++c) {
      QString text = Text(&list, QLatin1String(Columns[c].Field));
      // Rooms and hand tags by the numbers the shop sees.
      if (c == 2 || c == 3) {
        const QString shown = c == 2 ? GetHandBrandShowID(text) : GetRoomShowID(text);
        // An id without a shown number stays visible as the id itself.
        if (!shown.isEmpty()) text = shown;
      }
      if (c == 9 && list.FindField(QStringLiteral("F_ENTERDATETIME")) && !list.FieldByName(QStringLiteral("F_ENTERDATETIME"))->IsNull())
        text = list.FieldByName(QStringLiteral("F_ENTERDATETIME"))->AsDateTime().FormatDateTime(QStringLiteral("hh:nn:ss"));
      auto* item = new QTableWidgetItem(text);
      if (c != WorkerColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grdDispatchWorker->setItem(row, c, item);
    }
  FFilling = false;
}

// Enter receives just the job number, so the row is chosen by making its record current first. A
// refusal blanks the cell under FFilling and notes the row for the current-cell handler.
void TDispatchWorkerForm::EnterWorker(int row, const QString& job) {
  if (job.trimmed().isEmpty()) return;
  TClientDataSet& list = FRules->List();
  list.SetRecNo(row + 1);
  if (FRules->Enter(job)) return;
  FFilling = true;
  grdDispatchWorker->item(row, WorkerColumn)->setText(QString());
  FFilling = false;
  WorkerRecNo = row + 1;
}

void TDispatchWorkerForm::NextWorkerCell() {
  // Moving the current cell also ends the edit of a typed job number.
  const int row = grdDispatchWorker->currentRow();
  // From row 3, a column before the job number stays on row 3, while the job number or a later
  // column goes to row 4. Without a current row it starts at row 0.
  const int next = row < 0 ? 0 : grdDispatchWorker->currentColumn() < WorkerColumn ? row : row + 1;
  if (next < grdDispatchWorker->rowCount())
    grdDispatchWorker->setCurrentCell(next, WorkerColumn);
  else
    bbtnOk->setFocus();
}

bool TDispatchWorkerForm::SaveDispatchWorker() {
  TClientDataSet& list = FRules->List();
  if (ShopParameter.IsSaveConsumeWorkerBeforeCheckWorkerState) {
    QString places;
    for (list.First(); !list.Eof(); list.Next()) {
      const QString job = Text(&list, QStringLiteral("F_WORKERID"));
      if (job.isEmpty()) continue;
      const QString place = GetWorkerOnClockPlace(job, true);
      // Each hit is put in front of the earlier ones, so the question lists them in reverse row
      // order.
      if (!place.isEmpty())
        places = QStringLiteral(u"技师[") + job + QStringLiteral(u"]在房间(手牌)[") + place + QStringLiteral(u"]") + u'\n' + u'\r' + places;
    }
    if (!places.isEmpty() && !ReceptionAsk(QStringLiteral(u"有如下技师已经是上钟状态:\n\r\n\r") + places +
                                           QStringLiteral("\n\r") + QStringLiteral(u"继续保存吗?")))
      return false;
  }
  // The label's text is also data: it is passed to Save together with FRoomSysID, so both must be
  // set before saving.
  const TSmartDispatchSaveResult r = FRules->Save(lblRoom->text(), FRoomSysID);
  if (r.Kind == TSmartDispatchSaveResult::Nothing) return false;
  if (r.Kind == TSmartDispatchSaveResult::Failed) {
    ReceptionInfo(QStringLiteral(u"更新员工出错!"));
    return false;
  }
  accept();
  return true;
}
