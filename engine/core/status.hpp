/*
 * Hands success or failure back by value: Status pairs a flag with a message, and Result puts an
 * optional value beside a Status.
 */
#pragma once
// Status results of engine services: ok, or a message that says what failed.
#include <optional>
#include <string>
#include <utility>

namespace eng {

class Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Error(std::string message) {
        Status s;
        s.ok_ = false;
        s.message_ = std::move(message);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    bool ok_ = true;
    std::string message_;
};

template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status error) : status_(std::move(error)) {}
    // Both halves count: a Result built from an ok Status holds no value, so it still reads as not
    // ok.
    bool ok() const { return status_.ok() && value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    // Dereferences the optional unchecked, so the caller must have seen ok() return true.
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }

private:
    std::optional<T> value_;
    Status status_;
};

} // namespace eng
