#include "staff/forms/head_ship_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/head_ship.h"

namespace {

const std::pair<const char*, const char16_t*> HeadShipFlags[] = {
    {"F_ISQUEUE", u"是否排钟"},          {"F_ATTENDANCE", u"是否参与考勤"},
    {"F_ISNAMEDPRIOR", u"点钟下钟是否优先"}, {"F_ISNAMEDSTOP", u"点钟是否不动牌"},
    {"F_ISOVERTIMESTOP", u"加班是否不动牌"}, {"F_ISCHANGEMODEL", u"是否轮转班次"},
    {"F_IsOverTimeForEarlyWork", u"是否提前上班算加班"}, {"F_AVAILABLE", u"是否可用"}};

TEditorVariant HeadShipVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::Typed;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.FlagFields = {QStringLiteral("F_ISQUEUE"),        QStringLiteral("F_ATTENDANCE"),    QStringLiteral("F_ISNAMEDPRIOR"),
                  QStringLiteral("F_ISNAMEDSTOP"),    QStringLiteral("F_ISOVERTIMESTOP"), QStringLiteral("F_ISCHANGEMODEL"),
                  QStringLiteral("F_IsOverTimeForEarlyWork")};
  return v;
}

TEditorVariant TraitVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::Given;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  return v;
}

TEditorVariant PlusVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 64;
  v.NumberMode = 1;
  v.NothingToSave = TNothingToSave::Silent;
  v.Saved = TSavedNotice::HintPanel;
  return v;
}

void ShopItems(QComboBox* aBox) {
  aBox->clear();
  aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  for (int row = 0; row < shops->RecordCount(); ++row) {
    const QString id = shops->ValueAt(row, shops->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
    aBox->addItem(id, id);
  }
}

// The editor's save, then the shared lists read anew.
void ReloadAfterSave(TMasterDataEditor& aEditor, std::function<void()> aReload) {
  auto notice = aEditor.SavedNotice;
  aEditor.SavedNotice = [notice, aReload] {
    if (notice) notice();
    try {
      aReload();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  };
}

void LoadShown(TGridEditorForm& aForm) {
  try {
    aForm.Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

}  // namespace

// ---- THeadShipBrowseForm ----

THeadShipBrowseForm::THeadShipBrowseForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsHeadShip")), HeadShipVariant(), QStringLiteral("T_HEADSHIP"),
                      aOwner) {
  OwnDataSet();
  setObjectName(QStringLiteral("HeadShipBrowseForm"));
  setWindowTitle(QStringLiteral(u"职务管理"));
  bbtnChangeID->hide();  // not in the standard layout
  // The order is the one column typed in the grid.
  Model()->SetEditableFields({QStringLiteral("F_ORDERINDEX")});
  btnUp = new QPushButton(QStringLiteral(u"↑"), this);
  btnDown = new QPushButton(QStringLiteral(u"↓"), this);
  auto* moves = new QHBoxLayout;
  moves->addWidget(btnUp);
  moves->addWidget(btnDown);
  moves->addStretch();
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, moves);
  edtName = gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  edtOrder = gbEdit->BindEdit("edtOrder", QStringLiteral(u"顺序"), QStringLiteral("F_ORDERINDEX"));
  auto* flags = new QWidget(this);
  auto* grid = new QGridLayout(flags);
  grid->setContentsMargins(0, 0, 0, 0);
  int i = 0;
  for (const auto& [field, caption] : HeadShipFlags) {
    auto* box = new QCheckBox(QString::fromUtf16(caption), flags);
    box->setObjectName(QString::fromLatin1(field));
    grid->addWidget(box, i / 4, i % 4);
    ++i;
    chkFlags.push_back(box);
    const QString name = QString::fromLatin1(field);
    connect(box, &QCheckBox::clicked, this, [this, name](bool aOn) {
      TClientDataSet* ds = Editor().DataSet();
      if (!ds->Active() || ds->IsEmpty()) return;
      if (ds->State() == dsBrowse) ds->Edit();
      ds->FieldByName(name)->SetAsInteger(aOn ? 1 : 0);
    });
  }
  gbEdit->AddControl(QString(), flags);
  TClientDataSet* ds = Editor().DataSet();
  Editor().Read = [] { return THeadShipRuleClient().GetAllHeadShipBytype(StaffHeadShipType, true); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TBaseInfoRuleClient().Save(2, aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [](TClientDataSet* aTitles) {
    aTitles->FieldByName(QStringLiteral("F_ID"))->Clear();  // typed by the operator
    SetStaffHeadShipDefaults(*aTitles, NextHeadShipOrder(*aTitles));
  };
  Editor().Loaded = [this](TClientDataSet* aTitles) {
    aTitles->SetIndexFieldNames(QStringLiteral("F_ORDERINDEX"));
    if (TField* available = aTitles->FindField(QStringLiteral("F_AVAILABLE"))) {
      available->OnGetText = [](TField* f, QString& text, bool) {
        text = f->AsInteger() == 1 ? CheckMark : QStringLiteral(u"×");
      };
      available->OnSetText = [](TField* f, const QString& text) { f->SetAsInteger(text.trimmed() == CheckMark ? 1 : 0); };
    }
    std::vector<std::pair<QString, QString>> columns{{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                                     {QStringLiteral("F_NAME"), QStringLiteral(u"名称")}};
    for (const auto& [field, caption] : HeadShipFlags) columns.emplace_back(QString::fromLatin1(field), QString::fromUtf16(caption));
    columns.emplace_back(QStringLiteral("F_ORDERINDEX"), QStringLiteral(u"顺序"));
    columns.emplace_back(QStringLiteral("F_TYPE"), QStringLiteral(u"推荐职务"));
    Model()->SetColumns(columns);
  };
  ReloadAfterSave(Editor(), [] { ReloadSharedHeadShips(); });
  connect(btnUp, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(btnDown, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(edtName, &QLineEdit::editingFinished, this, [this] { NameLeft(); });
  FFlagListener = ds->AddListener([this](TDataEvent, TField*) { ShowFlags(); });
  LoadShown(*this);
}

THeadShipBrowseForm::~THeadShipBrowseForm() {
  Editor().DataSet()->RemoveListener(FFlagListener);
  // A pending edit is cancelled with the window.
  if (Editor().DataSet()->State() != dsBrowse && Editor().DataSet()->Active()) Editor().DataSet()->Cancel();
}

void THeadShipBrowseForm::ShowFlags() {
  TClientDataSet* ds = Editor().DataSet();
  const bool rows = ds->Active() && !ds->IsEmpty();
  for (QCheckBox* box : chkFlags) {
    TField* f = rows ? ds->FindField(box->objectName()) : nullptr;
    box->setEnabled(f != nullptr);
    box->setChecked(f && f->AsInteger() == 1);
  }
}

void THeadShipBrowseForm::MoveUp() {
  MoveRecordOrder(Editor().DataSet(), true, QStringLiteral("F_ID"), QStringLiteral("F_ORDERINDEX"));
}

void THeadShipBrowseForm::MoveDown() {
  MoveRecordOrder(Editor().DataSet(), false, QStringLiteral("F_ID"), QStringLiteral("F_ORDERINDEX"));
}

void THeadShipBrowseForm::NameLeft() {
  TClientDataSet* ds = Editor().DataSet();
  if (!ds->Active() || ds->IsEmpty()) return;
  try {
    ds->CheckBrowseMode();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
    return;
  }
  if (ds->ChangeCount() == 0) return;
  if (HeadShipNameTaken(ds->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                        ds->FieldByName(QStringLiteral("F_ID"))->AsString()))
    AppMessageBox(QStringLiteral(u"错误！该职务名已经存在！"), AppCaption, MB::ICONINFORMATION);
}

// ---- THeadShipTraiTForm ----

THeadShipTraiTForm::THeadShipTraiTForm(QWidget* aOwner)
    : TGridEditorForm(CdsDSSM->cdsHeadShipTrait(), TraitVariant(), QString(), aOwner) {
  setObjectName(QStringLiteral("HeadShipTraiTForm"));
  setWindowTitle(QStringLiteral(u"职务特性"));
  bbtnAdd->hide();
  bbtnDelete->hide();
  Model()->SetReadOnly(true);
  edtName = gbEdit->BindEdit("edtName", QStringLiteral(u"标记"), QStringLiteral("F_NAME"));
  edtRemark = gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  Editor().Read = [] { return THeadShipRuleClient().GetTraitAll(true); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    THeadShipRuleClient().SaveTrait(aDelta, oErrors, oMessage);
  };
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"标志")}, {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  };
  LoadShown(*this);
}

THeadShipTraiTForm::~THeadShipTraiTForm() {
  // Unsaved changes of the shared list go without a question.
  TClientDataSet* ds = Editor().DataSet();
  if (ds->Active()) {
    if (ds->State() != dsBrowse) ds->Cancel();
    ds->CancelUpdates();
  }
}

void THeadShipTraiTForm::showEvent(QShowEvent* aEvent) {
  TGridEditorForm::showEvent(aEvent);
  edtName->setFocus();
}

// ---- THeadShipPlusForm ----

THeadShipPlusForm::THeadShipPlusForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsHeadShipPlus")), PlusVariant(), QString(), aOwner),
      FTitles(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))) {
  OwnDataSet();
  setObjectName(QStringLiteral("HeadShipPlusForm"));
  setWindowTitle(QStringLiteral(u"职务附加费"));
  Model()->SetReadOnly(true);
  cbbShop = new QComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  ShopItems(cbbShop);
  AddFilterRow(QStringLiteral(u"店号"), cbbShop);
  StartOnCurrentShop(cbbShop);
  cbbHeadShip = gbEdit->BindCombo("cbbHeadShip", QStringLiteral(u"职务"), QStringLiteral("F_HEADSHIPID"));
  cbbGoods = gbEdit->BindCombo("cbbGoods", QStringLiteral(u"项目"), QStringLiteral("F_GOODSID"));
  cbbRowShop = gbEdit->BindCombo("cbbRowShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  ShopItems(cbbRowShop);
  gbEdit->SetAllowed(cbbRowShop, !CurrentShopID.isEmpty() && HasPopedom(113));
  try {
    FTitles->SetData(THeadShipRuleClient().GetByQueue(true, false));
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  cbbHeadShip->addItem(QString());
  for (int r = 0; FTitles->Active() && r < FTitles->RecordCount(); ++r)
    cbbHeadShip->addItem(FTitles->ValueAt(r, FTitles->FieldByName(QStringLiteral("F_NAME"))->Index()).toString(),
                         FTitles->ValueAt(r, FTitles->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  cbbGoods->addItem(QString());
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; goods && goods->Active()) {
    TField* shown = goods->FindField(QStringLiteral("F_ShowID"));
    for (int r = 0; r < goods->RecordCount(); ++r) {
      const QString id = goods->ValueAt(r, goods->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
      const QString name = goods->ValueAt(r, goods->FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
      const QString show = shown ? goods->ValueAt(r, shown->Index()).toString() : id;
      cbbGoods->addItem(show + u' ' + name, id);
    }
  }
  Editor().Read = [this] { return THeadShipRuleClient().GetPlusAll(cbbShop->currentData().toString()); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    THeadShipRuleClient().SavePlus(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [this](TClientDataSet* aPlus) {
    const QString shop = cbbShop->currentData().toString().trimmed();
    aPlus->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop.isEmpty() ? CurrentShopID : shop);
    aPlus->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(1);
  };
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_HEADSHIPNAME"), QStringLiteral(u"职务")},
                         {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  };
  // The shown names follow the chosen title and goods.
  TClientDataSet* ds = Editor().DataSet();
  FNameListener = ds->AddListener([this, ds](TDataEvent aEvent, TField* aField) {
    if (aEvent != deRecordChange || !aField || ds->State() == dsBrowse) return;
    const QString field = aField->FieldName().toUpper();
    if (field == QStringLiteral("F_HEADSHIPID")) {
      if (TField* name = ds->FindField(QStringLiteral("F_HEADSHIPNAME")))
        name->SetAsString(cbbHeadShip->itemText(std::max(0, cbbHeadShip->findData(aField->AsString()))));
    } else if (field == QStringLiteral("F_GOODSID")) {
      TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
      TField* name = ds->FindField(QStringLiteral("F_GOODSNAME"));
      if (name && goods && goods->Active())
        name->SetAsString(goods->Lookup(QStringLiteral("F_ID"), Variant(aField->AsString()), QStringLiteral("F_NAME")).toString());
    }
  });
  connect(cbbShop, &QComboBox::activated, this, [this] { LoadShown(*this); });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { cbbHeadShip->setFocus(); });
  LoadShown(*this);
}

THeadShipPlusForm::~THeadShipPlusForm() { Editor().DataSet()->RemoveListener(FNameListener); }
