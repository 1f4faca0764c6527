/*
 * Sends messages through a SOAP push service and keeps a journal of the results. TIPush is the
 * lower layer: it wraps the parameters in an envelope, posts it and reads one integer from the
 * reply, throwing when anything goes wrong. TWeiXinPush sits above it and turns those exceptions
 * into -1, so its senders report failure by value. Results go into an in-memory dataset whose
 * changes are handed to the rule client; SendToBeMessage works the other way round, fetching rows,
 * sending them and returning their new State. The service address is shared by all calls and
 * cached until ResetAddress.
 */
#include "online/weixin_push.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"
#include "proxies/members/wei_xin_push_rule_client.h"

namespace online {

namespace {

// These strings identify the XML namespaces and are compared as plain text, so they must stay
// exactly as they are, final slash included. The prefixes chosen below are free.
const QString Soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString Service = QStringLiteral("http://tempuri.org/");
const QString Arrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

// The envelope of one operation; aBody writes its parameters.
QByteArray Envelope(const QString& aOperation, const std::function<void(QXmlStreamWriter&)>& aBody) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeStartDocument();
  // Called before any element is open, so the prefix is declared on the next one, Envelope, and
  // covers Body too.
  x.writeNamespace(Soap, QStringLiteral("s"));
  x.writeStartElement(Soap, QStringLiteral("Envelope"));
  x.writeStartElement(Soap, QStringLiteral("Body"));
  // Body's start tag is still open, so the default namespace is declared there, and the operation
  // and its parameters are written without a prefix.
  x.writeDefaultNamespace(Service);
  x.writeStartElement(Service, aOperation);
  // aBody must close every element it opens: the three calls below end the operation, Body and
  // Envelope in that order.
  aBody(x);
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return out;
}

}  // namespace

QByteArray SendMessageEnvelope(const QString& guid, const QString& snId, const QString& userOpenId, const QString& msg) {
  // The writer escapes markup characters such as < and &, so msg may itself hold XML or JSON.
  return Envelope(QStringLiteral("SendMessage"), [&](QXmlStreamWriter& x) {
    x.writeTextElement(Service, QStringLiteral("guid"), guid);
    x.writeTextElement(Service, QStringLiteral("snId"), snId);
    x.writeTextElement(Service, QStringLiteral("userOpenId"), userOpenId);
    x.writeTextElement(Service, QStringLiteral("msg"), msg);
  });
}

QByteArray SendMessageToMultipleUserEnvelope(const QString& snId, const ArrayOfstring& userOpenIds, const QString& msg) {
  return Envelope(QStringLiteral("SendMessageToMultipleUser"), [&](QXmlStreamWriter& x) {
    x.writeTextElement(Service, QStringLiteral("snId"), snId);
    // The snId element is already closed, so this declaration lands on the next element,
    // userOpenIds, and its children are written as a:string. An empty list still gives the
    // userOpenIds element, without children.
    x.writeNamespace(Arrays, QStringLiteral("a"));
    x.writeStartElement(Service, QStringLiteral("userOpenIds"));
    for (const QString& id : userOpenIds) x.writeTextElement(Arrays, QStringLiteral("string"), id);
    x.writeEndElement();
    x.writeTextElement(Service, QStringLiteral("msg"), msg);
  });
}

QByteArray SendMultipleMessageEnvelope(const QString& snId, const ArrayOfKeyValueOfstringstring& userMsg) {
  return Envelope(QStringLiteral("SendMultipleMessage"), [&](QXmlStreamWriter& x) {
    x.writeTextElement(Service, QStringLiteral("snId"), snId);
    x.writeNamespace(Arrays, QStringLiteral("a"));
    x.writeStartElement(Service, QStringLiteral("userMsg"));
    // The pairs are written in list order and not merged, so a user named twice gets two entries.
    for (const TKeyValueOfstringstring& p : userMsg) {
      x.writeStartElement(Arrays, QStringLiteral("KeyValueOfstringstring"));
      x.writeTextElement(Arrays, QStringLiteral("Key"), p.Key);
      x.writeTextElement(Arrays, QStringLiteral("Value"), p.Value);
      x.writeEndElement();
    }
    x.writeEndElement();
  });
}

int PushResult(const QByteArray& aReply, const QString& aOperation) {
  QXmlStreamReader x(aReply);
  // The element looked for is the operation's name plus "Result", such as SendMessageResult for
  // SendMessage.
  const QString result = aOperation + QStringLiteral("Result");
  // readNextStartElement also returns false at each closing tag, so only atEnd tells that the
  // reply is over. The walk thus finds the result at any depth. Broken XML ends the loop as well
  // and leads to the exception at the bottom.
  while (x.readNextStartElement() || !x.atEnd()) {
    if (!x.isStartElement()) continue;
    if (x.namespaceUri() == Soap && x.name() == QStringLiteral("Fault")) {
      // The children of Fault are read up to its closing tag; skipping the others whole keeps a
      // faultstring nested deeper from being taken. A fault without that element raises with an
      // empty text.
      QString text;
      while (x.readNextStartElement())
        if (x.name() == QStringLiteral("faultstring"))
          text = x.readElementText();
        else
          x.skipCurrentElement();
      throw std::runtime_error(("SOAP fault: " + text).toStdString());
    }
    if (x.name() == result) {
      bool ok = false;
      const int value = x.readElementText().trimmed().toInt(&ok);
      // Blanks around the number are accepted, so " 0 " gives 0. An empty or non-numeric result
      // leaves the loop and raises like a missing one.
      if (!ok) break;
      return value;
    }
  }
  throw std::runtime_error(("IPush: no " + result + " in the reply").toStdString());
}

int TIPush::Call(const QString& aOperation, const QByteArray& aEnvelope) {
  if (FAddress.isEmpty()) throw std::runtime_error("IPush: no push service address");
  // SOAP 1.1 names the operation in this header, in double quotes. The same name also opens the
  // envelope's body and forms the result element, so the three must agree.
  const THttpHeaders headers{{"SOAPAction", ('"' + Service + QStringLiteral("IPush/") + aOperation + '"').toUtf8()}};
  const THttpAnswer a = HttpRequest("POST", FAddress, headers, &aEnvelope, "text/xml; charset=utf-8", 10, 30);
  if (!a.Answered()) throw std::runtime_error(("IPush: " + a.Error).toStdString());
  // The body decides, not the HTTP status: a SOAP 1.1 fault usually comes with status 500, and
  // PushResult turns it into an exception carrying its text.
  return PushResult(a.Body, aOperation);
}

int TIPush::SendMessage(const QString& guid, const QString& snId, const QString& userOpenId, const QString& msg) {
  return Call(QStringLiteral("SendMessage"), SendMessageEnvelope(guid, snId, userOpenId, msg));
}

int TIPush::SendMessageToMultipleUser(const QString& snId, const ArrayOfstring& userOpenIds, const QString& msg) {
  return Call(QStringLiteral("SendMessageToMultipleUser"), SendMessageToMultipleUserEnvelope(snId, userOpenIds, msg));
}

int TIPush::SendMultipleMessage(const QString& snId, const ArrayOfKeyValueOfstringstring& userMsg) {
  return Call(QStringLiteral("SendMultipleMessage"), SendMultipleMessageEnvelope(snId, userMsg));
}

}  // namespace online

using namespace online;

namespace {

// Empty means not read yet or no host configured.
QString PushAddress;

// The push journal, made empty with its fields.
void NewJournal(TClientDataSet& aJournal) {
  // The field definitions must be complete before CreateDataSet, which builds the empty dataset
  // from them. The sizes of the text fields count characters.
  aJournal.Close();
  aJournal.FieldDefs().Clear();
  aJournal.FieldDefs().Add(QStringLiteral("GUID"), ftWideString, 100);
  aJournal.FieldDefs().Add(QStringLiteral("OpenId"), ftWideString, 50);
  aJournal.FieldDefs().Add(QStringLiteral("DateTime"), ftDateTime);
  aJournal.FieldDefs().Add(QStringLiteral("SnId"), ftWideString, 100);
  aJournal.FieldDefs().Add(QStringLiteral("Msg"), ftWideString, 2500);
  aJournal.FieldDefs().Add(QStringLiteral("State"), ftInteger);
  aJournal.FieldDefs().Add(QStringLiteral("ShopId"), ftWideString, 20);
  aJournal.CreateDataSet();
}

void Record(TClientDataSet& j, const QString& aGuid, const QString& aOpenId, const QString& aSnId, const QString& aMsg,
            int aState) {
  j.Append();
  j.FieldByName(QStringLiteral("GUID"))->SetAsString(aGuid);
  j.FieldByName(QStringLiteral("OpenId"))->SetAsString(aOpenId);
  j.FieldByName(QStringLiteral("DateTime"))->SetAsDateTime(TDateTime::Now());
  j.FieldByName(QStringLiteral("SnId"))->SetAsString(aSnId);
  j.FieldByName(QStringLiteral("Msg"))->SetAsString(aMsg);
  // State holds the service's own result, or -1 when the call raised.
  j.FieldByName(QStringLiteral("State"))->SetAsInteger(aState);
  j.FieldByName(QStringLiteral("ShopId"))->SetAsString(CurrentShopID);
  j.Post();
}

void SaveJournal(TClientDataSet& j) {
  int errors = 0;
  QString message;
  // Delta carries only the changes: rows appended by Record, or rows whose State was edited in
  // SendToBeMessage.
  TWeiXinPushRuleClient().Save(j.Delta(), errors, message);
}

// The call's result, -1 when it raised.
template <class F>
int Guarded(F&& aCall) {
  try {
    // The address is worked out inside the try, and a missing one raises in TIPush::Call, so an
    // unconfigured service also ends as -1 with a log line.
    return aCall(TIPush(TWeiXinPush::Address()));
  } catch (const std::exception& e) {
    LogInfo(QStringLiteral("[TWeiXinPush] ") + QString::fromUtf8(e.what()));
    return -1;
  }
}

bool Empty(const QString& aMsg) {
  if (!aMsg.isEmpty()) return false;
  LogInfo(QStringLiteral(u"[TWeiXinPush]消息为空,未发送"));
  return true;
}

}  // namespace

QString TWeiXinPush::Address() {
  // Once a host is found the address stays cached, and later edits of the ini need ResetAddress.
  // While there is none, each call reads the ini again, so a host entered later is picked up
  // without a reset. Port 8088 applies when the ini has no Port.
  if (PushAddress.isEmpty()) {
    TIniFile ini(WexoAppFile(QStringLiteral("System.ini")));
    const QString host = ini.ReadString(QStringLiteral("WeiXinPush"), QStringLiteral("Host"), QString()).trimmed();
    const QString port = ini.ReadString(QStringLiteral("WeiXinPush"), QStringLiteral("Port"), QStringLiteral("8088")).trimmed();
    if (!host.isEmpty())
      PushAddress = QStringLiteral("http://{host}:{port}/PushService").replace(QStringLiteral("{host}"), host)
                        .replace(QStringLiteral("{port}"), port);
  }
  return PushAddress;
}

void TWeiXinPush::ResetAddress() { PushAddress.clear(); }

int TWeiXinPush::SendMessage(const QString& snId, const QString& userOpenId, const QString& msg) {
  if (Empty(msg)) return -1;
  // One id serves both the call and the journal row, which ties the two together. This sender
  // journals every result, 0 included.
  const QString guid = CreateGuidStr();
  const int result = Guarded([&](TIPush aPush) { return aPush.SendMessage(guid, snId, userOpenId, msg); });
  TClientDataSet journal;
  NewJournal(journal);
  Record(journal, guid, userOpenId, snId, msg, result);
  SaveJournal(journal);
  return result;
}

int TWeiXinPush::SendMessageToMultipleUser(const QString& snId, const ArrayOfstring& userOpenIds, const QString& msg) {
  if (Empty(msg)) return -1;
  const int result = Guarded([&](TIPush aPush) { return aPush.SendMessageToMultipleUser(snId, userOpenIds, msg); });
  // A result of 0 leaves no journal row. Otherwise each user gets a row with the shared result:
  // three users and -1 give three rows with State -1. Each row gets a new id, as this operation
  // sends none.
  if (result != 0) {
    TClientDataSet journal;
    NewJournal(journal);
    for (const QString& id : userOpenIds) Record(journal, CreateGuidStr(), id, snId, msg, result);
    SaveJournal(journal);
  }
  return result;
}

int TWeiXinPush::SendMultipleMessage(const QString& snId, const ArrayOfKeyValueOfstringstring& userMsg) {
  // Pairs with an empty text are logged and left out of both call and journal. From A with "hi"
  // and B with "", only A is sent; a result of 5 then gives one row, for A with State 5. If
  // nothing remains, -1 is returned without a call.
  ArrayOfKeyValueOfstringstring sent;
  for (const TKeyValueOfstringstring& p : userMsg)
    if (!Empty(p.Value)) sent.push_back(p);
  if (sent.empty()) return -1;
  const int result = Guarded([&](TIPush aPush) { return aPush.SendMultipleMessage(snId, sent); });
  if (result != 0) {
    TClientDataSet journal;
    NewJournal(journal);
    for (const TKeyValueOfstringstring& p : sent) Record(journal, CreateGuidStr(), p.Key, snId, p.Value, result);
    SaveJournal(journal);
  }
  return result;
}

void TWeiXinPush::SendToBeMessage() {
  TClientDataSet journal;
  journal.SetData(TWeiXinPushRuleClient().GetToBeSentMsg(CurrentShopID));
  for (journal.First(); !journal.Eof(); journal.Next()) {
    // Reads from whichever row is current, so it must be used before the journal moves on.
    const auto text = [&journal](const char* f) { return journal.FieldByName(QString::fromLatin1(f))->AsString(); };
    const int result = Guarded([&](TIPush aPush) {
      // Sends under the GUID stored in the row instead of a new one, so the push keeps the
      // identity of its journal entry.
      return aPush.SendMessage(text("GUID"), text("SnId"), text("OpenId"), text("Msg"));
    });
    // The fetched row is updated, not a new one added. A failed call sets -1 and the loop goes on
    // with the next row.
    journal.Edit();
    journal.FieldByName(QStringLiteral("State"))->SetAsInteger(result);
    journal.Post();
  }
  // All new states go back in a single Save after the loop and exist only in memory until then.
  // With no rows there is no change and nothing is saved.
  if (journal.ChangeCount() > 0) SaveJournal(journal);
}
