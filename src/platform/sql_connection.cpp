/*
 * Keeps connection settings as name=value lines and turns them into typed options when the
 * connection is opened. The lines are read anew at each open, so a change made while connected has
 * no effect until the connection is closed and opened again.
 */
#include "platform/sql_connection.h"

int TConnectionParams::IndexOf(const QString& name) const {
  for (int i = 0; i < FLines.size(); ++i) {
    const QString& line = FLines[i];
    const int eq = line.indexOf(QLatin1Char('='));
    // A line without '=' never matches, so Value can count on finding one in the line it gets.
    if (eq < 0) continue;
    if (QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TConnectionParams::Value(const QString& name) const {
  const int i = IndexOf(name);
  if (i < 0) return QString();
  const QString& line = FLines[i];
  // Cuts at the first '=', so a value may hold more: "Key=a=b" gives "a=b".
  return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void TConnectionParams::SetValue(const QString& name, const QString& value) {
  const int i = IndexOf(name);
  const QString line = name + QLatin1Char('=') + value;
  if (i < 0)
    FLines.append(line);
  else
    FLines[i] = line;
}

bool TConnectionParams::Contains(const QString& name) const { return IndexOf(name) >= 0; }

TSQLConnection::TSQLConnection() : FDBX(std::make_unique<TDBXConnection>()) {}

TSQLConnection::~TSQLConnection() { FDBX->Close(); }

TDBXConnectionOptions TSQLConnection::Options() const {
  TDBXConnectionOptions o;
  const QString host = Params.Value(QStringLiteral("HostName"));
  if (!host.isEmpty()) o.host = host;
  bool ok = false;
  const int port = Params.Value(QStringLiteral("Port")).toInt(&ok);
  if (ok && port > 0 && port < 65536) o.port = port;
  auto first = [&](const char* a, const char* b) {
    const QString v = Params.Value(QLatin1String(a));
    // The first name wins whenever its line exists, even with an empty value.
    return Params.Contains(QLatin1String(a)) ? v : Params.Value(QLatin1String(b));
  };
  o.user = first("DSAuthenticationUser", "User_Name");
  o.password = first("DSAuthenticationPassword", "Password");
  const int connectTimeout = Params.Value(QStringLiteral("ConnectTimeout")).toInt(&ok);
  if (ok && connectTimeout > 0) o.connectTimeoutMs = connectTimeout;
  const int commTimeout = Params.Value(QStringLiteral("CommunicationTimeout")).toInt(&ok);
  if (ok && commTimeout > 0) o.communicationTimeoutMs = commTimeout;
  return o;
}

void TSQLConnection::SetConnected(bool value) {
  if (!value) {
    FConnected = false;
    FDBX->Close();
    return;
  }
  if (FConnected) return;
  // If Open throws, FConnected stays false, so DBXConnection still gives nullptr and a later call
  // tries again.
  FDBX->Open(Options());
  FConnected = true;
}
