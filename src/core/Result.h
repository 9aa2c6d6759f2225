#pragma once

#include <QString>

// What an operation that can fail reports: success, or a message that names
// the file and the cause. Every reader, writer and command returns one; the
// window shows the message, the CLI prints it and exits 1.
struct Result {
    bool ok = true;
    QString error;

    explicit operator bool() const { return ok; }
    static Result success() { return {}; }
    static Result failure(const QString &message) { return {false, message}; }
};
