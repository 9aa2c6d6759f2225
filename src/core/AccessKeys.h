#pragma once

#include <QString>

// Access keys of menu captions: the letter after a single "&" is underlined
// and chosen by Alt or by typing it in the open menu; "&&" stands for "&".

// The caption as it reads: "A&ircraft" gives "Aircraft", "R&&D" gives "R&D".
QString withoutAccessKey(const QString &caption);

// The text as a caption whose access key is its first letter that no other
// item of the menu has yet (taken holds those, upper-cased; the new one is
// added). Without an access key once every letter of the text is taken.
QString withAccessKey(const QString &text, QString *taken);

// The access key of a caption, upper-cased; a null character when it has none.
QChar accessKeyOf(const QString &caption);
