#include "admin/office_forms.h"
#include "foundation/system_parameter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/office_setup.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/picture_resource.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/account_type_rule_client.h"
#include "proxies/members/notice_rule_client.h"
#include "proxies/members/system_rule_client.h"

namespace {

const QString NoticeDateFormat = QStringLiteral("yyyy-mm-dd");

// A field's write from a control: the row is put into editing first.
void WriteRow(TClientDataSet* aData, const std::function<void(TClientDataSet*)>& aWrite) {
  if (!aData->Active() || (aData->IsEmpty() && aData->State() == dsBrowse)) return;
  if (aData->State() == dsBrowse) aData->Edit();
  aWrite(aData);
}

// A 0/1 field shown by a check box of the window's own.
QCheckBox* FlagCheck(QWidget* aOwner, const char* aName, const QString& aCaption, TClientDataSet* aData,
                     const QString& aField) {
  auto* box = new QCheckBox(aCaption, aOwner);
  box->setObjectName(QLatin1String(aName));
  QObject::connect(box, &QCheckBox::clicked, aOwner, [aData, aField](bool aOn) {
    RunShowingFailure([&] { WriteRow(aData, [&](TClientDataSet* d) { d->FieldByName(aField)->SetAsInteger(aOn ? 1 : 0); }); });
  });
  return box;
}

void ShowFlag(QCheckBox* aBox, TClientDataSet* aData, const QString& aField) {
  const bool on = aData->Active() && !aData->IsEmpty() && aData->FieldByName(aField)->AsInteger() == 1;
  aBox->setChecked(on);
}

}  // namespace

// ---- TRemindSchemeBrowseForm ----

namespace {

TEditorVariant RemindSchemeVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 87;
  v.NumberMode = 1;
  v.FirstAutoID = -1000;
  v.NothingToSave = TNothingToSave::Silent;
  v.Failure = TSaveFailure::NotZero;
  v.FailurePrefix = QStringLiteral(u"保存错误:");
  v.FailureIsError = false;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  v.FlagFields = {QStringLiteral("F_STATE")};
  v.ShopScoped = true;
  return v;
}

}  // namespace

TRemindSchemeBrowseForm::TRemindSchemeBrowseForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsRemindScheme")), RemindSchemeVariant(), QString(), aOwner),
      FSchemes(Editor().DataSet()), FRooms(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoom"))) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"提醒方案设置"));
  bbtnCancel->hide();
  clcbShop = AddShopCheckRow();

  cbbType = new QComboBox(gbEdit);
  cbbType->setObjectName(QStringLiteral("cbbType"));
  cbbType->addItems(RemindKindTexts());
  gbEdit->AddControl(QStringLiteral(u"方案名称"), cbbType);
  QLineEdit* interval = gbEdit->BindEdit("edtIntervalMinute", QStringLiteral(u"间隔分钟"), QStringLiteral("F_INTERVALMINUTE"));
  gbEdit->BindEdit("edtMsgMasterPlate", QStringLiteral(u"消息模板"), QStringLiteral("F_MSGMASTERPLATE"))
      ->setPlaceholderText(QStringLiteral(u"[房间]房间需要加茶水"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  lstRoom = new QListWidget(gbEdit);
  lstRoom->setObjectName(QStringLiteral("lstRoom"));
  lstRoom->setMaximumHeight(90);
  lstRoom->setFlow(QListView::LeftToRight);
  lstRoom->setWrapping(true);
  lstRoom->installEventFilter(this);
  gbEdit->AddControl(QStringLiteral(u"卫生打扫房间编号"), lstRoom);
  gbEdit->BindEdit("edtFirstMinute", QStringLiteral(u"首次间隔分钟"), QStringLiteral("F_FIRSTMINUTE"))
      ->setPlaceholderText(QStringLiteral(u"0值无效"));
  chkState = FlagCheck(gbEdit, "chkState", QStringLiteral(u"是否启用"), FSchemes, QStringLiteral("F_STATE"));
  gbEdit->AddControl(QString(), chkState);

  connect(cbbType, qOverload<int>(&QComboBox::activated), this,
          [this](int aIndex) { RunShowingFailure([this, aIndex] { TypeChosen(aIndex); }); });
  cbbType->installEventFilter(this);
  FInterval = interval;
  connect(lstRoom, &QListWidget::itemChanged, this, [this] {
    if (!FShowing) RunShowingFailure([this] { RoomsChecked(); });
  });
  bbtnDelete->disconnect();
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteScheme(); }); });

  TMasterDataEditor& e = Editor();
  e.Read = [this] { return TRemindSchemeRuleClient().GetByShopID(TAppInfo::GetShopID(clcbShop)); };
  e.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TRemindSchemeRuleClient().Save(aDelta, oErrors, oMessage);
  };
  e.Defaults = [](TClientDataSet* aScheme) {
    aScheme->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(0);
    aScheme->FieldByName(QStringLiteral("F_INTERVALMINUTE"))->SetAsInteger(30);
    aScheme->FieldByName(QStringLiteral("F_FIRSTMINUTE"))->SetAsInteger(0);
    aScheme->FieldByName(QStringLiteral("F_STATE"))->SetAsInteger(1);
  };
  // The columns are fixed before the first read, so that the layout read
  // from GridIni/RemindSchemeBrowse.ini (never written here) meets them.
  Model()->SetColumns({{QStringLiteral("F_TYPE"), QStringLiteral(u"方案名称")},
                       {QStringLiteral("F_MSGMASTERPLATE"), QStringLiteral(u"消息模板")},
                       {QStringLiteral("F_INTERVALMINUTE"), QStringLiteral(u"间隔分钟")},
                       {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                       {QStringLiteral("F_ROOMID"), QStringLiteral(u"房间")},
                       {QStringLiteral("F_STATE"), QStringLiteral(u"是否启用")},
                       {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  static_cast<QBoxLayout*>(layout())->addWidget(lblFooter);
  // The rows as the grid shows them, a scheme being added among them.
  const auto count = [this] { lblFooter->setText(QStringLiteral(u"合计:%1").arg(Model()->rowCount())); };
  connect(Model(), &QAbstractItemModel::rowsInserted, lblFooter, count);
  connect(Model(), &QAbstractItemModel::rowsRemoved, lblFooter, count);
  connect(Model(), &QAbstractItemModel::modelReset, lblFooter, count);
  GridMenu = new TcxGridMenuPool(grid, false, false, this);
  GridMenu->SetIniName(QStringLiteral("RemindSchemeBrowse"), false);
  GridMenu->ColumnFilter();
  e.Loaded = [this](TClientDataSet* aSchemes) {
    if (TField* type = aSchemes->FindField(QStringLiteral("F_TYPE")))
      type->OnGetText = [](TField* f, QString& aText, bool) { aText = RemindKindText(f->IsNull() ? -1 : f->AsInteger()); };
    ShowRow();
  };
  FListener = FSchemes->AddListener([this](TDataEvent aEvent, TField*) {
    if (aEvent == deDataSetScroll || aEvent == deDataSetChange || aEvent == deActiveChanged) ShowRow();
  });
  resize(1000, 640);
  RunShowingFailure([this] {
    FRooms->SetData(TRoomRuleClient().GetByShopID(CurrentShopID));
    for (FRooms->First(); !FRooms->Eof(); FRooms->Next()) {
      auto* item = new QListWidgetItem(FRooms->FieldByName(QStringLiteral("F_SHOWID"))->AsString(), lstRoom);
      item->setData(Qt::UserRole, FRooms->FieldByName(QStringLiteral("F_ID"))->AsString());
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    Editor().LoadData();
  });
}

TRemindSchemeBrowseForm::~TRemindSchemeBrowseForm() {
  FSchemes->RemoveListener(FListener);
  Model()->disconnect(lblFooter);
}

void TRemindSchemeBrowseForm::ShowRow() {
  FShowing = true;
  TClientDataSet* d = FSchemes;
  const bool row = d->Active() && !d->IsEmpty();
  const int type = row && !d->FieldByName(QStringLiteral("F_TYPE"))->IsNull() ? d->FieldByName(QStringLiteral("F_TYPE"))->AsInteger() : -1;
  cbbType->setCurrentIndex(type >= 0 && type < cbbType->count() ? type : -1);
  const QStringList ids = row ? RoomListIds(d->FieldByName(QStringLiteral("F_ROOMID"))->AsString()) : QStringList();
  for (int i = 0; i < lstRoom->count(); ++i)
    lstRoom->item(i)->setCheckState(ids.contains(lstRoom->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  lstRoom->setEnabled(type == 1);
  ShowFlag(chkState, d, QStringLiteral("F_STATE"));
  FShowing = false;
}

void TRemindSchemeBrowseForm::TypeChosen(int aType) {
  TClientDataSet* d = FSchemes;
  if (!d->Active() || (d->IsEmpty() && d->State() == dsBrowse)) return;
  WriteRow(d, [aType](TClientDataSet* s) {
    s->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(aType);
    if (aType == 0) {
      s->FieldByName(QStringLiteral("F_ROOMTRAIT"))->Clear();
      s->FieldByName(QStringLiteral("F_ROOMID"))->Clear();
    }
  });
  d->Post();
  ShowRow();
  lstRoom->setEnabled(aType != 0);
}

void TRemindSchemeBrowseForm::RoomsChecked() {
  QStringList positions, ids;
  for (int i = 0; i < lstRoom->count(); ++i)
    if (lstRoom->item(i)->checkState() == Qt::Checked) {
      positions << QString::number(i);
      ids << lstRoom->item(i)->data(Qt::UserRole).toString();
    }
  WriteRow(FSchemes, [&](TClientDataSet* s) {
    TField* trait = s->FieldByName(QStringLiteral("F_ROOMTRAIT"));
    TField* rooms = s->FieldByName(QStringLiteral("F_ROOMID"));
    if (ids.isEmpty()) {
      trait->Clear();
      rooms->Clear();
    } else {
      trait->SetAsString(positions.join(u','));
      rooms->SetAsString(QuotedRoomList(ids));
    }
  });
}

void TRemindSchemeBrowseForm::DeleteScheme() {
  TClientDataSet* d = FSchemes;
  if (!d->Active()) return;
  if (d->State() == dsEdit || d->State() == dsInsert) {
    d->Cancel();
    ShowRow();
    return;
  }
  Editor().Delete();
}

bool TRemindSchemeBrowseForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (aWatched == lstRoom && key == Qt::Key_Delete) {
      FShowing = true;
      for (int i = 0; i < lstRoom->count(); ++i) lstRoom->item(i)->setCheckState(Qt::Unchecked);
      FShowing = false;
      RunShowingFailure([this] { RoomsChecked(); });
      return true;
    }
    if (aWatched == cbbType && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      FInterval->setFocus();
      return true;
    }
  }
  return TGridEditorForm::eventFilter(aWatched, aEvent);
}

// ---- TNoticeEdiTForm ----

namespace {

const QStringList& NoticeTypeTexts() {
  static const QStringList texts{QStringLiteral(u"客户广告"), QStringLiteral(u"店内通知"), QStringLiteral(u"前台通知")};
  return texts;
}

}  // namespace

TNoticeEdiTForm::TNoticeEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FNotice(std::make_unique<TClientDataSet>(QStringLiteral("cdsNotice"))) {
  setWindowTitle(QStringLiteral(u"公告编辑"));
  gbEdit = new TEditGroup(FNotice.get(), RunShowingFailure, this, this);
  gbEdit->setTitle(QStringLiteral(u"信息编辑"));
  gbEdit->BindEdit("edtTitle", QStringLiteral(u"公告标题"), QStringLiteral("F_TITLE"))
      ->setPlaceholderText(QStringLiteral(u"标题不能超过20字"));
  gbEdit->BindEdit("edtContent", QStringLiteral(u"公告内容"), QStringLiteral("F_CONTENT"));
  gbEdit->BindEdit("edtBeginTime", QStringLiteral(u"开始时间"), QStringLiteral("F_BEGINTIME"));
  gbEdit->BindEdit("edtEndTime", QStringLiteral(u"结束时间"), QStringLiteral("F_ENDTIME"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  cbbType = new QComboBox(gbEdit);
  cbbType->setObjectName(QStringLiteral("cbbType"));
  cbbType->addItems(NoticeTypeTexts());
  gbEdit->AddControl(QStringLiteral(u"公告类型"), cbbType);
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  ShopNameItems(cbbShop);
  gbEdit->SetAllowed(cbbShop, HasPopedomIn(UserPopedom, 23));
  chkIsShow = FlagCheck(gbEdit, "chkIsShow", QStringLiteral(u"发布"), FNotice.get(), QStringLiteral("F_ISSHOW"));
  gbEdit->AddControl(QString(), chkIsShow);
  chkAddAfterSave = new QCheckBox(QStringLiteral(u"保存后新增"), this);
  chkAddAfterSave->setObjectName(QStringLiteral("chkAddAfterSave"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkAddAfterSave);
  buttons->addStretch();
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"&返回"));
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveNotice(); }); });
  // An existing notice takes the chosen type at once.
  connect(cbbType, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    if (FAutoID < 0) return;
    RunShowingFailure([&] { WriteRow(FNotice.get(), [aIndex](TClientDataSet* n) { n->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(aIndex); }); });
  });
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(560, 420);
}

TNoticeEdiTForm::~TNoticeEdiTForm() { delete gbEdit; }

void TNoticeEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  FNotice->Close();
  FNotice->SetData(TNoticeRuleClient().GetByAutoId(aAutoID));
  for (const char* f : {"F_BEGINTIME", "F_ENDTIME"})
    if (TField* field = FNotice->FindField(QLatin1String(f))) {
      field->DisplayFormat = NoticeDateFormat;
      field->EditFormat = NoticeDateFormat;
    }
  if (aAutoID < 0) {
    FNotice->Append();
    const TDateTime now = TDateTime::Now();
    FNotice->FieldByName(QStringLiteral("F_BEGINTIME"))->SetAsDateTime(now);
    FNotice->FieldByName(QStringLiteral("F_ENDTIME"))->SetAsDateTime(now.IncDay(15));
    FNotice->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    FNotice->FieldByName(QStringLiteral("F_ISSHOW"))->SetAsInteger(1);
    FNotice->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(1);
  }
  gbEdit->SetAllowed(cbbShop, HasPopedomIn(UserPopedom, 23) && !CurrentShopID.isEmpty());
  ShowNotice();
}

void TNoticeEdiTForm::ShowNotice() {
  gbEdit->ShowRow();
  const bool row = FNotice->Active() && !FNotice->IsEmpty();
  cbbType->setCurrentIndex(row ? FNotice->FieldByName(QStringLiteral("F_TYPE"))->AsInteger() : 1);
  ShowFlag(chkIsShow, FNotice.get(), QStringLiteral("F_ISSHOW"));
}

bool TNoticeEdiTForm::SaveNotice() {
  TClientDataSet* n = FNotice.get();
  if (!n->Active()) return false;
  if (n->State() != dsBrowse) {
    TField* key = n->FieldByName(QStringLiteral("F_AUTOID"));
    if (key->IsNull() || key->AsInteger() <= 0) key->SetAsInteger(TNoticeRuleClient().GetNewAutoID());
    const int type = cbbType->currentIndex();
    if (type >= 0) n->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(type);
    n->Post();
  }
  if (n->ChangeCount() == 0) {
    AppMessageBox(NoticeUnchangedText, AppCaption, MB::ICONINFORMATION);
  } else {
    int errors = 0;
    QString message;
    TNoticeRuleClient().Save(n->Delta(), errors, message);
    if (NoticeSaveFailed(errors)) {
      AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::ICONINFORMATION);
      return false;
    }
    n->MergeChangeLog();
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
  }
  if (chkAddAfterSave->isChecked())
    SetAutoID(-1);
  else if (!n->IsEmpty())
    SetAutoID(n->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
  return true;
}

bool TNoticeEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(aWatched)) {
      focusNextChild();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- TNoticeBrowseForm ----

namespace {

TClientDataSet* NewNoticeList() {
  auto list = std::make_unique<TClientDataSet>(QStringLiteral("cdsNotice"));
  SetUpNoticeList(*list);
  return list.release();
}

}  // namespace

TNoticeBrowseForm::TNoticeBrowseForm(QWidget* aOwner)
    : TListEditForm(NewNoticeList(), QStringLiteral("F_AUTOID"), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"公告管理"));
  bbtnDeleteExpired = new QPushButton(QStringLiteral(u"删除已过期(&X)"), this);
  bbtnDeleteExpired->setObjectName(QStringLiteral("bbtnDeleteExpired"));
  static_cast<QBoxLayout*>(layout()->itemAt(0)->layout())->insertWidget(4, bbtnDeleteExpired);
  bbtnDelete->disconnect();
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteNotice(); }); });
  connect(bbtnDeleteExpired, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteExpired(); }); });
  pmNotice = new QMenu(this);
  actEdit = pmNotice->addAction(QStringLiteral(u"修改"), this, [this] { RunShowingFailure([this] { EditRecord(); }); });
  actDelete = pmNotice->addAction(QStringLiteral(u"删除"), this, [this] { RunShowingFailure([this] { DeleteNotice(); }); });
  actPublish = pmNotice->addAction(QStringLiteral(u"发布"), this, [this] { RunShowingFailure([this] { Publish(true); }); });
  actUnpublish = pmNotice->addAction(QStringLiteral(u"取消发布"), this, [this] { RunShowingFailure([this] { Publish(false); }); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
    UpdateMenu();
    pmNotice->popup(grid->viewport()->mapToGlobal(aAt));
  });
  GridMenu = new TcxGridMenuPool(grid, false, false, this);
  GridMenu->SetIniName(QStringLiteral("NoticeBrowseForm"));
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  static_cast<QBoxLayout*>(layout())->addWidget(lblFooter);
  Read = [] { return TNoticeRuleClient().GetAll(); };
  Loaded = [this](TClientDataSet* aRows) {
    lblFooter->setText(QStringLiteral(u"合计:%1").arg(aRows->Active() ? aRows->RecordCount() : 0));
    Model()->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"序号")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_TYPE"), QStringLiteral(u"公告类别")},
                         {QStringLiteral("F_TITLE"), QStringLiteral(u"标题")},
                         {QStringLiteral("F_CONTENT"), QStringLiteral(u"内容")},
                         {QStringLiteral("F_USERNAME"), QStringLiteral(u"发布人")},
                         {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                         {QStringLiteral("F_ISSHOW"), QStringLiteral(u"已发布")},
                         {QStringLiteral("F_BEGINTIME"), QStringLiteral(u"开始时间")},
                         {QStringLiteral("F_ENDTIME"), QStringLiteral(u"结束时间")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TNoticeEdiTForm editor(aOwner);
    editor.SetAutoID(aKey.isEmpty() ? -1 : aKey.toInt());
    RunOrExec(RunEditor, editor);
  };
  resize(1000, 600);
  RunShowingFailure([this] { LoadData(); });
}

QString TNoticeBrowseForm::Current(const char* aField) const {
  return DataSet()->FieldByName(QLatin1String(aField))->AsString();
}

bool TNoticeBrowseForm::CurrentExpired() const {
  return NoticeExpired(DataSet()->FieldByName(QStringLiteral("F_ENDTIME"))->AsDateTime(), TDateTime::Now());
}

void TNoticeBrowseForm::DeleteNotice() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->IsEmpty()) return;
  const QString title = Current("F_TITLE");
  switch (NoticeDeletion(CurrentExpired(), Current("F_USERNAME"), LoginUserName)) {
    case TNoticeDeletion::Refuse:
      AppMessageBox(NoticeDeleteRefusal(title), AppCaption, MB::ICONINFORMATION);
      return;
    case TNoticeDeletion::Ask:
      if (AppMessageBox(NoticeDeleteQuestion(title), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
        return;
      break;
    case TNoticeDeletion::AtOnce:
      break;
  }
  QString message;
  if (TNoticeRuleClient().DeleteByAutoId(d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), message))
    LoadData();
  else
    AppMessageBox(NoticeDeleteFailedText + message, AppCaption, MB::ICONINFORMATION);
}

void TNoticeBrowseForm::DeleteExpired() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除过期公告吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  if (TNoticeRuleClient().DeleteByNowTime(TDateTime::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")), LoginUserName,
                                          message))
    LoadData();
  else
    AppMessageBox(NoticeDeleteFailedText + message, AppCaption, MB::ICONINFORMATION);
}

void TNoticeBrowseForm::Publish(bool aShow) {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->IsEmpty()) return;
  if (aShow && CurrentExpired()) {
    AppMessageBox(NoticeExpiredPublishText(Current("F_TITLE")), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const int key = d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  d->Edit();
  d->FieldByName(QStringLiteral("F_ISSHOW"))->SetAsInteger(aShow ? 1 : 0);
  d->Post();
  int errors = 0;
  QString message;
  TNoticeRuleClient().Save(d->Delta(), errors, message);
  if (NoticeSaveFailed(errors)) {
    AppMessageBox((aShow ? NoticePublishFailedText : DefaultFailurePrefix) + message, AppCaption, MB::ICONINFORMATION);
    return;
  }
  LoadData();
  d->Locate(QStringLiteral("F_AUTOID"), Variant(key));
}

void TNoticeBrowseForm::UpdateMenu() {
  TClientDataSet* d = DataSet();
  const bool row = d->Active() && !d->IsEmpty();
  const bool own = row && Current("F_USERNAME") == LoginUserName;
  const bool shown = row && d->FieldByName(QStringLiteral("F_ISSHOW"))->AsInteger() == 1;
  actEdit->setEnabled(own);
  actDelete->setEnabled(own);
  actPublish->setEnabled(row && !shown);
  actUnpublish->setEnabled(row && shown);
}

// ---- TAccountTypeForm ----

namespace {

TEditorVariant AccountTypeVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::Typed;
  v.ProposeKey = false;
  v.NothingToSave = TNothingToSave::Silent;
  v.Failure = TSaveFailure::PositiveOrMinusOne;
  v.FailureIsError = false;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  return v;
}

}  // namespace

TAccountTypeForm::TAccountTypeForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsAccountType")), AccountTypeVariant(), QString(), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"收支类型"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名  称"), QStringLiteral("F_NAME"))->setMaxLength(20);
  cbbType = gbEdit->BindCombo("cbbType", QStringLiteral(u"类  型"), QStringLiteral("F_TYPE"));
  for (const QString& kind : {QStringLiteral(u"支出"), QStringLiteral(u"收入")}) cbbType->addItem(kind, kind);
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备  注"), QStringLiteral("F_REMARK"));
  TMasterDataEditor& e = Editor();
  e.Read = [] { return TAccountTypeRuleClient().GetAll(); };
  e.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TAccountTypeRuleClient().Save(aDelta, oErrors, oMessage);
  };
  e.Defaults = [](TClientDataSet* aType) { aType->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral(u"收入")); };
  e.Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_TYPE"), QStringLiteral(u"类型")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  };
  RunShowingFailure([this] { Editor().LoadData(); });
}

// ---- TImprestEdiTForm ----

TImprestEdiTForm::TImprestEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FImprest(std::make_unique<TClientDataSet>(QStringLiteral("cdsImprest"))) {
  setWindowTitle(QStringLiteral(u"备用金"));
  lblDateTime = new QLabel(this);
  lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
  lblMoney = new QLabel(QStringLiteral("0"), this);
  lblMoney->setObjectName(QStringLiteral("lblMoney"));
  edtMoney = new QLineEdit(this);
  edtMoney->setObjectName(QStringLiteral("edtMoney"));
  auto* form = new QFormLayout;
  auto* last = new QHBoxLayout;
  last->addWidget(lblDateTime);
  last->addWidget(lblMoney);
  last->addStretch();
  form->addRow(QStringLiteral(u"上次备用金:"), last);
  form->addRow(QStringLiteral(u"本次备用金"), edtMoney);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = CommandButton(this, buttons, "btnOK", QStringLiteral(u"确定(&O)"));
  btnCancel = CommandButton(this, buttons, "btnCancel", QStringLiteral(u"取消(&C)"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(buttons);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      if (SaveImprest()) accept();
    });
  });
  RunShowingFailure([this] {
    // The previous and the current business day.
    const TQuickPeriod today = QuickReportPeriod(0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
    const QString format = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    FImprest->SetData(TCheckOutRuleClient().GetOneDayImprestData(today.Start.IncDay(-1).FormatDateTime(format),
                                                                  today.End.FormatDateTime(format), LoginUserName,
                                                                  CurrentShopID));
    CurrentImprestMoney = Currency();
    if (FImprest->IsEmpty()) return;
    FImprest->First();
    const TDateTime at = FImprest->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime();
    const Currency money = FImprest->FieldByName(QStringLiteral("F_MONEY"))->AsCurrency();
    lblDateTime->setText(QStringLiteral(u"日期:") + at.FormatDateTime(QStringLiteral("mm-dd hh:nn")));
    lblMoney->setText(money.toString());
    FToday = at.value() >= today.Start.value();
    if (FToday) {
      edtMoney->setText(money.toString());
      CurrentImprestMoney = money;
    }
  });
}

TImprestEdiTForm::~TImprestEdiTForm() = default;

bool TImprestEdiTForm::SaveImprest() {
  Currency money;
  if (!Currency::tryParse(edtMoney->text().trimmed(), &money)) {
    AppMessageBox(QStringLiteral(u"金额输入有误！"), AppCaption, MB::ICONINFORMATION);
    edtMoney->setText(QStringLiteral("0"));
    edtMoney->setFocus();
    return false;
  }
  TClientDataSet* d = FImprest.get();
  if (FToday) {
    d->First();
    d->Edit();
  } else {
    d->Append();
    if (!CurrentShopID.isEmpty()) d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    d->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  }
  d->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(money);
  d->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  d->Post();
  int errors = 0;
  QString message;
  TCheckOutRuleClient().SaveImprestDelta(d->Delta(), errors, message);
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"保存发生异常！请检查") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  d->MergeChangeLog();
  FToday = true;
  CurrentImprestMoney = money;
  return true;
}

// ---- TAbouTForm ----

TAbouTForm::TAbouTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("AbouTForm"));
  // The program's title (the shop's project caption), not its file name.
  setWindowTitle(SystemParameter.ProjectCaption.isEmpty() ? QStringLiteral(u"关于") : SystemParameter.ProjectCaption);
  imgMain = new QLabel(this);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setFixedSize(441, 330);
  imgMain->setScaledContents(true);
  QPixmap picture;
  if (TPictureResource().FillJpgRes(picture, QStringLiteral("About_JPG"))) imgMain->setPixmap(picture);
  lblServerVersion = new QLabel(this);
  lblServerVersion->setObjectName(QStringLiteral("lblServerVersion"));
  lblVersion = new QLabel(this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  auto* facts = new QFormLayout;
  facts->addRow(QStringLiteral(u"公司:"), new QLabel(QStringLiteral(u"岚舟软件"), this));
  facts->addRow(QStringLiteral(u"产品:"), new QLabel(QStringLiteral(u"岚舟店务管理系统"), this));
  facts->addRow(QStringLiteral(u"描述:"), new QLabel(QStringLiteral(u"按时计费服务门店的前台、会员、员工与后台管理"), this));
  facts->addRow(QStringLiteral(u"服务器版本:"), lblServerVersion);
  facts->addRow(QStringLiteral(u"主程序版本:"), lblVersion);
  auto* contact = new QLabel(QStringLiteral(u"客服热线: 400-000-0000<br>网址: <a href=\"https://lanzhou.example\">lanzhou.example</a>"), this);
  contact->setOpenExternalLinks(false);
  facts->addRow(QStringLiteral(u"联系我们:"), contact);
  QPushButton* close = nullptr;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  close = CommandButton(this, buttons, "btnOK", QStringLiteral(u"确定"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* top = new QVBoxLayout(this);
  top->addWidget(imgMain, 0, Qt::AlignHCenter);
  top->addLayout(facts);
  top->addLayout(buttons);
  RunShowingFailure([this] { lblServerVersion->setText(TSystemRuleClient().GetServeVersion()); });
  QString version;
  if (const TWexoAppInfo info; info.GetVersion(version) && !version.isEmpty())
    lblVersion->setText(version + u'.' + QString::number(TAppInfo().SubsidiaryVersion()));
}
