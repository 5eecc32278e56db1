#pragma once

#include "platform/store/RegValue.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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
    std::map<std::string, std::unique_ptr<RegNode>> children; // by folded name

    // In the order they were first set. Changed only through addValue and
    // eraseValue, which keep the index by folded name in step.
    const std::vector<NamedValue>& values() const { return m_values; }

    NamedValue* findValue(const std::string& folded)
    {
        auto it = m_index.find(folded);
        return it == m_index.end() ? nullptr : &m_values[it->second];
    }
    // False, with nothing added, when a value of that folded name exists.
    bool addValue(NamedValue value)
    {
        if (!m_index.emplace(value.folded, m_values.size()).second)
            return false;
        m_values.push_back(std::move(value));
        return true;
    }
    // Linear in the number of values after it.
    bool eraseValue(const std::string& folded)
    {
        auto it = m_index.find(folded);
        if (it == m_index.end())
            return false;
        const std::size_t at = it->second;
        m_index.erase(it);
        m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < m_values.size(); ++i)
            m_index[m_values[i].folded] = i;
        return true;
    }

private:
    std::vector<NamedValue> m_values;
    std::unordered_map<std::string, std::size_t> m_index; // folded name -> position in m_values
};

} // namespace plat
