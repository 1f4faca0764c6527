#include "devices/forms/room_qr_code_form.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "reportengine/qr_code_image.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"

namespace {

QPushButton* SheetButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

const QString TemplateSection = QStringLiteral("Address");

}  // namespace

QString TRoomCheckoutQRCodeForm::SettingsFile() { return WexoAppFile(QStringLiteral("GridIni/RoomCheckoutQRCode.Ini")); }

TRoomCheckoutQRCodeForm::TRoomCheckoutQRCodeForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("微信二维码"));
  SetOriginCaption(windowTitle());
  setObjectName(QStringLiteral("RoomCheckoutQRCodeForm"));
  resize(1000, 700);
  cdsRoom = new TClientDataSet(QStringLiteral("cdsRoom"));
  cdsHandBrand = new TClientDataSet(QStringLiteral("cdsHandBrand"));
  cdsQr = new TClientDataSet(QStringLiteral("cdsQr"));
  cdsQr->AddField(QStringLiteral("F_ID"), ftString, 20);
  cdsQr->AddField(QStringLiteral("F_NAME"), ftString, 20);
  cdsQr->AddField(QStringLiteral("F_TYPE"), ftString, 10);
  cdsQr->AddField(QStringLiteral("F_URL"), ftString, 2000);
  cdsQr->CreateDataSet();

  auto* top = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  ccbShop = new TCheckComboBox(this);
  ccbShop->setObjectName(QStringLiteral("ccbShop"));
  FillShopCheckCombo(ccbShop);
  head->addWidget(new QLabel(QStringLiteral("店号"), this), 0, 0);
  head->addWidget(ccbShop, 0, 1);
  const TIniFile ini(SettingsFile());
  const auto row = [&](int r, QRadioButton*& rb, QLineEdit*& edt, const char* rbName, const char* edtName,
                       const QString& caption, TQrSheetKind kind, const QString& key) {
    rb = new QRadioButton(caption, this);
    rb->setObjectName(QLatin1String(rbName));
    edt = new QLineEdit(ini.ReadString(TemplateSection, key, DefaultQrTemplate(kind)), this);
    edt->setObjectName(QLatin1String(edtName));
    head->addWidget(rb, r, 0);
    head->addWidget(edt, r, 1, 1, 3);
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowList();
    });
  };
  row(1, rbRoom, edtRoom, "rbRoom", "edtRoom", QStringLiteral("房间地址:"), TQrSheetKind::Room, QStringLiteral("Room"));
  row(2, rbHandBrand, edtHandBrand, "rbHandBrand", "edtHandBrand", QStringLiteral("手牌地址:"), TQrSheetKind::HandBrand,
      QStringLiteral("HandBrand"));
  row(3, rbCall, edtCall, "rbCall", "edtCall", QStringLiteral("呼叫地址:"), TQrSheetKind::Call, QStringLiteral("Call"));
  top->addLayout(head);

  auto* lists = new QHBoxLayout;
  ListModel = new TDataSetModel(this);
  ListModel->SetReadOnly(true);
  gridList = new QTableView(this);
  gridList->setObjectName(QStringLiteral("gridList"));
  gridList->setModel(ListModel);
  lists->addWidget(gridList, 2);
  gridQr = new QTableWidget(0, 5, this);
  gridQr->setObjectName(QStringLiteral("gridQr"));
  gridQr->setHorizontalHeaderLabels(
      {QStringLiteral("序号"), QStringLiteral("号码"), QStringLiteral("类型"), QStringLiteral("二维码"), QStringLiteral("生成地址")});
  gridQr->verticalHeader()->setDefaultSectionSize(160);
  gridQr->setColumnWidth(3, 170);
  gridQr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lists->addWidget(gridQr, 3);
  top->addLayout(lists, 1);

  auto* buttons = new QHBoxLayout;
  btnRefresh = SheetButton("btnRefresh", QStringLiteral("刷 新"), this);
  btnMake = SheetButton("btnMake", QStringLiteral("生成数据"), this);
  btnDesign = SheetButton("btnDesign", QStringLiteral("设 计"), this);
  btnPrint = SheetButton("btnPrint", QStringLiteral("打 印"), this);
  btnClose = SheetButton("btnClose", QStringLiteral("返 回"), this);
  buttons->addStretch();
  for (QPushButton* b : {btnRefresh, btnMake, btnDesign, btnPrint, btnClose}) buttons->addWidget(b);
  top->addLayout(buttons);

  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadLists(); });
  connect(btnMake, &QPushButton::clicked, this, [this] { MakeData(); });
  connect(btnDesign, &QPushButton::clicked, this, [this] {
    TReport report;
    if (LoadReport(report)) TReportDesignerForm::Design(report, this);
  });
  connect(btnPrint, &QPushButton::clicked, this, [this] {
    TReport report;
    if (LoadReport(report)) TReportPreviewForm::ShowReport(report, this);
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  rbCall->setChecked(true);
  LoadLists();
}

TRoomCheckoutQRCodeForm::~TRoomCheckoutQRCodeForm() {
  ListModel->SetDataSet(nullptr);
  delete cdsRoom;
  delete cdsHandBrand;
  delete cdsQr;
}

TQrSheetKind TRoomCheckoutQRCodeForm::Kind() const {
  return rbHandBrand->isChecked() ? TQrSheetKind::HandBrand : rbRoom->isChecked() ? TQrSheetKind::Room : TQrSheetKind::Call;
}

void TRoomCheckoutQRCodeForm::LoadLists() {
  const QString shops = TAppInfo::GetShopID(ccbShop);
  FillCdsData(cdsHandBrand, THandBrandRuleClient().GetByShopIDForSearch(shops));
  // A consumption card's hidden tag is no tag a guest wears: no code for it.
  if (cdsHandBrand->Active())
    if (const TField* hide = cdsHandBrand->FindField(QStringLiteral("F_ISHIDE"))) {
      for (cdsHandBrand->First(); !cdsHandBrand->Eof();)
        if (hide->AsInteger() == 1)
          cdsHandBrand->Delete();
        else
          cdsHandBrand->Next();
      cdsHandBrand->MergeChangeLog();
      cdsHandBrand->First();
    }
  FillCdsData(cdsRoom, TRoomRuleClient().GetByShopID(shops));
  for (TClientDataSet* ds : {cdsRoom, cdsHandBrand}) {
    if (!ds->Active()) continue;
    for (TField* f : ds->FieldList()) f->Visible = false;
    const std::pair<const char*, QString> shown[] = {
        {"F_ID", QStringLiteral("序号")},
        {"F_SHOWID", ds == cdsRoom ? QStringLiteral("房间号") : QStringLiteral("手牌号")},
        {"F_SHOPID", QStringLiteral("店号")}};
    for (const auto& [name, label] : shown)
      if (TField* f = ds->FindField(QLatin1String(name))) {
        f->Visible = true;
        f->SetDisplayLabel(label);
      }
  }
  cdsQr->EmptyDataSet();
  gridQr->setRowCount(0);
  ShowList();
}

void TRoomCheckoutQRCodeForm::ShowList() {
  ListModel->SetDataSet(Kind() == TQrSheetKind::HandBrand ? cdsHandBrand : cdsRoom);
  ListModel->Refresh();
}

void TRoomCheckoutQRCodeForm::MakeData() {
  const TQrSheetKind kind = Kind();
  TClientDataSet* source = kind == TQrSheetKind::HandBrand ? cdsHandBrand : cdsRoom;
  const QString pattern = (kind == TQrSheetKind::Room ? edtRoom : kind == TQrSheetKind::HandBrand ? edtHandBrand : edtCall)->text();
  cdsQr->EmptyDataSet();
  gridQr->setRowCount(0);
  if (!source->Active()) return;
  for (source->First(); !source->Eof(); source->Next()) {
    const QString id = source->FieldByName(QStringLiteral("F_ID"))->AsString();
    const QString number = source->FieldByName(QStringLiteral("F_SHOWID"))->AsString();
    const QString shop = source->FieldByName(QStringLiteral("F_SHOPID"))->AsString();
    const QString url = QrAddress(pattern, kind, number, shop);
    cdsQr->AppendRecord({Variant(id), Variant(number), Variant(QrKindCaption(kind)), Variant(url)});
    const int row = gridQr->rowCount();
    gridQr->insertRow(row);
    gridQr->setItem(row, 0, new QTableWidgetItem(id));
    gridQr->setItem(row, 1, new QTableWidgetItem(number));
    gridQr->setItem(row, 2, new QTableWidgetItem(QrKindCaption(kind)));
    auto* image = new QTableWidgetItem;
    image->setData(Qt::DecorationRole, QRCodeImage(url, 2).scaled(150, 150, Qt::KeepAspectRatio));
    gridQr->setItem(row, 3, image);
    gridQr->setItem(row, 4, new QTableWidgetItem(url));
  }
  source->First();
  cdsQr->MergeChangeLog();
}

QString TRoomCheckoutQRCodeForm::ReportFile() const {
  const QString path = WexoAppFile(QStringLiteral("Report/RoomAndHandbrandQRCode.fr3"));
  if (QFileInfo::exists(path)) return path;
  AppMessageBox(QStringLiteral("未找到报表文件:") + path, AppCaption, MB::ICONINFORMATION);
  return QString();
}

bool TRoomCheckoutQRCodeForm::LoadReport(TReport& report) {
  const QString path = ReportFile();
  if (path.isEmpty()) return false;
  report.LoadFromFile(path);
  report.BindDataSet(QStringLiteral("frxDBDataset1"), cdsQr);
  return true;
}

void TRoomCheckoutQRCodeForm::SaveTemplates() {
  QDir().mkpath(QFileInfo(SettingsFile()).path());
  TIniFile ini(SettingsFile());
  ini.WriteString(TemplateSection, QStringLiteral("Room"), edtRoom->text());
  ini.WriteString(TemplateSection, QStringLiteral("HandBrand"), edtHandBrand->text());
  ini.WriteString(TemplateSection, QStringLiteral("Call"), edtCall->text());
}

void TRoomCheckoutQRCodeForm::done(int r) {
  SaveTemplates();
  TBaseForm::done(r);
}
