#pragma once
// Host failures travel up as values carrying a human message; the window or the CLI shows them.
#include <optional>
#include <string>
#include <utility>

namespace morvane {

class Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) {
        Status s;
        s.error_ = std::move(message);
        if (s.error_.empty()) s.error_ = "Unknown error";
        return s;
    }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    Result(Status failure) : error_(failure.error()) {
        if (error_.empty()) error_ = "Unknown error";
    }
    static Result Fail(std::string message) { return Result(Status::Fail(std::move(message))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    Status status() const { return ok() ? Status::Ok() : Status::Fail(error_); }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace morvane

namespace morvane {

// How a user operation ended: done; refused or declined (the user has already been told or asked, or
// the refusal carries its reason for the caller to show beside the file it is about); or failed on the
// host, with a message the caller shows.
struct Outcome {
    enum Kind { Done, Refused, Failed };
    Kind kind = Done;
    std::string error;

    static Outcome Success() { return {}; }
    static Outcome Refusal() { return {Refused, {}}; }
    static Outcome RefusalFor(std::string reason) { return {Refused, std::move(reason)}; }
    static Outcome Failure(std::string message) { return {Failed, std::move(message)}; }
    static Outcome From(const Status& s) { return s.ok() ? Success() : Failure(s.error()); }
    bool done() const { return kind == Done; }
};

}  // namespace morvane
