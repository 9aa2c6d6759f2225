/*
 * Builds small archives byte by byte and lists the parameter sets for them. All offsets are
 * computed before anything is written, so the appends must keep exactly the order and sizes the
 * offsets assume.
 */
#include "HpiShapes.h"

namespace {

// Lowest byte first: 0x00010000 is written as 00 00 01 00.
void appendU32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray hpiNameShape(int entries, int nameLength, bool sharedName)
{
    // Header, root folder, its entry "units", that folder's record, its
    // entries, one file record, the names; the file's byte after them.
    const std::uint32_t rootRecord = 20, rootEntry = 28, unitsName = 37, unitsRecord = 43,
                        list = 51;
    // An entry takes 9 bytes, two u32 fields and a flag byte. With 2 entries the file record is at
    // 51 + 18 = 69 and the names at 78.
    const std::uint32_t fileRecord = list + 9 * std::uint32_t(entries);
    const std::uint32_t names = fileRecord + 9;
    const std::uint32_t nameSize = std::uint32_t(nameLength) + 1;
    const std::uint32_t end = names + nameSize * std::uint32_t(sharedName ? 1 : entries);

    QByteArray out("HAPI");
    appendU32(out, 0x00010000);
    appendU32(out, end);
    appendU32(out, 0); // not encrypted
    appendU32(out, rootRecord);
    appendU32(out, 1);
    appendU32(out, rootEntry);
    appendU32(out, unitsName);
    appendU32(out, unitsRecord);
    out.append(char(1));
    // Length 6 takes in the literal's closing zero, which leads from offset 37 to 43.
    out.append("units", 6);
    appendU32(out, std::uint32_t(entries));
    appendU32(out, list);
    for (int i = 0; i < entries; ++i) {
        appendU32(out, names + (sharedName ? 0 : nameSize * std::uint32_t(i)));
        appendU32(out, fileRecord);
        out.append(char(0));
    }
    appendU32(out, end); // the file's data
    appendU32(out, 1);
    out.append(char(0)); // stored
    for (int n = 0; n < (sharedName ? 1 : entries); ++n) {
        // Pads the number on the left, or keeps its last digits: for nameLength 12, entry 7 is
        // named AAAAAAA7.fbi.
        QByteArray name = QByteArray::number(n).rightJustified(qMax(0, nameLength - 4), 'A');
        name = name.right(qMax(0, nameLength - 4)) + ".fbi";
        out.append(name.right(nameLength));
        out.append('\0');
    }
    out.append('x');
    return out;
}

QList<HpiShape> hpiAmplificationShapes()
{
    return {
        {QStringLiteral("one 256 KiB name for 4000 entries"), 4000, 256 * 1024, true},
        {QStringLiteral("one 255-byte name for 100000 entries"), 100000, 255, true},
        {QStringLiteral("900 names of 1000 bytes"), 900, 1000, false},
        {QStringLiteral("110000 entries of one short name"), 110000, 12, true},
        {QStringLiteral("30000 entries of their own names"), 30000, 12, false},
    };
}
