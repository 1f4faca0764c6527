#include "devices/forms/glance_desk_qr_code_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/qr_code_links.h"
#include "devices/setup_button.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/smart_list_rule_client.h"

namespace {

const QString LinkFailedText = QStringLiteral("短连接请求失败, 操作失败!");

QString Text(TClientDataSet* d, const char* aField) { return d->FieldByName(QLatin1String(aField))->AsString(); }

}  // namespace

TGlanceDeskQrCodeForm::TGlanceDeskQrCodeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      ShortUrl(std::make_unique<TWEXOSHORTURL>()),
      cdsQrCode(new TClientDataSet(QStringLiteral("cdsQrCode"))),
      cdsRooms(new TClientDataSet(QStringLiteral("cdsRooms"))),
      cdsSmart(new TClientDataSet(QStringLiteral("cdsSmart"))) {
  setObjectName(QStringLiteral("GlanceDeskQrCodeForm"));
  setWindowTitle(QStringLiteral("K5二维码设置"));
  SetOriginCaption(windowTitle());
  resize(1000, 560);
  QrModel = new TDataSetModel(cdsQrCode, this);
  gridQrCode = new QTableView(this);
  gridQrCode->setObjectName(QStringLiteral("gridQrCode"));
  gridQrCode->setModel(QrModel);
  new TDataSetSelectionSync(gridQrCode, QrModel);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* aName, const char16_t* aCaption) {
    return DeviceSetupButton(this, buttons, aName, aCaption);
  };
  btnAdd = button("btnAdd", u"新增");
  btnEdit = button("btnEdit", u"修改");
  btnDelete = button("btnDelete", u"删除");
  btnRefresh = button("btnRefresh", u"刷新");
  btnSave = button("btnSave", u"保存");
  btnRegenerate = button("btnRegenerate", u"重新生成选中");
  btnBatchAdd = button("btnBatchAdd", u"批量新增");
  btnBatchDelete = button("btnBatchDelete", u"批量删除");
  buttons->addStretch();
  edtTitle = new QLineEdit(this);
  edtTitle->setObjectName(QStringLiteral("edtTitle"));
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel(QStringLiteral("提示语"), this));
  titleRow->addWidget(edtTitle);
  lblLongUrl = new QLabel(this);
  lblLongUrl->setObjectName(QStringLiteral("lblLongUrl"));
  lblShortUrl = new QLabel(this);
  lblShortUrl->setObjectName(QStringLiteral("lblShortUrl"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addLayout(titleRow);
  top->addWidget(gridQrCode, 1);
  top->addWidget(lblLongUrl);
  top->addWidget(lblShortUrl);

  auto guard = [this](const std::function<void()>& aCommand) {
    try {
      aCommand();
    } catch (const std::exception& e) {
      DataLoadHide();
      RaiseApplicationException(e);
    }
  };
  connect(btnAdd, &QPushButton::clicked, this, [this, guard] { guard([this] { AddRow(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this, guard] {
    guard([this] {
      if (!cdsQrCode->IsEmpty()) cdsQrCode->Edit();
    });
  });
  connect(btnDelete, &QPushButton::clicked, this, [this, guard] {
    guard([this] {
      if (!cdsQrCode->IsEmpty()) cdsQrCode->Delete();
    });
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this, guard] { guard([this] { LoadData(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this, guard] { guard([this] { SaveAll(); }); });
  connect(btnRegenerate, &QPushButton::clicked, this, [this, guard] { guard([this] { Regenerate(); }); });
  connect(btnBatchAdd, &QPushButton::clicked, this, [this, guard] { guard([this] { BatchAdd(); }); });
  connect(btnBatchDelete, &QPushButton::clicked, this, [this, guard] { guard([this] { BatchDelete(); }); });

  cdsRooms->SetData(TRoomRuleClient().GetByShopID(CurrentShopID));
  cdsSmart->SetData(TSmartListRuleClient().GetAll(CurrentShopID));
  LoadData();
}

TGlanceDeskQrCodeForm::~TGlanceDeskQrCodeForm() {
  QrModel->SetDataSet(nullptr);
  delete cdsQrCode;
  delete cdsRooms;
  delete cdsSmart;
}

void TGlanceDeskQrCodeForm::InstallDeviceLookup() {
  // Choosing a device takes its room's display number.
  cdsQrCode->FieldByName(QStringLiteral("F_ADDRESS"))->OnChange = [this](TField* f) {
    const ::Variant room =
        cdsSmart->Lookup(QStringLiteral("F_ADDRESS"), ::Variant(f->AsString()), QStringLiteral("F_ROOMID"));
    if (room.isEmptyOrNull()) return;
    const ::Variant show = cdsRooms->Lookup(QStringLiteral("F_ID"), room, QStringLiteral("F_SHOWID"));
    if (!show.isEmptyOrNull()) cdsQrCode->FieldByName(QStringLiteral("F_ROOMSHOWID"))->SetAsString(show.toString());
  };
  const std::pair<const char*, const char16_t*> labels[] = {
      {"F_ADDRESS", u"设备地址"}, {"F_QRCODETYPE", u"二维码类别"}, {"F_ROOMSHOWID", u"房间"}, {"F_TITLE", u"提示语"},
      {"F_CONTENT", u"内容"},     {"F_SHORTURL", u"短链接"},      {"F_SHOPCODE", u"店CODE"}, {"F_CRMID", u"CRM编号"},
      {"F_SHOPID", u"店号"}};
  for (const auto& [field, caption] : labels)
    if (TField* f = cdsQrCode->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf16(caption));
}

void TGlanceDeskQrCodeForm::LoadData() {
  QrModel->SetDataSet(nullptr);
  cdsQrCode->Close();
  cdsQrCode->SetData(TGlanceDeskRuleClient().GetQrCode(CurrentShopID));
  InstallDeviceLookup();
  QrModel->SetDataSet(cdsQrCode);
}

void TGlanceDeskQrCodeForm::AddRow() {
  cdsQrCode->CheckBrowseMode();
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  cdsQrCode->Append();
  cdsQrCode->FieldByName(QStringLiteral("F_ADDRESS"))->SetAsInteger(0);
  cdsQrCode->FieldByName(QStringLiteral("F_QRCODETYPE"))->SetAsInteger(0);
  cdsQrCode->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  cdsQrCode->FieldByName(QStringLiteral("F_SHOPCODE"))->SetAsString(p.OnlineDestineTenantCode);
  cdsQrCode->FieldByName(QStringLiteral("F_CRMID"))->SetAsString(p.OnlineDestineTenantId);
  const QString title = edtTitle->text().trimmed();
  cdsQrCode->FieldByName(QStringLiteral("F_TITLE"))->SetAsString(title.isEmpty() ? QStringLiteral("请扫二维码") : title);
}

bool TGlanceDeskQrCodeForm::MakeLink() {
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  const QString link = ShortUrl->FormatQrCodeUrl(Text(cdsQrCode, "F_ROOMSHOWID"), p.OnlineDestineTenantId,
                                                 p.OnlineDestineTenantCode);
  const QString shortLink = ShortUrl->GetShortURL(link);
  if (cdsQrCode->State() == dsBrowse) cdsQrCode->Edit();
  cdsQrCode->FieldByName(QStringLiteral("F_CONTENT"))->SetAsString(link);
  cdsQrCode->FieldByName(QStringLiteral("F_SHORTURL"))->SetAsString(shortLink);
  lblLongUrl->setText(link);
  lblShortUrl->setText(shortLink);
  return !shortLink.isEmpty();
}

void TGlanceDeskQrCodeForm::SaveList() {
  cdsQrCode->CheckBrowseMode();
  if (cdsQrCode->ChangeCount() > 0) {
    QString message;
    if (TGlanceDeskRuleClient().SaveQrCode(cdsQrCode->Delta(), message))
      AppMessageBox(QStringLiteral("保存成功"), AppCaption, MB::ICONINFORMATION);
    else
      AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONERROR);
  }
  LoadData();
}

void TGlanceDeskQrCodeForm::LinkFailed() {
  DataLoadHide();
  AppMessageBox(LinkFailedText, AppCaption, MB::ICONERROR);
  LoadData();
}

void TGlanceDeskQrCodeForm::SaveAll() {
  cdsQrCode->CheckBrowseMode();
  DataLoadShow();
  for (cdsQrCode->First(); !cdsQrCode->Eof(); cdsQrCode->Next()) {
    if (!Text(cdsQrCode, "F_SHORTURL").isEmpty()) continue;
    const bool made = MakeLink();
    cdsQrCode->Post();
    if (!made) return LinkFailed();
  }
  DataLoadHide();
  SaveList();
}

void TGlanceDeskQrCodeForm::Regenerate() {
  if (!cdsQrCode->Active() || cdsQrCode->IsEmpty()) return;
  DataLoadShow();
  const bool made = MakeLink();
  cdsQrCode->Post();
  if (!made) return LinkFailed();
  DataLoadHide();
  SaveList();
}

void TGlanceDeskQrCodeForm::BatchAdd() {
  const QString question = QStringLiteral(
      "本操作耗时较长, 请耐心等待,  请在保证网络情况良好的情况下, 并事先使用批量删除清空所有数据的前提下进行操作!\n是否确认?");
  if (TMessageBoxHost::Current().MessageBox(this, question, QStringLiteral("警告"),
                                            MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES)
    return;
  QrModel->SetReadOnly(true);
  struct TEditingBack {
    TGlanceDeskQrCodeForm* Form;
    ~TEditingBack() {
      Form->QrModel->SetReadOnly(false);
      Form->LoadData();
    }
  } back{this};
  for (cdsSmart->First(); !cdsSmart->Eof(); cdsSmart->Next()) {
    const QString roomID = Text(cdsSmart, "F_ROOMID");
    const QString show = roomID.isEmpty() ? QString()
                                          : cdsRooms->Lookup(QStringLiteral("F_ID"), ::Variant(roomID),
                                                             QStringLiteral("F_SHOWID")).toString();
    if (show.isEmpty()) continue;
    AddRow();
    cdsQrCode->FieldByName(QStringLiteral("F_ADDRESS"))->SetAsInteger(Text(cdsSmart, "F_ADDRESS").toInt());
    cdsQrCode->FieldByName(QStringLiteral("F_ROOMSHOWID"))->SetAsString(show);
    cdsQrCode->Post();
  }
  DataLoadShow();
  for (cdsQrCode->First(); !cdsQrCode->Eof(); cdsQrCode->Next()) {
    if (Text(cdsQrCode, "F_ROOMSHOWID").isEmpty() || !Text(cdsQrCode, "F_SHORTURL").isEmpty()) continue;
    const bool made = MakeLink();
    cdsQrCode->Post();
    if (!made) return LinkFailed();
  }
  DataLoadHide();
  SaveList();
}

void TGlanceDeskQrCodeForm::BatchDelete() {
  cdsQrCode->CheckBrowseMode();
  while (!cdsQrCode->IsEmpty()) {
    cdsQrCode->First();
    cdsQrCode->Delete();
  }
  SaveList();
}
