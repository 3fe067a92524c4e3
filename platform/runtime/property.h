#pragma once

#include <type_traits>

// A plain stored property of a class that stands in for a control or object:
// getter Name() and setter setName(v), starting at the type's empty value.
#define TEGWELL_PROPERTY(Type, Name)                        \
public:                                                     \
    Type Name() const { return m_##Name; }                  \
    void set##Name(const std::type_identity_t<Type> &value) { m_##Name = value; } \
                                                            \
private:                                                    \
    Type m_##Name {}
