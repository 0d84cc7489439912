/*
 * Formats each message in two passes, one to measure it and one to fill a string of that size.
 */
#include "model/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void Trace(const char* format, ...) {
    const char* flag = std::getenv("SKYLARK_TRACE");
    if (flag == nullptr || std::strcmp(flag, "1") != 0)
        return;

    va_list args;
    va_start(args, format);
    // Measuring uses up its argument list, so it gets a copy.
    va_list sizing;
    va_copy(sizing, args);
    const int size = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string line(size_t(size > 0 ? size : 0), '\0');
    // The limit counts the closing NUL: "ab" measures 2 and needs 3.
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    if (line.empty() || line.back() != '\n')
        line += '\n';
    // One write per line, so that lines of concurrent threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}
