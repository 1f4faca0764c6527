/*
 * Shows the outcome of a reconciliation in a coloured, read-only grid and exports it. The form
 * starts with an empty table built from VerifyFields; the caller fills cdsMicroPay, sets
 * VerifyReportFileName and then calls Refresh. The model asks the form's CellColor for each cell
 * background, and exports go through the grid pool or, for XML, through the model itself.
 */
#include "online/forms/micro_pay_verify_form.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/message_box_host.h"

namespace {

// One field of the verify table: its name, type, size for text fields, and caption.
struct TVerifyField {
  const char* name;
  TFieldType type;
  int size;
  const char16_t* label;
};
// Single source for the table's fields, their display labels and the grid captions. Reconcile
// copies journal values by these names, so a renamed entry would no longer receive its value.
const TVerifyField VerifyFields[] = {
    {"F_ID", ftWideString, 20, u"编 号"},          {"F_DATETIME", ftDateTime, 0, u"时间"},
    {"F_PAYCOMPANY", ftWideString, 20, u"支付公司"}, {"F_MONEY", ftCurrency, 0, u"金额"},
    {"F_PAYTIME", ftDateTime, 0, u"支付时间"},       {"F_STATE", ftWideString, 20, u"状态"},
    {"F_CHECKOUTID", ftWideString, 20, u"结帐单号"}, {"F_SUPPLENTID", ftWideString, 20, u"充值单号"},
    {"F_SHOUQIANBAID", ftWideString, 50, u"服务器编号"}, {"F_PAYTYPE", ftWideString, 20, u"支付模式"},
    {"F_REFUNDID", ftWideString, 50, u"退款编号"},   {"F_REFUNDDATETIME", ftDateTime, 0, u"退款时间"},
    {"F_REFUNDMONEY", ftCurrency, 0, u"退款金额"},   {"F_REFUNDREMARK", ftWideString, 50, u"退款说明"},
    {"F_REMARK", ftWideString, 200, u"备注"},        {"F_SHOPID", ftWideString, 10, u"店号"},
    {"F_RECEIVEID", ftWideString, 50, u"接待单"},    {"F_BUYER", ftWideString, 50, u"支付帐号"},
    {"F_BUYORDERID", ftWideString, 50, u"支付单号"}, {"F_UpdateState", ftInteger, 0, u"更新状态"},
    {"F_ServerCompany", ftWideString, 50, u"对帐单支付公司"}, {"F_ServerState", ftWideString, 50, u"对帐单状态"},
    {"F_ServerMoney", ftCurrency, 0, u"对帐单金额"}, {"F_ServerDate", ftDateTime, 0, u"对帐单时间"},
    {"F_WRONESTATE", ftWideString, 20, u"核对错误说明"},
};
// Grid order, with journal and statement values side by side for comparison. F_REFUNDMONEY and
// F_REFUNDREMARK exist in the table but are not shown. A name here must match VerifyFields
// exactly, case included, or the constructor leaves the column out.
const char* const GridColumns[] = {"F_SHOUQIANBAID", "F_PAYTIME",    "F_ServerDate", "F_STATE",       "F_ServerState",
                                   "F_PAYCOMPANY",   "F_ServerCompany", "F_MONEY",  "F_ServerMoney", "F_WRONESTATE",
                                   "F_ID",           "F_DATETIME",   "F_CHECKOUTID", "F_SUPPLENTID", "F_PAYTYPE",
                                   "F_REFUNDID",     "F_REFUNDDATETIME", "F_SHOPID", "F_RECEIVEID",  "F_BUYER",
                                   "F_BUYORDERID",   "F_REMARK",     "F_UpdateState"};

// Tells the columns that come from the statement from those of the journal; CellColor gives them
// their own tint.
bool StatementColumn(const QString& aField) {
  for (const char* f : {"F_ServerCompany", "F_ServerState", "F_ServerMoney", "F_ServerDate", "F_WRONESTATE"})
    if (aField.compare(QString::fromLatin1(f), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The journal model with the reconciliation's cell colours.
class TVerifyModel : public TDataSetModel {
 public:
  TVerifyModel(TClientDataSet* aData, const TMicroPayVerifyForm* aForm, QObject* aParent)
      : TDataSetModel(aData, aParent), FForm(aForm) {}
  QVariant data(const QModelIndex& index, int role) const override {
    // Only the background is answered by the form; text and the other roles come from the base
    // model.
    if (role == Qt::BackgroundRole && index.isValid() && FieldAt(index.column()))
      return FForm->CellColor(index.row(), FieldAt(index.column())->FieldName());
    return TDataSetModel::data(index, role);
  }

 private:
  const TMicroPayVerifyForm* FForm;
};

}  // namespace

// Closing and clearing first lets this run on a data set that already has a structure; its rows
// are lost.
void TMicroPayVerifyForm::CreateDataSet(TClientDataSet* aData) {
  aData->Close();
  aData->FieldDefs().Clear();
  for (const TVerifyField& f : VerifyFields) aData->FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.size);
  aData->CreateDataSet();
  // The labels are set in a second loop because the field objects are there only after
  // CreateDataSet.
  for (const TVerifyField& f : VerifyFields)
    aData->FieldByName(QString::fromLatin1(f.name))->SetDisplayLabel(QString::fromUtf16(f.label));
}

TMicroPayVerifyForm::TMicroPayVerifyForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsMicroPay(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("MicroPayVerifyForm"));
  setWindowTitle(QStringLiteral(u"移动支付对账结果"));
  // The fields must exist before the model is given its columns.
  CreateDataSet(cdsMicroPay.get());
  auto* v = new QVBoxLayout(this);
  cxgrdMicroPay = new QTableView(this);
  FModel = new TVerifyModel(cdsMicroPay.get(), this, this);
  FModel->SetReadOnly(true);
  std::vector<std::pair<QString, QString>> columns;
  // The outer loop sets the column order and the inner one finds the caption for each name.
  for (const char* c : GridColumns)
    for (const TVerifyField& f : VerifyFields)
      if (qstrcmp(f.name, c) == 0) columns.emplace_back(QString::fromLatin1(c), QString::fromUtf16(f.label));
  FModel->SetColumns(columns);
  cxgrdMicroPay->setModel(FModel);
  cxgrdMicroPay->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FPool = new TcxGridMenuPool(cxgrdMicroPay, false, false, this);
  v->addWidget(cxgrdMicroPay, 1);
  lblFooter = new QLabel(this);
  v->addWidget(lblFooter);
  auto* buttons = new QHBoxLayout();
  btnOpen = new QPushButton(QStringLiteral(u"打开对账文本(&F)"), this);
  btnExport = new QPushButton(QStringLiteral(u"导出Excel(&E)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(btnOpen);
  buttons->addWidget(btnExport);
  buttons->addStretch(1);
  buttons->addWidget(btnReturn);
  v->addLayout(buttons);
  resize(1000, 600);
  connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
}

// Detaches the model, which is deleted later than the data set member.
TMicroPayVerifyForm::~TMicroPayVerifyForm() { FModel->SetDataSet(nullptr); }

// Statement columns get a light highlight tint in every row. The other cells are red when the
// row's F_WRONESTATE has a text and white when it is empty.
QColor TMicroPayVerifyForm::CellColor(int aRow, const QString& aField) const {
  if (StatementColumn(aField)) return palette().color(QPalette::Inactive, QPalette::Highlight).lighter(170);
  TClientDataSet walk;
  walk.CloneCursor(cdsMicroPay.get());
  walk.First();
  // A clone is stepped to the row, since the cell being painted need not belong to the current
  // record. For aRow 2 it moves twice from the first record to the third; a row past the end
  // counts as not wrong.
  for (int i = 0; i < aRow && !walk.Eof(); ++i) walk.Next();
  const bool wrong = !walk.Eof() && !walk.FieldByName(QStringLiteral("F_WRONESTATE"))->AsString().isEmpty();
  return wrong ? QColor(Qt::red) : QColor(Qt::white);
}

// Used by the journal form as well. It counts through a clone, so the caller's current row stays
// put.
QString MicroPayFooterText(TClientDataSet* aRows) {
  Currency sum;
  int count = 0;
  TClientDataSet walk;
  walk.CloneCursor(aRows);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    ++count;
    TField* m = walk.FieldByName(QStringLiteral("F_MONEY"));
    // A row without an amount is counted but adds nothing: amounts of 10, null and 5 give a count
    // of 3 and a sum of 15.
    if (!m->IsNull()) sum += m->AsCurrency();
  }
  return QStringLiteral(u"合计：%1    金额：%2").arg(count).arg(sum.toString());
}

// To be called after rows were written to cdsMicroPay from outside; the footer is not updated
// otherwise.
void TMicroPayVerifyForm::Refresh() {
  FModel->Refresh();
  lblFooter->setText(MicroPayFooterText(cdsMicroPay.get()));
}

void TMicroPayVerifyForm::btnOpenClick() { QDesktopServices::openUrl(QUrl::fromLocalFile(VerifyReportFileName)); }

// Filters 1, 2 and 4 are handed to the grid pool. Any other value, 3 from btnExportClick included,
// leaves the switch and writes XML below.
bool TMicroPayVerifyForm::Export(const QString& aFileName, int aFilter, QString* aError) {
  switch (aFilter) {
    case 1:
      return FPool->ExportXlsx(aFileName, aError);
    case 2:
      return FPool->ExportHtml(aFileName, aError);
    case 4:
      return FPool->ExportText(aFileName, aError);
    default:
      break;
  }
  QFile file(aFileName);
  if (!file.open(QIODevice::WriteOnly)) {
    // aError may be null in this branch, so it is tested before use.
    if (aError) *aError = file.errorString();
    return false;
  }
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("MicroPay"));
  // Rows and columns come from the model, so the file has the columns of GridColumns in that
  // order, with the displayed text. Each field name becomes an element name and must therefore be
  // valid in XML.
  for (int r = 0; r < FModel->rowCount(); ++r) {
    xml.writeStartElement(QStringLiteral("Row"));
    for (int c = 0; c < FModel->columnCount(); ++c)
      xml.writeTextElement(FModel->FieldAt(c)->FieldName(), FModel->data(FModel->index(r, c), Qt::DisplayRole).toString());
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  return true;
}

void TMicroPayVerifyForm::btnExportClick() {
  const QString name = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出Excel"), QString(),
                                                              QStringLiteral("xls|*.xls|html|*.htm|xml|*.xml|text|.txt"));
  if (name.isEmpty()) return;
  // The format follows the ending of the name, not the filter picked in the dialog. The name is
  // lowered first, so "Day.XML" gives 3; an unknown or absent ending gives 1.
  const QString lower = name.toLower();
  const int filter = lower.endsWith(QStringLiteral(".htm")) || lower.endsWith(QStringLiteral(".html")) ? 2
                     : lower.endsWith(QStringLiteral(".xml"))                                           ? 3
                     : lower.endsWith(QStringLiteral(".txt"))                                           ? 4
                                                                                                        : 1;
  QString error;
  // Only a failure is reported; a finished export closes without a box.
  if (!Export(name, filter, &error)) AppMessageBox(error, AppCaption, MB::OK | MB::ICONERROR);
}
