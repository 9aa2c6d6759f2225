/*
 * Handles the "&" that marks a caption's access key, with "&&" standing for a plain ampersand.
 */
#include "core/AccessKeys.h"

QString withoutAccessKey(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "Cut && &Paste" becomes "Cut & Paste"; a single "&" at the very end stays.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // the marker goes; of "&&" one "&" stays
        plain += caption.at(i);
    }
    return plain;
}

// With "F" already in taken, "File" becomes "F&ile" and "I" is added to taken. If no letter is
// free, the caption gets no marker.
QString withAccessKey(const QString &text, QString *taken)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // Steps over both halves of a doubled ampersand.
        if (c == QLatin1Char('&')) {
            ++i;
            continue;
        }
        const QChar key = c.toUpper();
        if (!c.isLetter() || taken->contains(key))
            continue;
        taken->append(key);
        caption.insert(i, QLatin1Char('&'));
        return caption;
    }
    return caption;
}

QChar accessKeyOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i;
    }
    // A null QChar means no key.
    return QChar();
}
