#pragma once

#include "Status.h"

#include <QtGlobal>
#include <optional>
#include <utility>

namespace host {

// A value, or the failure that kept it from coming: what a host operation
// returns when it has something to hand back, so a caller can never read a
// value that a failed call left unset. (The toolchain's std::expected needs
// C++23, which the clang of the fuzz builds cannot compile with this
// standard library.)
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // A failure; a success without a value is no result.
    Result(Status failure) : status_(failure.ok() ? Status(ERROR_GEN_FAILURE) : failure) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    Status status() const { return status_; }

    // Only on success.
    const T& value() const& {
        Q_ASSERT(ok());
        return *value_;
    }
    T&& value() && {
        Q_ASSERT(ok());
        return std::move(*value_);
    }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }

    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

private:
    Status status_;
    std::optional<T> value_;
};

} // namespace host
