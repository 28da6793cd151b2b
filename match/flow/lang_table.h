#pragma once

#include <span>

// One row of the built-in text table: a key and its texts in English, Japanese and Simplified Chinese.
struct LangTableEntry {
    const char* key;
    const char* english;
    const char* japanese;
    const char* chinese;
};

// The 110 built-in rows, in the order they are added to the text table.
std::span<const LangTableEntry> BuiltInLangTable();
