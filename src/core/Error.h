#pragma once

#include "core/Message.h"

#include <stdexcept>
#include <string>

namespace marquetrix {

/// The one family of errors the core throws. The class says what kind of error it is; the message says what went
/// wrong by its wording and values, so the window can show it in its own language; what() is the English text.
class Error : public std::runtime_error {
public:
    /// A message of known wording, and the file it concerns if there is one.
    explicit Error(Message message, std::string file = {});
    /// Words shown as they are (a library's own text).
    explicit Error(const std::string& text);
    explicit Error(const char* text);

    const char* what() const noexcept override { return m_text.c_str(); }
    const Message& message() const noexcept { return m_message; }
    /// The file the error concerns; empty when it concerns none or the message does not say.
    const std::string& file() const noexcept { return m_file; }

    /// Gives the error new words and file while it keeps its kind: catch by reference, reword, then `throw;`.
    void reword(Message message, std::string file);

private:
    Message m_message;
    std::string m_file;
    std::string m_text;
};

/// A file that cannot be opened, read, written or renamed.
class IoError : public Error {
public:
    using Error::Error;
};

/// A pipe written into whose reader has gone (EPIPE).
class ReaderClosed : public IoError {
public:
    using IoError::IoError;
};

/// A file refused before it is read: not a regular file, larger than its kind of file may be, or a file that must
/// not be replaced (the library's own files, the picture a page is made from).
class FileRefused : public IoError {
public:
    using IoError::IoError;
};

/// A catalogue statement or connection that failed.
class DatabaseError : public Error {
public:
    using Error::Error;
};

/// Another program holds the library's lock; trying again later can succeed.
class LibraryBusy : public Error {
public:
    using Error::Error;
};

/// Outside data that does not follow its format (a font height that is no number, an unreadable image).
class FormatError : public Error {
public:
    using Error::Error;
};

} // namespace marquetrix
