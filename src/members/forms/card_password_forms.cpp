#include "members/forms/card_password_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/members/card_manger_rule_client.h"

// ---- TAddCardPassWordByReadxlsForm ----

TAddCardPassWordByReadxlsForm::TAddCardPassWordByReadxlsForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("AddCardPassWordByReadxlsForm"));
  setWindowTitle(QStringLiteral(u"从Excel导入卡密钥"));
  auto* root = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  btnOpen = MemberFormButton(this, "btnOpen", QStringLiteral(u"打开"));
  btnDelete = MemberFormButton(this, "btnDelete", QStringLiteral(u"删除"));
  btnImport = MemberFormButton(this, "btnImport", QStringLiteral(u"导入"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回"));
  for (QPushButton* b : {btnOpen, btnDelete, btnImport, btnReturn}) buttons->addWidget(b);
  buttons->addStretch();
  root->addLayout(buttons);
  grdRows = new QTableWidget(0, 5, this);
  grdRows->setObjectName(QStringLiteral("grdRows"));
  grdRows->setHorizontalHeaderLabels({QStringLiteral(u"卡号"), QStringLiteral(u"密码"),
                                      QStringLiteral(u"店号"), QStringLiteral(u"卡类型编号"),
                                      QStringLiteral(u"备注")});
  grdRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdRows->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRows->setStyleSheet(QStringLiteral("QTableWidget { color: red; }"));
  root->addWidget(grdRows, 1);
  pbRun = new QProgressBar(this);
  pbRun->hide();
  root->addWidget(pbRun);
  auto* lists = new QHBoxLayout;
  lstDone = new QListWidget(this);
  lstDone->setObjectName(QStringLiteral("lstDone"));
  lstError = new QListWidget(this);
  lstError->setObjectName(QStringLiteral("lstError"));
  lists->addWidget(lstDone);
  lists->addWidget(lstError);
  root->addLayout(lists);
  connect(btnOpen, &QPushButton::clicked, this, &TAddCardPassWordByReadxlsForm::OpenWorkbook);
  connect(btnDelete, &QPushButton::clicked, this, &TAddCardPassWordByReadxlsForm::DeleteRow);
  connect(btnImport, &QPushButton::clicked, this, &TAddCardPassWordByReadxlsForm::Import);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
}

TAddCardPassWordByReadxlsForm::~TAddCardPassWordByReadxlsForm() = default;

void TAddCardPassWordByReadxlsForm::ShowRows() {
  grdRows->setRowCount(int(Rows.size()));
  for (int r = 0; r < int(Rows.size()); ++r) {
    const CardPassWords::TKeyRow& k = Rows[size_t(r)];
    const QString cells[] = {k.CardID, k.PassWord, k.ShopID, k.CardTypeID, k.Remark};
    for (int c = 0; c < 5; ++c) grdRows->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void TAddCardPassWordByReadxlsForm::OpenWorkbook() {
  lstError->clear();
  const QString file = TMessageBoxHost::Current().OpenFileName(
      this, QStringLiteral(u"打开"), QString(), QStringLiteral(u"Excel文件|*.xlsx|全部文件|*.*"));
  if (file.isEmpty()) return;
  QString error;
  std::vector<CardPassWords::TKeyRow> rows;
  if (!CardPassWords::ReadWorkbook(file, rows, error)) {
    AppInfo(error);
    return;
  }
  Rows = std::move(rows);
  pbRun->setRange(0, int(Rows.size()));
  pbRun->setValue(int(Rows.size()));
  ShowRows();
}

void TAddCardPassWordByReadxlsForm::DeleteRow() {
  const int row = grdRows->currentRow();
  if (row < 0 || row >= int(Rows.size())) return;
  Rows.erase(Rows.begin() + row);
  ShowRows();
}

void TAddCardPassWordByReadxlsForm::Import() {
  lstDone->clear();
  lstError->clear();
  pbRun->setRange(0, int(Rows.size()));
  pbRun->show();
  QStringList done, errors;
  const bool ran = CardPassWords::Import(Rows, done, errors, [this](int aIndex) {
    pbRun->setValue(aIndex);
    QApplication::processEvents();
  });
  pbRun->hide();
  if (!ran) {
    AppInfo(QStringLiteral(u"卡密钥的加密设置(System.ini [CardPassWord] Salt)为空,不能导入!"));
    return;
  }
  lstDone->addItems(done);
  lstError->addItems(errors);
  ShowRows();
}

// ---- TCardPassWordForm ----

namespace {

QTableView* CardKeyGrid(QWidget* aOwner, const char* aName, TDataSetModel* aModel,
                        const std::vector<std::pair<QString, QString>>& aColumns) {
  auto* grid = new QTableView(aOwner);
  grid->setObjectName(QLatin1String(aName));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  aModel->SetReadOnly(true);
  aModel->SetColumns(aColumns);
  grid->setModel(aModel);
  return grid;
}

}  // namespace

TCardPassWordForm::TCardPassWordForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsCardPassWord(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardPassWord"))),
      cdsVCardManger(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardManger"))),
      FKeys(std::make_unique<TDataSetModel>()),
      FIssued(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("CardPassWordForm"));
  setWindowTitle(QStringLiteral(u"卡密钥管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cbbShop = MemberFormShopLookup(this, "cbbShop");
  btnRefresh = MemberFormButton(this, "btnRefresh", QStringLiteral(u"刷新(&F)"));
  btnImport = MemberFormButton(this, "btnImport", QStringLiteral(u"Excel导入"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  top->addWidget(new QLabel(QStringLiteral(u"查询店号"), this));
  top->addWidget(cbbShop);
  for (QPushButton* b : {btnRefresh, btnImport, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  pgcKeys = new QTabWidget(this);
  auto* all = new QWidget(pgcKeys);
  auto* allLayout = new QVBoxLayout(all);
  grdKeys = CardKeyGrid(all, "grdKeys", FKeys.get(),
                        {{QStringLiteral("F_CARDID"), QStringLiteral(u"卡号")},
                         {QStringLiteral("F_PASSWORD"), QStringLiteral(u"密钥")},
                         {QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"卡类型编号")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_DATETIME"), QStringLiteral(u"日期")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  lblKeys = new QLabel(QStringLiteral(u"合计:0"), all);
  allLayout->addWidget(grdKeys, 1);
  allLayout->addWidget(lblKeys);
  pgcKeys->addTab(all, QStringLiteral(u"所有卡密钥"));
  auto* issued = new QWidget(pgcKeys);
  auto* issuedLayout = new QVBoxLayout(issued);
  grdIssued = CardKeyGrid(issued, "grdIssued", FIssued.get(),
                          {{QStringLiteral("F_CARDID"), QStringLiteral(u"卡号")},
                           {QStringLiteral("F_PASSWORD"), QStringLiteral(u"密码")},
                           {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                           {QStringLiteral("F_TYPE"), QStringLiteral(u"卡材质")},
                           {QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"卡类型编号")},
                           {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                           {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")},
                           {QStringLiteral("F_DATETIME"), QStringLiteral(u"操作日期")},
                           {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  lblIssued = new QLabel(QStringLiteral(u"合计:0"), issued);
  issuedLayout->addWidget(grdIssued, 1);
  issuedLayout->addWidget(lblIssued);
  pgcKeys->addTab(issued, QStringLiteral(u"已发卡密钥"));
  root->addWidget(pgcKeys, 1);
  connect(btnRefresh, &QPushButton::clicked, this, &TCardPassWordForm::LoadKeys);
  connect(btnImport, &QPushButton::clicked, this, &TCardPassWordForm::OpenImport);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(960, 600);  // every column of both pages
  LoadKeys();
}

TCardPassWordForm::~TCardPassWordForm() {
  FKeys->SetDataSet(nullptr);
  FIssued->SetDataSet(nullptr);
}

void TCardPassWordForm::LoadKeys() {
  FKeys->SetDataSet(nullptr);
  FIssued->SetDataSet(nullptr);
  TCardMangerRuleClient rule;
  cdsCardPassWord->Close();
  cdsCardPassWord->SetData(rule.GetPassWordByShop(cbbShop->currentText()));
  cdsVCardManger->Close();
  cdsVCardManger->SetData(rule.GetVByShop(cbbShop->currentText()));
  FKeys->SetDataSet(cdsCardPassWord.get());
  FIssued->SetDataSet(cdsVCardManger.get());
  lblKeys->setText(QStringLiteral(u"合计:%1").arg(cdsCardPassWord->RecordCount()));
  lblIssued->setText(QStringLiteral(u"合计:%1").arg(cdsVCardManger->RecordCount()));
  grdKeys->resizeColumnsToContents();
  grdIssued->resizeColumnsToContents();
}

void TCardPassWordForm::OpenImport() {
  QString message;
  if (!CheckPopedom(UserPopedom, 263, message)) {
    AppInfo(message);
    return;
  }
  TAddCardPassWordByReadxlsForm form(this);
  if (OnImport)
    OnImport(form);
  else
    form.exec();
}

void TCardPassWordForm::WexoHint(QWidget* aControl, const QString& aText) {
  ShowBalloonHintForControl(this, aControl, aText);
}
void TCardPassWordForm::WexoHint(const QRect& aRect, const QString& aText) {
  ShowBalloonHintInRect(this, aRect, aText);
}
void TCardPassWordForm::WexoHint(const QPoint& aPoint, const QString& aText) {
  ShowBalloonHintAtPoint(this, aPoint, aText);
}
void TCardPassWordForm::WexoHint(const QString& aText) { ShowBalloonHintAtCursor(this, aText); }
int TCardPassWordForm::MsgBoxNew(const QString& aText, const QString& aCaption, unsigned aFlags) {
  return AppMessageBox(aText, aCaption, aFlags);
}
