// Framework errors: a typed exception that is also reported on the platform's error channel.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace ecs {

enum class ErrorKind {
    ComponentPresent,        ///< add of a component the entity already carries
    ComponentAbsent,         ///< remove or read of a component the entity lacks
    EntityDestroyed,         ///< change of an entity that has been destroyed
    BadComponentIndex,       ///< index outside the context's component kinds
    ComponentCountMismatch,  ///< description and component count disagree
    AlreadyRetained,         ///< second retain by the same owner
    NotRetained,             ///< release by an object that does not retain the entity
    StillRetained,           ///< destroy-all while destroyed entities are still retained
    SingleEntity,            ///< single entity asked of a group with two or more members
    ForeignEntity,           ///< entity handed to a context it does not belong to
    BadMatcher,              ///< matcher without indices
    NoComponentType,         ///< component created for an index with no registered type
    NullComponent,           ///< add of a null component
};

[[nodiscard]] const char* ErrorKindName(ErrorKind kind);

class Error : public std::exception {
public:
    Error(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    [[nodiscard]] ErrorKind Kind() const noexcept { return kind_; }
    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

private:
    ErrorKind kind_;
    std::string message_;
};

// Reports the error on core::ErrorChannel, then throws it.
[[noreturn]] void Fail(ErrorKind kind, std::string message);

namespace detail {
// Reports an exception caught at a containment point (handler, system) with where it happened.
void ReportContained(std::string_view where, const std::exception* error);
}  // namespace detail

}  // namespace ecs
