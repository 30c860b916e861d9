// The exception base and the run-time and class library's named exceptions.
//
// Every failure a component raises is an Exception carrying its user text; the class
// names follow Pascal's SysUtils so handlers can tell them apart.
#pragma once

#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Declares `class Name : public Base` with the base's constructors.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    }

// Input/output failure; ErrorCode is the errno-style code (0 when unknown).
class EInOutError : public Exception {
public:
    explicit EInOutError(std::string message, int errorCode = 0) : Exception(std::move(message)), errorCode_(errorCode)
    {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// The silent exception: leaves the current operation; the exception sink shows nothing.
RTL_DECLARE_EXCEPTION(EAbort, Exception);
// Raises EAbort ("Operation aborted").
[[noreturn]] void Abort();

RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RTL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RTL_DECLARE_EXCEPTION(EReadError, EStreamError);
RTL_DECLARE_EXCEPTION(EWriteError, EStreamError);
RTL_DECLARE_EXCEPTION(EOutOfResources, Exception);
RTL_DECLARE_EXCEPTION(EPrinter, Exception);

// Database layer failure; ErrorCode is the engine's result code (0 when none).
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(std::string message, int errorCode = 0)
        : Exception(std::move(message)), errorCode_(errorCode)
    {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// Message of an EInOutError for a file: "<what>: <file>: <reason>".
std::string IoErrorText(const std::string& what, const std::string& file, int errorCode);

}  // namespace rtl
