// This computer's identity: the key under which the server's computer list
// records a workstation. It is the system's machine id (/etc/machine-id,
// else /var/lib/dbus/machine-id), else the host name, so it survives
// restarts and is the same for the workstation and for tools run on the
// same computer.
#pragma once
#include <QString>

QString ComputerIdentity();
