/*
 * Answers one request of the transport: Handle routes it by path, and Call finds the method in the
 * registry and decodes its parameters. The call is then carried out on the current thread or
 * handed to the password pool or the workers, where Run checks the operator's rights, invokes the
 * method and writes the values back as JSON text. Once a call has valid names, its answer passes
 * through Logged, whatever became of it. Channel requests go to the callback hub with the key of
 * the operator session they carry, so that sessions can be kept alive or ended along with the
 * hub's registrations.
 */
#include "appserver/server_endpoint.h"

#include <openssl/crypto.h>
#include <spdlog/spdlog.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <chrono>
#include <set>

#include "appserver/after_answer.h"
#include "appserver/call_request.h"
#include "appserver/database.h"
#include "appserver/method_rights.h"
#include "appserver/operator_sessions.h"
#include "platform/dbx_error.h"
#include "platform/packet_codec.h"
#include "platform/server_method_wire.h"
#include "signatures/method_signature.h"

namespace {

// A SHA-256 digest has 32 bytes whatever the length of the text, so Authenticate can compare
// digests without first comparing lengths.
QByteArray Digest(const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha256); }

std::string Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

QString ModeName(TRuleParamMode m) {
  switch (m) {
    case TRuleParamMode::In: return QStringLiteral("in");
    case TRuleParamMode::Out: return QStringLiteral("out");
    default: return QStringLiteral("var");
  }
}

using CallRequest::NameMember;

}  // namespace

// The registry, database, hub and throttle are kept by reference and must outlive the endpoint. Of
// the credentials only the digests are kept. FLog is declared before FAfterBursts, so the logger
// is in place when its raw pointer is passed on, and is still there while the burst work is
// destroyed.
TServerEndpoint::TServerEndpoint(TRuleRegistry& registry, TDatabase& db, TCallbackHub& hub, TLoginThrottle& throttle,
                                 const QString& user, const QString& password, std::shared_ptr<spdlog::logger> logger)
    : FRegistry(registry),
      FDb(db),
      FHub(hub),
      FThrottle(throttle),
      FUserDigest(Digest(user.toUtf8())),
      FPasswordDigest(Digest(password.toUtf8())),
      FLog(std::move(logger)),
      FAfterBursts(std::make_unique<TBurstWork>(std::chrono::milliseconds(10), std::chrono::milliseconds(50), FLog.get(),
                                                [&db] { db.ReleaseThreadConnection(); })) {}

// Defined here because the header only declares TBurstWork, and destroying the unique_ptr needs
// the complete type.
TServerEndpoint::~TServerEndpoint() = default;

TEndpointAnswer TServerEndpoint::Error(int status, const QString& text) {
  return TEndpointAnswer{status, Json(QJsonObject{{QStringLiteral("error"), text}})};
}

// The decoded text is split at its first colon, so a password may contain colons: "Basic dTpw"
// decodes to "u:p", user "u" and password "p". *user receives the name that was given even when
// the check fails, and is empty when there was no colon.
bool TServerEndpoint::Authenticate(const std::string& authorization, QString* user) const {
  QByteArray given;
  const QByteArray header = QByteArray::fromStdString(authorization).trimmed();
  // The scheme is matched in any letter case. Any other header leaves given empty, so there is no
  // colon below, yet the digests are still made and compared.
  if (header.size() > 6 && header.left(6).toLower() == "basic ") given = QByteArray::fromBase64(header.mid(6).trimmed());
  const int colon = given.indexOf(':');
  const QByteArray u = colon < 0 ? QByteArray() : given.left(colon);
  const QByteArray p = colon < 0 ? QByteArray() : given.mid(colon + 1);
  // Both digests are compared whatever the first comparison gave.
  const QByteArray ud = Digest(u), pd = Digest(p);
  const int userDiffers = CRYPTO_memcmp(ud.constData(), FUserDigest.constData(), size_t(ud.size()));
  const int passwordDiffers = CRYPTO_memcmp(pd.constData(), FPasswordDigest.constData(), size_t(pd.size()));
  if (user) *user = QString::fromUtf8(u);
  // The bitwise | joins both results without a branch on the first. The colon test refuses a
  // header without a user and password pair, whatever the digests gave.
  return colon >= 0 && (userDiffers | passwordDiffers) == 0;
}

// accepted must not be null and belongs to one connection; user may be null. A header that differs
// from the remembered one goes through the full check and replaces it, or clears it when refused.
bool TServerEndpoint::Authenticate(const std::string& authorization, QString* user,
                                   TAcceptedCredential* accepted) const {
  // The sizes must be equal before CRYPTO_memcmp, which reads the same number of bytes from both
  // sides. The test for empty keeps a new connection without a header from matching the empty
  // initial value.
  if (!accepted->authorization.empty() && accepted->authorization.size() == authorization.size() &&
      CRYPTO_memcmp(accepted->authorization.data(), authorization.data(), authorization.size()) == 0) {
    if (user) *user = accepted->user;
    return true;
  }
  QString name;
  const bool ok = Authenticate(authorization, &name);
  accepted->authorization = ok ? authorization : std::string();
  accepted->user = ok ? name : QString();
  if (user) *user = name;
  return ok;
}

namespace {

// A client secret is a text; an absent one is empty.
QString SecretMember(const QJsonObject& o) { return o.value(QStringLiteral("secret")).toString(); }

// The key a channel client is bound to: that of the operator session the
// request carried, "" for none.
QString SessionKey(const QString& token) { return token.isEmpty() ? QString() : TOperatorSessions::Key(token); }

}  // namespace

TEndpointAnswer TServerEndpoint::Handle(const std::string& path, const QString& user, const std::string& body,
                                        const QString& peer, const QString& session) {
  TEndpointAnswer answer;
  // With no password pool and no workers given, everything runs on this thread and done is called
  // before the inner Handle returns, so the reference to answer is still valid then.
  Handle(path, user, body, peer, session, nullptr, [&answer](TEndpointAnswer a) { answer = std::move(a); });
  return answer;
}

void TServerEndpoint::Handle(const std::string& path, const QString& user, const std::string& body, const QString& peer,
                             const QString& session, const TDefer& toPasswordPool, TDone done,
                             const TDefer& toWorkers) {
  // A call stays on this thread for now, because only its decoded names tell whether the method is
  // quick or checks a password. Any other path is handed over whole, with its arguments copied
  // because the caller's references may end first. The inner Handle gets no toWorkers and so does
  // not hand over again.
  if (toWorkers && path != ServerMethodWire::CallPath) {
    toWorkers([this, path, user, body, peer, session, toPasswordPool, done = std::move(done)]() mutable {
      Handle(path, user, body, peer, session, toPasswordPool, std::move(done));
    });
    return;
  }
  QString error;
  if (path == ServerMethodWire::CallPath) {
    // A call of plain parameters is read without a document.
    QString cls, method;
    std::vector<ServerMethodWire::TParamMembers> items;
    // When the quick reader does not take the body, control falls through to the JSON document
    // below, which also produces the error text for a malformed body.
    if (ServerMethodWire::ReadPlainCall(body.data(), body.data() + body.size(), &cls, &method, &items)) {
      if (!CallRequest::NameText(cls, "class", &error) || !CallRequest::NameText(method, "method", &error))
        return done(Error(400, error));
      // decode refers to the local items. Call uses it before it hands the work to a pool and must
      // not keep it longer.
      const TDecode decode = [&items](const TRuleMethod& m, const QString& text, std::vector<TDBXValue>* values,
                                      QString* why) { return CallRequest::DecodeParams(items, m.params, text, values, why); };
      return Call(cls, method, decode, user, peer, session, toPasswordPool, toWorkers, std::move(done));
    }
  }
  QJsonObject request;
  if (!CallRequest::ParseBody(body, &request, &error)) return done(Error(400, error));
  if (path == ServerMethodWire::CallPath) {
    QString cls, method;
    if (!NameMember(request, "class", &cls, &error) || !NameMember(request, "method", &method, &error))
      return done(Error(400, error));
    // As above, decode refers to the local request and is used up within Call.
    const TDecode decode = [&request](const TRuleMethod& m, const QString& text, std::vector<TDBXValue>* values,
                                      QString* why) { return CallRequest::DecodeParams(request, m.params, text, values, why); };
    return Call(cls, method, decode, user, peer, session, toPasswordPool, toWorkers, std::move(done));
  }
  if (path == ServerMethodWire::ConnectPath)
    return done(TEndpointAnswer{200, Json(QJsonObject{{QStringLiteral("server"), QStringLiteral("wexo-appserver")},
                                                      {QStringLiteral("version"), QStringLiteral(WEXO_VERSION)}})});
  if (path == ServerMethodWire::DescribePath) return done(Describe(request));
  // rfind from position 0 can match only at the start, so this is a test of the prefix; Channel
  // tells the single services apart.
  if (path.rfind("/datasnap/channel/", 0) == 0) return done(Channel(path, request, peer, session));
  done(Error(404, QStringLiteral("No such service: %1").arg(QString::fromStdString(path))));
}

// Returns 0 with *wait at zero when the body is refused, done having run already. The wait asked
// for is clamped: with the default limit 45000 becomes 30000, while a negative, missing or
// non-numeric one becomes 0.
uint64_t TServerEndpoint::StartPoll(const std::string& body, std::function<void(TEndpointAnswer)> done,
                                    std::chrono::milliseconds* wait, const QString& session) {
  *wait = std::chrono::milliseconds(0);
  QJsonObject request;
  QString channel, client, error;
  if (!CallRequest::ParseBody(body, &request, &error)) {
    done(Error(400, error));
    return 0;
  }
  if (!NameMember(request, "channel", &channel, &error) || !NameMember(request, "client", &client, &error)) {
    done(Error(400, error));
    return 0;
  }
  *wait = std::chrono::milliseconds(std::clamp(request.value(QStringLiteral("wait")).toInt(0), 0, PollMaxWaitMs));
  // The lambda may run later on another thread, so it owns done and holds nothing else. A lost
  // link is tested first and answered 503; an unknown registration is a normal 200 answer with its
  // own member.
  return FHub.StartPoll(channel, client, SecretMember(request), [done = std::move(done)](TCallbackHub::TPollResult r) {
    if (r.lost) return done(Error(503, QStringLiteral("The server's link to the other servers was lost: register again")));
    if (!r.registered) return done(TEndpointAnswer{200, Json(QJsonObject{{QStringLiteral("unregistered"), true}})});
    done(TEndpointAnswer{200, Json(QJsonObject{{QStringLiteral("messages"), r.messages}})});
  }, SessionKey(session));
}

// Does nothing without keys or without a session store. A failure of the store reaches the caller,
// and Channel turns it into a 500.
void TServerEndpoint::EndSessions(const QStringList& keys) {
  if (keys.isEmpty() || !Sessions) return;
  Sessions->End(keys);
  if (FLog) FLog->info("{} operator session(s) ended with their callback registration", keys.size());
}

// A workstation polling here has its session's last use moved on every
// quarter of the drop time; one that stopped polling is dropped a drop time
// after its last poll, and its session ends if no server moved that on in
// the last half of it (the last touch here comes within a third).
void TServerEndpoint::EndDroppedSessions(const QStringList& keys) {
  if (keys.isEmpty() || !Sessions) return;
  // With a drop time of 120 s this passes 60 s, while TouchPollingSessions passes 30 s. The touch
  // interval must stay clearly the shorter one, or a session in use would look unused here.
  Sessions->EndUnused(keys, FHub.DropAfter() / 2);
}

void TServerEndpoint::TouchPollingSessions() {
  if (Sessions) Sessions->TouchKeys(FHub.BoundSessions(), FHub.DropAfter() / 4);
}

void TServerEndpoint::EndPoll(uint64_t waiter) { FHub.EndPoll(waiter); }

TEndpointAnswer TServerEndpoint::Describe(const QJsonObject& request) {
  QString cls, method, error;
  if (!NameMember(request, "class", &cls, &error) || !NameMember(request, "method", &method, &error))
    return Error(400, error);
  const TRuleMethod* m = FRegistry.Find(cls, method);
  if (!m) {
    // A method that has a signature but no rule is answered 501, so that a client can tell it from
    // a misspelt name, which gets 404. Call makes the same distinction.
    if (Signatures::Find(cls, method))
      return Error(501, QStringLiteral("Server method %1.%2 is not implemented").arg(cls, method));
    if (!FRegistry.HasClass(cls)) return Error(404, QStringLiteral("Server class %1 not found").arg(cls));
    return Error(404, QStringLiteral("Server method %1.%2 not found").arg(cls, method));
  }
  QJsonArray params;
  for (const TRuleParamInfo& p : m->params)
    params.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("t"), DBXKindName(p.kind)},
                              {QStringLiteral("mode"), ModeName(p.mode)}});
  QJsonObject answer{{QStringLiteral("params"), params}};
  // A method without a result has the kind Unknown, and the member is then left out.
  if (m->result != TDBXKind::Unknown) answer.insert(QStringLiteral("result"), DBXKindName(m->result));
  return TEndpointAnswer{200, Json(answer)};
}

namespace {

// What a call answered as a refusal in its out parameters: an error count
// above 0 or an error text (oErrorMsg; oMessage with the count or with a
// false result). Empty when it did not.
QString RefusalOf(const TRuleMethod& m, const std::vector<TDBXValue>& values) {
  int errors = 0;
  QString errorText, message;
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    const TRuleParamInfo& p = m.params[i];
    const TDBXValue& v = values[i];
    // An input parameter is the client's own text and says nothing about the outcome; an
    // unassigned or null value has nothing to read.
    if (p.mode == TRuleParamMode::In || !v.IsAssigned() || v.IsNull()) continue;
    const auto is = [&p](const char* name) {
      return p.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // The count is matched by the end of its name and the texts by their whole name, in any letter
    // case. When several parameters match, the last one with a value counts.
    if (p.kind == TDBXKind::Int32 && p.name.endsWith(QLatin1String("errorcount"), Qt::CaseInsensitive))
      errors = v.GetInt32();
    else if (p.kind == TDBXKind::Text && (is("oerrormsg") || is("oerrortext")))
      errorText = v.GetWideString();
    else if (p.kind == TDBXKind::Text && is("omessage"))
      message = v.GetWideString();
  }
  // An error text wins over the count, and the count over a false result. A count of 3 without any
  // text gives "3 errors"; a message with neither a count nor a false result is only information
  // and gives nothing.
  if (!errorText.isEmpty()) return errorText;
  if (errors > 0) return message.isEmpty() ? QStringLiteral("%1 errors").arg(errors) : message;
  // The result sits in the slot after the last parameter, so values holds one more element than
  // m.params.
  const TDBXValue& result = values[m.params.size()];
  if (!message.isEmpty() && m.result == TDBXKind::Bool && result.IsAssigned() && !result.IsNull() &&
      !result.GetBoolean())
    return message;
  return QString();
}

}  // namespace

// Passes the answer through unchanged, so that a return can be logged in place. The first matching
// case decides the line: a call refused after 1500 ms is logged as failed, not as slow.
TEndpointAnswer TServerEndpoint::Logged(const QString& call, std::chrono::steady_clock::time_point started,
                                        TEndpointAnswer a, const QString& failure) {
  if (!FLog) return a;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (a.status != 200)
    FLog->warn("{} {:.3f} ms failed ({}): {}", call.toStdString(), ms, a.status, failure.toStdString());
  else if (!failure.isEmpty())
    FLog->warn("{} {:.3f} ms failed: {}", call.toStdString(), ms, failure.toStdString());
  else if (ms >= SlowCallMs)
    FLog->warn("{} {:.3f} ms ok (slow)", call.toStdString(), ms);
  else if (FLog->should_log(spdlog::level::debug))  // the text is made only when it is written
    FLog->debug("{} {:.3f} ms ok", call.toStdString(), ms);
  return a;
}

void TServerEndpoint::Call(const QString& cls, const QString& method, const TDecode& decode,
                           const QString& user, const QString& peer, const QString& session,
                           const TDefer& toPasswordPool, const TDefer& toWorkers, TDone done) {
  // Taken before decoding and before any pool, so the logged time includes the time spent waiting
  // for a thread.
  const auto started = std::chrono::steady_clock::now();
  // The pointer is carried into the pools, so the registry must keep the method in place until the
  // call has been answered.
  const TRuleMethod* m = FRegistry.Find(cls, method);
  if (!m) {
    const QString text = cls + QLatin1Char('.') + method;
    auto fail = [&](int status, const QString& why) { done(Logged(text, started, Error(status, why), why)); };
    // A method the system declares but this server does not carry out yet.
    if (Signatures::Find(cls, method))
      return fail(501, QStringLiteral("Server method %1 is not implemented").arg(text));
    if (!FRegistry.HasClass(cls)) return fail(404, QStringLiteral("Server class %1 not found").arg(cls));
    return fail(404, QStringLiteral("Server method %1 not found").arg(text));
  }
  const QString& text = m->fullName;
  std::vector<TDBXValue> values;
  QString error;
  if (!decode(*m, text, &values, &error)) return done(Logged(text, started, Error(400, error), error));
  // The work a call leaves for after its answer runs once the answer is sent.
  auto runAndAnswer = [this, m, user, peer, session, started](std::vector<TDBXValue>& values,
                                                              const TDone& answer) {
    // The scope must open before Run, so that it collects what the method leaves for later, and
    // its work runs only after answer has returned.
    TAnswerScope after(FLog.get());
    answer(Run(*m, values, m->fullName, user, peer, session, started));
    after.Run();
  };
  // Tested before quick, so a method that checks a password goes to its pool even when it is
  // marked quick. Without such a pool it is treated like any other method.
  if (m->checksPassword && toPasswordPool) {
    toPasswordPool([runAndAnswer, values = std::move(values), done = std::move(done)]() mutable {
      runAndAnswer(values, done);
    });
    return;
  }
  // A quick method is answered on the current thread, which spares it the handover; the others
  // would hold that thread up.
  if (toWorkers && !m->quick) {
    toWorkers([runAndAnswer, values = std::move(values), done = std::move(done)]() mutable {
      runAndAnswer(values, done);
    });
    return;
  }
  runAndAnswer(values, done);
}

// Checks in order: an open method passes, then a session must exist, then the method's own right
// is needed, and last the rights that its parameter values call for. The first one missing gives
// the text.
QString TServerEndpoint::Refusal(const TRuleMethod& m, const std::vector<TDBXValue>& values, const QString& session,
                                 QString& oOperator, QString& oRights) {
  // An open method's call names its operator too when it carries a session
  // (the quick ones, answered on the I/O thread, read nothing for it).
  const bool look = Sessions && !session.isEmpty() && (m.right != OpenMethod || !m.quick);
  const TOperatorSessions::TSession s = look ? Sessions->Find(session) : TOperatorSessions::TSession();
  oOperator = s.found ? s.user : QString();
  oRights = s.found ? s.rights : QString();
  if (m.right == OpenMethod) return QString();
  if (!s.found) return NoSessionText;
  // A right of 0 or less counts as neither held nor lent, so an empty alternative cannot let a
  // call in.
  auto holds = [&](int right) { return right > 0 && TOperatorSessions::HasRight(s.rights, right); };
  // An approval lent the right for this one call.
  auto lent = [&](int right) { return right > 0 && Sessions->TakeLoan(s, right, QString()); };
  // A loan is used up by taking it, so it is asked for only when the operator holds neither right
  // himself; the && stops at the first right that is found.
  if (m.right != AnyOperator && !holds(m.right) && !holds(m.otherRight) && !lent(m.right) && !lent(m.otherRight))
    return MissingRightText(m.right);
  // The reads are passed as functions, so a query runs only when CallActionRights calls for it.
  // They are matched by position and must keep the order of the members of TStoredRightReads.
  const TStoredRightReads reads{
      [this](const QString& aArchivesID) {
        return FDb.Scalar(QStringLiteral("SELECT F_SHOPID FROM T_WORKER WHERE F_ARCHIVESID = ?"), {aArchivesID}).toString();
      },
      [this, &s] {
        return FDb.Scalar(QStringLiteral("SELECT F_SHOPID FROM T_USER WHERE F_USERNAME = ?"), {s.user}).toString();
      },
      [this](const QString& aBillID) {
        // The id is bound twice, once for each table. A null scalar means that neither table has
        // the bill.
        return !FDb.Scalar(QStringLiteral("SELECT 1 FROM T_RECEIVE WHERE F_ID = ? UNION ALL "
                                          "SELECT 1 FROM T_CHECKOUT WHERE F_ID = ?"),
                           {aBillID, aBillID})
                    .isNull();
      },
      [this](int aAutoID) {
        return FDb.Scalar(QStringLiteral("SELECT F_REMARK FROM T_TAKEOUTDETAIL WHERE F_AUTOID = ?"), {aAutoID}).toString();
      },
      [this](const QString& aLineID) {
        return FDb.Scalar(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_ID = ?"), {aLineID}).toString();
      }};
  for (const TNeededRight& r : CallActionRights(m.className, m.methodName, values, reads)) {
    bool had = false;
    // All three rights are tested as held before any loan is tried, and "had ||" stops at the
    // first hit. If only the second of them is held, the call passes and no loan is taken.
    for (int right : {r.right, r.otherRight, r.thirdRight}) had = had || holds(right);
    for (int right : {r.right, r.otherRight, r.thirdRight}) had = had || lent(right);
    if (!had) return MissingRightText(r.right);
  }
  return QString();
}

TEndpointAnswer TServerEndpoint::Run(const TRuleMethod& m, std::vector<TDBXValue>& values,
                                     const QString& text, const QString& user, const QString& peer,
                                     const QString& session, std::chrono::steady_clock::time_point started) {
  auto fail = [&](int status, const QString& why) { return Logged(text, started, Error(status, why), why); };
  const int n = int(m.params.size());
  QString sessionUser, sessionRights;
  try {
    // Runs before the context is made, so a refused call never reaches the method. A missing right
    // is a 403; a query that fails during the check is a 500.
    const QString refusal = Refusal(m, values, session, sessionUser, sessionRights);
    if (!refusal.isEmpty()) return fail(403, refusal);
  } catch (const std::exception& e) {
    return fail(500, QString::fromUtf8(e.what()));
  }
  // The context lives for this one call. A method that opens an operator session leaves the new
  // token in answeredSession, which goes out with the answer below.
  TRuleContext ctx{FDb, FHub, ChannelName, user, peer, &FThrottle, Sessions, session, QString(), FAfterBursts.get(),
                   sessionUser, sessionRights};
  // The count belongs to the thread, so it must be read on the thread that invokes the method,
  // both before and after.
  const uint64_t writes = TDatabase::ThreadWrites();
  struct TWroteCheck {
    const std::function<void()>& after;
    uint64_t before;
    // As a destructor this runs on each way out of Run, so a method that wrote and then failed is
    // reported too. AfterWrite must not throw: an exception leaving a destructor ends the program.
    ~TWroteCheck() {
      if (after && TDatabase::ThreadWrites() != before) after();
    }
  } wrote{AfterWrite, writes};
  // A packet the method's writer made is a JSON object: not checked again.
  const packet_codec::TFinishedMark finished;
  try {
    m.invoke(ctx, values);
  } catch (const std::exception& e) {
    return fail(500, QString::fromUtf8(e.what()));
  } catch (...) {
    return fail(500, QStringLiteral("%1 failed with an unknown error").arg(text));
  }

  // Written as text, so that a packet goes in as its own text; the largest
  // stays in its own block, sent from there.
  const auto answered = [&](int i) {
    // Index n stands for the result, and i < n keeps the access to params in range. With one In
    // and one Out parameter and a Bool result, n is 2 and items 1 and 2 are sent.
    return !(i < n && m.params[size_t(i)].mode == TRuleParamMode::In) && !(i == n && m.result == TDBXKind::Unknown);
  };
  const auto packet = [&](int i) {
    const TDBXValue& v = values[size_t(i)];
    return v.Kind() == TDBXKind::Packet && !v.IsNull() ? v.AsVariant().toBytes() : QByteArray();
  };
  int largest = -1;
  qsizetype largestSize = 0;
  // An estimate to avoid regrowing the text; a longer value only makes the string grow. Packets of
  // 1000 and 5000 bytes give 16 + 1064 + 5064 = 6144, and 1144 are reserved, since the largest is
  // not copied.
  size_t size = 16;
  for (int i = 0; i <= n; ++i) {
    if (!answered(i)) continue;
    const qsizetype bytes = packet(i).size();
    size += 64 + size_t(bytes);
    // Without any packet largest stays -1 and matches no item below. Of two packets of equal size
    // the first is taken.
    if (bytes > largestSize) largest = i, largestSize = bytes;
  }
  TEndpointAnswer answer{200, std::string(), ctx.answeredSession.toStdString()};
  std::string& out = answer.body;
  out.reserve(size - size_t(largestSize));
  out.append(R"({"params":[)");
  try {
    bool first = true;
    for (int i = 0; i <= n; ++i) {
      if (!answered(i)) continue;
      if (!first) out += ',';
      first = false;
      const QByteArray bytes = packet(i);
      if (packet_codec::IsFinishedHere(bytes) || ServerMethodWire::IsJsonObject(bytes)) {
        out.append(R"({"o":)").append(std::to_string(i)).append(R"(,"t":"packet","v":)");
        // The largest packet is left out of body, and packetAt marks where the sender must insert
        // it; until then body is not complete JSON. For a first item numbered 0 that is 11 + 5 + 1
        // + 18 = 35.
        if (i == largest) {
          answer.packet = bytes;
          answer.packetAt = out.size();
        } else {
          out.append(bytes.constData(), size_t(bytes.size()));
        }
        out.append("}");
        continue;
      }
      values[size_t(i)].AppendWireText(i, &out);
    }
  } catch (const std::exception& e) {
    // The method has already run here, so this 500 does not mean that nothing was saved. The
    // partly written answer is dropped.
    return fail(500, QStringLiteral("%1: the answer cannot be encoded: %2").arg(text, QString::fromUtf8(e.what())));
  }
  out += "]}";
  // The refusal is worked out for the log only. The status stays 200, and the client reads the
  // error count or text from the parameters.
  return Logged(text, started, std::move(answer), FLog ? RefusalOf(m, values) : QString());
}

TEndpointAnswer TServerEndpoint::Channel(const std::string& path, const QJsonObject& request, const QString& peer,
                                         const QString& session) {
  QString channel, client, callback, error;
  if (!NameMember(request, "channel", &channel, &error) || !NameMember(request, "client", &client, &error))
    return Error(400, error);
  if (path == ServerMethodWire::ChannelPollPath) {
    // Polls normally come through StartPoll; this one does not wait.
      const TCallbackHub::TPollResult r =
        FHub.Poll(channel, client, SecretMember(request), std::chrono::milliseconds(0), SessionKey(session));
    if (!r.registered) return TEndpointAnswer{200, Json(QJsonObject{{QStringLiteral("unregistered"), true}})};
    return TEndpointAnswer{200, Json(QJsonObject{{QStringLiteral("messages"), r.messages}})};
  }
  // An unknown service is refused before the callback name is asked for, which only registering
  // and unregistering need.
  if (path != ServerMethodWire::ChannelRegisterPath && path != ServerMethodWire::ChannelUnregisterPath)
    return Error(404, QStringLiteral("No such service: %1").arg(QString::fromStdString(path)));
  if (!NameMember(request, "callback", &callback, &error)) return Error(400, error);
  const QString tag = TCallbackHub::LogTag(client);
  if (path == ServerMethodWire::ChannelUnregisterPath) {
    const bool relinking = request.value(QStringLiteral("relink")).toBool();
    if (!FHub.Unregister(channel, client, callback, SecretMember(request), relinking))
      return Error(403, QStringLiteral("The callback channel does not know this client or its secret"));
    if (FLog) FLog->info("channel {}: a callback of client {} unregistered", channel.toStdString(), tag.toStdString());
    try {
      // The hub has already removed the callback at this point, so a failure here concerns only
      // the ending of the sessions.
      EndSessions(FHub.TakeEndedSessions());
    } catch (const std::exception& e) {
      return Error(500, QString::fromUtf8(e.what()));
    }
    return TEndpointAnswer{200, Json(QJsonObject{})};
  }
  const TCallbackHub::TRegistration r =
      FHub.Register(channel, client, callback, SecretMember(request), peer, SessionKey(session));
  // A refusal with a text is answered 429. A wrong secret is not an error of the request: it gets
  // a 200 with registered false.
  if (!r.refusal.isEmpty()) {
    if (FLog)
      FLog->warn("channel {}: registration for client {} from {} refused: {}", channel.toStdString(), tag.toStdString(),
                 peer.toStdString(), r.refusal.toStdString());
    return Error(429, r.refusal);
  }
  if (FLog) {
    if (r.registered)
      FLog->info("channel {}: a callback of client {} registered", channel.toStdString(), tag.toStdString());
    else
      FLog->warn("channel {}: registration for client {} refused (wrong secret)", channel.toStdString(),
                 tag.toStdString());
  }
  QJsonObject answer{{QStringLiteral("registered"), r.registered}};
  // The client must send this secret with its later polls and when it unregisters, so it is given
  // only when the registration succeeded.
  if (r.registered) answer.insert(QStringLiteral("secret"), r.secret);
  return TEndpointAnswer{200, Json(answer)};
}
