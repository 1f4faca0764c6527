/*
 * Moves consumption lines from the ticked bills of one room or hand tag to a bill of another.
 * FTransfer holds the three lists and the rules, while the window passes on typed ids and ticks
 * and shows the lists in its grids. The usual path is source id, source ticks, lines to move,
 * target id, target tick, then btnChangeClick. The printed ticket is built from the ticked lines,
 * so it has to be taken before the transfer.
 */
#include "reception/receive_change_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <functional>

#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/reception_grid.h"
#include "reception/reception_messages.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

TReceiveChangeForm::TReceiveChangeForm(TBillSession& aBill, QWidget* aOwner)
    : TBaseForm(aOwner), FTransfer(std::make_unique<TReceiveTransfer>(aBill)) {
  setObjectName(QStringLiteral("ReceiveChangeForm"));
  setWindowTitle(QStringLiteral("转单(手牌/房间)"));
  auto* root = new QGridLayout(this);
  lblSource = new QLabel(this);
  lblTarget = new QLabel(this);
  edtId = new QLineEdit(this);
  edtId->setObjectName(QStringLiteral("edtId"));
  edtInId = new QLineEdit(this);
  edtInId->setObjectName(QStringLiteral("edtInId"));
  root->addWidget(lblSource, 0, 0);
  root->addWidget(edtId, 0, 1);
  root->addWidget(new QLabel(QStringLiteral("回车->"), this), 0, 2);
  root->addWidget(lblTarget, 0, 3);
  root->addWidget(edtInId, 0, 4);
  root->addWidget(new QLabel(QStringLiteral("输入房间/手牌后 请勾选需要转单的接待单"), this), 1, 0, 1, 2);
  root->addWidget(new QLabel(QStringLiteral("输入转入房间/手牌后 请选择一个转入的接待单"), this), 1, 3, 1, 2);
  grdSource = new TReceptionGrid(QStringLiteral("grdSource"), FTransfer->Source(), this);
  grdTarget = new TReceptionGrid(QStringLiteral("grdTarget"), FTransfer->Target(), this);
  grdLines = new TReceptionGrid(QStringLiteral("grdLines"), FTransfer->Choice(), this);
  // Sky blue while the current source bill took part in a transfer.
  auto turned = [this](TClientDataSet*, int) {
    // The list and row handed in are ignored: the colour depends on the current source bill alone,
    // so the rows of all three grids change together. A closed or empty source list, or one
    // without the column, gives the default colour.
    TClientDataSet* s = FTransfer->Source();
    TField* f = s->Active() && s->RecordCount() > 0 ? s->FindField(QStringLiteral("f_turnamount")) : nullptr;
    return f != nullptr && f->AsInteger() > 0 ? 0xF0CAA6 : -1;
  };
  for (TReceptionGrid* g : {grdSource, grdTarget, grdLines}) g->SetRowColor(turned);
  const QString layouts = QStringLiteral("GridIni/ReceiveChange.ini");
  // The three grids share one layout file and are told apart by object name, so renaming a grid
  // loses its saved layout.
  FSourceLayout = new TGridLayoutFile(grdSource, layouts, grdSource->objectName());
  FTargetLayout = new TGridLayoutFile(grdTarget, layouts, grdTarget->objectName());
  FLinesLayout = new TGridLayoutFile(grdLines, layouts, grdLines->objectName());
  for (TGridLayoutFile* l : {FSourceLayout, FTargetLayout, FLinesLayout}) l->Load();
  root->addWidget(grdSource, 2, 0, 1, 2);
  root->addWidget(grdTarget, 2, 3, 1, 2);
  root->addWidget(new QLabel(QStringLiteral("选择要转的项目"), this), 3, 0, 1, 5);
  root->addWidget(grdLines, 4, 0, 1, 5);
  auto* options = new QHBoxLayout;
  cbPrint = new QCheckBox(QStringLiteral("打印"), this);
  cbPrint->setObjectName(QStringLiteral("cbPrint"));
  cbFinish = new QCheckBox(QStringLiteral("转单之后项目完成"), this);
  cbFinish->setObjectName(QStringLiteral("cbFinish"));
  cbEmptyRoom = new QCheckBox(QStringLiteral("原房间置空"), this);
  cbEmptyRoom->setObjectName(QStringLiteral("cbEmptyRoom"));
  btnChange = new QPushButton(QStringLiteral("转单(&T)"), this);
  btnChange->setObjectName(QStringLiteral("btnChange"));
  btnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  btnReturn->setObjectName(QStringLiteral("btnReturn"));
  edtCopies = new QLineEdit(QStringLiteral("1"), this);
  edtCopies->setObjectName(QStringLiteral("edtCopies"));
  // At most three digits, which still admits 0 and an empty box; PrintTicket raises both to one
  // copy.
  edtCopies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtCopies));
  edtCopies->setMaximumWidth(48);
  options->addWidget(cbPrint);
  options->addWidget(edtCopies);
  for (QWidget* w : std::initializer_list<QWidget*>{cbFinish, cbEmptyRoom, btnChange, btnPrint, btnReturn})
    options->addWidget(w);
  connect(cbPrint, &QCheckBox::toggled, this, [this] { UpdatePrintHint(); });
  // The toggled signal comes only with a change, so the first hint is set by hand.
  UpdatePrintHint();
  root->addLayout(options, 5, 0, 1, 5);
  // Both boxes load on Enter and on leaving them, but not for 返回(&R).
  const auto leavingForReturn = [this] { return QApplication::focusWidget() == btnReturn; };
  // By the time a box reports that it lost the focus, focusWidget already names the new control,
  // which is how leaving for the return button is recognised. Enter and the following loss of
  // focus both emit this signal; the comparison with SourceText keeps an unchanged text from
  // loading twice.
  connect(edtId, &QLineEdit::editingFinished, this, [this, leavingForReturn] {
    if (!leavingForReturn() && edtId->text().trimmed() != FTransfer->SourceText())
      SetHandBrandAndRoomId(edtId->text());
  });
  connect(edtInId, &QLineEdit::editingFinished, this, [this, leavingForReturn] {
    if (!leavingForReturn()) edtInIdExit();
  });
  connect(btnChange, &QPushButton::clicked, this, [this] { btnChangeClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // The tick is a check box: a click on it, or a double click on its row,
  // ticks through the engine (a source bill reloads the lines, a target
  // bill unticks the others).
  const auto tickOn = [this](TReceptionGrid* aGrid, std::function<TClientDataSet*()> aList,
                             std::function<void(bool)> aTick) {
    aGrid->Model()->SetCheckBoxFields({QStringLiteral("F_FLAG")});
    // The helpers are copied into the connections below, since they are called long after the
    // constructor has ended.
    const auto toggle = [aGrid, aList, aTick](const QModelIndex& aIndex) {
      TClientDataSet* ds = aList();
      // The clicked row must become the current one first, because both the flag read below and
      // the engine's tick work on the current record.
      if (!aIndex.isValid() || ds->RecordCount() == 0 || !aGrid->Model()->SetCurrentRow(aIndex.row())) return;
      // Any value other than 1 counts as unticked, so the click ticks it.
      aTick(ds->FieldByName(QStringLiteral("F_FLAG"))->AsInteger() != 1);
    };
    // The tick column is found by its field name, not by a fixed position.
    const auto onTick = [aGrid](const QModelIndex& aIndex) {
      const TField* f = aGrid->Model()->FieldAt(aIndex.column());
      return f != nullptr && f->FieldName().compare(QStringLiteral("F_FLAG"), Qt::CaseInsensitive) == 0;
    };
    connect(aGrid, &QAbstractItemView::clicked, this, [toggle, onTick](const QModelIndex& aIndex) {
      if (onTick(aIndex)) toggle(aIndex);
    });
    connect(aGrid, &QAbstractItemView::doubleClicked, this, [toggle, onTick](const QModelIndex& aIndex) {
      // On the tick column the first click of a double click has already toggled the row; acting
      // here too would undo it.
      if (!onTick(aIndex)) toggle(aIndex);
    });
  };
  tickOn(grdSource, [this] { return FTransfer->Source(); }, [this](bool aTick) { FTransfer->TickSource(aTick); });
  tickOn(grdTarget, [this] { return FTransfer->Target(); }, [this](bool aTick) { FTransfer->TickTarget(aTick); });
  tickOn(grdLines, [this] { return FTransfer->Choice(); }, [this](bool aTick) { FTransfer->TickLine(aTick); });
  // Comes after the labels exist, because it fills them. Hand tag is the starting mode, and a
  // later call with another mode replaces the title and both labels.
  SetReceiveChangeModal(TReceiveChangeModal::cRMHandbrand);
  // Enter moves on (the source box still loads its bills on it).
  SetEnterMovesOn();
}

TReceiveChangeForm::~TReceiveChangeForm() {
  // The layouts are read from the grids, so they are saved before the grids go. The grids are
  // deleted here and not left to the base class, which would free them only after FTransfer and
  // the lists they show were destroyed.
  for (TGridLayoutFile* l : {FSourceLayout, FTargetLayout, FLinesLayout}) l->Save();
  delete grdSource;
  delete grdTarget;
  delete grdLines;
}

void TReceiveChangeForm::SetReceiveChangeModal(TReceiveChangeModal aModal) {
  // The mode is set first, since Caption and MsgCaption take their wording from it.
  FTransfer->SetModal(aModal);
  setWindowTitle(FTransfer->Caption());
  lblSource->setText(QStringLiteral("原") + FTransfer->MsgCaption() + QStringLiteral("编号"));
  lblTarget->setText(QStringLiteral("转入") + FTransfer->MsgCaption() + QStringLiteral("编号"));
}

void TReceiveChangeForm::SetHandBrandAndRoomId(const QString& aText) {
  edtId->setText(aText);
  // Setting the text does not emit editingFinished, so the bills load once, through this call.
  // Blank text is only shown and loads nothing. When SetSource fails, the focus returns to the box
  // for another try.
  if (!aText.trimmed().isEmpty() && !FTransfer->SetSource(aText)) edtId->setFocus();
}

// Unlike the source box, the text goes on without a test for blank or unchanged input.
void TReceiveChangeForm::edtInIdExit() { FTransfer->SetTarget(edtInId->text()); }

void TReceiveChangeForm::btnChangeClick() {
  // The ticket holds the lines as ticked before they move.
  std::unique_ptr<TClientDataSet> ticket = cbPrint->isChecked() ? FTransfer->TicketLines() : nullptr;
  const TReceiveTransfer::TResult r = FTransfer->Transfer({cbFinish->isChecked(), cbEmptyRoom->isChecked()});
  // Nothing is printed unless the transfer went through, and a ticket without lines is dropped.
  // The result of printing is not looked at, because the lines have already moved and the window
  // closes either way.
  if (r == TReceiveTransfer::TResult::Done && ticket && ticket->RecordCount() > 0) PrintTicket(ticket.get(), false);
  // Having nothing to do closes the window as well; any other result leaves it open with the input
  // as it was.
  if (r == TReceiveTransfer::TResult::Done || r == TReceiveTransfer::TResult::NothingToDo) accept();
}

void TReceiveChangeForm::btnPrintClick() {
  TClientDataSet* target = FTransfer->Target();
  // The preview moves nothing, but it needs a loaded target bill and at least one line for the
  // ticket.
  if (!target->Active() || target->RecordCount() == 0) return;
  std::unique_ptr<TClientDataSet> ticket = FTransfer->TicketLines();
  if (ticket->RecordCount() == 0) return;
  PrintTicket(ticket.get(), true);
}

bool TReceiveChangeForm::PrintTicket(TClientDataSet* aLines, bool aPreview) {
  TReport report;
  try {
    // A ticket that cannot be loaded is thrown into the handler below, so it ends in the same
    // message as a printer error. The empty exception text is not shown.
    if (!FTransfer->LoadTicket(report, aLines)) throw EReportError(QString());
    if (aPreview) {
      report.Prepare();
      // When the ShowReport hook is set, it takes the prepared report in place of the preview
      // window.
      if (ShowReport) ShowReport(report);
      else TReportPreviewForm::ShowReport(report, this);
    } else {
      // An empty box converts to 0 and prints one copy, "12" prints twelve. The preview takes no
      // notice of the number.
      report.Print(qMax(1, edtCopies->text().toInt()));
    }
    return true;
  } catch (const std::exception&) {
    ReceptionInfo(QStringLiteral("打印转单票据出错，请检查打印机是否正确！"));
    return false;
  }
}

void TReceiveChangeForm::UpdatePrintHint() {
  cbPrint->setToolTip(cbPrint->isChecked() ? QStringLiteral("转单自动打印已开启") : QStringLiteral("转单自动打印已关闭"));
}
