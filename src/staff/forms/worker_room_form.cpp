/*
 * Sets up a grid editor over one room data set by giving the inherited editor callbacks for
 * reading, sending, defaults and columns. The editor calls back into this form, which supplies the
 * ticked shops for a read and a precomputed code for a new row. The callbacks and the count
 * listener are in place before the constructor's final LoadData, so the first load already passes
 * through them. The listener is removed again in the destructor.
 */
#include "staff/forms/worker_room_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_room_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

TEditorVariant WorkerRoomVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::Given;  // the window numbers new rooms; the code is not typed
  v.FailurePrefix = QStringLiteral(u"保存失败:");
  v.FailureIsError = false;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  v.ShopScoped = true;
  return v;
}

}  // namespace

TWorkerRoomForm::TWorkerRoomForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsWorkerRoom")), WorkerRoomVariant(), QString(), aOwner) {
  OwnDataSet();
  setObjectName(QStringLiteral("WorkerRoomForm"));
  setWindowTitle(QStringLiteral(u"技师房编辑"));
  clcbShop = AddShopCheckRow();
  edtName = gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  edtName->setMaxLength(20);
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  // Without the shared module or with its shop list closed, the combo stays empty. The loop moves
  // that shared set's cursor and leaves it at the end.
  if (TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; shops && shops->Active())
    for (shops->First(); !shops->Eof(); shops->Next()) {
      // The bare id is kept as item data and the display text adds the name: id 01 with name A
      // shows as "01  A" but carries "01".
      const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
      cbbShop->addItem(id + QStringLiteral("  ") + shops->FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
    }
  gbEdit->SetAllowed(cbbShop, HasPopedomIn(UserPopedom, 113));
  Model()->SetReadOnly(true);

  TMasterDataEditor& e = Editor();
  // The ticked shops are read when the callback runs, so a later reload follows the ticks of that
  // moment.
  e.Read = [this] { return TWorkerRoomRuleClient().GetWorkerRoomData(TAppInfo::GetShopID(clcbShop)); };
  e.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) { TWorkerRoomRuleClient().Save(aDelta, oErrors, oMessage); };
  // The next numeric code over the listed rooms, taken before the row is
  // appended.
  e.Defaults = [this](TClientDataSet* aRoom) { aRoom->FieldByName(QStringLiteral("F_ID"))->SetAsString(FNextCode); };
  e.Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  };
  // Drops whatever was connected to the button before, so that one click runs just the handler
  // below.
  bbtnAdd->disconnect();
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      TClientDataSet* rooms = Editor().DataSet();
      rooms->CheckBrowseMode();
      // Must come before Add, because the Defaults callback copies FNextCode into the new row.
      FNextCode = NextNumericCode(rooms, QStringLiteral("F_ID"));
      Editor().Add();
    });
    edtName->setFocus();
  });
  // The count of the listed rooms under the list.
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  // The cast is unchecked: the base form's layout has to be a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addWidget(lblCount);
  // Recounts on whichever data event arrives, and shows 0 for a closed set without asking it for a
  // count.
  FCountListener = Editor().DataSet()->AddListener([this](TDataEvent, TField*) {
    TClientDataSet* rooms = Editor().DataSet();
    lblCount->setText(QStringLiteral(u"合计:%1").arg(rooms->Active() ? rooms->RecordCount() : 0));
  });
  RunShowingFailure([this] { Editor().LoadData(); });
}

// The listener captures this form and its label, while the data set is still in use by the base
// class after this body, so it has to be detached here.
TWorkerRoomForm::~TWorkerRoomForm() { Editor().DataSet()->RemoveListener(FCountListener); }
