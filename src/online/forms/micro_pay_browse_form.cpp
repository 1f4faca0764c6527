/*
 * Browses the payment journal and drives three operations on it: asking for current states,
 * refunding a row and comparing the rows with a statement workbook. cdsMicroPay is the shared
 * state: LoadData fills it, the functions of micro_pay_refund.h change its rows, and SaveData
 * sends those changes and renews grid and footer. Reconcile leaves the journal as it is; it reads
 * the rows through a cloned cursor and writes into the data set of the verify form, which is shown
 * only if Reconcile returns true.
 */
#include "online/forms/micro_pay_browse_form.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "foundation/xlsx_reader.h"
#include "online/forms/micro_pay_refund.h"
#include "online/forms/micro_pay_verify_form.h"
#include "online/micro_pay_journal.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"

namespace {

const char16_t* const JournalCaption = u"岚舟软件提示";

struct TJournalColumn {
  const char* name;
  const char16_t* label;
};
// Field names and captions of the grid in their order from left to right, handed to the model by
// the constructor.
const TJournalColumn JournalColumns[] = {
    {"F_ID", u"编 号"},          {"F_DATETIME", u"时间"},         {"F_PAYCOMPANY", u"支付公司"},
    {"F_MONEY", u"金额"},        {"F_PAYTIME", u"支付时间"},      {"F_STATE", u"状态"},
    {"F_CHECKOUTID", u"结帐单号"}, {"F_SUPPLENTID", u"充值单号"}, {"F_SHOUQIANBAID", u"服务器编号"},
    {"F_PAYTYPE", u"支付模式"},  {"F_REFUNDID", u"退款编号"},     {"F_REFUNDDATETIME", u"退款时间"},
    {"F_REMARK", u"备注"},       {"F_SHOPID", u"店号"},           {"F_RECEIVEID", u"接待单"},
    {"F_BUYER", u"支付帐号"},    {"F_BUYORDERID", u"支付单号"},   {"F_UpdateState", u"更新状态"},
};

// "支付宝" for ALIPAY, "微信" for any other company.
class TJournalModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  // Only the display text is replaced. The field keeps its stored code, which Reconcile and
  // RefundMicroPayRow compare with values such as ALIPAY.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.isValid() && FieldAt(index.column()) &&
        FieldAt(index.column())->FieldName().compare(QStringLiteral("F_PAYCOMPANY"), Qt::CaseInsensitive) == 0) {
      const QString company = TDataSetModel::data(index, role).toString();
      return company == QStringLiteral("ALIPAY") ? QStringLiteral(u"支付宝") : QStringLiteral(u"微信");
    }
    return TDataSetModel::data(index, role);
  }
};


}  // namespace

TMicroPayBrowseForm::TMicroPayBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsMicroPay(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("MicroPayBrowseForm"));
  setWindowTitle(QStringLiteral(u"移动支付浏览"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  const QDateTime now = QDateTime::currentDateTime();
  // Both boxes stand at midnight, so the opening period spans today: on the 5th it runs from 00:00
  // on the 5th to 00:00 on the 6th.
  dtpStartDate = new QDateTimeEdit(QDateTime(now.date(), QTime(0, 0)), this);
  dtpEndDate = new QDateTimeEdit(QDateTime(now.date().addDays(1), QTime(0, 0)), this);
  for (QDateTimeEdit* d : {dtpStartDate, dtpEndDate}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  cbbShop = new TCheckComboBox(this);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btn1 = new QPushButton(QStringLiteral(u"取支付帐号(&G)"), this);
  btnRefund = new QPushButton(QStringLiteral(u"退款(&R)"), this);
  btnHeduiShuJu = new QPushButton(QStringLiteral(u"核对数据(&H)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  top->addWidget(new QLabel(QStringLiteral(u"开始时间"), this));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(QStringLiteral(u"结束时间"), this));
  top->addWidget(dtpEndDate);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cbbShop);
  top->addStretch();
  root->addLayout(top);
  // The commands on a row of their own: one row is wider than the screen.
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  for (QPushButton* b : {btnRefresh, btn1, btnRefund, btnHeduiShuJu, btnReturn}) {
    b->setAutoDefault(false);
    commands->addWidget(b);
  }
  root->addLayout(commands);
  pbReadxls = new QProgressBar(this);
  // Hidden until Reconcile reads a workbook.
  pbReadxls->hide();
  root->addWidget(pbReadxls);

  cxgrdMicroPay = new QTableView(this);
  FModel = new TJournalModel(cdsMicroPay.get(), this);
  FModel->SetReadOnly(true);
  std::vector<std::pair<QString, QString>> columns;
  for (const TJournalColumn& c : JournalColumns)
    columns.emplace_back(QString::fromLatin1(c.name), QString::fromUtf16(c.label));
  FModel->SetColumns(columns);
  cxgrdMicroPay->setModel(FModel);
  cxgrdMicroPay->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdMicroPay->setSelectionBehavior(QAbstractItemView::SelectRows);
  FPool = new TcxGridMenuPool(cxgrdMicroPay, false, false, this);
  root->addWidget(cxgrdMicroPay, 1);
  lblFooter = new QLabel(this);
  root->addWidget(lblFooter);
  resize(1000, 600);

  connect(btnRefresh, &QPushButton::clicked, this, &TMicroPayBrowseForm::LoadData);
  connect(btn1, &QPushButton::clicked, this, &TMicroPayBrowseForm::btn1Click);
  connect(btnRefund, &QPushButton::clicked, this, &TMicroPayBrowseForm::btnRefundClick);
  connect(btnHeduiShuJu, &QPushButton::clicked, this, &TMicroPayBrowseForm::btnHeduiShuJuClick);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);

  // The shops must be in the box before LoadData asks it for the choice.
  FillShopCheckCombo(cbbShop);
  LoadData();
  FPool->SetIniName(QStringLiteral("MicroPayBrowse"));
  if (TWexoPayRule::WexoPayCheckIsUse()) TWexoPayRule::CheckInSettingsTerminal();
}

// The model is a child widget object and outlives the cdsMicroPay member by a moment, so it is
// detached before the data set is destroyed.
TMicroPayBrowseForm::~TMicroPayBrowseForm() { FModel->SetDataSet(nullptr); }

void TMicroPayBrowseForm::LoadData() {
  // The boxes show yyyy-MM-dd, but the server is sent the dates in the program's own short format.
  const QString format = WexoFormatSettings().ShortDateFormat;
  cdsMicroPay->SetData(TMicroPayRuleClient().GetData(
      TAppInfo::GetShopID(cbbShop), TDateTime::fromQDateTime(dtpStartDate->dateTime()).FormatDateTime(format),
      TDateTime::fromQDateTime(dtpEndDate->dateTime()).FormatDateTime(format)));
  FModel->Refresh();
  ShowFooter();
}

void TMicroPayBrowseForm::ShowFooter() { lblFooter->setText(MicroPayFooterText(cdsMicroPay.get())); }

// Shared last step of btn1Click and btnRefundClick. A failed save returns before the redraw, and
// the changes stay pending in cdsMicroPay for a later save.
void TMicroPayBrowseForm::SaveData() {
  QString message;
  if (!SaveMicroPayRows(*cdsMicroPay, message)) {
    AppInfo(QStringLiteral(u"保存失败:") + message);
    return;
  }
  FModel->Refresh();
  ShowFooter();
  AppInfo(QStringLiteral(u"保存成功!"));
}

void TMicroPayBrowseForm::btn1Click() {
  if (!cdsMicroPay->Active()) return;
  RefreshMicroPayRows(*cdsMicroPay);
  // If no row was changed, SaveMicroPayRows returns true without calling the server, so the
  // success box appears in that case too.
  SaveData();
}

void TMicroPayBrowseForm::btnRefundClick() {
  if (!cdsMicroPay->Active() || cdsMicroPay->RecordCount() == 0) return;
  const QModelIndex current = cxgrdMicroPay->currentIndex();
  // Grid rows count from 0 and record numbers from 1, so grid row 0 is record 1. The refund works
  // on the data set's current record, which therefore has to be moved to the row the user picked.
  // Without a picked row the data set's own position stands.
  if (current.isValid()) cdsMicroPay->SetRecNo(current.row() + 1);
  // Only a paid row goes on. A refunded row carries 退款成功, so another click on it ends here without
  // a new request.
  if (FieldText(*cdsMicroPay, "F_STATE") != QStringLiteral(u"支付成功")) return;
  QString refusal;
  // The right is checked before the carrier is asked, so a refused user moves no money.
  if (!CheckPopedom(UserPopedom, 266, refusal)) {
    AppMessageBox(refusal, QString::fromUtf16(JournalCaption), MB::OK | MB::ICONINFORMATION);
    return;
  }
  QString error;
  if (!RefundMicroPayRow(*cdsMicroPay, LoginUserName, QDateTime::currentDateTime(), error)) {
    AppInfo(QStringLiteral(u"退款失败:") + error);
    return;
  }
  // The refund has already gone through at this point and the save only records it. If the save
  // fails, the row stays marked in memory with its change pending.
  SaveData();
}

void TMicroPayBrowseForm::btnHeduiShuJuClick() {
  const QString file = TMessageBoxHost::Current().OpenFileName(this, QStringLiteral(u"选择对账单EXCEL文件"), QString(),
                                                               QStringLiteral("*.xls|*.xls;*.xlsx"));
  // A cancelled file dialog gives an empty name.
  if (file.isEmpty()) return;
  TMicroPayVerifyForm verify(this);
  if (Reconcile(file, verify)) verify.exec();
}

bool TMicroPayBrowseForm::Reconcile(const QString& aFileName, TMicroPayVerifyForm& aVerify) {
  std::vector<QStringList> sheet;
  QString error;
  if (!ReadFirstWorksheet(aFileName, sheet, error)) {
    AppError(error);
    return false;
  }
  std::vector<online::TMicroPayStatementLine> lines;
  pbReadxls->show();
  try {
    // The reader reports the current row and the total through this callback. The bar is hidden
    // again on the normal way out as well as in the catch branch.
    lines = online::ReadMicroPayStatement(sheet, [this](int aRow, int aRows) {
      pbReadxls->setMaximum(aRows);
      pbReadxls->setValue(aRow);
    });
  } catch (const std::exception& e) {
    pbReadxls->hide();
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
  pbReadxls->hide();
  // Without statement lines nothing is compared, no report is written and aVerify is left
  // untouched.
  if (lines.empty()) return false;

  std::vector<online::TMicroPayJournalEntry> journal;
  TClientDataSet walk;
  // A clone has its own position over the same records, so the two passes below do not move the
  // journal's current row.
  walk.CloneCursor(cdsMicroPay.get());
  for (walk.First(); !walk.Eof(); walk.Next())
    journal.push_back({FieldText(walk, "F_SHOUQIANBAID"), FieldText(walk, "F_PAYCOMPANY"), FieldText(walk, "F_STATE"),
                       walk.FieldByName(QStringLiteral("F_MONEY"))->AsCurrency(), FieldText(walk, "F_PAYTIME")});
  const QString report = online::ReconcileMicroPay(lines, journal, QDateTime::currentDateTime());
  FReportFileName = WexoAppFile(online::MicroPayReportFileName(QDate::currentDate(), WexoFormatSettings().ShortDateFormat));
  QFile out(FReportFileName);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(online::MicroPayReportBytes(report));
  out.close();

  // Every journal row beside its statement line.
  TClientDataSet* v = aVerify.cdsMicroPay.get();
  for (walk.First(); !walk.Eof(); walk.Next()) {
    v->Append();
    for (int i = 0; i < walk.FieldCount(); ++i) {
      TField* from = walk.Fields(i);
      // Fields are matched by name, and a journal field the verify table lacks is passed over. The
      // statement's own columns are filled in a separate pass further down.
      if (TField* to = v->FindField(from->FieldName())) to->SetValue(from->Value());
    }
    const QString company = FieldText(walk, "F_PAYCOMPANY");
    // The verify form has no display override for this column, so the readable name is stored in
    // its rows. Any other code stays as it was copied.
    if (company == QStringLiteral("WECHAT")) v->FieldByName(QStringLiteral("F_PAYCOMPANY"))->SetAsString(QStringLiteral(u"微信"));
    if (company == QStringLiteral("ALIPAY")) v->FieldByName(QStringLiteral("F_PAYCOMPANY"))->SetAsString(QStringLiteral(u"支付宝"));
    v->Post();
  }
  QHash<QString, const online::TMicroPayStatementLine*> byId;
  // The map points into lines, which must not be resized while byId is in use. If an Id occurs
  // twice, the later line replaces the earlier one.
  for (const online::TMicroPayStatementLine& l : lines) byId.insert(l.Id, &l);
  for (v->First(); !v->Eof(); v->Next()) {
    const online::TMicroPayStatementLine* l = byId.value(FieldText(*v, "F_SHOUQIANBAID"));
    // A journal row whose number is not in the statement is left without statement values.
    if (!l) continue;
    v->Edit();
    // The statement's words are turned into those of F_STATE so that the two columns read alike:
    // 已退款 becomes 退款成功, 已支付 becomes 支付成功, and another text passes unchanged.
    const QString state = l->State == QStringLiteral(u"已退款")   ? QStringLiteral(u"退款成功")
                          : l->State == QStringLiteral(u"已支付") ? QStringLiteral(u"支付成功")
                                                                  : l->State;
    v->FieldByName(QStringLiteral("F_ServerState"))->SetAsString(state);
    v->FieldByName(QStringLiteral("F_ServerCompany"))->SetAsString(l->Type);
    v->FieldByName(QStringLiteral("F_ServerMoney"))->SetAsCurrency(l->Money);
    v->FieldByName(QStringLiteral("F_ServerDate"))->SetAsDateTime(l->Date);
    v->FieldByName(QStringLiteral("F_WRONESTATE"))->SetAsString(l->WrongState);
    v->Post();
  }
  aVerify.VerifyReportFileName = FReportFileName;
  // The rows were written straight into the data set, so grid and footer are renewed once at the
  // end.
  aVerify.Refresh();
  return true;
}
