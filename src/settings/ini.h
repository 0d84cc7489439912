#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// Reads a Windows-style profile file ("[section]" and "key=value" lines), whoever wrote it:
// UTF-8 with or without a byte-order mark, UTF-16 with one, or GBK. Section and key names match
// in any letter case; values come trimmed of blanks and of one pair of enclosing quotes.
class CIni {
  public:
    explicit CIni(const QString& fileName);

    // An absent key gives the default.
    QString GetString(const QString& section, const QString& key,
                      const QString& defaultValue) const;
    // An absent or empty value gives the default; otherwise the value as a 32-bit unsigned
    // number, read the way strtoul reads base 10.
    uint32_t GetInt(const QString& section, const QString& key, uint32_t defaultValue) const;

  private:
    // Case-folded section name → case-folded key name → value; the first of duplicates counts.
    QHash<QString, QHash<QString, QString>> m_sections;
};
