// The outcome of a byte transformation: the bytes, or a text saying why not.
#pragma once

#include <string>
#include <utility>

namespace crypto {

// Bytes travel in std::string: binary-safe, and text needs no conversion.
using Bytes = std::string;

class Result {
public:
    [[nodiscard]] static Result Success(Bytes value) { return Result(std::move(value), {}); }
    [[nodiscard]] static Result Failure(std::string error) { return Result({}, std::move(error)); }

    [[nodiscard]] bool Ok() const { return error_.empty(); }
    [[nodiscard]] explicit operator bool() const { return Ok(); }
    [[nodiscard]] const Bytes& Value() const { return value_; }  ///< empty on failure
    [[nodiscard]] Bytes TakeValue() { return std::move(value_); }
    [[nodiscard]] const std::string& Error() const { return error_; }  ///< empty on success

private:
    Result(Bytes value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    Bytes value_;
    std::string error_;
};

}  // namespace crypto
