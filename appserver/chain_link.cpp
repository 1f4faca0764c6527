#include "appserver/chain_link.h"

#include <spdlog/spdlog.h>

#include <libpq-fe.h>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <shared_mutex>

#include "appserver/callback_hub.h"

namespace {

const QString Channel = QStringLiteral("wexo_chain");
// Writes are told at most once in this time; those that come meanwhile go
// with the next notification. Each notification is a transaction of the
// database's that commits, so one per write would cost the database as
// much as the writes' own.
constexpr std::chrono::milliseconds WriteInterval{5};
std::atomic<uint64_t> gLinks{0};

QString Compact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

}  // namespace

struct TChainLink::Impl {
  TDatabaseSettings settings;
  TCallbackHub& hub;
  std::shared_ptr<spdlog::logger> log;
  QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString connection = QStringLiteral("wexo-chain-%1").arg(++gLinks);
  std::unique_ptr<QThread> thread;
  QObject* context = nullptr;  // lives on the link's thread
  QTimer* timer = nullptr;
  std::atomic<int> listens{0};
  std::atomic<int> received{0};
  std::atomic<bool> writePending{false};
  std::chrono::steady_clock::time_point lastWrite;  // on the link's thread
  std::function<void(const std::string&)> onAuth;

  Impl(const TDatabaseSettings& s, TCallbackHub& h, std::shared_ptr<spdlog::logger> l)
      : settings(s), hub(h), log(std::move(l)) {}

  // Held shared by each hand-over to the link's thread, alone by Stop.
  std::shared_mutex running;
  bool open = false;

  template <typename F>
  void Post(F&& f, Qt::ConnectionType type = Qt::QueuedConnection) {
    std::shared_lock lock(running);
    if (open) QMetaObject::invokeMethod(context, std::forward<F>(f), type);
  }

  // On the link's thread from here on.
  QSqlDatabase Db() const { return QSqlDatabase::database(connection, false); }

  QString Open() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open()) return db.lastError().text();
    if (!db.driver()->subscribeToNotification(Channel)) return db.driver()->lastError().text();
    QObject::connect(
        db.driver(), &QSqlDriver::notification, context,
        [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
          if (name == Channel && source != QSqlDriver::SelfSource) Received(payload.toString());
        });
    ++listens;
    return QString();
  }

  void Close() {
    {
      QSqlDatabase db = Db();
      if (db.isValid()) {
        if (db.isOpen() && db.driver()) db.driver()->unsubscribeFromNotification(Channel);
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(connection);
  }

  // Every second: a connection that no longer answers is opened again.
  void Check() {
    {
      QSqlDatabase db = Db();
      QSqlQuery q(db);
      if (db.isOpen() && q.exec(QStringLiteral("SELECT 1"))) return;
    }
    Close();
    const QString error = Open();
    if (!error.isEmpty()) {
      if (log) log->warn("chain: the database's notifications are lost: {}", error.toStdString());
      return;
    }
    if (log) log->warn("chain: listening again; the workstations register again and refresh");
    // Whatever another server wrote meanwhile is read again, and the
    // workstations, made to register again, refresh in full.
    TDatabase::RaiseWriteGenerationFromOutside();
    hub.Interrupt();
  }

  void Send(QJsonObject o) {
    o.insert(QStringLiteral("s"), id);
    QString payload = Compact(o);
    QSqlDatabase db = Db();
    if (payload.toUtf8().size() > MaxNotifyBytes) {
      const QString row = QUuid::createUuid().toString(QUuid::WithoutBraces);
      const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
      QSqlQuery ins(db);
      ins.prepare(QStringLiteral("INSERT INTO T_CHAINMESSAGE (F_ID, F_PAYLOAD, F_TIME) VALUES (?, ?, ?)"));
      ins.addBindValue(row);
      ins.addBindValue(payload);
      ins.addBindValue(now);
      if (!ins.exec()) {
        if (log) log->warn("chain: a long message was not stored: {}", ins.lastError().text().toStdString());
        return;
      }
      QSqlQuery prune(db);
      prune.prepare(QStringLiteral("DELETE FROM T_CHAINMESSAGE WHERE F_TIME < ?"));
      prune.addBindValue(now - 600);
      prune.exec();
      payload = Compact(QJsonObject{{QStringLiteral("s"), id}, {QStringLiteral("r"), row}});
    }
    // One round trip through libpq (Qt's driver would prepare, run and
    // deallocate the statement: three).
    PGconn* pg = Handle(db);
    if (!pg) {
      if (log) log->warn("chain: a notification was not sent: the link is not connected");
      return;
    }
    const QByteArray channel = Channel.toUtf8(), text = payload.toUtf8();
    const char* values[2] = {channel.constData(), text.constData()};
    PGresult* r = PQexecParams(pg, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && log)
      log->warn("chain: a notification was not sent: {}",
                QString::fromUtf8(PQerrorMessage(pg)).trimmed().toStdString());
    PQclear(r);
    // The notifications libpq read meanwhile: Qt's driver sees no more
    // bytes on the socket for them.
    while (PGnotify* n = PQnotifies(pg)) {
      if (n->be_pid != PQbackendPID(pg) && Channel == QLatin1String(n->relname))
        Received(QString::fromUtf8(n->extra));
      PQfreemem(n);
    }
  }

  // The libpq connection under Qt's driver; nullptr when it is closed.
  static PGconn* Handle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
      return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
  }

  // On the link's thread: the pending writes told now, or once the
  // interval since the last notification of writes has passed.
  void SendWrites() {
    const auto now = std::chrono::steady_clock::now();
    if (now < lastWrite + WriteInterval) {
      QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(lastWrite + WriteInterval - now),
                         context, [this] { SendWrites(); });
      return;
    }
    lastWrite = now;
    writePending = false;
    Send(QJsonObject{{QStringLiteral("w"), 1}});
  }

  void Received(const QString& payload) {
    QJsonObject o = QJsonDocument::fromJson(payload.toUtf8()).object();
    if (o.value(QStringLiteral("s")).toString() == id || o.isEmpty()) return;
    ++received;
    if (o.contains(QStringLiteral("r"))) {
      QSqlQuery q(Db());
      q.prepare(QStringLiteral("SELECT F_PAYLOAD FROM T_CHAINMESSAGE WHERE F_ID = ?"));
      q.addBindValue(o.value(QStringLiteral("r")).toString());
      if (!q.exec() || !q.next()) {
        if (log) log->warn("chain: a long message is gone");
        TDatabase::RaiseWriteGenerationFromOutside();
        return;
      }
      o = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
    }
    // Any message of another server may follow a write of its own.
    TDatabase::RaiseWriteGenerationFromOutside();
    if (o.contains(QStringLiteral("c")))
      hub.Deliver(o.value(QStringLiteral("c")).toString(), o.value(QStringLiteral("a")));
    if (o.contains(QStringLiteral("f")) && onAuth) onAuth(o.value(QStringLiteral("f")).toString().toStdString());
  }
};

TChainLink::TChainLink(const TDatabaseSettings& database, TCallbackHub& hub, std::shared_ptr<spdlog::logger> log)
    : d(std::make_unique<Impl>(database, hub, std::move(log))) {}

TChainLink::~TChainLink() { Stop(); }

void TChainLink::Start() {
  if (d->thread) return;
  d->onAuth = onRemoteAuthFailure;
  d->thread = std::make_unique<QThread>();
  d->thread->setObjectName(QStringLiteral("wexo-chain"));
  d->context = new QObject;
  d->context->moveToThread(d->thread.get());
  d->thread->start();
  QString error;
  QMetaObject::invokeMethod(
      d->context,
      [this, &error] {
        error = d->Open();
        d->timer = new QTimer(d->context);
        d->timer->setInterval(1000);
        QObject::connect(d->timer, &QTimer::timeout, d->context, [this] { d->Check(); });
        if (error.isEmpty()) d->timer->start();
      },
      Qt::BlockingQueuedConnection);
  if (!error.isEmpty()) {
    Stop();
    throw EStorageError(QStringLiteral("The chain's notifications cannot be listened to: %1").arg(error));
  }
  {
    std::unique_lock lock(d->running);
    d->open = true;
  }
  // A broadcast returns once the other servers are told: what one
  // workstation does after it reaches every server after it.
  d->hub.SetRelay([this](const QString& channel, const QJsonValue& arg) {
    d->Post([this, channel, arg] { d->Send(QJsonObject{{QStringLiteral("c"), channel}, {QStringLiteral("a"), arg}}); },
            Qt::BlockingQueuedConnection);
  });
  if (d->log) d->log->info("chain: listening as server {}", d->id.toStdString());
}

void TChainLink::Stop() {
  if (!d->thread) return;
  d->hub.SetRelay(nullptr);
  {
    std::unique_lock lock(d->running);
    d->open = false;
  }
  QMetaObject::invokeMethod(
      d->context,
      [this] {
        if (d->timer) d->timer->stop();
        d->Close();
      },
      Qt::BlockingQueuedConnection);
  d->thread->quit();
  d->thread->wait();
  delete d->context;
  d->context = nullptr;
  d->timer = nullptr;
  d->thread.reset();
}

void TChainLink::PublishWrite() {
  // Writes that come together go as one notification.
  if (d->writePending.exchange(true)) return;
  d->Post([this] { d->SendWrites(); });
}

void TChainLink::PublishAuthFailure(const std::string& address) {
  const QString a = QString::fromStdString(address);
  d->Post([this, a] { d->Send(QJsonObject{{QStringLiteral("f"), a}}); });
}

QString TChainLink::ServerID() const { return d->id; }

int TChainLink::Listens() const { return d->listens.load(); }
int TChainLink::Received() const { return d->received.load(); }

void TChainLink::BreakConnectionForTest() {
  QMetaObject::invokeMethod(
      d->context,
      [this] {
        QSqlQuery q(d->Db());
        q.exec(QStringLiteral("SELECT pg_backend_pid()"));
        if (!q.next()) return;
        const QString pid = q.value(0).toString();
        // Another session ends this one, as a restarted database would.
        const QString name = d->connection + QStringLiteral("-breaker");
        {
          QSqlDatabase other = QSqlDatabase::cloneDatabase(d->Db(), name);
          if (other.open()) QSqlQuery(other).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
          other.close();
        }
        QSqlDatabase::removeDatabase(name);
      },
      Qt::BlockingQueuedConnection);
}
