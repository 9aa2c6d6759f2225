#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

class QFile;
class SystemFile;
enum class FileKind;

// Every file the program reads comes through here: only regular files are
// read (a pipe would hang, a device never ends), opening never blocks, and
// every read is bounded by the bytes actually read, not by the size a file
// reports (0 for /dev/zero or a pipe).

// Where readRegularFile's reads go: straight to the system, unless
// something stands in front of it (a test's file that would block) while a
// FileReads::Using lives.
class FileReads {
public:
    virtual ~FileReads() = default;
    // One read as the system makes it: the bytes read, 0 at the end, or -1
    // with *error set (an errno value).
    virtual qint64 read(SystemFile &file, char *dst, qint64 len, int *error) = 0;

    class Using {
    public:
        explicit Using(FileReads &reads);
        ~Using(); // the ones before take over again
        Using(const Using &) = delete;
        Using &operator=(const Using &) = delete;

    private:
        FileReads *m_before;
    };
};

// How a read treats a file longer than its maximum.
enum class PastMaximum {
    Fail,     // an error naming the file and the maximum
    KeepHead, // the first maxBytes bytes, as if the file ended there
};

// A read's result. A failure's message names the file and the cause
// ("Could not open 'x': it is a pipe, not a file."); stage and reason say
// where it failed and the cause alone, for readers with messages of their own.
struct ReadResult : Result {
    enum Stage { Done, Open, Read, TooLarge };
    Stage stage = Done;
    QString reason; // "it is a pipe, not a file"

    static ReadResult failure(Stage stage, const QString &reason, const QString &message);
};

// Reads a regular file whole, at most maxBytes. A file whose size the
// system gives as 0 is read without waiting: a read that would wait for
// data (/proc/kmsg) fails, naming the file.
ReadResult readRegularFile(const QString &path, qint64 maxBytes, QByteArray *content,
                           PastMaximum past = PastMaximum::Fail);

// Opens a regular file for reading into file (for readers that seek).
ReadResult openRegularFile(const QString &path, QFile &file);

// Success when path (links followed) is a regular file; otherwise an Open
// failure whose reason says what it is.
ReadResult isRegularFile(const QString &path);

// What stands at a path that is not a regular file, as a message says it
// ("it is a pipe, not a file").
QString notAFileReason(FileKind kind);

// A byte count as a message gives a maximum ("64 MiB").
QString byteSizeText(qint64 bytes);
