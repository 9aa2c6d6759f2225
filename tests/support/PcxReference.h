#pragma once

#include <QImage>
#include <QString>

class Questions;

// The picture of a file as the first reader loaded it, in one call:
// indexed 8-bit with the file's palette (padding columns kept) or RGB32; a
// null image when there is none. A missing palette is reported through
// questions (when given), every failure through error.
QImage loadPcx(const QString &fileName, Questions *questions = nullptr, QString *error = nullptr);
