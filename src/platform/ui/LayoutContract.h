// Checks that a screen template has what its behaviours look up: every path
// names an object, and that object carries the widget type expected there.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace ui {

struct ContractEntry {
    std::string path;  ///< slash path from the template root; "" or "." is the root itself
    std::string type;  ///< registered component type ("Button", "Text"); "" only requires the object
};

// One line per broken entry, naming the path and what is missing; empty when all hold.
// A component of a type registered on top of the expected one (its base) also satisfies it.
[[nodiscard]] std::vector<std::string> CheckLayoutContract(const core::TemplateNode& root,
                                                           const std::vector<ContractEntry>& contract);
// Loads "resources/<path>.json" first; a template that does not load is one error line.
[[nodiscard]] std::vector<std::string> CheckLayoutContract(const std::string& templatePath,
                                                           const std::vector<ContractEntry>& contract);

}  // namespace ui
