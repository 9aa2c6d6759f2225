#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct Definitions;

// Literal readers the tests and benchmarks compare the program's fast
// readers with: each reads its file or text afresh for every look-up.

// The look-ups by file name read the first 16 MiB of a file, as unit files
// are read: the keys they look for sit near the top.
constexpr qint64 kMaxLookupFileBytes = qint64(16) << 20;

// keyValueIn on a file read afresh. occurrence below 1 is raised to 1 (also in
// the caller's variable). An unreadable file reads as empty text.
bool readKeyValue(const QString &fileName, const QByteArray &key, int &occurrence,
                  const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                  QByteArray *value);

// Private-profile look-up: section and key compared without regard to case,
// blanks around names removed, the first section and first key of a name
// win, the value trimmed and unquoted, at most 254 characters, "0" when the
// file, section or key is missing.
QByteArray readIniValue(const QByteArray &section, const QByteArray &key, const QString &fileName);
QByteArray iniValueIn(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                      const QByteArray &defaultValue = "0");

// The digits 0-9 of the text in their order; "0" when there is none.
QByteArray numericPart(const QByteArray &text);

// The Weight line of a unit anywhere in the text, 0 when there is none. The
// name may match the start of a longer name.
float getWeightValue(const QByteArray &unitName, const QByteArray &fileText);

// The Limit line of a unit in the hard plan (or anywhere when the text has
// no "plan hard"), falling back to a case-exact search of the upper-cased
// text from its start; 0 when both fail.
float getLimitValue(const QByteArray &unitName, const QByteArray &fileText);

// lineNumber of the whole text, as profiles write numbers.
float lineNumber(const QByteArray &rest);

// Sets Include of every unit from the build-set file beside profilePath;
// without one nothing changes.
Result loadBuildSet(Definitions &defs, const QString &profilePath);

// Include of every unit (the first at 0) from build-set text, looked up
// unit by unit with iniValueIn: excluded only by a Set value that reads
// "DON'T BUILD;" in capitals.
std::vector<char> literalBuildSetIncludes(const Definitions &defs, const QByteArray &content);

// One zlib stream decoded by zlib itself, as hpiInflate must decode it.
bool hpiInflateReference(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen);

// One LZ77 chunk payload decoded as the format describes it, with its own
// 4096-byte ring window (zeroed, written from cell 1), as hpiDecodeLz77
// must decode it.
bool hpiDecodeLz77Reference(const unsigned char *in, qint64 inLen, unsigned char *out,
                            qint64 outLen);
