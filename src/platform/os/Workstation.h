#pragma once
#include <QString>

// What the program needs to know about the computer it runs on.
namespace os {

// The computer's name.
QString hostName();
// The name of the operating-system user running the program.
QString userName();
// The workstation's address on the local network: the first IPv4 address, not a
// loopback one, of an interface that is up; "127.0.0.1" when there is none.
QString localIpAddress();

} // namespace os
