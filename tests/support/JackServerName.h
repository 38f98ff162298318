#pragma once

#include <string>

// A JACK server name for this process alone: one of a few, held by a lock for the process's life, so that two test
// runs on one machine never meet on one server. The names are few and reused because JACK keeps a registry of eight
// servers in which a killed server's entry is freed only by a server of the same name.
std::string PrivateJackServerName();
