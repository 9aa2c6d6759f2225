#pragma once

// A literal reader of a unit file's five fields, for the tests and the fuzz
// targets to hold the loader's one-pass reader to. Header-only, as the fuzz
// targets link no test support.

#include "TextLookups.h"
#include "core/UnitRecord.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <vector>

// Per byte: inside a "//" comment (to the line break) or a "/* */" one.
inline std::vector<bool> commentBytesOf(const QByteArray &text)
{
    std::vector<bool> inComment(size_t(text.size()), false);
    enum { Code, Line, Block } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (state == Code && c == '/' && (next == '/' || next == '*')) {
            state = next == '/' ? Line : Block;
            inComment[size_t(i)] = inComment[size_t(i) + 1] = true;
            ++i;
        } else if (state == Line && (c == '\n' || c == '\r')) {
            state = Code;
        } else if (state == Block && c == '*' && next == '/') {
            inComment[size_t(i)] = inComment[size_t(i) + 1] = true;
            state = Code;
            ++i;
        } else if (state != Code) {
            inComment[size_t(i)] = true;
        }
    }
    return inComment;
}

// The value of the first whole key `key` of the text: *found false when no
// whole key stands; an unclosed value is empty.
inline QByteArray wholeKeyValue(const QByteArray &text, const QString &key, bool *found)
{
    // Latin-1 keeps one character per byte, so positions are byte offsets.
    const QString s = QString::fromLatin1(text);
    const QRegularExpression re(QStringLiteral("(?<=^|[\\n\\r;{])[ \\t]*(") + key +
                                    QStringLiteral(")[ \\t]*="),
                                QRegularExpression::CaseInsensitiveOption);
    const std::vector<bool> inComment = commentBytesOf(text);
    QRegularExpressionMatchIterator it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (inComment[size_t(m.capturedStart(1))])
            continue;
        *found = true;
        const qsizetype from = m.capturedEnd(0);
        const qsizetype semi = text.indexOf(';', from);
        if (semi < 0)
            return QByteArray();
        QByteArray value = text.mid(from, semi - from);
        while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove(0, 1);
        while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t'))
            value.chop(1);
        return value;
    }
    *found = false;
    return QByteArray();
}

// The five fields: each its first whole key's value, else what the exact,
// case-sensitive look-up gives ("Name=" by its second occurrence).
inline UnitRecord unitFieldsLiterally(const QByteArray &text)
{
    UnitRecord u;
    struct Field {
        const char *key;
        int exactOccurrence;
        QByteArray *value;
    };
    const Field fields[] = {{"Description", 1, &u.Description},
                            {"Name", 2, &u.Name},
                            {"Side", 1, &u.Side},
                            {"TEDClass", 1, &u.TEDClass},
                            {"UnitName", 1, &u.UnitName}};
    for (const Field &f : fields) {
        bool found = false;
        *f.value = wholeKeyValue(text, QString::fromLatin1(f.key), &found);
        if (!found)
            keyValueIn(text, QByteArray(f.key) + '=', f.exactOccurrence, "=", ";", f.value);
    }
    return u;
}

inline QList<QByteArray> unitFieldList(const UnitRecord &u)
{
    return {u.Description, u.Name, u.Side, u.TEDClass, u.UnitName};
}
