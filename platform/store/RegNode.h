#pragma once

#include "platform/store/RegValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// One key of the store's tree. Owned by its parent (the root by its store).
struct RegNode {
    struct NamedValue {
        std::string name;   // as first written
        std::string folded; // RegName::fold(name)
        RegValue value;
    };

    std::string name; // as first created; empty for a root
    bool isVolatile = false;
    std::vector<NamedValue> values;                            // in the order they were first set
    std::map<std::string, std::unique_ptr<RegNode>> children; // by folded name

    NamedValue* findValue(const std::string& folded)
    {
        for (NamedValue& v : values) {
            if (v.folded == folded)
                return &v;
        }
        return nullptr;
    }
};

} // namespace plat
