#pragma once

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

// Standard output as bytes: Windows's text mode would turn each "\n" into "\r\n", and the tools' tables are the
// same on every platform.
inline void PlainOutput()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}
