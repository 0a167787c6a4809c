// Tests of number texts: the C library's numbers set to German for the scope's lifetime (a comma
// before the decimals), as the program's start sets them from LANG=de_DE.UTF-8.
#pragma once

#include "support/required.h"

#include <clocale>
#include <cstring>
#include <string>

class NumericLocaleScope {
public:
    NumericLocaleScope() : saved_(std::setlocale(LC_NUMERIC, nullptr))
    {
        active_ = std::setlocale(LC_NUMERIC, Name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~NumericLocaleScope() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

    // The C library writes numbers with a comma now.
    bool Active() const { return active_; }

    static constexpr const char* Name = "de_DE.UTF-8";

private:
    std::string saved_;
    bool active_ = false;
};

// Use in a test body: stops the test unless the scope's locale is in effect.
#define HFTP_NEED_NUMERIC_LOCALE(scope)                                                                       \
    HFTP_NEED((scope).Active(), std::string("the locale ") + NumericLocaleScope::Name + " (scripts/setup generates it)")
