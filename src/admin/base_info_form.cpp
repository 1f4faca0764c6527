#include "admin/base_info_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "serverlink/base_dssm.h"

namespace {

// The names of checkout types the system relies on.
const QStringList ReservedCheckoutNames = {QStringLiteral(u"现金"), QStringLiteral(u"储值卡"),
                                           QStringLiteral(u"储值卡赠送")};

TClientDataSet* Bound(TBaseInfoType aType) {
  const QString name = BaseInfoDataSetName(aType);
  TClientDataSet* data = BaseDSSM ? BaseDSSM->FindDataSet(name) : nullptr;
  if (!data) throw EWexoException(QStringLiteral(u"找不到控件%1，请检查！").arg(name));
  return data;
}

TEditorVariant BaseVariant(TBaseInfoType aType) {
  TEditorVariant v;
  v.Key = TEditorKey::Given;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.ShopScoped = aType == TBaseInfoType::T_ROOMTYPE;
  return v;
}

}  // namespace

TBaseInfoForm::TBaseInfoForm(TBaseInfoType aType, QWidget* aOwner)
    : TGridEditorForm(Bound(aType), BaseVariant(aType), QString(), aOwner), FType(aType) {
  setWindowTitle(QStringLiteral(u"基础数据"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtOrder", QStringLiteral(u"顺序"), QStringLiteral("F_ORDERINDEX"));
  bbtnUp = new QPushButton(QStringLiteral(u"↑"), this);
  bbtnUp->setObjectName(QStringLiteral("bbtnUp"));
  bbtnDown = new QPushButton(QStringLiteral(u"↓"), this);
  bbtnDown->setObjectName(QStringLiteral("bbtnDown"));
  gbEdit->AddControl(QString(), bbtnUp);
  gbEdit->AddControl(QString(), bbtnDown);
  const bool roomTypes = aType == TBaseInfoType::T_ROOMTYPE;
  if (roomTypes) {
    // The shared shop list by id and name; the empty item: no shop.
    cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
    ShopIdItems(cbbShop, true);
    chkAllShop = new QCheckBox(QStringLiteral(u"显示所有店"), this);
    chkAllShop->setObjectName(QStringLiteral("chkAllShop"));
    gbEdit->AddControl(QString(), chkAllShop);
  }
  const int kind = int(aType);
  TMasterDataEditor& e = Editor();
  e.Read = [this, kind, roomTypes] {
    TBaseInfoRuleClient client;
    if (roomTypes)
      return client.GetAllByShopID(kind, true, true, chkAllShop->isChecked() ? QString() : CurrentShopID);
    return client.GetAll(kind, true, true);
  };
  e.Send = [kind](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TBaseInfoRuleClient().Save(kind, aDelta, oErrors, oMessage);
  };
  e.Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, 0); };
  // The id is proposed and never typed; the order number follows the largest.
  e.Defaults = [](TClientDataSet* aRow) {
    TClientDataSet copy;
    copy.CloneCursor(aRow, true);
    const QString id = NextNumericCode(&copy, QStringLiteral("F_ID"));
    const QString order = NextNumericCode(&copy, QStringLiteral("F_ORDERINDEX"));
    aRow->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    if (TField* f = aRow->FindField(QStringLiteral("F_ORDERINDEX"))) f->SetText(order);
    if (TField* f = aRow->FindField(QStringLiteral("F_AVAILABLE"))) f->SetAsInteger(1);
  };
  e.Loaded = [this, roomTypes](TClientDataSet* aData) {
    aData->SetIndexFieldNames(QStringLiteral("F_ORDERINDEX"));
    std::vector<std::pair<QString, QString>> columns{{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                                     {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                                                     {QStringLiteral("F_ORDERINDEX"), QStringLiteral(u"顺序")},
                                                     {QStringLiteral("F_AVAILABLE"), QStringLiteral(u"可用")}};
    if (roomTypes) columns.emplace_back(QStringLiteral("F_SHOPID"), QStringLiteral(u"店号"));
    Model()->SetColumns(columns);
    Model()->SetCheckBoxFields({QStringLiteral("F_AVAILABLE")});
    if (FType != TBaseInfoType::T_CHECKOUTTYPE) return;
    // A reserved name is refused: a new row goes, an edited one returns.
    if (TField* name = aData->FindField(QStringLiteral("F_NAME")))
      name->OnChange = [this](TField* aName) {
        const QString text = aName->AsString().trimmed();
        if (!ReservedCheckoutNames.contains(text)) return;
        QTimer::singleShot(0, this, [this, text] {
          Editor().DataSet()->Cancel();
          AppMessageBox(QStringLiteral("[") + text + QStringLiteral(u"] 是系统关键字 请您换个名称！"), AppCaption,
                        MB::ICONINFORMATION);
        });
      };
  };
  bbtnDelete->disconnect();
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    TClientDataSet* ds = Editor().DataSet();
    if (FType == TBaseInfoType::T_CHECKOUTTYPE && ds->Active() && !ds->IsEmpty()) {
      const QString name = ds->FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed();
      if (ReservedCheckoutNames.contains(name)) {
        AppMessageBox(QStringLiteral("[") + name + QStringLiteral(u"] 是系统关键字　不允许删除！"), AppCaption,
                      MB::ICONINFORMATION);
        return;
      }
    }
    Editor().Delete();
  });
  connect(bbtnUp, &QPushButton::clicked, this, &TBaseInfoForm::MoveUp);
  connect(bbtnDown, &QPushButton::clicked, this, &TBaseInfoForm::MoveDown);
  e.LoadData();
  // Tall enough for ten rows under the edits.
  resize(800, 680);
}

TBaseInfoForm::~TBaseInfoForm() {
  if (TField* name = Editor().DataSet()->FindField(QStringLiteral("F_NAME"))) name->OnChange = nullptr;
}

void TBaseInfoForm::MoveUp() { Swap(-1); }
void TBaseInfoForm::MoveDown() { Swap(1); }

void TBaseInfoForm::Swap(int aStep) {
  TClientDataSet* ds = Editor().DataSet();
  if (!ds->Active() || ds->IsEmpty()) return;
  ds->CheckBrowseMode();
  const int here = ds->RecNo();
  const int there = here + aStep;
  if (there < 1 || there > ds->RecordCount()) return;
  TField* order = ds->FieldByName(QStringLiteral("F_ORDERINDEX"));
  const QString key = ds->FieldByName(QStringLiteral("F_ID"))->AsString();
  const Variant mine = order->AsVariant();
  ds->SetRecNo(there);
  const Variant theirs = order->AsVariant();
  const QString other = ds->FieldByName(QStringLiteral("F_ID"))->AsString();
  // Without the order index while the two rows change places.
  ds->SetIndexFieldNames(QString());
  ds->Locate(QStringLiteral("F_ID"), Variant(other));
  ds->Edit();
  order->SetAsVariant(mine);
  ds->Post();
  ds->Locate(QStringLiteral("F_ID"), Variant(key));
  ds->Edit();
  order->SetAsVariant(theirs);
  ds->Post();
  ds->SetIndexFieldNames(QStringLiteral("F_ORDERINDEX"));
  ds->Locate(QStringLiteral("F_ID"), Variant(key));
}

void TBaseInfoForm::done(int aResult) {
  RunShowingFailure([] { TSharedMemoryDataRule::PushBaseToMemoryData(); });
  TGridEditorForm::done(aResult);
}

void TBaseInfoForm::Run(QWidget* aOwner, TBaseInfoType aType, const QString& aCaption) {
  try {
    TBaseInfoForm form(aType, aOwner);
    form.setWindowTitle(aCaption);
    form.exec();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}
