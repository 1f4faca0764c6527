/*
 * Carries datasets and string lists into and out of command parameters as JSON, and swaps raw save
 * failures for display texts. SetObject fills a parameter and GetObject builds a new object from
 * one; in both, InstanceOwner decides who frees the object.
 */
#include "serverlink/proxy_call.h"

#include "foundation/wexo_exception.h"
#include "foundation/wexo_logger.h"

namespace ProxyCall {

void Answered(int errorCount, QString& message) {
  if (errorCount == 0) return;
  const QString shown = TWexoException::SaveFailureText(message);
  // A text that needs no rewording is neither logged nor changed. Otherwise the raw text is logged
  // first, since the assignment below overwrites it.
  if (shown == message) return;
  TWexoLogger::Error(QStringLiteral("save refused by the server: ") + message);
  message = shown;
}

void SetObject(TDSAdminClient& proxy, TDBXCommand* c, int o, TClientDataSet*& v) {
  TDBXValue* value = At(c, o);
  if (!v) {
    value->SetNull();
    return;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(v->DataPacket());
  value->SetJSONValue(doc.object(), TDBXKind::DataSet);
  if (proxy.InstanceOwner()) {
    // An owning proxy consumes the argument: the caller's own pointer becomes null through the
    // reference.
    delete v;
    v = nullptr;
  }
}

void SetObject(TDSAdminClient& proxy, TDBXCommand* c, int o, QStringList*& v) {
  TDBXValue* value = At(c, o);
  if (!v) {
    value->SetNull();
    return;
  }
  value->SetJSONValue(QJsonArray::fromStringList(*v), TDBXKind::StringList);
  if (proxy.InstanceOwner()) {
    delete v;
    v = nullptr;
  }
}

void GetObject(TDSAdminClient& proxy, TDBXCommand* c, int o, TClientDataSet*& v) {
  TDBXValue* value = At(c, o);
  if (value->IsNull()) {
    v = nullptr;
    return;
  }
  auto ds = std::make_unique<TClientDataSet>();
  ds->SetDataPacket(QJsonDocument(value->GetJSONValue().toObject()).toJson(QJsonDocument::Compact));
  v = ds.release();
  // An owning proxy leaves the freeing to the command, so the caller must not delete v; otherwise
  // the caller owns it.
  if (proxy.InstanceOwner()) c->FreeOnExecute(v);
}

void GetObject(TDSAdminClient& proxy, TDBXCommand* c, int o, QStringList*& v) {
  TDBXValue* value = At(c, o);
  if (value->IsNull()) {
    v = nullptr;
    return;
  }
  auto list = std::make_unique<QStringList>();
  for (const QJsonValue& item : value->GetJSONValue().toArray()) list->append(item.toString());
  v = list.release();
  if (proxy.InstanceOwner()) c->FreeOnExecute(v);
}

}  // namespace ProxyCall
