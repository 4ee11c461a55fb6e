#pragma once

#include <string>
#include <string_view>

#include "platform/Object.h"

namespace fw {

// Writes a property list in the bytes a window stores it as. Each entry is
// its ASCII name and a blank, then the value: numbers and text lengths
// big-endian in four bytes (a text's bytes follow its length), Booleans in
// one, colours in three, red first.
class PropertyList {
public:
    PropertyList& Int(std::string_view name, int32_t value);
    PropertyList& Bool(std::string_view name, bool value);
    PropertyList& Colour(std::string_view name, Color value);
    PropertyList& Text(std::string_view name, std::string_view value);
    const std::string& Bytes() const { return m_bytes; }
    operator std::string_view() const { return m_bytes; }

private:
    std::string m_bytes;
};

struct DecodedProperty {
    std::string Name;
    PropertyValue Value;
};

// Decodes a property list against the property table of `className`; raises
// PropertyListException naming the property when a name is unknown or an entry
// is cut short.
std::vector<DecodedProperty> DecodePropertyList(const std::string& className, std::string_view bytes);

// Applies the whole list to `target`, in stored order. The list is decoded in
// full before anything is applied, so a bad list changes nothing.
void RuntimeMassPropertySetter(Object& target, std::string_view bytes);

} // namespace fw
