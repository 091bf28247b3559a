#pragma once

#include <stdexcept>
#include <string>

namespace marquetrix {

/// The one family of errors the core throws; what() is the message the user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file that cannot be opened, read, written or renamed.
class IoError : public Error {
public:
    using Error::Error;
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
