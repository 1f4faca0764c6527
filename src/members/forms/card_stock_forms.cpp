#include "members/forms/card_stock_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/card_stock.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/card_manger_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

QComboBox* StockKindList(QWidget* aOwner, const char* aName) {
  auto* box = new QComboBox(aOwner);
  box->setObjectName(QLatin1String(aName));
  box->addItems(CardStock::Kinds());
  return box;
}

QLineEdit* StockEdit(QWidget* aOwner, const char* aName, bool aDigits) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  if (aDigits)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  return e;
}

QString StockRowText(const TClientDataSet& aData, const char* aField) {
  const TField* f = aData.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsString() : QString();
}

bool StockIsEnter(const QKeyEvent* aEvent) {
  return aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter;
}

// A label that answers clicks.
class TStockClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (OnClick) OnClick();
  }
};

}  // namespace

// ---- TBatchCardMangerForm ----

TBatchCardMangerForm::TBatchCardMangerForm(QWidget* aOwner)
    : TBaseForm(aOwner), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("BatchCardMangerForm"));
  setWindowTitle(QStringLiteral(u"批量发卡"));
  if (!CdsDSSM || !CdsDSSM->cdsCardManger())
    FOwnStock = std::make_unique<TClientDataSet>(QStringLiteral("cdsCardManger"));
  FIssue = std::make_unique<TBatchCardIssue>(Stock());
  auto* root = new QVBoxLayout(this);
  auto* numbers = new QGroupBox(QStringLiteral(u"卡号"), this);
  auto* grid = new QGridLayout(numbers);
  edtAmount = StockEdit(numbers, "edtAmount", true);
  edtPrefix = StockEdit(numbers, "edtPrefix", false);
  edtLength = StockEdit(numbers, "edtLength", true);
  edtStart = StockEdit(numbers, "edtStart", true);
  edtNumber1 = StockEdit(numbers, "edtNumber1", true);
  edtNumber2 = StockEdit(numbers, "edtNumber2", true);
  edtMantissa1 = StockEdit(numbers, "edtMantissa1", true);
  edtMantissa2 = StockEdit(numbers, "edtMantissa2", true);
  grid->addWidget(new QLabel(QStringLiteral(u"数量"), numbers), 0, 0);
  grid->addWidget(edtAmount, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"前缀"), numbers), 0, 2);
  grid->addWidget(edtPrefix, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"长度"), numbers), 1, 0);
  grid->addWidget(edtLength, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"起始编号"), numbers), 1, 2);
  grid->addWidget(edtStart, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"跳过的数字"), numbers), 2, 0);
  grid->addWidget(edtNumber1, 2, 1);
  grid->addWidget(edtNumber2, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral(u"跳过的尾数"), numbers), 3, 0);
  grid->addWidget(edtMantissa1, 3, 1);
  grid->addWidget(edtMantissa2, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral(u"注意: 建议少量多批次新增发卡（每次50张最佳）"), numbers), 4, 0,
                  1, 4);
  cbbShop = MemberFormShopLookup(numbers, "cbbShop");
  cbbKind = StockKindList(numbers, "cbbKind");
  grid->addWidget(new QLabel(QStringLiteral(u"店号"), numbers), 5, 0);
  grid->addWidget(cbbShop, 5, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"卡材质"), numbers), 5, 2);
  grid->addWidget(cbbKind, 5, 3);
  root->addWidget(numbers);

  auto* issue = new QGroupBox(QStringLiteral(u"发卡"), this);
  auto* ig = new QGridLayout(issue);
  edtCurrent = StockEdit(issue, "edtCurrent", false);
  edtCurrent->setReadOnly(true);
  edtWrite = StockEdit(issue, "edtWrite", false);
  lblWrite = new QLabel(issue);
  lblPosition = new QLabel(QStringLiteral("0/0"), issue);
  lblPosition->setObjectName(QStringLiteral("lblPosition"));
  auto* time = new TStockClickLabel(QStringLiteral("10"), issue);
  time->OnClick = [this] { CountdownClick(); };
  lblTime = time;
  lblTime->setObjectName(QStringLiteral("lblTime"));
  chkTimer = new QCheckBox(QStringLiteral(u"写卡倒计时"), issue);
  chkTimer->setObjectName(QStringLiteral("chkTimer"));
  btnCreate = MemberFormButton(this, "btnCreate", QStringLiteral(u"生成"));
  btnCancel = MemberFormButton(this, "btnCancel", QStringLiteral(u"取消"));
  btnStart = MemberFormButton(issue, "btnStart", QStringLiteral(u"开始发卡"));
  btnPause = MemberFormButton(issue, "btnPause", QStringLiteral(u"停"));
  btnPause->setEnabled(false);
  ig->addWidget(new QLabel(QStringLiteral(u"当前卡号"), issue), 0, 0);
  ig->addWidget(edtCurrent, 0, 1);
  ig->addWidget(lblPosition, 0, 2);
  ig->addWidget(lblWrite, 1, 0);
  ig->addWidget(edtWrite, 1, 1);
  ig->addWidget(lblTime, 1, 2);
  ig->addWidget(chkTimer, 2, 0);
  ig->addWidget(btnStart, 2, 1);
  ig->addWidget(btnPause, 2, 2);
  root->addWidget(issue);
  grdList = new QTableView(this);
  grdList->setObjectName(QStringLiteral("grdList"));
  grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_ISSucceed"), QStringLiteral(u"发卡成功")}});
  if (TField* f = Issue().List().FindField(QStringLiteral("F_ISSucceed")))
    f->OnGetText = [](TField* aField, QString& aText, bool) {
      aText = aField->AsInteger() == 1 ? QStringLiteral(u"√") : QString();
    };
  FModel->SetDataSet(&Issue().List());
  grdList->setModel(FModel.get());
  root->addWidget(grdList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCreate);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);

  tmrWrite = new QTimer(this);
  tmrWrite->setInterval(1000);
  connect(tmrWrite, &QTimer::timeout, this, &TBatchCardMangerForm::TimerTick);
  connect(btnCreate, &QPushButton::clicked, this, &TBatchCardMangerForm::Generate);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
  connect(btnStart, &QPushButton::clicked, this, &TBatchCardMangerForm::StartRun);
  connect(btnPause, &QPushButton::clicked, this, &TBatchCardMangerForm::PauseClick);
  connect(cbbKind, &QComboBox::currentIndexChanged, this, &TBatchCardMangerForm::ShowKind);
  edtWrite->installEventFilter(this);
  ShowKind();
  resize(720, 720);  // the batch list shows a run of cards, not one and a half
}

TBatchCardMangerForm::~TBatchCardMangerForm() { FModel->SetDataSet(nullptr); }

TClientDataSet& TBatchCardMangerForm::Stock() { return FOwnStock ? *FOwnStock : *CdsDSSM->cdsCardManger(); }

void TBatchCardMangerForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  CTime = TimeCount = lblTime->text().toInt();
  ShowKind();
  CardStock::Load(Stock(), cbbShop->currentText());
  Issue().UseViewCard = ShopParameter.IsUseViewCard;
  edtPrefix->setFocus();
}

void TBatchCardMangerForm::keyPressEvent(QKeyEvent* aEvent) {
  // Enter moves to the next control.
  if (StockIsEnter(aEvent))
    focusNextChild();
  else
    TBaseForm::keyPressEvent(aEvent);
}

bool TBatchCardMangerForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == edtWrite && aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!chkTimer->isChecked()) WriteFieldEnter();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void TBatchCardMangerForm::ShowKind() {
  lblWrite->setText(cbbKind->currentText() == CardStock::KindIC ? QStringLiteral(u"写入卡号")
                                                                : QStringLiteral(u"序列号"));
}

void TBatchCardMangerForm::Generate() {
  TCardNumberBatch b;
  b.Amount = edtAmount->text();
  b.Prefix = edtPrefix->text();
  b.Digit = edtLength->text();
  b.Start = edtStart->text();
  b.Number1 = edtNumber1->text();
  b.Number2 = edtNumber2->text();
  b.Mantissa1 = edtMantissa1->text();
  b.Mantissa2 = edtMantissa2->text();
  const QString failure = Issue().Generate(b, cbbShop->currentText(), cbbKind->currentText());
  if (!failure.isEmpty()) {
    AppInfo(failure);
    return;
  }
  lblPosition->setText(QStringLiteral("0/%1").arg(Issue().Count()));
  edtCurrent->clear();
}

void TBatchCardMangerForm::ShowPosition(int aPos) {
  lblPosition->setText(QStringLiteral("%1/%2").arg(aPos).arg(Issue().Count()));
  edtCurrent->setText(Issue().NumberAt(aPos));
  ShowKind();
}

void TBatchCardMangerForm::StartRun() {
  if (Issue().List().IsEmpty()) return;
  if (ShopParameter.IsUseViewCard) {
    chkTimer->setChecked(false);
    AppInfo(QStringLiteral(u"当前店内设置使用可视卡，需要【手工发卡】切换到下一张卡的写卡!"));
  }
  if (!Issue().StartRun()) {
    lblPosition->setText(QStringLiteral("0/0"));
    edtCurrent->clear();
    return;
  }
  ShowPosition(1);
  edtWrite->clear();
  edtWrite->setFocus();
  if (chkTimer->isChecked()) {
    aIndex = 1;
    TimeCount = CTime;
    lblTime->setText(QString::number(TimeCount));
    tmrWrite->start();
    btnPause->setText(QStringLiteral(u"停"));
    btnPause->setEnabled(true);
  } else {
    aIndexByHand = 1;
  }
}

void TBatchCardMangerForm::WriteFieldEnter() {
  if (aIndexByHand > Issue().Count()) return;
  QString field = edtWrite->text();
  const bool goOn = Issue().Step(aIndexByHand, cbbKind->currentText(), field);
  if (goOn) {
    ++aIndexByHand;
    if (aIndexByHand <= Issue().Count()) ShowPosition(aIndexByHand);
    edtWrite->clear();
  } else {
    edtWrite->setText(field);
  }
  edtWrite->setFocus();
}

void TBatchCardMangerForm::TimerTick() {
  if (TimeCount >= 1) {
    --TimeCount;
    lblTime->setText(QString::number(TimeCount));
    if (TimeCount >= 1) return;
  }
  tmrWrite->stop();
  QString field = edtWrite->text();
  const bool goOn = Issue().Step(aIndex, cbbKind->currentText(), field);
  if (!goOn) {
    TimeCount = 0;
    btnPause->setEnabled(false);
    return;
  }
  TimeCount = CTime;
  lblTime->setText(QString::number(TimeCount));
  ++aIndex;
  edtWrite->clear();
  if (aIndex > Issue().Count()) {
    btnPause->setEnabled(false);
    return;
  }
  ShowPosition(aIndex);
  if (cbbKind->currentText() == CardStock::KindID) edtWrite->setFocus();
  tmrWrite->start();
}

void TBatchCardMangerForm::PauseClick() {
  if (tmrWrite->isActive()) {
    tmrWrite->stop();
    btnPause->setText(QStringLiteral(u"始"));
  } else {
    tmrWrite->start();
    btnPause->setText(QStringLiteral(u"停"));
  }
}

void TBatchCardMangerForm::CountdownClick() {
  if (tmrWrite->isActive()) return;
  QString value = QString::number(CTime);
  NextInputConfirmCancel();
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral(u"请输入倒计时限 单位(秒)"),
                                             QStringLiteral(u"倒计时:"), &value))
    return;
  bool ok = false;
  const int seconds = value.trimmed().toInt(&ok);
  if (!ok || seconds < 1) return;
  CTime = TimeCount = seconds;
  lblTime->setText(QString::number(seconds));
}

// ---- TCardMangerForm ----

TCardMangerForm::TCardMangerForm(QWidget* aOwner)
    : TBaseForm(aOwner), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("CardMangerForm"));
  setWindowTitle(QStringLiteral(u"发卡管理"));
  if (!CdsDSSM || !CdsDSSM->cdsCardManger())
    FOwnStock = std::make_unique<TClientDataSet>(QStringLiteral("cdsCardManger"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cbbFilterShop = MemberFormShopLookup(this, "cbbFilterShop");
  chkNormal = new QCheckBox(QStringLiteral(u"只显示正常"), this);
  chkNormal->setObjectName(QStringLiteral("chkNormal"));
  top->addWidget(new QLabel(QStringLiteral(u"查询店号"), this));
  top->addWidget(cbbFilterShop);
  top->addWidget(chkNormal);
  top->addStretch();
  root->addLayout(top);
  auto* fields = new QGridLayout;
  edtState = StockEdit(this, "edtState", false);
  cbbShop = MemberFormShopLookup(this, "cbbShop");
  edtID = StockEdit(this, "edtID", false);
  edtID->setMaxLength(20);
  cbbKind = StockKindList(this, "cbbKind");
  edtSerial = StockEdit(this, "edtSerial", false);
  edtSerial->setMaxLength(30);
  lblSerial = new QLabel(QStringLiteral(u"序列号"), this);
  fields->addWidget(new QLabel(QStringLiteral(u"状态"), this), 0, 0);
  fields->addWidget(edtState, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral(u"店号"), this), 0, 2);
  fields->addWidget(cbbShop, 0, 3);
  fields->addWidget(new QLabel(QStringLiteral(u"卡号"), this), 1, 0);
  fields->addWidget(edtID, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral(u"卡材质"), this), 1, 2);
  fields->addWidget(cbbKind, 1, 3);
  fields->addWidget(lblSerial, 2, 0);
  fields->addWidget(edtSerial, 2, 1);
  root->addLayout(fields);
  grdStock = new QTableView(this);
  grdStock->setObjectName(QStringLiteral("grdStock"));
  grdStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdStock->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                      {QStringLiteral("F_ID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_TYPE"), QStringLiteral(u"卡材质")},
                      {QStringLiteral("F_INTERNALCARDID"), QStringLiteral(u"序列号")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"操作日期")},
                      {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")}});
  grdStock->setModel(FModel.get());
  root->addWidget(grdStock, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  pnlHint = new QLabel(this);
  pnlHint->setStyleSheet(QStringLiteral("color: red"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  btnAdd = MemberFormButton(this, "btnAdd", QStringLiteral(u"新增(&A)"));
  btnDelete = MemberFormButton(this, "btnDelete", QStringLiteral(u"删除(&D)"));
  btnSave = MemberFormButton(this, "btnSave", QStringLiteral(u"保存(&S)"));
  btnRefresh = MemberFormButton(this, "btnRefresh", QStringLiteral(u"刷新(&F)"));
  btnCancel = MemberFormButton(this, "btnCancel", QStringLiteral(u"取消(&C)"));
  btnBatch = MemberFormButton(this, "btnBatch", QStringLiteral(u"批量新增"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  buttons->addWidget(lblCount);
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  for (QPushButton* b : {btnAdd, btnDelete, btnSave, btnRefresh, btnCancel, btnBatch, btnReturn})
    buttons->addWidget(b);
  root->addLayout(buttons);
  connect(btnAdd, &QPushButton::clicked, this, &TCardMangerForm::AddRow);
  connect(btnDelete, &QPushButton::clicked, this, &TCardMangerForm::DeleteRow);
  connect(btnSave, &QPushButton::clicked, this, &TCardMangerForm::SaveCardStock);
  connect(btnRefresh, &QPushButton::clicked, this, &TCardMangerForm::LoadCardStock);
  connect(btnCancel, &QPushButton::clicked, this, &TCardMangerForm::CancelChanges);
  connect(btnBatch, &QPushButton::clicked, this, &TCardMangerForm::OpenBatch);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(chkNormal, &QCheckBox::toggled, this, &TCardMangerForm::ApplyFilter);
  connect(cbbKind, &QComboBox::currentIndexChanged, this, &TCardMangerForm::KindChanged);
  connect(grdStock, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
    if (Stock().State() == dsInsert && edtID->text().trimmed().isEmpty())
      Stock().Cancel();
    else
      PutFields();
    FModel->SetCurrentRow(aIndex.row());
    ShowRow();
    KindChanged();
  });
  connect(edtSerial, &QLineEdit::editingFinished, this, [this] {
    if (edtSerial->isModified()) SerialExit();
  });
  connect(cbbShop, &QComboBox::currentTextChanged, this, [this] {
    if (Stock().State() == dsEdit || Stock().State() == dsInsert || Stock().UpdateStatus() == usInserted)
      edtID->setFocus();
  });
  resize(960, 600);  // every column and a page of cards; room for the saved hint
}

TCardMangerForm::~TCardMangerForm() { FModel->SetDataSet(nullptr); }

TClientDataSet& TCardMangerForm::Stock() { return FOwnStock ? *FOwnStock : *CdsDSSM->cdsCardManger(); }

void TCardMangerForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (!FShowing) LoadCardStock();
  FShowing = true;
}

void TCardMangerForm::keyPressEvent(QKeyEvent* aEvent) {
  // Enter moves to the next control.
  if (StockIsEnter(aEvent))
    focusNextChild();
  else
    TBaseForm::keyPressEvent(aEvent);
}

void TCardMangerForm::LoadCardStock() {
  isDelete = false;
  FModel->SetDataSet(nullptr);
  CardStock::Load(Stock(), cbbFilterShop->currentText());
  ApplyFilter();
}

void TCardMangerForm::ApplyFilter() {
  TClientDataSet& s = Stock();
  if (!s.Active()) return;
  FModel->SetDataSet(nullptr);
  if (chkNormal->isChecked()) {
    s.SetFilter(QStringLiteral(u"F_State = '正常'"));
    s.SetFiltered(true);
  } else {
    s.SetFiltered(false);
  }
  FModel->SetDataSet(&s);
  grdStock->resizeColumnsToContents();  // the whole date and time of each card
  ShowCount();
  ShowRow();
}

void TCardMangerForm::ShowCount() {
  lblCount->setText(QStringLiteral(u"合计:%1").arg(Stock().Active() ? Stock().RecordCount() : 0));
}

void TCardMangerForm::ShowRow() {
  const TClientDataSet& s = Stock();
  const bool row = s.Active() && !s.IsEmpty();
  edtState->setText(row ? StockRowText(s, "F_STATE") : QString());
  cbbShop->setCurrentText(row ? StockRowText(s, "F_SHOPID") : QString());
  edtID->setText(row ? StockRowText(s, "F_ID") : QString());
  if (row && !StockRowText(s, "F_TYPE").isEmpty()) cbbKind->setCurrentText(StockRowText(s, "F_TYPE"));
  edtSerial->setText(row ? StockRowText(s, "F_INTERNALCARDID") : QString());
  edtSerial->setModified(false);
}

// The fields into the current row, when they changed it.
void TCardMangerForm::PutFields() {
  TClientDataSet& s = Stock();
  if (!s.Active() || s.IsEmpty()) return;
  const std::pair<const char*, QString> values[] = {{"F_STATE", edtState->text().trimmed()},
                                                    {"F_SHOPID", cbbShop->currentText().trimmed()},
                                                    {"F_ID", edtID->text().trimmed()},
                                                    {"F_TYPE", cbbKind->currentText()},
                                                    {"F_INTERNALCARDID", edtSerial->text().trimmed()}};
  bool changed = false;
  for (const auto& [field, value] : values) changed = changed || StockRowText(s, field) != value;
  if (!changed) return;
  if (s.State() != dsEdit && s.State() != dsInsert) s.Edit();
  for (const auto& [field, value] : values) {
    TField* f = s.FieldByName(QLatin1String(field));
    if (value.isEmpty())
      f->Clear();
    else
      f->SetAsString(value);
  }
  s.Post();
}

void TCardMangerForm::AddRow() {
  if (isDelete) {
    AppInfo(QStringLiteral(u"有删除数据请先保存或取消！"));
    return;
  }
  TClientDataSet& s = Stock();
  if (!s.Active()) LoadCardStock();
  PutFields();
  const QString kind = cbbKind->currentText();
  s.Append();
  if (!CurrentShopID.isEmpty()) s.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  s.FieldByName(QStringLiteral("F_TYPE"))->SetAsString(kind.isEmpty() ? CardStock::KindID : kind);
  s.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  s.FieldByName(QStringLiteral("F_DATETIME"))->SetValue(Variant(TDateTime::Now()));
  s.FieldByName(QStringLiteral("F_STATE"))->SetAsString(QStringLiteral(u"正常"));
  ShowRow();
  ShowCount();
  edtID->setFocus();
  if (cbbKind->currentText() != CardStock::KindID) btnAdd->setEnabled(false);
  KindChanged();
}

void TCardMangerForm::DeleteRow() {
  TClientDataSet& s = Stock();
  if (!s.Active() || s.IsEmpty()) return;
  if (StockRowText(s, "F_STATE") == u"使用") {
    AppInfo(QStringLiteral(u"该卡已使用不允许删除！"));
    return;
  }
  s.Delete();
  isDelete = true;
  ShowRow();
  ShowCount();
}

void TCardMangerForm::CancelChanges() {
  Stock().CancelUpdates();
  isDelete = false;
  btnAdd->setEnabled(true);
  ShowRow();
  ShowCount();
}

void TCardMangerForm::KindChanged() {
  const bool id = cbbKind->currentText() == CardStock::KindID;
  edtSerial->setVisible(id);
  lblSerial->setVisible(id);
  btnSave->setText(id ? QStringLiteral(u"保存(&S)") : QStringLiteral(u"写卡保存"));
}

void TCardMangerForm::SerialExit() {
  const QString serial = edtSerial->text().trimmed();
  if (serial.isEmpty()) {
    AppInfo(QStringLiteral(u"序列号不能为空！"));
    return;
  }
  if (TCardMangerRuleClient().CheckInternalCardID(serial)) {
    AppInfo(QStringLiteral(u"序列号已存在！请检查"));
    edtSerial->selectAll();
  }
}

void TCardMangerForm::OpenBatch() {
  if (isDelete) {
    AppInfo(QStringLiteral(u"有删除数据请先保存或取消！"));
    return;
  }
  TBatchCardMangerForm batch(this);
  if (cbbKind->currentIndex() >= 0) batch.cbbKind->setCurrentText(cbbKind->currentText());
  if (OnBatch)
    OnBatch(batch);
  else
    batch.exec();
  FModel->SetDataSet(nullptr);
  ApplyFilter();
}

void TCardMangerForm::Saved() {
  isDelete = false;
  edtSerial->setModified(false);  // the saved serial is this card's own
  pnlHint->setText(QStringLiteral(u"恭喜,保存成功"));
  ShowPanelHint(pnlHint, Qt::red, 1000);
  ShowCount();
}

void TCardMangerForm::SaveCardStock() {
  btnSave->setEnabled(false);
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{btnSave};
  TClientDataSet& s = Stock();
  if (!s.Active()) return;
  if (edtID->text().trimmed().isEmpty() && !isDelete) {
    AppInfo(QStringLiteral(u"卡号不能为空！"));
    return;
  }
  if (cbbKind->currentText() == CardStock::KindID && edtSerial->text().trimmed().isEmpty() && !isDelete) {
    AppInfo(QStringLiteral(u"序列号不能为空！"));
    return;
  }
  PutFields();
  if (s.ChangeCount() == 0) return;
  if (btnSave->text() != QStringLiteral(u"写卡保存") || isDelete) {
    QString message;
    if (!CardStock::Save(s, message)) {
      AppInfo(QStringLiteral(u"有错误产生，请检查！") + message, MB::ICONERROR);
      return;
    }
    Saved();
    edtID->setFocus();
    return;
  }
  WriteCardAndSave();
}

void TCardMangerForm::WriteCardAndSave() {
  TClientDataSet& s = Stock();
  const QString kind = cbbKind->currentText();
  TICardReader reader;
  if (!reader.CheckCard()) {
    AppInfo(QStringLiteral(u"未检测到") + kind + QStringLiteral(u"或IC卡设置不正确！"));
    return;
  }
  const auto refuse = [&](const QString& aHeld) {
    AppInfo(kind + QStringLiteral(u"内已存在卡号[") + aHeld + QStringLiteral(u"],请检查!"));
    s.CancelUpdates();
    btnAdd->setEnabled(true);
    cbbKind->setCurrentText(kind);
    AddRow();
  };
  QString onCard;
  if (reader.ReadAsciiData(onCard) && !IsBlankCardText(onCard) &&
      TCardMangerRuleClient().CheckInternalCardID(onCard.trimmed())) {
    refuse(onCard.trimmed());
    return;
  }
  QString content;
  if (reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)) &&
      TICardContent::IsReadable(TICardContent::Split(content)) &&
      !AppAsk(QStringLiteral(u"该卡内已有会员数据，要覆盖吗？"), true))
    return;
  if (kind == CardStock::KindM1) {
    const QString serial = reader.ShowCardSNR();
    if (TCardMangerRuleClient().CheckInternalCardID(serial)) {
      refuse(serial);
      return;
    }
    s.Edit();
    s.FieldByName(QStringLiteral("F_INTERNALCARDID"))->SetAsString(serial);
    s.Post();
  }
  if (!reader.WriteAsciiData(StockRowText(s, "F_ID"))) {
    AppAsk(QStringLiteral(u"写") + kind + QStringLiteral(u"出错,请检查") + kind +
               QStringLiteral(u"设备是否正常!是否继续？"),
           true);
    return;
  }
  QString message;
  if (!CardStock::Save(s, message)) {
    AppInfo(QStringLiteral(u"有错误产生，请检查！") + message, MB::ICONERROR);
    return;
  }
  Saved();
  btnAdd->setEnabled(true);
  btnAdd->setFocus();
}
