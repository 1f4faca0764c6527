#include "platform/dbx_command.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/identifier.h"

TDBXParameter* TDBXParameterList::GetParameterByOrdinal(int ordinal) {
  if (ordinal < 0) throw TDBXError(QStringLiteral("Parameter ordinal %1 is out of range").arg(ordinal));
  while (int(FParams.size()) <= ordinal) {
    FParams.emplace_back();
    FParams.back().FOrdinal = int(FParams.size()) - 1;
  }
  return &FParams[size_t(ordinal)];
}

TDBXParameter* TDBXParameterList::GetParameterByName(const QString& name) {
  FOwner->Describe();
  for (TDBXParameter& p : FParams)
    if (p.FName.compare(name, Qt::CaseInsensitive) == 0) return &p;
  throw TDBXError(QStringLiteral("Parameter %1 not found in %2").arg(name, FOwner->Text));
}

TDBXCommand::TDBXCommand(TDBXConnection* connection) : FConnection(connection), FParameters(this) {}

TDBXCommand::~TDBXCommand() { FreeObjects(); }

void TDBXCommand::FreeObjects() {
  auto objects = std::move(FFreeOnExecute);
  FFreeOnExecute.clear();
  for (auto& free : objects) free();
}

void TDBXCommand::Prepare() {
  if (CommandType != QStringView(ServerMethodType))
    throw TDBXError(QStringLiteral("Command type %1 is not supported").arg(CommandType));
  const qsizetype dot = Text.indexOf(u'.');
  const QStringView name(Text);
  if (dot < 0 || !IsIdentifier(name.left(dot)) || !IsIdentifier(name.mid(dot + 1)))
    throw TDBXError(QStringLiteral("Server method name %1 is not of the form TClass.Method").arg(Text));
  FClass = Text.left(dot);
  FMethod = Text.mid(dot + 1);
  // Written as text, so that a packet goes in as its own text; the names
  // need no escapes.
  FCallHead = QByteArrayLiteral("{\"class\":\"") + FClass.toLatin1() + QByteArrayLiteral("\",\"method\":\"") +
              FMethod.toLatin1() + QByteArrayLiteral("\",\"params\":[");
  FPrepared = true;
}

void TDBXCommand::Describe() {
  if (FDescribed) return;
  if (!FPrepared) Prepare();
  QJsonObject req{{QStringLiteral("class"), FClass}, {QStringLiteral("method"), FMethod}};
  const QJsonObject answer =
      FConnection->Post(ServerMethodWire::DescribePath, QJsonDocument(req).toJson(QJsonDocument::Compact));
  const QJsonArray params = answer.value(QStringLiteral("params")).toArray();
  for (int i = 0; i < params.size(); ++i) {
    const QJsonObject p = params[i].toObject();
    TDBXParameter* param = FParameters.GetParameterByOrdinal(i);
    param->FName = p.value(QStringLiteral("name")).toString();
    param->FKind = DBXKindFromName(p.value(QStringLiteral("t")).toString());
    const QString mode = p.value(QStringLiteral("mode")).toString();
    param->FDirection = mode == QStringLiteral("out")   ? TDBXParameterDirection::Out
                        : mode == QStringLiteral("var") ? TDBXParameterDirection::InOut
                                                        : TDBXParameterDirection::In;
  }
  const QString result = answer.value(QStringLiteral("result")).toString();
  if (!result.isEmpty()) {
    TDBXParameter* r = FParameters.GetParameterByOrdinal(int(params.size()));
    r->FKind = DBXKindFromName(result);
    r->FDirection = TDBXParameterDirection::ReturnValue;
  }
  FDescribed = true;
}

void TDBXCommand::ExecuteUpdate() {
  FreeObjects();
  if (!FPrepared) Prepare();
  QByteArray req;
  req.reserve(FCallHead.size() + 2 + qsizetype(FParameters.FParams.size()) * 40);
  req.append(FCallHead);
  bool first = true;
  for (TDBXParameter& p : FParameters.FParams) {
    if (!p.FValue.IsPending()) continue;
    if (!first) req.append(',');
    first = false;
    p.FValue.AppendWireText(p.FOrdinal, &req);
  }
  req.append("]}");
  std::vector<ServerMethodWire::TAnswerParam> out;
  if (!ServerMethodWire::ReadCallAnswer(FConnection->PostText(ServerMethodWire::CallPath, req), &out, false))
    throw TDBXError(QStringLiteral("The application server's answer is not a JSON object"));
  // A parameter travels once per setting: set it again to send it again.
  for (TDBXParameter& p : FParameters.FParams) p.FValue.MarkSent();
  for (const ServerMethodWire::TAnswerParam& a : out) {
    const QJsonObject& o = a.Object;
    const QJsonValue ord = a.Plain ? a.Members.O : o.value(QStringLiteral("o"));
    if (!ord.isDouble() || ord.toInt(-1) < 0 || ord.toInt(-1) > 4096)
      throw TDBXError(QStringLiteral("The application server answered a parameter without a valid ordinal"));
    TDBXParameter* p = FParameters.GetParameterByOrdinal(ord.toInt());
    QString error;
    TDBXValue value;
    const bool read = a.Plain ? TDBXValue::ReadWire(a.Members, TDBXKind::Unknown, &value, &error)
                              : TDBXValue::ReadWire(o, TDBXKind::Unknown, &value, &error,
                                                    a.PacketText.isNull() ? nullptr : &a.PacketText,
                                                    a.HasText ? &a.Text : nullptr);
    if (!read)
      throw TDBXError(QStringLiteral("The application server answered parameter %1 of %2 badly: %3")
                          .arg(p->FOrdinal)
                          .arg(Text, error));
    p->FValue = value;
    p->FValue.MarkSent();
  }
}
