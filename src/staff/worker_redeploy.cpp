#include "staff/worker_redeploy.h"

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_redeploy_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/head_ship.h"

namespace {

constexpr int RedeployNumberKind = 30;

void SetRecordText(TClientDataSet& d, const char* aField, const QString& aText) {
  if (d.State() == dsBrowse) d.Edit();
  TField* f = d.FieldByName(QString::fromLatin1(aField));
  if (aText.isEmpty()) f->Clear(); else f->SetAsString(aText);
}

// True when a worker other than aArchivesID has the number in the shop.
bool NumberTakenInShop(const QString& aNumber, const QString& aShop, const QString& aArchivesID) {
  TClientDataSet* w = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  if (!w || !w->Active()) return false;
  const int id = w->FieldByName(QStringLiteral("F_ID"))->Index();
  const int shop = w->FieldByName(QStringLiteral("F_SHOPID"))->Index();
  const int archives = w->FieldByName(QStringLiteral("F_ARCHIVESID"))->Index();
  for (int r = 0; r < w->RecordCount(); ++r)
    if (w->ValueAt(r, id).toString().trimmed() == aNumber && w->ValueAt(r, shop).toString().trimmed() == aShop &&
        w->ValueAt(r, archives).toString() != aArchivesID)
      return true;
  return false;
}

}  // namespace

TStaffEventKind RedeployEventKind(const QDate& aToday) {
  TStaffEventKind k;
  k.ListCaption = QStringLiteral(u"员工工作调动管理");
  k.EditCaption = QStringLiteral(u"员工工作调动");
  k.ListName = QStringLiteral("WorkerRedeployForm");
  k.EditName = QStringLiteral("WorkerRedeployEdiTForm");
  k.AddRight = 102;
  k.EditRight = k.DeleteRight = 103;
  k.CheckedDates = true;
  k.DefaultStart = aToday.addDays(-30);
  k.DefaultEnd = aToday.addDays(1);
  k.EmptyStart = QStringLiteral("1900-01-01");
  k.EmptyEnd = QStringLiteral("3000-01-01");
  // "原工号" shows the stored F_WORKERID, the number typed at the transfer.
  k.Columns = {{QStringLiteral("F_DATE"), QStringLiteral(u"日期")},         {QStringLiteral("F_WORKERID"), QStringLiteral(u"原工号")},
               {QStringLiteral("F_SHOPID"), QStringLiteral(u"原店号")},     {QStringLiteral("F_DEPT"), QStringLiteral(u"原部门")},
               {QStringLiteral("F_NEWSHOPID"), QStringLiteral(u"新店号")},  {QStringLiteral("F_NEWDEPT"), QStringLiteral(u"新部门")},
               {QStringLiteral("F_NEWWORKERID"), QStringLiteral(u"新工号")}, {QStringLiteral("F_DUTY"), QStringLiteral(u"职务")},
               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},       {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")}};
  k.Read = [](const TStaffEventQuery& q) { return TWorkerRedeployRuleClient().GetBetweenDate(q.Start, q.End, q.ShopIDs); };
  k.ReadOne = [](int aAutoID) { return TWorkerRedeployRuleClient().GetByAutoID(aAutoID); };
  k.Delete = [](TClientDataSet& aRow, QString& oMessage) {
    return TWorkerRedeployRuleClient().DeleteByAutoID(aRow.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), oMessage);
  };
  return k;
}

TWorkerRedeploy::TWorkerRedeploy() : FRecord(std::make_unique<TClientDataSet>(QStringLiteral("cdsRedeploy"))) {}
TWorkerRedeploy::~TWorkerRedeploy() = default;

void TWorkerRedeploy::Load(int aAutoID) {
  FAutoID = aAutoID;
  FRecord->SetData(TWorkerRedeployRuleClient().GetByAutoID(aAutoID < 0 ? -1 : aAutoID));
  if (aAutoID >= 0) return;
  FRecord->Append();
  FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-1);
  FRecord->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(RoutineNow().DatePart());
  FRecord->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
}

TRedeployWorker TWorkerRedeploy::TakeWorker(const QString& aNumber, QString& oName) {
  oName.clear();
  const QString archives = GetWorkerArchivesID(aNumber.trimmed());
  TClientDataSet worker;
  if (!archives.isEmpty()) worker.SetData(TWorkerRuleClient().GetByID(archives));
  if (archives.isEmpty() || worker.IsEmpty()) return TRedeployWorker::Unknown;
  if (FieldText(worker, "F_STATE").trimmed() == QStringLiteral(u"离职")) return TRedeployWorker::Departed;
  oName = FieldText(worker, "F_NAME").trimmed();
  SetRecordText(*FRecord, "F_WORKERID", aNumber.trimmed());
  SetRecordText(*FRecord, "F_ARCHIVESID", archives);
  if (!FieldText(worker, "F_SHOPID").trimmed().isEmpty()) SetRecordText(*FRecord, "F_SHOPID", FieldText(worker, "F_SHOPID").trimmed());
  SetRecordText(*FRecord, "F_DUTY", HeadShipName(FieldText(worker, "F_HEADSHIPID").trimmed()));
  return TRedeployWorker::Found;
}

TWorkerRedeploy::TAnswer TWorkerRedeploy::Save() {
  TAnswer a;
  FRecord->CheckBrowseMode();
  const QString newNumber = FieldText(*FRecord, "F_NEWWORKERID").trimmed(), newShop = FieldText(*FRecord, "F_NEWSHOPID").trimmed();
  const QString archives = FieldText(*FRecord, "F_ARCHIVESID").trimmed();
  for (auto [field, text] : {std::pair{"F_WORKERID", u"工号不能为空！"}, std::pair{"F_NEWWORKERID", u"请输入新工号"},
                             std::pair{"F_NEWSHOPID", u"请选择新店号"}, std::pair{"F_SHOPID", u"请选择店号"}})
    if (FieldText(*FRecord, field).trimmed().isEmpty()) {
      a.Message = QString::fromUtf16(text);
      a.Focus = QString::fromLatin1(field);
      return a;
    }
  if (IsNew() && NumberTakenInShop(newNumber, newShop, archives)) {
    a.Message = QStringLiteral(u"您输入的新工号已存在,请检查!");
    a.Focus = QStringLiteral("F_NEWWORKERID");
    return a;
  }
  if (IsNew() && FieldText(*FRecord, "F_AUTOID").trimmed().toInt() < 0) {
    FRecord->Edit();
    FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(RedeployNumberKind, 1));
    FRecord->Post();
  }
  int errors = 0;
  QString message;
  if (FRecord->ChangeCount() > 0) {
    TWorkerRedeployRuleClient().Save(FRecord->Delta(), errors, message);
    if (errors > 0 || errors == -1) {
      a.Message = QStringLiteral(u"有错误产生，请检查！") + message;
      return a;
    }
  }
  a.TransferSaved = true;
  const int saved = FieldText(*FRecord, "F_AUTOID").trimmed().toInt();
  FRecord->MergeChangeLog();
  // The worker takes the new number, shop and title.
  const QString title = HeadShipIdByName(FieldText(*FRecord, "F_DUTY").trimmed());
  TClientDataSet worker;
  worker.SetData(TWorkerRuleClient().GetByID(archives));
  if (!worker.IsEmpty()) {
    worker.Edit();
    worker.FieldByName(QStringLiteral("F_ID"))->SetAsString(newNumber);
    worker.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(newShop);
    if (!title.isEmpty()) worker.FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(title);
    worker.Post();
    if (worker.ChangeCount() > 0) {
      errors = 0;
      TWorkerRuleClient().Save(worker.Delta(), Variant(), errors, message);
      if (errors != 0) {
        a.Message = QStringLiteral(u"有错误产生，请检查！") + message;
        return a;
      }
    }
  }
  // The shared worker list follows, so the new number and title are found at once.
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  if (shared && shared->Active() && shared->Locate(QStringLiteral("F_ARCHIVESID"), Variant(archives))) {
    shared->Edit();
    shared->FieldByName(QStringLiteral("F_ID"))->SetAsString(newNumber);
    if (TField* shop = shared->FindField(QStringLiteral("F_SHOPID"))) shop->SetAsString(newShop);
    if (TField* f = shared->FindField(QStringLiteral("F_HEADSHIPID")); f && !title.isEmpty()) f->SetAsString(title);
    shared->Post();
    shared->MergeChangeLog();
  }
  a.Saved = true;
  if (IsNew()) Load(-1); else Load(saved);
  return a;
}
