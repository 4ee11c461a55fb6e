#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Strings.h"

// Reading the update check's answer. The document is a handful of flat
// elements on our own server, so plain text search does instead of an XML
// parser. Plain functions over text, so they can be tested and fuzzed
// without a window.
namespace UpdateDocument {

// "<" name ">".
fw::String startTag(std::string_view name);
// "</" name ">".
fw::String endTag(std::string_view name);

// The raw text of element `name`, as sent: what lies between its first
// "<name>" and the next "</name>". Without an end tag it is "". Without the
// start tag, reading begins at character Len("<name>"), as if the tag had
// stood at position 0: a misspelt tag gives junk, never a failure.
fw::String returnValue(std::string_view data, std::string_view name);

// Whether `versionText` names the running version: its first three fields
// read as numbers equal major, minor and bug. A missing field reads as 0 and
// anything past the third is ignored, so "1.3" and "1.3.0.7" both name
// 1.3.0. Older counts as different: any other version is offered.
bool SameVersion(const std::string& versionText, int32_t major, int32_t minor, int32_t bug);

// The offer's message text, naming both versions; `free` picks the wording
// of a free update over that of a paid one.
fw::String OfferMessage(std::string_view version, std::string_view runningVersion, bool free);

} // namespace UpdateDocument
