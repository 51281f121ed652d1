// Framework errors and their report on the error channel.
#include "platform/ecs/Error.h"

#include "platform/core/Log.h"

namespace ecs {

// Turns failed checks into typed exceptions that also reach the error channel, and logs exceptions
// that a catch site has stopped. Fail reports and then throws, so the message is recorded even
// when a caller catches the error, while ReportContained returns, which lets Event::Raise go on to
// its next handler.
const char* ErrorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::ComponentPresent:
            return "ComponentPresent";
        case ErrorKind::ComponentAbsent:
            return "ComponentAbsent";
        case ErrorKind::EntityDestroyed:
            return "EntityDestroyed";
        case ErrorKind::BadComponentIndex:
            return "BadComponentIndex";
        case ErrorKind::ComponentCountMismatch:
            return "ComponentCountMismatch";
        case ErrorKind::AlreadyRetained:
            return "AlreadyRetained";
        case ErrorKind::NotRetained:
            return "NotRetained";
        case ErrorKind::StillRetained:
            return "StillRetained";
        case ErrorKind::SingleEntity:
            return "SingleEntity";
        case ErrorKind::ForeignEntity:
            return "ForeignEntity";
        case ErrorKind::BadMatcher:
            return "BadMatcher";
        case ErrorKind::NoComponentType:
            return "NoComponentType";
        case ErrorKind::NullComponent:
            return "NullComponent";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "?";
}

void Fail(ErrorKind kind, std::string message) {
    core::ErrorChannel::Report(core::Str("ecs: ", message));
    // Comes after the report because it moves message away and leaves the function.
    throw Error(kind, std::move(message));
}

namespace detail {

// A null error means the caught object did not derive from std::exception, so there is no text to
// show.
void ReportContained(std::string_view where, const std::exception* error) {
    core::ErrorChannel::Report(
        core::Str("ecs: ", where, " stopped by an exception: ", error ? error->what() : "unknown exception"));
}

}  // namespace detail
}  // namespace ecs
