#pragma once

#include <QString>

// Fallback number that asks CleanFileName for the local time instead of "pic%d".
constexpr uint32_t CLEAN_FALLBACK_TIME = 0xFFFF;

// Replaces the seven HTML entities the service uses, in their fixed order.
void DecodeHtmlEntities(QString& text);

// Makes any text from a page usable as a file or folder name.
void CleanFileName(QString& text, uint32_t fallbackNumber, bool useFallback);
