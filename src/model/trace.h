#pragma once

// Writes one diagnostic line to stderr, only when SKYLARK_TRACE=1. printf-style.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
