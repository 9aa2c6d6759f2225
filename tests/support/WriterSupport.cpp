/*
 * Writes a whole file through FileWriter, going on to the write and the commit only while each
 * step succeeds, and imitates a disk that fills up.
 */
#include "WriterSupport.h"

#include "core/SystemFiles.h"

#include <algorithm>

Result writeWholeFile(const QString &path, const QByteArray &bytes, FileWriter::Kind kind,
                      FileWriter::Sync sync)
{
    FileWriter file(path, kind);
    file.setSync(sync);
    Result r = file.open();
    if (r)
        r = file.write(bytes);
    if (r)
        r = file.commit();
    return r;
}

FullDisk::FullDisk(qint64 bytes, int error) : m_bytes(bytes), m_error(error) {}

qint64 FullDisk::write(SystemFile &file, qint64 sent, const char *data, qint64 len, int *error)
{
    // With m_bytes 10 and 8 sent, 5 offered bytes are cut to 2.
    const qint64 room = m_bytes - sent;
    if (room <= 0) {
        *error = m_error;
        return -1;
    }
    return file.write(data, std::min(len, room), error);
}
