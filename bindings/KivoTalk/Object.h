#pragma once

#include <memory>

namespace KivoTalk {

// Base of every protocol document type. Objects are owned by the code that
// makes them; deep copies outlive their source.
class Object {
public:
    virtual ~Object() = default;
    virtual int typeId() const = 0;
    virtual std::unique_ptr<Object> clone() const = 0;
};

} // namespace KivoTalk
