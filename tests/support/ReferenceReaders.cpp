/*
 * Straightforward readers for profile values, ini values and compressed archive data, which search
 * or decode from the start on each call. readIniValue and literalBuildSetIncludes both rest on
 * iniValueIn, which works on bytes in memory. The weight and limit lookups find a key in
 * upper-cased text and leave the number to lineNumberAt. The two decoders succeed only when they
 * fill the output exactly.
 */
#include "ReferenceReaders.h"

#include "ApplyBuildSet.h"
#include "TextLookups.h"

#include "core/Definitions.h"
#include "core/FileReader.h"
#include "core/Numbers.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/BuildSet.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <zlib.h>

namespace {
const QByteArray kWeightKey("WEIGHT ");
const QByteArray kLimitKey("LIMIT ");
const QByteArray kPlanHard("PLAN HARD");

struct InflateDeleter {
    void operator()(z_stream *s) const
    {
        // delete frees only the struct; zlib's own state behind it needs inflateEnd.
        inflateEnd(s);
        delete s;
    }
};
} // namespace

bool readKeyValue(const QString &fileName, const QByteArray &key, int &occurrence,
                  const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                  QByteArray *value)
{
    // occurrence is a reference, so the caller sees the correction to 1.
    if (occurrence < 1)
        occurrence = 1;
    const QByteArray content = readFileHead(fileName, kMaxLookupFileBytes);
    return keyValueIn(content, key, occurrence, startDelimiter, endDelimiter, value);
}

QByteArray iniValueIn(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                      const QByteArray &defaultValue)
{
    const QByteArray wantSection = upperCase(trimIniBlanks(section));
    const QByteArray wantKey = upperCase(trimIniBlanks(key));
    bool inSection = false;
    bool sectionSeen = false;
    int pos = 0;
    const int n = content.size();
    while (pos < n) {
        int eol = content.indexOf('\n', pos);
        // A last line without a line end runs to the end of the content.
        if (eol < 0)
            eol = n;
        const QByteArray line = trimIniBlanks(content.mid(pos, eol - pos));
        pos = eol + 1;
        if (line.startsWith('[')) {
            if (inSection)
                break; // the first section of a name wins
            // Without a closing bracket the rest of the line is the name.
            const int close = line.indexOf(']');
            const QByteArray name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            inSection = !sectionSeen && upperCase(trimIniBlanks(name)) == wantSection;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (upperCase(trimIniBlanks(line.left(eq))) != wantKey)
            continue;
        QByteArray value = trimIniBlanks(line.mid(eq + 1));
        // One pair of equal quotes is taken off; a lone quote or an unequal pair stays.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value[value.size() - 1] == value[0])
            value = value.mid(1, value.size() - 2);
        // The first matching key wins. The quotes are already gone and do not count towards the
        // 254 bytes.
        return value.left(254);
    }
    return defaultValue;
}

QByteArray readIniValue(const QByteArray &section, const QByteArray &key, const QString &fileName)
{
    QByteArray content;
    // A file that cannot be read gives the same "0" as a key that is not there.
    if (!readRegularFile(fileName, kMaxLookupFileBytes, &content, PastMaximum::KeepHead))
        return QByteArray("0");
    return iniValueIn(content, section, key, "0");
}

QByteArray numericPart(const QByteArray &text)
{
    // Joins the digits wherever they stand: "a1b23" gives "123", "-2.5" gives "25".
    QByteArray digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits.append(c);
    return digits.isEmpty() ? QByteArray("0") : digits;
}

float getWeightValue(const QByteArray &unitName, const QByteArray &fileText)
{
    const QByteArray upper = upperCase(fileText);
    const QByteArray key = kWeightKey + upperCase(unitName);
    const qsizetype p = upper.indexOf(key);
    return p < 0 ? 0.0f : lineNumberAt(upper, p, key.size());
}

float getLimitValue(const QByteArray &unitName, const QByteArray &fileText)
{
    const QByteArray upper = upperCase(fileText);
    // Without the heading indexOf gives -1, which becomes 0, so the whole text is searched.
    const qsizetype h = std::max<qsizetype>(0, upper.indexOf(kPlanHard));
    const QByteArray key = kLimitKey + upperCase(unitName);
    qsizetype p = upper.indexOf(key, h);
    if (p < 0)
        p = upper.indexOf(kLimitKey + unitName);
    return p < 0 ? 0.0f : lineNumberAt(upper, p, key.size());
}

float lineNumber(const QByteArray &rest)
{
    return lineNumber(rest.constData(), rest.size());
}

Result loadBuildSet(Definitions &defs, const QString &profilePath)
{
    QByteArray content;
    bool found = false;
    const Result read = readBuildSet(profilePath, &content, &found);
    // When no set is found the units keep their Include, and the result of the read is still
    // returned.
    if (read && found)
        applyBuildSet(defs, content);
    return read;
}

std::vector<char> literalBuildSetIncludes(const Definitions &defs, const QByteArray &content)
{
    std::vector<char> includes;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const QByteArray value = iniValueIn(content, defs.Units[size_t(i)].UnitName, "Set", "0");
        // A unit without a section has "0" here and is included; only this one text, in any case,
        // excludes.
        includes.push_back(upperCase(value) != "DON'T BUILD;");
    }
    return includes;
}

bool hpiInflateReference(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen)
{
    // Each thread keeps one stream and resets it between calls, which saves setting it up again.
    thread_local std::unique_ptr<z_stream, InflateDeleter> zs;
    // zlib counts the available bytes in 32 bits, so longer buffers are refused before the casts
    // below could cut their lengths.
    if (inLen < 0 || outLen < 0 || inLen > qint64(UINT32_MAX) || outLen > qint64(UINT32_MAX))
        return false;
    if (!zs) {
        zs.reset(new z_stream());
        if (inflateInit(zs.get()) != Z_OK) {
            // release keeps the deleter from calling inflateEnd on a stream that was never set up;
            // the next call starts afresh.
            delete zs.release();
            return false;
        }
    } else {
        inflateReset(zs.get());
    }
    zs->next_in = const_cast<unsigned char *>(in);
    zs->avail_in = uInt(inLen);
    zs->next_out = out;
    zs->avail_out = uInt(outLen);
    // Z_FINISH expects the whole stream in one call; output that is too long or too short for
    // outLen is a failure.
    const int rc = inflate(zs.get(), Z_FINISH);
    return rc == Z_STREAM_END && qint64(zs->total_out) == outLen;
}

bool hpiDecodeLz77Reference(const unsigned char *in, qint64 inLen, unsigned char *out,
                            qint64 outLen)
{
    unsigned char window[4096] = {};
    // Filling starts at slot 1, as a match with offset 0 is the end marker.
    unsigned w = 1;
    qint64 ip = 0, op = 0;
    for (;;) {
        if (ip >= inLen)
            return false;
        // A tag describes up to eight items, lowest bit first: 0 for a literal byte, 1 for a
        // two-byte match.
        const unsigned tag = in[ip++];
        for (int bit = 0; bit < 8; ++bit) {
            if (((tag >> bit) & 1) == 0) {
                if (ip >= inLen || op >= outLen)
                    return false;
                const unsigned char x = in[ip++];
                out[op++] = x;
                window[w] = x;
                w = (w + 1) & 0xFFF;
                continue;
            }
            if (ip + 2 > inLen)
                return false;
            // The bytes 0x13 0x00 give v = 0x0013, so offset 1 and length 3 + 2 = 5.
            const unsigned v = unsigned(in[ip]) | (unsigned(in[ip + 1]) << 8);
            ip += 2;
            unsigned off = v >> 4;
            const unsigned len = (v & 0x0F) + 2;
            // The end marker is the only way to succeed, and input after it is not looked at.
            if (off == 0)
                return op == outLen;
            // Goes byte by byte because a match may read what it has just written: with 'a' in
            // slot 1 and w at 2, offset 1 and length 5 give five more of it.
            for (unsigned k = 0; k < len; ++k) {
                if (op >= outLen)
                    return false;
                const unsigned char x = window[off];
                out[op++] = x;
                window[w] = x;
                off = (off + 1) & 0xFFF;
                w = (w + 1) & 0xFFF;
            }
        }
    }
}
