#pragma once

#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace KivoTalk {

// Implements Object's virtuals for a concrete protocol type. Derived names
// its id (static constexpr int TypeId), its field table (static
// fieldTable()) and defaults operator==; Base is Object or the protocol type
// it extends.
template<class Derived, class Base = Object>
class Data : public Base {
public:
    using BaseType = Base;

    int typeId() const override { return Derived::TypeId; }

    std::unique_ptr<Object> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    bool equals(const Object& other) const override
    {
        if (other.typeId() != Derived::TypeId)
            return false;
        auto* same = dynamic_cast<const Derived*>(&other);
        return same && static_cast<const Derived&>(*this) == *same;
    }

    const detail::Schema& schema() const override { return Derived::fieldTable(); }

    bool operator==(const Data& other) const
    {
        if constexpr (std::is_same_v<Base, Object>)
            return true;
        else
            return static_cast<const Base&>(*this) == static_cast<const Base&>(other);
    }
};

} // namespace KivoTalk
