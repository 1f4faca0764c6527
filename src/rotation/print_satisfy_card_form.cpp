/*
 * Shows one technician's open lines in a read-only grid and sends the current one to the companion
 * service as a card. SetPrintData loads and narrows the rows and has to run before PrintCurrent
 * finds anything to send. Grid and printing share one dataset, whose current row is the line that
 * gets printed.
 */
#include "rotation/print_satisfy_card_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rotation/shown_fields.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/wexo_service.h"

namespace {


}  // namespace

TPrintSatisfyCardForm::TPrintSatisfyCardForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))) {
  setObjectName(QStringLiteral("PrintSatisfyCardForm"));
  setWindowTitle(QStringLiteral("满意卡打印"));
  resize(560, 320);
  auto* root = new QVBoxLayout(this);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  root->addWidget(grid, 1);
  auto* buttons = new QHBoxLayout;
  btnPrint = new QPushButton(QStringLiteral("打 印 &P"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnCancel = new QPushButton(QStringLiteral("取 消 &Q"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addStretch(1);
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  connect(btnPrint, &QPushButton::clicked, this, [this] { PrintCurrent(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
}

// The model is a child of the form and is deleted after the members, so it outlives FRows;
// detaching it first keeps it from pointing at a destroyed dataset.
TPrintSatisfyCardForm::~TPrintSatisfyCardForm() { FModel->SetDataSet(nullptr); }

void TPrintSatisfyCardForm::SetPrintData(const QString& aWorkerID, const Variant& aData) {
  // Closing first means that an empty packet leaves no rows of the previous technician behind; the
  // grid is then refreshed to show none.
  FRows->Close();
  if (!aData.isEmptyOrNull()) FRows->SetData(aData);
  if (!FRows->Active()) {
    FModel->Refresh();
    return;
  }
  FRows->SetFilter(QStringLiteral("F_ShowWORKERID = ") + QuotedFilterText(aWorkerID));
  FRows->SetFiltered(true);
  static const std::pair<const char*, const char*> columns[] = {{"F_ShowWORKERID", "技师号"}, {"F_ROOMSHOWID", "房间"},
                                                                {"F_NAME", "项目"},         {"F_AMOUNT", "数量"},
                                                                {"F_HANDBRANDSHOWID", "手牌"}};
  // Limits what the grid shows. PrintCurrent still reads F_CONSUMEWORKERID and F_ISNAMED, which
  // are not among these columns.
  ShowOnlyFields(*FRows, columns);
  FModel->Refresh();
  // The columns in the order above, whatever the packet's field order.
  QHeaderView* header = grid->horizontalHeader();
  int place = 0;
  for (const auto& [name, label] : columns) {
    const int column = FModel->ColumnOf(QString::fromLatin1(name));
    if (column < 0) continue;
    // moveSection wants visual positions, and each move shifts other columns, so the position is
    // asked for anew every time. place counts found columns only: if F_ROOMSHOWID is absent,
    // F_NAME moves to place 1 and no gap appears.
    header->moveSection(header->visualIndex(column), place++);
  }
  FRows->First();
}

bool TPrintSatisfyCardForm::PrintCurrent() {
  if (!FRows->Active() || FRows->IsEmpty()) return false;
  TClientDataSet& r = *FRows;
  // An F_ISNAMED of "1" is sent as 点钟, any other text as 排钟.
  TWexoService::SendSatisfyToService(FieldText(r, "F_ROOMSHOWID"), FieldText(r, "F_CONSUMEWORKERID"),
                                     FieldText(r, "F_ShowWORKERID"), FieldText(r, "F_NAME"),
                                     FieldText(r, "F_HANDBRANDSHOWID"),
                                     FieldText(r, "F_ISNAMED") == u"1" ? QStringLiteral("点钟") : QStringLiteral("排钟"));
  // True says that the row was handed to the service, not that a card came out.
  return true;
}
