/*
 * Builds the windows for the hand tags, their types and the registration of storage cabinets, each
 * on a dataset it fills from the server and sends back as a delta or by key. The tag list also
 * refills the shared CdsDSSM->cdsHandBrand when it reads, and the tag editor it opens checks
 * numbers and cards against that shared list, so a read has to come before an edit. Edits go from
 * a bound control into the current row, and reach the server only when the save runs. Cabinets are
 * edited in a panel of their list window instead of a second window. Failures of the commands are
 * shown to the user, and the window stays open.
 */
#include "admin/hand_brand_forms.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/lockers/cabinet_lock.h"
#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/hand_brand_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {


// Each text is both the caption and the item's data, so the text itself is what gets stored:
// picking "占用" writes "占用" into F_STATE. Changing a caption here therefore changes the data
// written and no longer matches rows stored before.
void ListItems(QComboBox* aBox, const QStringList& aItems) {
  for (const QString& item : aItems) aBox->addItem(item, item);
}

// The settings go to the base constructor by value of this call, before the window's own body
// runs. What is not set here keeps the default of TEditorVariant.
TEditorVariant TypeVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::AutoIDByShop;
  v.NumberKind = 90;
  v.NumberMode = 2;
  v.CancelAll = false;
  v.NothingToSave = TNothingToSave::Silent;
  v.FailurePrefix = QStringLiteral(u"保存失败:");
  v.FailureIsError = false;
  v.Saved = TSavedNotice::HintPanel;
  v.ShopScoped = true;
  return v;
}

}  // namespace

// ---- THandBrandEditForm ----

THandBrandEditForm::THandBrandEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FTag(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandBrand"))), FRecord(FTag.get()) {
  setWindowTitle(QStringLiteral(u"手牌编辑"));
  // The window is both the guard and the Enter filter of the group: each write of a control passes
  // through Guard, and the keys of each control reach eventFilter below.
  gbEdit = new TEditGroup(FTag.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  edtShowID = gbEdit->BindEdit("edtShowID", QStringLiteral(u"编号"), QStringLiteral("F_SHOWID"));
  QComboBox* shop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  ShopIdItems(shop, false);
  // Without this right the shop is still shown, but the user cannot move the tag to another shop.
  gbEdit->SetAllowed(shop, HasPopedom(23));
  QComboBox* state = gbEdit->BindCombo("cbbState", QStringLiteral(u"状态"), QStringLiteral("F_STATE"));
  ListItems(state, {QStringLiteral(u"空闲"), QStringLiteral(u"占用")});
  edtCardID = gbEdit->BindEdit("edtCardID", QStringLiteral(u"卡号"), QStringLiteral("F_CARDID"));
  // The types of the workstation's shop, chosen by name.
  QComboBox* type = gbEdit->BindCombo("cbbType", QStringLiteral(u"类型"), QStringLiteral("F_HANDBRANDTYPEID"));
  // The empty choice lets a tag have no type. It is also the only item when the shared type list
  // is not open.
  type->addItem(QString(), QString());
  if (TClientDataSet* types = CdsDSSM->cdsHandBrandType(); types->Active()) {
    // A cloned cursor walks the rows on its own, so the current row of the shared type list does
    // not move under the other users of that list.
    TClientDataSet copy;
    copy.CloneCursor(types, true);
    for (copy.First(); !copy.Eof(); copy.Next())
      type->addItem(copy.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                    copy.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  gbEdit->ShowRow();
  QComboBox* gender = gbEdit->BindCombo("cbbGender", QStringLiteral(u"性别"), QStringLiteral("F_TYPE"));
  ListItems(gender, {QStringLiteral(u"随意"), QStringLiteral(u"男"), QStringLiteral(u"女")});
  edtLockerCard = gbEdit->BindEdit("edtLockerCard", QStringLiteral(u"锁柜号码"), QStringLiteral("F_CABINETLOCKCARDID"));
  // The locker card number cannot be typed. It gets into the row only through ReadLockerCard and
  // leaves it through ClearLockerCard.
  gbEdit->SetAllowed(edtLockerCard, false);
  auto* lockerRow = new QHBoxLayout;
  QPushButton* read = CommandButton(this, lockerRow, "btnReadCard", QStringLiteral(u"读卡&/"));
  QPushButton* clear = CommandButton(this, lockerRow, "btnClear", QStringLiteral(u"清除"));
  chkContinuous = new QCheckBox(QStringLiteral(u"连续新增"), this);
  chkContinuous->setToolTip(QStringLiteral(u"连续新增时,在卡号输入后按回车(或刷ID卡后),将会自动保存并编号自动增加"));
  chkSkipFour = new QCheckBox(QStringLiteral(u"逢4跳过"), this);
  lockerRow->addWidget(chkContinuous);
  lockerRow->addWidget(chkSkipFour);
  lockerRow->addStretch();
  lblAdded = new QLabel(QStringLiteral(u"新增成功:"), this);
  lblCount = new QLabel(QStringLiteral("0"), this);
  lblAdded->hide();
  lblCount->hide();
  auto* buttons = new QHBoxLayout;
  QPushButton* save = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  QPushButton* close = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  buttons->addStretch();
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addLayout(lockerRow);
  top->addWidget(lblAdded);
  top->addWidget(lblCount);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(read, &QPushButton::clicked, this, [this] { Guard([this] { ReadLockerCard(); }); });
  connect(clear, &QPushButton::clicked, this, [this] { Guard([this] { ClearLockerCard(); }); });
  // SaveTag brings its own Guard, so it is connected without one, unlike the two locker commands
  // above.
  connect(save, &QPushButton::clicked, this, [this] { SaveTag(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtShowID, &QLineEdit::editingFinished, this, [this] { NumberLeft(); });
  connect(edtCardID, &QLineEdit::editingFinished, this, [this] { CardLeft(); });
}

// The group works on FTag, which is a member and would be freed before the base class deletes the
// child widgets. Deleting the group here, while FTag still exists, keeps it from outliving its
// dataset.
THandBrandEditForm::~THandBrandEditForm() { delete gbEdit; }

// The row is shown again whether or not the command failed, so after a refused write the controls
// go back to what the dataset really holds.
void THandBrandEditForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
  gbEdit->ShowRow();
}

// An empty aID starts a new tag. The load is guarded, so a failing read is shown and the window
// still opens.
void THandBrandEditForm::SetID(const QString& aID) {
  Guard([&] { FRecord.SetID(aID); });
  edtShowID->setFocus();
}

// Checks the typed number against the shared tag list and returns false once the refusal has been
// told. A row in browse state has no pending change and passes at once. SaveTag calls this too, so
// false also stops a save.
bool THandBrandEditForm::NumberLeft() {
  if (FTag->State() == dsBrowse) return true;
  const QString refusal =
      HandBrandNumberRefusal(CdsDSSM->cdsHandBrand(), FTag->FieldByName(QStringLiteral("F_SHOWID"))->AsString(), FRecord.ID());
  if (refusal.isEmpty()) return true;
  AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  // A new row loses only its number and keeps the rest of what was typed. On an existing row
  // Cancel works on the whole row, so its other pending changes go as well and the stored number
  // returns.
  if (FRecord.IsNew())
    FTag->FieldByName(QStringLiteral("F_SHOWID"))->Clear();
  else
    FTag->Cancel();
  gbEdit->ShowRow();
  edtShowID->setFocus();
  return false;
}

// Checks the card against both the tags and the workers' list, since a card may be in use in
// either. An empty card is accepted. Unlike a refused number, a refused card stays in the row, so
// the user can correct it.
bool THandBrandEditForm::CardLeft() {
  const QString card = FTag->FieldByName(QStringLiteral("F_CARDID"))->AsString();
  if (FTag->State() == dsBrowse || card.isEmpty()) return true;
  const QString refusal = HandBrandCardRefusal(CdsDSSM->cdsHandBrand(), CdsDSSM->cdsWorkerNameList(), card, FRecord.ID());
  if (refusal.isEmpty()) return true;
  AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  edtCardID->setFocus();
  return false;
}

// Reads a card from the reader of the shop's locker type. A failed read or an empty card ends
// quietly and leaves the row alone, and a refused card is told before the row is touched.
void THandBrandEditForm::ReadLockerCard() {
  QString card;
  if (!ReadLockerCardId(ShopParameter.CabinetLockType, card) || card.isEmpty()) return;
  const QString refusal = LockerCardRefusal(CdsDSSM->cdsHandBrand(), card, FRecord.ID());
  if (!refusal.isEmpty()) return void(AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION));
  // A field can be written only while its row is being edited or inserted. A new row is already in
  // insert state and must stay there, hence the test.
  if (FTag->State() == dsBrowse) FTag->Edit();
  FTag->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->SetAsString(card);
}

void THandBrandEditForm::ClearLockerCard() {
  if (FTag->State() == dsBrowse) FTag->Edit();
  FTag->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->Clear();
}

// Returns true once the record is saved, even if preparing the next tag fails afterwards, because
// the flag is set before that step. A failed check, a refusal or an exception during the save
// gives false.
bool THandBrandEditForm::SaveTag() {
  bool saved = false;
  Guard([&] {
    // The checks are repeated because the edits may not have reported the end of editing yet:
    // Alt+S leaves the focus where it is, and Enter in the continuous mode is swallowed by
    // eventFilter before the edit sees it. The number comes first, and the card is not checked if
    // the number is refused.
    if (!NumberLeft() || !CardLeft()) return;
    QString text;
    if (FRecord.Save(text) == THandBrandRecord::TResult::Refused) {
      // The kind of refusal is told by comparing the message itself, so Save has to hand back
      // HandBrandCardLengthText unaltered for the milder icon and the focus on the card to work.
      AppMessageBox(text, AppCaption, text == HandBrandCardLengthText ? MB::ICONINFORMATION : MB::ICONERROR);
      if (text == HandBrandCardLengthText) edtCardID->setFocus();
      return;
    }
    saved = true;
    // This is asked after the save, so it relies on Save leaving the new mark in place. A changed
    // tag closes the window with Accepted, while a new one keeps it open for the next tag.
    if (!FRecord.IsNew()) {
      ShowPanelHint(pnlAWoke, Qt::red, 1000);
      return accept();
    }
    // The next tag is typed while the hint still shows.
    pnlAWoke->show();
    // The panel is the timer's receiver, so closing the window within the second drops the call
    // instead of reaching a deleted panel.
    QTimer::singleShot(1000, pnlAWoke, &QWidget::hide);
    // The number has to be taken before StartNext, which moves the record on to the next tag.
    const QString number = FTag->FieldByName(QStringLiteral("F_SHOWID"))->AsString();
    const QString next = FRecord.StartNext(chkContinuous->isChecked(), chkSkipFour->isChecked(), text);
    if (!text.isEmpty()) AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
    if (chkContinuous->isChecked() && !next.isEmpty()) {
      // The saved numbers pile up in the caption: after saving 012 and 013 it reads
      // "新增成功:012,013,". Only tags saved in the continuous mode with a following number are added
      // and counted.
      lblAdded->setText(lblAdded->text() + number + u',');
      lblAdded->show();
      lblCount->setText(QString::number(++FCount));
      lblCount->show();
    }
    // The fresh row has to be in the controls before the user types. With a following number only
    // the card is left to enter, so the focus goes there; without one it goes to the number.
    gbEdit->ShowRow();
    (next.isEmpty() ? edtShowID : edtCardID)->setFocus();
  });
  return saved;
}

bool THandBrandEditForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // With cabinet locks in use the slash is a command key in each watched control, so it cannot
    // be typed into a field. Without them it is an ordinary character.
    if (key->text() == QStringLiteral("/") && ShopParameter.IsUseCabinetLock) {
      Guard([this] { ReadLockerCard(); });
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Swiping a card ends the entry of a tag in the continuous mode.
      if (aWatched == edtCardID && chkContinuous->isChecked()) {
        // Returning true stops the key here; otherwise the edit would handle the same Enter as
        // well and it could go on to the dialog.
        SaveTag();
        return true;
      }
      // Enter moves the focus on, except from a button, which keeps it. The key then still goes to
      // the control, and the base filter is not asked.
      if (!qobject_cast<QPushButton*>(aWatched)) focusNextChild();
      return false;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- THandBrandForm ----

THandBrandForm::THandBrandForm(QWidget* aOwner)
    : TListEditForm(new TClientDataSet(QStringLiteral("cdsHandBrandList")), QStringLiteral("F_ID"), aOwner) {
  // The dataset was created in the call of the base constructor, which takes a bare pointer. From
  // here on the window owns it and frees it.
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"手牌管理"));
  // The shops of the shared list, by id and name; the workstation's first.
  cbbShop = new QComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  ShopIdItems(cbbShop, true);
  // findData gives -1 for a shop that is not in the list, and max turns that into 0, the empty
  // item. A shop found at index 3 stays 3.
  cbbShop->setCurrentIndex(std::max(0, cbbShop->findData(CurrentShopID)));
  cbbShop->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbbShop->setEnabled(HasPopedom(23));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  row->addWidget(cbbShop);
  QPushButton* update = CommandButton(this, row, "bbtnUpdateState", QStringLiteral(u"更新状态"));
  row->addStretch();
  // The base window has built its layout already, so the shop row is put in at the top. The cast
  // holds only as long as that layout is a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  // The shared tag list is refilled in both modes, because the edit window checks numbers and
  // cards against it. In the RUR mode the grid gets a separate result for the same shop, otherwise
  // the very rows of the shared list.
  Read = [this] {
    THandBrandRuleClient client;
    const QString shop = cbbShop->currentData().toString();
    CdsDSSM->cdsHandBrand()->Close();
    CdsDSSM->cdsHandBrand()->SetData(client.GetByShopIDForSearch(shop));
    return ShopParameter.IsUseRURMode ? client.GetByShopIDForShow(shop) : CdsDSSM->cdsHandBrand()->Data();
  };
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  static_cast<QVBoxLayout*>(layout())->addWidget(lblFooter);
  Loaded = [this](TClientDataSet* aTags) {
    // The shop by name (its id when the name is not known).
    if (TField* shop = aTags->FindField(QStringLiteral("F_SHOPID")))
      shop->OnGetText = [](TField* f, QString& aText, bool) {
        aText = f->AsString();
        TClientDataSet* shops = CdsDSSM->cdsShop();
        if (aText.isEmpty() || !shops->Active()) return;
        const Variant name = shops->Lookup(QStringLiteral("F_ID"), Variant(aText), QStringLiteral("F_NAME"));
        if (!name.isNull() && !name.toString().isEmpty()) aText = name.toString();
      };
    lblFooter->setText(QStringLiteral(u"合计:%1").arg(aTags->Active() ? aTags->RecordCount() : 0));
    Model()->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                         {QStringLiteral("F_CARDID"), QStringLiteral(u"卡号")},
                         {QStringLiteral("F_SHOWID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_TYPE"), QStringLiteral(u"性别")},
                         {QStringLiteral("F_HANDBRANDTYPENAME"), QStringLiteral(u"手牌类型")},
                         {QStringLiteral("F_CABINETLOCKCARDID"), QStringLiteral(u"锁牌卡号")}});
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    // The editor lives on the stack, so its dataset and whatever was not saved are gone when the
    // modal run ends. The key must be set before the run, which does not return until the window
    // closes.
    THandBrandEditForm editor(aOwner);
    editor.SetID(aKey);
    RunOrExec(RunEditor, editor);
  };
  // Removes the connections the base window made, so that its delete, which goes through Remove,
  // does not run beside the one below.
  bbtnDelete->disconnect();
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    TClientDataSet* tags = DataSet();
    if (!tags->Active() || tags->IsEmpty()) return;
    if (AppMessageBox(QStringLiteral(u"您真的要删除该记录吗？"), AppCaption,
                      MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
      return;
    try {
      // This takes the row out of the local dataset only and records it in the change log. The
      // server learns of it through the delta sent by Save.
      tags->Delete();
      int errors = 0;
      QString message;
      THandBrandRuleClient().Save(tags->Delta(), errors, message);
      if (errors != 0) return void(AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::ICONERROR));
      // After a good save the change log is folded into the data, so the deletion is not sent a
      // second time. The list is then read anew.
      tags->MergeChangeLog();
      LoadData();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(update, &QPushButton::clicked, this, [] {
    if (!THandBrandRuleClient().UpdateState(CurrentShopID))
      AppMessageBox(QStringLiteral(u"更新手牌状态出错!"), AppCaption, MB::ICONERROR);
  });
  try {
    // The read comes last because it calls Read and Loaded, which use the shop box and the footer
    // made above.
    LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

THandBrandForm::~THandBrandForm() = default;

// Save, return and Esc all end a QDialog here, so the tags are pushed to the shared memory
// whichever way the window closes. A failing push is shown and does not keep the window open.
void THandBrandForm::done(int aResult) {
  RunShowingFailure([] { TSharedMemoryDataRule::PushHandBrandToMemoryData(); });
  TListEditForm::done(aResult);
}

// ---- THandBrandTypeEdiTForm ----

THandBrandTypeEdiTForm::THandBrandTypeEdiTForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsHandBrandType")), TypeVariant(), QString(), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"手牌类型"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtMoney", QStringLiteral(u"最低消费"), QStringLiteral("F_MONEY"))->setMaxLength(15);
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  QComboBox* shop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  ShopIdItems(shop, false);
  gbEdit->SetAllowed(shop, !CurrentShopID.isEmpty());
  // The row must exist before the first load, because Read asks this box for the ticked shops at
  // each read.
  clcbShop = AddShopCheckRow();
  Editor().Read = [this] { return THandBrandTypeRuleClient().GetByShopID(TAppInfo::GetShopID(clcbShop)); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    THandBrandTypeRuleClient().Save(aDelta, oErrors, oMessage);
  };
  // A new type starts with a minimum charge of 0 instead of a null amount.
  Editor().Defaults = [](TClientDataSet* aType) { aType->FieldByName(QStringLiteral("F_MONEY"))->SetAsInteger(0); };
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_MONEY"), QStringLiteral(u"最低消费")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  };
  try {
    // Everything the load calls has to be set before this: Read for the rows and Loaded for the
    // columns.
    Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  resize(1000, 600);
}

// ---- TCabinetBrowseForm ----

TCabinetBrowseForm::TCabinetBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FCabinet(std::make_unique<TClientDataSet>(QStringLiteral("cdsCabinet"))),
      FModel(new TDataSetModel(FCabinet.get(), this)) {
  setWindowTitle(QStringLiteral(u"储物柜管理"));
  // The grid only shows the registrations. Changes go through the edit panel, so they pass the
  // checks of SaveRegistration.
  FModel->SetReadOnly(true);
  auto* row = new QHBoxLayout;
  // Made in the order of the bar, which is the focus order.
  clcbShop = new TCheckComboBox(this);
  clcbShop->setObjectName(QStringLiteral("clcbShop"));
  FillShopCheckCombo(clcbShop);
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setPlaceholderText(QStringLiteral(u"输入卡号/手机号/姓名/储物柜编号"));
  // Wide enough for its hint beside the shops and the buttons.
  edtSearch->setMinimumWidth(WidthToShow(edtSearch, edtSearch->placeholderText()));
  row->addWidget(clcbShop);
  row->addWidget(edtSearch);
  bbtnSearch = CommandButton(this, row, "bbtnSearch", QStringLiteral(u"查询(&L)"));
  bbtnAdd = CommandButton(this, row, "bbtnAdd", QStringLiteral(u"登记(&A)"));
  bbtnEdit = CommandButton(this, row, "bbtnEdit", QStringLiteral(u"修改(&E)"));
  bbtnDelete = CommandButton(this, row, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  QPushButton* refresh = CommandButton(this, row, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnClose = CommandButton(this, row, "bbtnClose", QStringLiteral(u"返回(&R)"));
  row->addStretch();
  pnlEdit = new QFrame(this);
  auto* panel = new QVBoxLayout(pnlEdit);
  gbEdit = new TEditGroup(FCabinet.get(), nullptr, nullptr, pnlEdit);
  edtID = gbEdit->BindEdit("edtID", QStringLiteral(u"物柜编号"), QStringLiteral("F_ID"));
  // This edit alone gets the window as a filter, so that leaving it can look up the member. The
  // filter recognises it by its object name, which must stay "edtClientID".
  gbEdit->BindEdit("edtClientID", QStringLiteral(u"卡号"), QStringLiteral("F_CLIENTID"))->installEventFilter(this);
  gbEdit->BindEdit("edtName", QStringLiteral(u"姓名"), QStringLiteral("F_NAME"));
  QComboBox* sex = gbEdit->BindCombo("cbbSex", QStringLiteral(u"性别"), QStringLiteral("F_SEX"));
  ListItems(sex, {QStringLiteral(u"男"), QStringLiteral(u"女")});
  gbEdit->BindDate("dtpDate", QStringLiteral(u"存放日期"), QStringLiteral("F_DATE"));
  gbEdit->BindEdit("edtMoveTel", QStringLiteral(u"手机"), QStringLiteral("F_MOVETEL"));
  gbEdit->BindEdit("edtTelphone", QStringLiteral(u"电话"), QStringLiteral("F_TELPHONE"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  panel->addWidget(gbEdit);
  auto* panelButtons = new QHBoxLayout;
  QPushButton* save = CommandButton(pnlEdit, panelButtons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnClosePanel = CommandButton(pnlEdit, panelButtons, "bbtnClosePanel", QStringLiteral(u"关闭(&C)"));
  panel->addLayout(panelButtons);
  pnlEdit->hide();
  grid = EditorGrid(this, FModel);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(pnlEdit);
  top->addWidget(pnlAWoke);
  top->addWidget(grid, 1);
  // The commands are wrapped because an exception must not leave a slot and run through Qt's event
  // loop. Closing needs no wrapper.
  connect(bbtnSearch, &QPushButton::clicked, this, FailureShown([this] { Search(); }));
  connect(bbtnAdd, &QPushButton::clicked, this, FailureShown([this] { Register(); }));
  connect(bbtnEdit, &QPushButton::clicked, this, FailureShown([this] { Change(); }));
  connect(bbtnDelete, &QPushButton::clicked, this, FailureShown([this] { DeleteRegistration(); }));
  connect(refresh, &QPushButton::clicked, this, FailureShown([this] { LoadData(); }));
  connect(bbtnClosePanel, &QPushButton::clicked, this, FailureShown([this] { ClosePanel(); }));
  connect(save, &QPushButton::clicked, this, FailureShown([this] { SaveRegistration(); }));
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // "查询(&L)" also searches as it takes the focus (Enter in the search box).
  bbtnSearch->installEventFilter(this);
  FailureShown([this] { LoadData(); })();
  // The grid's layout lives in GridIni/CabinetBrowseForm.ini.
  GridMenu = new TcxGridMenuPool(grid, false, false, this);
  GridMenu->SetIniName(QStringLiteral("CabinetBrowseForm"));
  // Tall enough for a few rows under the open panel.
  resize(1000, 600);
  SetEnterMovesOn();
  edtSearch->setFocus();
}

// The model and the edit group are children that would outlive FCabinet, a member. The model is
// detached and the group deleted while the dataset still exists.
TCabinetBrowseForm::~TCabinetBrowseForm() {
  FModel->SetDataSet(nullptr);
  delete gbEdit;
}

// Reads the registrations of the ticked shops. Each read creates the fields anew, so the date
// format and the columns are set again every time. Unsent changes in the dataset are lost, so
// callers save or give them up first.
void TCabinetBrowseForm::LoadData() {
  FCabinet->Close();
  FCabinet->SetData(TClientRuleClient().GetAllCabinetByShopId(TAppInfo::GetShopID(clcbShop)));
  if (TField* day = FCabinet->FindField(QStringLiteral("F_DATE"))) day->DisplayFormat = QStringLiteral("yyyy-mm-dd");
  FModel->SetColumns({{QStringLiteral("F_DATE"), QStringLiteral(u"存放日期")},
                      {QStringLiteral("F_ID"), QStringLiteral(u"储物柜编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
                      {QStringLiteral("F_MOVETEL"), QStringLiteral(u"手机")},
                      {QStringLiteral("F_TELPHONE"), QStringLiteral(u"电话")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")}});
  gbEdit->ShowRow();
}

// Filters the rows already loaded, without asking the server. The cabinet number is tried first,
// and only when no row has it are the card, both telephones and the name compared. Typing 15 thus
// shows cabinet 15 alone, even if 15 is also someone's card. Whole values are compared, not parts
// of them.
void TCabinetBrowseForm::Search() {
  const QString text = edtSearch->text().trimmed();
  if (text.isEmpty()) {
    // An empty search box shows all loaded rows again.
    FCabinet->SetFiltered(false);
  } else {
    // Typed text goes into the filter quoted, as every filter built from data.
    const QString q = QuotedFilterText(text);
    FCabinet->SetFilter(QStringLiteral("F_ID = ") + q);
    FCabinet->SetFiltered(true);
    if (FCabinet->IsEmpty())
      FCabinet->SetFilter(QStringLiteral("F_CLIENTID = ") + q + QStringLiteral(" OR F_TELPHONE =") + q +
                          QStringLiteral(" OR F_MOVETEL = ") + q + QStringLiteral(" OR F_NAME = ") + q);
  }
  edtSearch->setFocus();
}

// Opens a new row and leaves it in insert state for the panel to fill. The shop stays null when
// the workstation has none.
void TCabinetBrowseForm::Defaults() {
  FCabinet->Append();
  FCabinet->FieldByName(QStringLiteral("F_SEX"))->SetAsString(QStringLiteral(u"男"));
  FCabinet->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
  if (!CurrentShopID.isEmpty()) FCabinet->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  FCabinet->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  gbEdit->ShowRow();
}

void TCabinetBrowseForm::Register() {
  FIsAdd = true;
  pnlEdit->show();
  // With the grid disabled the user cannot move off the row being entered, which would post it
  // half filled.
  for (QWidget* w : {static_cast<QWidget*>(bbtnAdd), static_cast<QWidget*>(bbtnDelete), static_cast<QWidget*>(bbtnEdit),
                     static_cast<QWidget*>(grid)})
    w->setEnabled(false);
  Defaults();
  edtID->setFocus();
}

// The grid stays enabled here, so another registration can be picked while the panel is open.
// Clearing FIsAdd keeps the save from opening a new row afterwards.
void TCabinetBrowseForm::Change() {
  FIsAdd = false;
  pnlEdit->show();
  bbtnDelete->setEnabled(false);
  bbtnEdit->setEnabled(false);
}

bool TCabinetBrowseForm::SaveRegistration() {
  if (FCabinet->IsEmpty() || FCabinet->FieldByName(QStringLiteral("F_ID"))->AsString().trimmed().isEmpty()) {
    edtID->setFocus();
    AppMessageBox(QStringLiteral(u"请输入储物柜编号！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Posts a row still being edited; until then the last typed values would be missing from the
  // change count and the delta.
  FCabinet->CheckBrowseMode();
  if (FCabinet->ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TClientRuleClient().SaveCabinet(FCabinet->Delta(), errors, message);
    // Either a positive count or -1 is a failure. Returning before the reload keeps the typed
    // values in the panel for another try.
    if (errors > 0 || errors == -1) {
      AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::ICONINFORMATION);
      return false;
    }
  }
  // Reading anew replaces the dataset together with its change log, so the next save does not send
  // the same changes again. This runs even when nothing was changed.
  LoadData();
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (FIsAdd) Defaults();
  edtID->setFocus();
  return true;
}

// Cancel drops the row being typed, and CancelUpdates also takes back rows that were posted but
// not accepted by the server, such as after a failed save. Both are needed to return to the state
// last read.
void TCabinetBrowseForm::ClosePanel() {
  if (FCabinet->State() != dsBrowse) FCabinet->Cancel();
  FCabinet->CancelUpdates();
  pnlEdit->hide();
  for (QWidget* w : {static_cast<QWidget*>(bbtnAdd), static_cast<QWidget*>(bbtnDelete), static_cast<QWidget*>(bbtnEdit),
                     static_cast<QWidget*>(grid)})
    w->setEnabled(true);
  edtSearch->setFocus();
}

void TCabinetBrowseForm::DeleteRegistration() {
  if (!FCabinet->Active() || FCabinet->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除该记录吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  QString message;
  // The server deletes by the cabinet number directly, without a delta, so on a failure the local
  // row is still there. On success the reload removes it from the grid.
  if (TClientRuleClient().DeleteCabinetByID(FCabinet->FieldByName(QStringLiteral("F_ID"))->AsString(), message))
    LoadData();
  else
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
}

bool TCabinetBrowseForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Coming back to the window from another one also gives the button the focus, and that must not
  // start a search. The search waits for the event loop because it moves the focus itself, which
  // should not happen in the middle of a focus change.
  if (aEvent->type() == QEvent::FocusIn && aWatched == bbtnSearch &&
      static_cast<QFocusEvent*>(aEvent)->reason() != Qt::ActiveWindowFocusReason)
    QTimer::singleShot(0, this, FailureShown([this] { Search(); }));
  if (aEvent->type() == QEvent::FocusOut && aWatched->objectName() == QStringLiteral("edtClientID")) {
    // The new focus is noted now, since it may have moved again when the delayed call runs. The
    // pointer is only compared there, so it does not matter if that widget is gone by then.
    QWidget* next = QApplication::focusWidget();
    QTimer::singleShot(0, this, FailureShown([this, next] { ClientIDLeft(next); }));
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// Looks up the member of the typed card and copies the personal data into the registration. It
// does nothing if the user is on the way to a closing button or the panel is already hidden, as
// hiding the panel also takes the focus from the edit.
bool TCabinetBrowseForm::ClientIDLeft(QWidget* aNext) {
  if (aNext == bbtnClose || aNext == bbtnClosePanel || pnlEdit->isHidden()) return true;
  auto* edit = gbEdit->findChild<QLineEdit*>(QStringLiteral("edtClientID"));
  const QString card = edit->text().trimmed();
  if (card.isEmpty()) return true;
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(card));
  if (client.IsEmpty()) {
    AppMessageBox(QStringLiteral(u"卡号不存在！"), AppCaption, MB::ICONINFORMATION);
    edit->setFocus();
    return false;
  }
  if (FCabinet->State() == dsBrowse) FCabinet->Edit();
  // Each pair is the registration's field and the member's field it is filled from; the names
  // differ, as F_TELPHONE and F_TELEPHONE show. The member's values replace what the row held, and
  // a field missing in the answer gives an empty text.
  const std::pair<const char*, const char*> taken[] = {
      {"F_MOVETEL", "f_moveTel"}, {"F_NAME", "f_name"}, {"F_TELPHONE", "F_TELEPHONE"}, {"F_SEX", "f_sex"}};
  for (const auto& [to, from] : taken) {
    TField* source = client.FindField(QString::fromLatin1(from));
    FCabinet->FieldByName(QString::fromLatin1(to))->SetAsString(source ? source->AsString() : QString());
  }
  gbEdit->ShowRow();
  // The focus goes to the first of these edits that is empty, so the row must be shown before the
  // loop. A member with a name and a mobile number but no telephone lands in edtTelphone. The
  // remark comes last and is taken even when filled.
  for (const char* name : {"edtName", "edtMoveTel", "edtTelphone", "edtRemark"}) {
    auto* next = gbEdit->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (next && (next->text().isEmpty() || qstrcmp(name, "edtRemark") == 0)) {
      next->setFocus();
      break;
    }
  }
  return true;
}
