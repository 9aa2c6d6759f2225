#pragma once

#include "core/FileWriter.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <cerrno>

// A file written whole through one FileWriter.
Result writeWholeFile(const QString &path, const QByteArray &bytes,
                      FileWriter::Kind kind = FileWriter::Kind::UserFile,
                      FileWriter::Sync sync = FileWriter::Sync::ToDisk);

// A disk that fills up part-way: while it lives, the writers opened fail
// with error (an errno value) once bytes bytes have gone to their file.
class FullDisk : public FileWrites {
public:
    explicit FullDisk(qint64 bytes, int error = ENOSPC);
    qint64 write(SystemFile &file, qint64 sent, const char *data, qint64 len, int *error) override;

private:
    qint64 m_bytes;
    int m_error;
    FileWrites::Using m_using{*this};
};
