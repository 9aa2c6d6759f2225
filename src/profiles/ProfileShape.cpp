#include "profiles/ProfileShape.h"

#include "core/TextRules.h"

namespace {

bool holdsKey(const QByteArray &upper, const char *key)
{
    const qsizetype length = qsizetype(qstrlen(key));
    for (qsizetype at = upper.indexOf(key); at >= 0; at = upper.indexOf(key, at + 1)) {
        const qsizetype after = at + length;
        if (after < upper.size()) {
            const char c = upper.at(after);
            if (c == ' ' || c == '\t' || c == '=')
                return true;
        }
    }
    return false;
}

} // namespace

bool holdsNoProfileLine(const QByteArray &text)
{
    if (text.contains("Auth:") || text.contains("Name:"))
        return false;
    const QByteArray upper = upperCase(text);
    return !holdsKey(upper, "WEIGHT") && !holdsKey(upper, "LIMIT");
}

QString notAProfileMessage(const QString &fileName)
{
    return QStringLiteral("'%1' holds no Weight or Limit line; is it an AI profile?").arg(fileName);
}
